#pragma once

#include <QString>

namespace zamo {

// "Good morning" before 12, "Good evening" after 17, else "Good afternoon".
QString greetingForHour(int hour);
QString greetingForNow();

}  // namespace zamo
