/*
 * Writes days as year-month-day text; a moment is converted to local time first, so near midnight
 * its day can differ from the UTC one.
 */
#include "core/calendar/iso_day.h"

namespace zamo {

QString isoDay(const QDate& day) {
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString isoDay(const QDateTime& moment) {
    return isoDay(moment.toLocalTime().date());
}

}  // namespace zamo
