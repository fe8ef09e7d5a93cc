#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace zamo::local {

class Database;
class LocalServer;

// Who works when: the days of a range with each person's status (from their weekly hours and
// time off), time off, weekly hours, the months of the three calendars, the public holidays
// and the staff's time-off asks. The schema step and the demo's weeks live here beside the
// routes that read them.
void scheduleSchema(Database& db);
void registerScheduleRoutes(LocalServer& server);
// Two weeks of days off, sick days and leave around today; two people's asks waiting.
void seedScheduleDemo(LocalServer& server);

// The public holidays on a Gregorian day: fixed Ethiopian ones from the Ethiopian calendar,
// Fasika and Siklet from the Orthodox reckoning of Easter, the Islamic feasts from the tabular
// Islamic calendar (marked approximate: a sighted moon may move them by a day).
QJsonArray holidaysOn(QDate day);
// A day as the schedule and calendar replies describe it: `date`, `ethiopian`, `islamic`,
// `weekday` (Monday 0) and its `holidays`.
QJsonObject dayRecord(QDate day);

}  // namespace zamo::local
