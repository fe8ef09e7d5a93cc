#pragma once

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

// Names of months, weekdays and eras in the three calendars, in the interface
// language. The server converts dates; these only name and format what it sent.
namespace zamo {

inline constexpr const char* kGregorian = "gregorian";
inline constexpr const char* kEthiopian = "ethiopian";
inline constexpr const char* kIslamic = "islamic";

using CalendarDay = std::array<int, 3>;  // year, month, day

// Month 1 first; any key but "ethiopian" and "islamic" names Gregorian months.
// A month the calendar does not have is shown as its number.
QString monthName(const QString& calendar, int month);
// The same in the given language, for texts that do not follow the app's (the server's files).
QString monthNameIn(const QString& calendar, int month, bool amharic);
// The month name, cut to its first 5 letters when the calendar is not the
// Gregorian one and the name has 7 letters or more.
QString shortMonthName(const QString& calendar, int month);
// Names longer than 6 letters cut to their first 5 (the rule of shortMonthName).
QString cutMonthName(const QString& name);
// 0 = Monday .. 6 = Sunday; empty outside that range.
QString weekdayName(int index);
// " EC", " AH" or their Amharic; empty for any other key.
QString eraSuffix(const QString& calendar);
QString holidayName(const QJsonObject& holiday);

// The day record's date in a calendar: the server's conversion for "ethiopian"
// and "islamic", the ISO `date` for any other key; nothing when the record
// lacks it.
std::optional<CalendarDay> dayInCalendar(const QJsonObject& day, const QString& calendar);
// "5 Jan 2026", "Meskerem 1, 2019 EC", "≈ Ramadan 3, 1447 AH". A day the server
// did not convert is shown in the Gregorian calendar rather than mislabelled.
QString formatDayInCalendar(const QJsonObject& day, const QString& calendar);

}  // namespace zamo
