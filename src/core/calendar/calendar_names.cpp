/*
 * Names months, weekdays and eras in Amharic or English and formats day records with them. A
 * calendar key selects a name table, nameAt() reads it with bounds checking, and the public
 * functions decide what an absent name becomes. formatDayInCalendar() builds on these and on
 * dayInCalendar(), which reads the date from the record.
 */
#include "core/calendar/calendar_names.h"

#include <QDate>
#include <QJsonArray>
#include <QStringList>

#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

// Parallel lists: the same index must mean the same month or weekday in both, since nameAt() picks
// a list by language and then indexes it.
struct NameTable {
    QStringList en;
    QStringList am;
};

const NameTable& ethiopianMonths() {
    static const NameTable t{{"Meskerem", "Tikimt", "Hidar", "Tahsas", "Tir", "Yekatit", "Megabit",
                              "Miyazya", "Ginbot", "Sene", "Hamle", "Nehase", "Pagume"},
                             {"መስከረም", "ጥቅምት", "ኅዳር", "ታኅሣሥ", "ጥር", "የካቲት", "መጋቢት", "ሚያዝያ", "ግንቦት",
                              "ሰኔ", "ሐምሌ", "ነሐሴ", "ጳጉሜ"}};
    return t;
}

const NameTable& islamicMonths() {
    static const NameTable t{{"Muharram", "Safar", "Rabi I", "Rabi II", "Jumada I", "Jumada II",
                              "Rajab", "Shaban", "Ramadan", "Shawwal", "Dhul-Qadah", "Dhul-Hijjah"},
                             {"ሙሐረም", "ሰፈር", "ረቢዕ 1", "ረቢዕ 2", "ጁማዳ 1", "ጁማዳ 2", "ረጀብ", "ሻዕባን",
                              "ረመዳን", "ሸዋል", "ዙል-ቂዕዳ", "ዙል-ሂጃ"}};
    return t;
}

const NameTable& gregorianMonths() {
    static const NameTable t{
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"ጃንዋ", "ፌብሩ", "ማርች", "ኤፕሪ", "ሜይ", "ጁን", "ጁላይ", "ኦገስ", "ሴፕቴ", "ኦክቶ", "ኖቬም", "ዲሴም"}};
    return t;
}

const NameTable& weekdays() {
    static const NameTable t{
        {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
        {"ሰኞ", "ማክሰኞ", "ረቡዕ", "ሐሙስ", "ዓርብ", "ቅዳሜ", "እሁድ"}};
    return t;
}

const NameTable& monthsOf(const QString& calendar) {
    if (calendar == QLatin1String(kEthiopian)) return ethiopianMonths();
    if (calendar == QLatin1String(kIslamic)) return islamicMonths();
    return gregorianMonths();
}

// The default argument is evaluated at each call, so a change of the interface language shows in
// the next name without rebuilding the tables.
QString nameAt(const NameTable& table, int index, bool amharic = isAmharic()) {
    const QStringList& names = amharic ? table.am : table.en;
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

QString formatGregorian(const CalendarDay& d) {
    return QString::number(d[2]) + ' ' + shortMonthName(QLatin1String(kGregorian), d[1]) + ' ' +
           QString::number(d[0]);
}

}  // namespace

QString monthName(const QString& calendar, int month) {
    return monthNameIn(calendar, month, isAmharic());
}

QString monthNameIn(const QString& calendar, int month, bool amharic) {
    // Months count from 1 and the tables from 0. Gregorian month 13 has no entry and comes back as
    // "13"; Ethiopian month 13 is Pagume.
    const QString name = nameAt(monthsOf(calendar), month - 1, amharic);
    return name.isEmpty() ? QString::number(month) : name;
}

QString cutMonthName(const QString& name) {
    // "Meskerem" has 8 letters and becomes "Meske"; "Tikimt" has 6 and stays whole.
    return name.size() >= 7 ? name.left(5) : name;
}

QString shortMonthName(const QString& calendar, int month) {
    const QString name = monthName(calendar, month);
    // The Gregorian table already holds short forms, so they are not cut again.
    return calendar == QLatin1String(kGregorian) ? name : cutMonthName(name);
}

QString weekdayName(int index) {
    return nameAt(weekdays(), index);
}

// The texts begin with a space because they are appended directly to the year.
QString eraSuffix(const QString& calendar) {
    const bool am = isAmharic();
    if (calendar == QLatin1String(kEthiopian))
        return am ? QStringLiteral(" ዓ.ም") : QStringLiteral(" EC");
    if (calendar == QLatin1String(kIslamic))
        return am ? QStringLiteral(" ሂጅራ") : QStringLiteral(" AH");
    return {};
}

QString holidayName(const QJsonObject& holiday) {
    // Reads the field of the current language alone; when it is absent the result is empty, not
    // the other language's name.
    return holiday.value(isAmharic() ? QStringLiteral("name_am") : QStringLiteral("name_en"))
        .toString();
}

std::optional<CalendarDay> dayInCalendar(const QJsonObject& day, const QString& calendar) {
    if (calendar == QLatin1String(kEthiopian) || calendar == QLatin1String(kIslamic)) {
        // The calendar key doubles as the field name: "ethiopian": [2019, 1, 1] gives year 2019,
        // month 1, day 1. A wrong length or a part that is not a number rejects the whole date.
        const QJsonArray parts = day.value(calendar).toArray();
        if (parts.size() != 3) return std::nullopt;
        for (const QJsonValue& v : parts)
            if (!v.isDouble()) return std::nullopt;
        return CalendarDay{parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
    }
    // "2026-01-05", possibly with a time after it.
    const QDate date =
        QDate::fromString(day.value(QStringLiteral("date")).toString().left(10), Qt::ISODate);
    // An absent or malformed date parses to an invalid QDate and ends here.
    if (!date.isValid()) return std::nullopt;
    return CalendarDay{date.year(), date.month(), date.day()};
}

QString formatDayInCalendar(const QJsonObject& day, const QString& calendar) {
    if (calendar == QLatin1String(kGregorian)) {
        const auto d = dayInCalendar(day, calendar);
        return d ? formatGregorian(*d) : QString();
    }
    const auto d = dayInCalendar(day, calendar);
    // The fallback reads the record's own `date`; if that is unusable too, the text is empty.
    if (!d) {
        const auto g = dayInCalendar(day, QLatin1String(kGregorian));
        return g ? formatGregorian(*g) : QString();
    }
    QString text = joinList({monthName(calendar, (*d)[1]) + ' ' + QString::number((*d)[2]),
                             QString::number((*d)[0]) + eraSuffix(calendar)});
    // Marks the date as approximate, because the Islamic conversion is arithmetic and a sighted
    // month may start on another day.
    if (calendar == QLatin1String(kIslamic)) text.prepend(QStringLiteral("≈ "));
    return text;
}

}  // namespace zamo
