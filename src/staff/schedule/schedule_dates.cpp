/*
 * Builds the date texts of the schedule from Qt dates and from day records that already hold each
 * calendar's year, month and day. A converted day is indexed as year, month, day. Ranges compare
 * only the month numbers of their two ends to decide whether one or two month names are written,
 * and take the year from the last day.
 */
#include "staff/schedule/schedule_dates.h"

#include "core/calendar/calendar_names.h"
#include "core/i18n/translate.h"

namespace zamo {

QDateTime weekStart(const QDateTime& moment) {
    const QDate day = moment.toLocalTime().date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. Sunday 8 March 2026 moves by 1 − 7 = −6
    // days to Monday 2 March.
    return QDateTime(day.addDays(1 - day.dayOfWeek()), QTime(0, 0));
}

QString weekRangeLabel(const QJsonObject& first, const QJsonObject& last, const QString& calendar) {
    // A record without this calendar becomes zeros, so a label is still built; the second-calendar
    // functions below return an empty text instead.
    const CalendarDay f = dayInCalendar(first, calendar).value_or(CalendarDay{0, 0, 0});
    const CalendarDay l = dayInCalendar(last, calendar).value_or(CalendarDay{0, 0, 0});
    const QString dash = QStringLiteral(" – ");
    // Every calendar but these two is written day first with short month names; these two put the
    // full month name first and the year after a comma.
    if (calendar != u"ethiopian" && calendar != u"islamic") {
        const QString end =
            QStringLiteral("%1 %2 %3").arg(l[2]).arg(shortMonthName(calendar, l[1])).arg(l[0]);
        if (f[1] == l[1]) return QString::number(f[2]) + dash + end;
        return QStringLiteral("%1 %2").arg(f[2]).arg(shortMonthName(calendar, f[1])) + dash + end;
    }
    const QString tail = QStringLiteral(", %1%2").arg(l[0]).arg(eraSuffix(calendar));
    const QString start = monthName(calendar, f[1]) + u' ' + QString::number(f[2]) + dash;
    if (f[1] == l[1]) return start + QString::number(l[2]) + tail;
    return start + monthName(calendar, l[1]) + u' ' + QString::number(l[2]) + tail;
}

QString dayMonthText(const QDate& day) {
    return QStringLiteral("%1/%2").arg(day.day()).arg(day.month());
}

QString shortWeekdayName(int index) {
    const QString name = weekdayName(index);
    // Amharic names stay whole; only the others are cut to three characters.
    return isAmharic() ? name : name.left(3);
}

QString secondCalendarDayText(const QJsonObject& day, const QString& calendar) {
    const auto d = dayInCalendar(day, calendar);
    if (!d) return {};
    // The 1st carries its month's name, so a grid shows where the second calendar changes month.
    if ((*d)[2] == 1) return shortMonthName(calendar, (*d)[1]) + QStringLiteral(" 1");
    return QString::number((*d)[2]);
}

QString secondCalendarMonthsLine(const QJsonObject& first, const QJsonObject& last,
                                 const QString& calendar) {
    const auto f = dayInCalendar(first, calendar);
    const auto l = dayInCalendar(last, calendar);
    if (!f || !l) return {};
    const QString tail = QStringLiteral(" %1%2").arg((*l)[0]).arg(eraSuffix(calendar));
    if ((*f)[1] == (*l)[1]) return monthName(calendar, (*f)[1]) + tail;
    return monthName(calendar, (*f)[1]) + QStringLiteral(" – ") + monthName(calendar, (*l)[1]) +
           tail;
}

QString shortHourText(const QString& time) {
    // Only the last three characters are removed, so "08:00" becomes "08" and a text not ending in
    // ":00" is returned unchanged.
    return time.endsWith(QStringLiteral(":00")) ? time.left(time.size() - 3) : time;
}

QDate dayOfIso(const QString& iso) {
    return QDate::fromString(iso, QStringLiteral("yyyy-MM-dd"));
}

}  // namespace zamo
