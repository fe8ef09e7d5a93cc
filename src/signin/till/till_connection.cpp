#include "signin/till/till_connection.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QUrl>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "signin/till/owner_login.h"

namespace zamo {

namespace {

// A refusal made here before anything was sent: not 0, which would read as "unreachable".
constexpr int kRefusedAddressStatus = 400;

QString cleanAddress(const QString& typed) {
    QString address = typed.trimmed();
    while (address.endsWith(QLatin1Char('/'))) address.chop(1);
    return address;
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

std::optional<QString> serverAddressProblem(const QString& typed) {
    const QUrl url(cleanAddress(typed), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool usable = url.isValid() && !url.host().isEmpty() &&
                        (scheme == QLatin1String("https") ||
                         (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
    if (usable) return std::nullopt;
    // clang-format off
    return zamo::tr(
        "Use a server address that starts with https://. Only a server on this computer may use http://.");
    // clang-format on
}

QCoro::Task<> connectThisPhone(QString address, QString phone, QString password) {
    if (const auto problem = serverAddressProblem(address))
        throw ApiError(*problem, kRefusedAddressStatus);
    ApiSession& s = api();
    s.setBaseUrl(address);
    const QJsonObject body{{"phone", phone.trimmed()}, {"password", password}};
    const QJsonObject reply =
        (co_await s.apiPost(QStringLiteral("/auth/owner/login"), body)).toObject();
    const QJsonValue shop = reply.value(QStringLiteral("shop_id"));
    if (!shop.isDouble()) throw DecodeError("owner login reply without shop_id");
    s.connectTill(shop.toInteger(), flagOf(reply, QStringLiteral("must_change_password")));
    s.saveServerAndShop();
}

void forgetTillLogins() {
    SettingsStore& store = SettingsStore::shared();
    store.remove(keys::offlineLogins);
    store.remove(keys::loginListCache);
}

QCoro::Task<> logOut() {
    ApiSession& s = api();
    if (s.inSupportVisit())
        throw ApiError(QStringLiteral("Not in support mode: end support first"), 0);
    // Off the device first, so nothing that follows can leave it behind.
    const std::optional<QString> key = co_await takeDeviceKey();
    QStringList kept;
    for (const char* k : keys::keptAtLogOut) kept << QLatin1String(k);
    SettingsStore::shared().clearExcept(kept);
    forgetTillLogins();
    // Before the revoke: a request without a token would otherwise run an owed login first.
    s.resetSignIn();
    s.setLoginListOffline(false);
    if (key) {
        const QJsonObject body{{"key", *key}};
        try {
            co_await s.apiPost(QStringLiteral("/auth/owner/device-key/delete"), body);
        } catch (...) {
            // The till holds the key no more; a failed revoke is nothing to act on here.
        }
    }
    s.disconnectTill();
}

}  // namespace zamo
