#pragma once

#include <QString>
#include <QTime>

namespace zamo {

// The greeting by the hour of the day, the device's local hour unless told: "Good morning"
// before 12, "Good afternoon" from 12 until 18, "Good evening" from 18.
QString greetingForHour(int hour = QTime::currentTime().hour());

}  // namespace zamo
