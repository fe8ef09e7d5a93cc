/*
 * Reads schedule replies into lists and cells, and builds the texts, request paths and bodies the
 * schedule needs. Days are placed by index: 0 is Monday for weekday names, and the same position
 * picks a cell in each staff row. Weekly hours follow a round trip, from a staff row into
 * WeekHours, through edits in memory, and back out as a body for the server. Missing or malformed
 * input mostly falls back to an empty list, a day off or default hours, so callers seldom see an
 * error.
 */
#include "staff/schedule/schedule_model.h"

#include <QJsonArray>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_names.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/text/uri_component.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/schedule/schedule_status.h"

namespace zamo {

namespace {

QList<QJsonObject> listOrEmpty(const QJsonObject& reply, const QString& key) {
    const QJsonValue v = reply.value(key);
    // An absent or null key means no entries; other values go on to asMapList.
    if (v.isUndefined() || v.isNull()) return {};
    return asMapList(v);
}

// Used when no day of the week has hours to copy.
const std::pair<QString, QString> kDefaultHours{QStringLiteral("08:00"), QStringLiteral("20:00")};

}  // namespace

ScheduleReply readSchedule(const QJsonObject& reply) {
    return {listOrEmpty(reply, "staff"), listOrEmpty(reply, "time_off"),
            listOrEmpty(reply, "labels")};
}

QList<QJsonObject> cellsOf(const QJsonObject& staffRow) {
    return listOrEmpty(staffRow, "cells");
}

bool hasTimeOff(const QJsonObject& cell) {
    return wholeNumberOf(cell.value("time_off_id")).has_value();
}

QStringList cellActions(const QJsonObject& cell) {
    QStringList out;
    // A cell that already has time off offers its removal in place of adding another; the week's
    // hours can be edited either way.
    if (hasTimeOff(cell))
        out << QStringLiteral("remove");
    else
        out << QStringLiteral("off") << QStringLiteral("sick") << QStringLiteral("leave");
    out << QStringLiteral("week");
    return out;
}

QString cellHoursOrStatus(const QJsonObject& cell) {
    const QString status = textOf(cell, "status");
    if (status == u"work") return textOf(cell, "start") + u'–' + textOf(cell, "end");
    return scheduleStatusLabel(status);
}

QString cellStateLine(const QJsonObject& cell) {
    const QDate day = dayOfIso(textOf(cell, "date"));
    // Qt counts Monday as 1 while weekdayName is given an index from 0, hence the minus one.
    return weekdayName(day.dayOfWeek() - 1) + u' ' + dayMonthText(day) + QStringLiteral(" · ") +
           cellHoursOrStatus(cell);
}

LeaveRange leaveRangeFor(const QDate& tapped, const QDate& today) {
    LeaveRange r{today.addDays(-60), today.addDays(365), std::nullopt};
    // The preselected range is seven days including the tapped one, cut at the last day allowed: a
    // tap 362 days ahead ends at 365, not 368. A tap outside the range leaves initial empty.
    if (tapped >= r.first && tapped <= r.last)
        r.initial = std::pair{tapped, std::min(tapped.addDays(6), r.last)};
    return r;
}

QJsonObject timeOffBody(const QJsonObject& staffRow, const QDate& start, const QDate& end,
                        const QString& kind) {
    // The id is passed on as the JSON value received, without conversion.
    return {{"employee_id", staffRow.value("employee_id")},
            {"start", isoDay(start)},
            {"end", isoDay(end)},
            {"kind", kind}};
}

QString schedulePath(const QDate& start, int days) {
    return QStringLiteral("/schedule?start=%1&days=%2").arg(isoDay(start)).arg(days);
}

QString calendarMonthPath(const QString& calendar, std::optional<std::pair<int, int>> yearMonth,
                          const QString& lang) {
    QString path = QStringLiteral("/calendar/month?calendar=") + uriEncodeComponent(calendar);
    // Without a year and month the path names neither, which leaves the choice to the server.
    if (yearMonth)
        path += QStringLiteral("&year=%1&month=%2").arg(yearMonth->first).arg(yearMonth->second);
    return path + QStringLiteral("&lang=") + uriEncodeComponent(lang);
}

QString timeOffPersonName(const QJsonObject& entry, const QList<QJsonObject>& staff) {
    const qint64 id = intOf(entry, "employee_id");
    for (const QJsonObject& row : staff)
        if (intOf(row, "employee_id") == id) return textOf(row, "name");
    // Someone not in the staff list is shown by number, such as "#12".
    return u'#' + QString::number(id);
}

QString timeOffRowSubtitle(const QJsonObject& entry) {
    const QString start = textOf(entry, "start");
    const QString end = textOf(entry, "end");
    QString dates = dayMonthText(dayOfIso(start));
    // The raw texts are compared, so a single day is written once and not as a range.
    if (end != start) dates += QStringLiteral(" – ") + dayMonthText(dayOfIso(end));
    return scheduleStatusLabel(textOf(entry, "kind")) + QStringLiteral(" · ") + dates;
}

QList<int> monthGridPlaces(int firstWeekday, int dayCount) {
    // Clamping keeps the leading blanks between 0 and 6, so the first row always holds at least
    // one place for a day.
    const int offset = std::clamp(firstWeekday, 0, 6);
    QList<int> out;
    for (int i = 0; i < offset; ++i) out << -1;
    // Places are day indexes from 0 and −1 is a blank. With an offset of 6 and 31 days there are
    // 37 places, which the loop below fills up to 42, six full weeks.
    for (int d = 0; d < dayCount; ++d) out << d;
    while (out.size() % 7 != 0) out << -1;
    return out;
}

QStringList awayDots(const QList<QJsonObject>& staff, int dayIndex) {
    QStringList out;
    for (const QJsonObject& row : staff) {
        const QJsonArray cells = row.value("cells").toArray();
        // A row with fewer cells than the index is skipped, so rows of different lengths can't
        // cause a read past the end.
        if (dayIndex < 0 || dayIndex >= cells.size()) continue;
        const QString status = cells[dayIndex].toObject().value("status").toString();
        if (status == u"work" || status == u"weekly_off") continue;
        out << status;
        // Three dots at most, taken in staff order; later people who are away aren't shown.
        if (out.size() == 3) break;
    }
    return out;
}

QString requestKindLabel(const QString& kind) {
    if (kind == u"off") return zamo::tr("Day off");
    if (kind == u"sick") return zamo::tr("Sick");
    // Any kind other than off and sick reads as leave.
    return zamo::tr("Leave");
}

QString requestTitle(const QJsonObject& request) {
    return textOf(request, "name") + QStringLiteral(" · ") +
           requestKindLabel(textOf(request, "kind"));
}

QString requestSubtitle(const QJsonObject& request, const QDateTime& now) {
    const QString start = textOf(request, "start");
    const QString end = textOf(request, "end");
    const auto relative = [&](const QString& iso) {
        // The request holds bare days while the formatter takes a moment. Noon stands for the day,
        // well away from midnight, which a clock change can skip in some zones.
        return formatRelativeDay(QDateTime(dayOfIso(iso), QTime(12, 0)), now);
    };
    QString text = relative(start);
    if (end != start) text += QStringLiteral(" – ") + relative(end);
    const QJsonValue note = request.value("note");
    if (note.isString()) text += QStringLiteral(" · ") + note.toString();
    return text;
}

QJsonObject answerBody(const QString& message) {
    const QString trimmed = message.trimmed();
    // A blank message gives an empty object, with no answer key at all.
    if (trimmed.isEmpty()) return {};
    return {{"answer", trimmed}};
}

WeekHours WeekHours::fromRow(const QJsonObject& staffRow) {
    WeekHours w;
    const QJsonObject week = staffRow.value("week").toObject();
    for (int d = 0; d < 7; ++d) {
        const QJsonArray pair = week.value(QString::number(d)).toArray();
        // Only an array of exactly two texts counts as hours; anything else, null included, leaves
        // the day off.
        if (pair.size() == 2 && pair[0].isString() && pair[1].isString())
            w.days[d] = std::pair{pair[0].toString(), pair[1].toString()};
    }
    return w;
}

std::pair<QString, QString> WeekHours::firstHours() const {
    // The search starts at index 0, so the earliest working day in the week decides.
    for (const Day& d : days)
        if (d) return *d;
    return kDefaultHours;
}

void WeekHours::setDayWorking(int day, bool on) {
    if (day < 0 || day > 6) return;
    // The hours come from the first working day, even for a day that was already on. If Monday has
    // 08:00 to 17:00, turning on Wednesday gives it the same.
    if (on)
        days[day] = firstHours();
    else
        days[day].reset();
}

void WeekHours::sameHoursEveryDay() {
    // The hours are taken as a copy before the loop writes to the days. Days off stay off, so a
    // week with no working day is unchanged.
    const auto first = firstHours();
    for (Day& d : days)
        if (d) d = first;
}

QJsonObject WeekHours::body() const {
    QJsonObject week;
    // All seven keys are written, with null for a day off, so a day that was switched off is
    // stated and not just left out. fromRow reads the same shape back.
    for (int d = 0; d < 7; ++d)
        week.insert(
            QString::number(d),
            days[d] ? QJsonValue(QJsonArray{days[d]->first, days[d]->second}) : QJsonValue());
    return {{"week", week}};
}

QString hourMinuteText(int hour, int minute) {
    // Each number is padded to two digits: 8 and 5 give "08:05".
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

std::pair<int, int> hourMinuteOf(const QString& text) {
    const QStringList parts = text.split(u':');
    bool okHour = false;
    bool okMinute = false;
    // value() returns an empty text for a missing part, so "8" without a colon fails the checks
    // below instead of reading out of bounds.
    const int hour = parts.value(0).toInt(&okHour);
    const int minute = parts.value(1).toInt(&okMinute);
    if (parts.size() != 2 || !okHour || !okMinute || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        return {8, 0};
    return {hour, minute};
}

}  // namespace zamo
