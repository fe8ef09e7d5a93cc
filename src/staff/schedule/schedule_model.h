#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the schedule pages read out of the server's replies and send back, apart from the
// widgets: the rows of a schedule, the actions a day offers, the month grid, time-off rows,
// the staff's asks and the weekly hours being edited.
namespace zamo {

// GET /schedule. A reply without `staff` or `time_off` reads as empty lists, without `labels`
// as no labels; a row without `week` as a week of days off.
struct ScheduleReply {
    QList<QJsonObject> staff;
    QList<QJsonObject> timeOff;
    QList<QJsonObject> labels;
};
// Throws DecodeError when a list holds anything but maps.
ScheduleReply readSchedule(const QJsonObject& reply);
QList<QJsonObject> cellsOf(const QJsonObject& staffRow);

// The actions a person's day offers, in the sheet's order: "off", "sick", "leave" (no time off
// on the day) or "remove" (time off makes it), then "week".
QStringList cellActions(const QJsonObject& cell);
bool hasTimeOff(const QJsonObject& cell);
// "Wednesday 5/3 · 09:00–17:00" or "… · Sick": the cell sheet's line under the name.
QString cellStateLine(const QJsonObject& cell);
// "09:00–17:00" for work, else the status's label.
QString cellHoursOrStatus(const QJsonObject& cell);

// The days a leave can be chosen in, from a tapped day: the window runs 60 days back to 365
// ahead of today; the first guess is the tapped day and six more, cut to the window (none
// when the tapped day lies outside it).
struct LeaveRange {
    QDate first;
    QDate last;
    std::optional<std::pair<QDate, QDate>> initial;
};
LeaveRange leaveRangeFor(const QDate& tapped, const QDate& today);

// POST /time-off's body, keys in the server's order.
QJsonObject timeOffBody(const QJsonObject& staffRow, const QDate& start, const QDate& end,
                        const QString& kind);
// "/schedule?start=2026-03-02&days=7".
QString schedulePath(const QDate& start, int days);
// "/calendar/month?calendar=ethiopian&year=2018&month=7&lang=en" (year and month when known).
QString calendarMonthPath(const QString& calendar, std::optional<std::pair<int, int>> yearMonth,
                          const QString& lang);

// A time-off row of the week: the person's name ("#12" when they are not listed) and "On
// leave · 2/3 – 6/3".
QString timeOffPersonName(const QJsonObject& entry, const QList<QJsonObject>& staff);
QString timeOffRowSubtitle(const QJsonObject& entry);

// The month grid: blank places before the first day (its `weekday`), the days, blanks to fill
// the last row. Each element is a day index or -1 for a blank.
QList<int> monthGridPlaces(int firstWeekday, int dayCount);
// The statuses of the first three people away on day i (not working, not on their weekly day
// off), in the order of the staff.
QStringList awayDots(const QList<QJsonObject>& staff, int dayIndex);

// A time-off ask of the staff, as the owner's panel shows it.
QString requestKindLabel(const QString& kind);
// "Selam · Day off".
QString requestTitle(const QJsonObject& request);
// "Tomorrow", "3 Mar – 7 Mar · My sister's wedding".
QString requestSubtitle(const QJsonObject& request,
                        const QDateTime& now = QDateTime::currentDateTime());
// {"answer": message} with its spaces trimmed, {} for a blank message.
QJsonObject answerBody(const QString& message);

// The weekly hours being edited: Monday 0 to Sunday 6, each a start and an end or none for the
// weekly day off.
struct WeekHours {
    using Day = std::optional<std::pair<QString, QString>>;
    std::array<Day, 7> days;

    // From a staff row's `week`; a missing key or a missing week is a day off.
    static WeekHours fromRow(const QJsonObject& staffRow);
    // The hours of the first working day, Monday first, or 08:00–20:00 when none works.
    std::pair<QString, QString> firstHours() const;
    // On: a copy of the first working day's hours (or 08:00–20:00); off: the weekly day off.
    void setDayWorking(int day, bool on);
    // Every working day takes the first working day's hours; days off stay off.
    void sameHoursEveryDay();
    // PUT /employees/{id}/week's body: {"week": {"0": [start, end] or null, ...}}.
    QJsonObject body() const;
};
// "09:05" from the picker's hour and minute.
QString hourMinuteText(int hour, int minute);
// The hour and minute of "HH:MM"; 8 and 0 when the text is not one.
std::pair<int, int> hourMinuteOf(const QString& text);

}  // namespace zamo
