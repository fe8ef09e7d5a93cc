#include "core/startup/start_app.h"

#include <QJsonDocument>

#include "core/api/api_session.h"
#include "core/calendar/calendar_settings.h"
#include "core/catalog/business_types.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"

namespace zamo {

namespace {
bool windowReadyFlag = false;

// A stored JSON object, or nothing when absent or not an object.
std::optional<QJsonObject> storedObject(const SettingsStore& store, const char* key) {
    auto value = store.json(QLatin1String(key));
    if (!value || !value->isObject()) return std::nullopt;
    return value->toObject();
}
struct StoredPerson {
    QJsonObject info;
    QString token;
};

// A person's stored record with its token from the secure store; nothing unless both halves
// are there. The store is asked only when the record is stored.
QCoro::Task<std::optional<StoredPerson>> storedPerson(const SettingsStore& store,
                                                      SecureStore& secure, const char* infoKey,
                                                      const char* tokenKey) {
    const auto info = storedObject(store, infoKey);
    if (!info) co_return std::nullopt;
    const auto token = co_await secure.read(QLatin1String(tokenKey));
    if (!token) co_return std::nullopt;
    co_return StoredPerson{*info, *token};
}

}  // namespace

bool windowReady() {
    return windowReadyFlag;
}
void setWindowReady(bool ready) {
    windowReadyFlag = ready;
}

QCoro::Task<> restoreSignIn(ApiSession& session) {
    auto& store = SettingsStore::shared();
    QString base = store.textOr(keys::baseUrl, QString());
    if (!legacyServerHost().isEmpty() && base.contains(legacyServerHost())) {
        base = defaultServerAddress();
        store.setText(keys::baseUrl, base);
    }
    SignInState state = session.signIn();
    state.baseUrl = base;
    state.shopId = store.number(keys::shopId);
    state.vertical = store.textOr(keys::vertical, QStringLiteral("barbershop"));

    // The tokens are secrets and live in the secure store; each pair counts
    // only when both halves are there. The store is asked only when the record
    // half is stored: a keychain round trip (seconds when its daemon is slow)
    // would otherwise hold up every till's start for a token it cannot use.
    SecureStore& secure = platform::secureStore();
    const auto courier =
        co_await storedPerson(store, secure, keys::courierInfo, keys::secureCourierToken);
    if (courier) {
        state.token = courier->token;
        state.role = QStringLiteral("courier");
        state.courierInfo = courier->info;
        state.displayName = courier->info.value(QStringLiteral("name")).toString();
    }
    // A staff token kept in the plain settings (as the hosted app once did) moves into the
    // secure store and leaves the settings; it counts only once the move succeeded.
    if (const auto plain = store.text(QLatin1String(keys::secureStaffToken))) {
        const bool moved = co_await secure.write(QLatin1String(keys::secureStaffToken), *plain);
        store.remove(QLatin1String(keys::secureStaffToken));
        if (!moved) store.remove(QLatin1String(keys::staffInfo));
    }
    // A staff sign-in stored beside a courier's wins: the staff app is the one shown.
    const auto staff =
        co_await storedPerson(store, secure, keys::staffInfo, keys::secureStaffToken);
    if (staff) {
        state.token = staff->token;
        state.role = QStringLiteral("staff");
        state.staffInfo = staff->info;
        state.displayName = staff->info.value(QStringLiteral("name")).toString();
        const QJsonValue v = staff->info.value(QStringLiteral("vertical"));
        if (v.isString()) state.vertical = v.toString();
    }
    session.restoreStoredSignIn(std::move(state));
}

QCoro::Task<> loadLanguage() {
    setAppLanguage(SettingsStore::shared().textOr(keys::lang, QStringLiteral("am")));
    co_return;
}

QCoro::Task<> prepareApp(std::function<void()> loadOfflineSalesCount) {
    // The window manager (full screen) is asked by the root once the window exists.
    co_await restoreSignIn(api());
    co_await loadLanguage();
    co_await loadCalendarSettings();
    if (loadOfflineSalesCount) loadOfflineSalesCount();
    co_await loadThemeSettings(ThemeController::instance());
    co_await loadBusinessTypes(false);
    // The server's catalogue arrives while the first screen is already shown.
    loadBusinessTypes(true);
}

}  // namespace zamo
