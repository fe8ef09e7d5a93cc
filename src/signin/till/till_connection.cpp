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

// The till login greets with the business's name, which it reads from the home shell's copy of
// the shop record; a till just connected has had no home shell yet. The set-up's bearer, used
// for this one request and not kept, fetches the record. The copy holds the record alone, so
// the home shell never takes it for a copy of its whole load. Without the record the till
// greets with the app's name, as before.
QCoro::Task<> keepShopRecord(QJsonValue bearer) {
    if (!bearer.isString()) co_return;
    ApiSession& s = api();
    const std::optional<QString> token = bearer.toString();
    // Named, not a temporary in the awaited call: GCC 12 destroys such a temporary twice.
    const ApiSession::RequestFn request = [&s, token] {
        return s.network().get(s.jsonRequest(QStringLiteral("/shop"), token));
    };
    try {
        const QJsonValue shop = co_await s.runRequest(request, true);
        if (shop.isObject())
            SettingsStore::shared().setJson(keys::shopCache, QJsonObject{{"shop", shop}});
    } catch (const std::exception&) {
        // Only the greeting is missing; the till is connected all the same.
    }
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
    co_await keepShopRecord(reply.value(QStringLiteral("token")));
}

void forgetTillLogins() {
    SettingsStore& store = SettingsStore::shared();
    store.remove(keys::offlineLogins);
    store.remove(keys::loginListCache);
    store.remove(keys::loginListShop);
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
