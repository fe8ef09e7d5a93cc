#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zamo {

// A day as the server reads it in every query and body: the year as it is, then the month
// and the day as two digits ("2026-03-05"). A date and time gives its local day.
QString isoDay(const QDate& day);
QString isoDay(const QDateTime& moment);

}  // namespace zamo
