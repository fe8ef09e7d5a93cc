#pragma once

#include <QDate>
#include <QString>

#include "core/calendar/calendar_names.h"

// Days converted between the Gregorian calendar and the Ethiopian and (tabular, so only
// approximately the sighted) Islamic ones; the server sends these conversions with the days
// it describes.
namespace zamo {

CalendarDay toEthiopian(QDate day);
QDate fromEthiopian(int year, int month, int day);
// The arithmetic Islamic calendar: a sighted month may begin a day or two apart.
CalendarDay toIslamic(QDate day);
QDate fromIslamic(int year, int month, int day);

// The day in a calendar key ("gregorian" for any other key) and back.
CalendarDay dayIn(const QString& calendar, QDate day);
QDate firstDayOf(const QString& calendar, int year, int month);
// 13 for the Ethiopian calendar, 12 for the others.
int monthsInYear(const QString& calendar);

}  // namespace zamo
