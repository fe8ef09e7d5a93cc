/*
 * Converts days by way of Julian day numbers: the from functions compute the number of a calendar
 * date, the to functions invert that, and dayIn() and firstDayOf() choose by calendar key. The
 * arithmetic is in whole days, with no table of years.
 */
#include "core/calendar/calendar_dates.h"

namespace zamo {

namespace {

// Julian day numbers: the day before the Ethiopian year 1 began, less a year (which the
// formulas of four-year cycles take back), and the first day of the Islamic year 1.
constexpr qint64 kEthiopianEpoch = 1723856;
constexpr qint64 kIslamicEpoch = 1948440;

// Rounds down where plain division rounds towards zero: floorDiv(-1, 4) is -1, not 0. Days before
// an epoch depend on it.
qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

QDate fromEthiopian(int year, int month, int day) {
    const qint64 jdn =
        kEthiopianEpoch + 365 + 365 * qint64(year - 1) + floorDiv(year, 4) + 30 * month + day - 31;
    return QDate::fromJulianDay(jdn);
}

CalendarDay toEthiopian(QDate day) {
    const qint64 n = day.toJulianDay() - kEthiopianEpoch;
    const qint64 r = ((n % 1461) + 1461) % 1461;
    // The last day of a four-year cycle, r = 1460, would fall into a fifth year; the r / 1460
    // terms keep it in the third as day 365, which is month 13, day 6.
    const qint64 inYear = r % 365 + 365 * (r / 1460);
    const qint64 year = 4 * floorDiv(n, 1461) + r / 365 - r / 1460;
    return {int(year), int(inYear / 30 + 1), int(inYear % 30 + 1)};
}

QDate fromIslamic(int year, int month, int day) {
    const qint64 jdn = day + (59 * qint64(month - 1) + 1) / 2 + 354 * qint64(year - 1) +
                       floorDiv(3 + 11 * qint64(year), 30) + kIslamicEpoch - 1;
    return QDate::fromJulianDay(jdn);
}

CalendarDay toIslamic(QDate day) {
    const qint64 jdn = day.toJulianDay();
    const int year = int(floorDiv(30 * (jdn - kIslamicEpoch) + 10646, 10631));
    // Walks back from month 12 to the latest month that begins on or before the day.
    int month = 12;
    while (month > 1 && fromIslamic(year, month, 1).toJulianDay() > jdn) --month;
    const int d = int(jdn - fromIslamic(year, month, 1).toJulianDay() + 1);
    return {year, month, d};
}

CalendarDay dayIn(const QString& calendar, QDate day) {
    if (calendar == QLatin1String(kEthiopian)) return toEthiopian(day);
    if (calendar == QLatin1String(kIslamic)) return toIslamic(day);
    return {day.year(), day.month(), day.day()};
}

QDate firstDayOf(const QString& calendar, int year, int month) {
    if (calendar == QLatin1String(kEthiopian)) return fromEthiopian(year, month, 1);
    if (calendar == QLatin1String(kIslamic)) return fromIslamic(year, month, 1);
    return QDate(year, month, 1);
}

int monthsInYear(const QString& calendar) {
    return calendar == QLatin1String(kEthiopian) ? 13 : 12;
}

}  // namespace zamo
