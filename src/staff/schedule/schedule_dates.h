#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// How the schedules write days: the Monday that opens a week, a week's title in the main
// calendar, short day and month texts. The server converts every day; these only pick and
// name what it sent.
namespace zamo {

// The Monday of the moment's week at 00:00, local time.
QDateTime weekStart(const QDateTime& moment);
// "2 – 8 Mar 2026", "29 Dec – 4 Jan 2026", "Megabit 23 – 29, 2018 EC",
// "Pagume 3 – Meskerem 4, 2019 EC": the first and last day records in a calendar. Only the
// last day's year is written.
QString weekRangeLabel(const QJsonObject& first, const QJsonObject& last, const QString& calendar);
// "2/3": the day and the month without leading zeros.
QString dayMonthText(const QDate& day);
// The Amharic full weekday name, or the first three letters of the English one ("Mon").
QString shortWeekdayName(int index);
// The day in the second calendar for a month grid: its number, or on the first day of a
// month the short month name and "1" ("Tikimt 1"). Empty when the record lacks it.
QString secondCalendarDayText(const QJsonObject& day, const QString& calendar);
// The months of the second calendar that a month spans: "Megabit 2018 EC" or
// "Megabit – Miyazya 2018 EC" (no era for the Gregorian calendar).
QString secondCalendarMonthsLine(const QJsonObject& first, const QJsonObject& last,
                                 const QString& calendar);
// A time of a grid cell: "08:00" reads "08", "08:30" stays.
QString shortHourText(const QString& time);
// A day text of the server ("2026-03-05") as a local date; invalid when it is not one.
QDate dayOfIso(const QString& iso);

}  // namespace zamo
