#include "core/settings/latest_time_seen.h"

#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {
constexpr qint64 kStepMs = 60 * 1000;
}  // namespace

qint64 latestTimeSeen() {
    try {
        return SettingsStore::shared().numberOr(keys::latestTimeSeen, 0);
    } catch (const SettingsTypeError&) {
        return 0;  // a damaged mark is rewritten by the next login or poll
    }
}

void noteTimeSeen(qint64 now) {
    if (SettingsStore::shared().contains(keys::latestTimeSeen) && now < latestTimeSeen() + kStepMs)
        return;
    SettingsStore::shared().setNumber(keys::latestTimeSeen, now);
}

void restartTimeSeen(qint64 now) {
    SettingsStore::shared().setNumber(keys::latestTimeSeen, now);
}

}  // namespace zamo
