#include "core/startup/start_app.h"

#include <QJsonDocument>

#include "core/api/api_session.h"
#include "core/calendar/calendar_settings.h"
#include "core/catalog/business_types.h"
#include "core/theme/theme_controller.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {
bool windowReadyFlag = false;

// A stored JSON object, or nothing when absent or not an object.
std::optional<QJsonObject> storedObject(const SettingsStore& store, const char* key) {
    auto value = store.json(QLatin1String(key));
    if (!value || !value->isObject()) return std::nullopt;
    return value->toObject();
}
}  // namespace

bool windowReady() { return windowReadyFlag; }
void setWindowReady(bool ready) { windowReadyFlag = ready; }

QCoro::Task<> restoreSignIn(ApiSession& session) {
    auto& store = SettingsStore::shared();
    QString base = store.textOr(keys::baseUrl, QString());
    if (!legacyServerHost().isEmpty() && base.contains(legacyServerHost())) {
        base = defaultServerAddress();
        store.setText(keys::baseUrl, base);
    }
    session.baseUrl = base;
    session.shopId = store.number(keys::shopId);
    session.vertical = store.textOr(keys::vertical, QStringLiteral("barbershop"));

    // The tokens are secrets and live in the secure store; each pair counts
    // only when both halves are there. The store is asked only when the record
    // half is stored: a keychain round trip (seconds when its daemon is slow)
    // would otherwise hold up every till's start for a token it cannot use.
    SecureStore& secure = platform::secureStore();
    const auto courierInfo = storedObject(store, keys::courierInfo);
    std::optional<QString> courierToken;
    if (courierInfo) courierToken = co_await secure.read(keys::secureCourierToken);
    if (courierToken && courierInfo) {
        session.token = *courierToken;
        session.role = QStringLiteral("courier");
        session.courierInfo = *courierInfo;
        session.displayName = courierInfo->value(QStringLiteral("name")).toString();
    }
    const auto staffInfo = storedObject(store, keys::staffInfo);
    std::optional<QString> staffToken;
    if (staffInfo) staffToken = co_await secure.read(keys::secureStaffToken);
    if (staffToken && staffInfo) {
        session.token = *staffToken;
        session.role = QStringLiteral("staff");
        session.staffInfo = *staffInfo;
        session.displayName = staffInfo->value(QStringLiteral("name")).toString();
        const QJsonValue v = staffInfo->value(QStringLiteral("vertical"));
        if (v.isString()) session.vertical = v.toString();
    }
}

QCoro::Task<> loadLanguage() {
    setAppLanguage(SettingsStore::shared().textOr(keys::lang, QStringLiteral("am")));
    co_return;
}

QCoro::Task<> prepareApp() {
    // The window manager (full screen) is asked by the root once the window exists.
    co_await restoreSignIn(api());
    co_await loadLanguage();
    co_await loadCalendarSettings();
    // The offline sales queue's count is loaded here once the queue exists.
    co_await loadThemeSettings(ThemeController::instance());
    co_await loadBusinessTypes(false);
    // The server's catalogue arrives while the first screen is already shown.
    loadBusinessTypes(true);
}

}  // namespace zamo
