/*
 * Holds the calendar choice for the whole app: loadCalendarSettings() reads the stored values into
 * a fresh record and publishes it through set(), which notifies listeners.
 */
#include "core/calendar/calendar_settings.h"

#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

CalendarSettings CalendarSettings::withCalendarChanges(std::optional<QString> main,
                                                       std::optional<QString> second,
                                                       std::optional<bool> holidays) const {
    CalendarSettings next = *this;
    if (main) {
        next.mainCalendar = *main;
        // With gregorian and ethiopian held, a new main of ethiopian leaves the second empty. A
        // second calendar passed in the same call is applied afterwards and fills it again.
        if (next.secondCalendar == *main) next.secondCalendar.clear();
    }
    if (second) next.secondCalendar = *second;
    if (holidays) next.showHolidays = *holidays;
    return next;
}

CalendarSettingsValue& CalendarSettingsValue::instance() {
    static CalendarSettingsValue* value = new CalendarSettingsValue;  // lives for the whole run
    return *value;
}

void CalendarSettingsValue::set(const CalendarSettings& settings) {
    // Setting an equal record emits nothing, which spares listeners a needless rebuild.
    if (settings == value_) return;
    value_ = settings;
    Q_EMIT changed(value_);
}

QCoro::Task<> loadCalendarSettings() {
    const SettingsStore& store = SettingsStore::shared();
    CalendarSettings loaded;
    loaded.mainCalendar = store.textOr(keys::calMain, QStringLiteral("gregorian"));
    loaded.secondCalendar = store.textOr(keys::calSecond, QStringLiteral("ethiopian"));
    loaded.showHolidays = store.flagOr(keys::calHolidays, true);
    calendarSettings().set(loaded);
    co_return;
}

}  // namespace zamo
