#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace zamo {

// Which calendars dates are shown in, and whether public holidays are shown.
// Records are replaced whole.
struct CalendarSettings {
    QString mainCalendar = QStringLiteral("gregorian");
    QString secondCalendar = QStringLiteral("ethiopian");  // "" for none
    bool showHolidays = true;

    // A copy with the given fields changed. A main calendar equal to the second
    // one clears the second: the same calendar is never shown twice.
    CalendarSettings withCalendarChanges(std::optional<QString> main,
                                         std::optional<QString> second = std::nullopt,
                                         std::optional<bool> holidays = std::nullopt) const;

    friend bool operator==(const CalendarSettings&, const CalendarSettings&) = default;
};

// The app-wide calendar settings; the calendar screens rebuild on `changed`.
class CalendarSettingsValue : public QObject {
    Q_OBJECT
public:
    static CalendarSettingsValue& instance();

    CalendarSettings value() const { return value_; }
    // Tells listeners when the record differs from the one held.
    void set(const CalendarSettings& settings);

Q_SIGNALS:
    void changed(const zamo::CalendarSettings& settings);

private:
    CalendarSettingsValue() = default;
    CalendarSettings value_;
};

inline CalendarSettingsValue& calendarSettings() {
    return CalendarSettingsValue::instance();
}

// Start-up: `calMain`, `calSecond` and `calHolidays`, with the defaults
// gregorian, ethiopian and true, published to calendarSettings().
QCoro::Task<> loadCalendarSettings();

}  // namespace zamo
