#include "signin/till/owner_login.h"

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/latest_time_seen.h"
#include "core/settings/settings_keys.h"
#include "signin/till/biometric_prompt.h"
#include "signin/till/offline_login.h"

namespace zamo {

namespace {

std::optional<QString> tokenOf(const QJsonObject& reply) {
    const QJsonValue t = reply.value(QStringLiteral("token"));
    if (!t.isString()) return std::nullopt;
    return t.toString();
}

ApiError belongsToAnotherShop() {
    return ApiError(zamo::tr("This owner account belongs to another shop"), kOtherShopStatus);
}

// Let in by the offline check: no token, and the same login owed for the next request.
void signInOwnerOffline(PendingLogin owed) {
    api().signInOffline(QStringLiteral("owner"), zamo::tr("Owner"), std::move(owed));
}

// The parts an online owner login shares with the fingerprint login once the reply is in.
QCoro::Task<> signInOwnerOnline(QJsonObject reply) {
    ApiSession& s = api();
    // Held already: the move to the till's business is asked with it.
    s.replaceToken(tokenOf(reply));
    co_await applyOwnerShop(reply);
    s.signInOnline({.token = s.signIn().token,
                    .role = QStringLiteral("owner"),
                    .displayName = zamo::tr("Owner"),
                    .mustChangePassword = flagOf(reply, QStringLiteral("must_change_password"))});
}

// Else the till's offline check would keep taking the old password (forgotten, or a temporary
// one someone else knows) and refuse the new one.
void renewOwnerOfflineRecord(const QString& phone, const QString& newPassword) {
    if (!phone.trimmed().isEmpty() && loadOfflineLogins().contains(kOwnerLoginKey)) {
        rememberOfflineLogin(kOwnerLoginKey, ownerSecret(phone, newPassword),
                             QJsonObject{{"role", "owner"}});
    }
}

}  // namespace

QCoro::Task<> ownerLogin(QString phone, QString password, bool allowOffline) {
    const QJsonObject body{{"phone", phone.trimmed()}, {"password", password}};
    QJsonObject reply;
    try {
        reply = (co_await api().apiPost(QStringLiteral("/auth/owner/login"), body)).toObject();
    } catch (const ApiError& e) {
        if (e.status != 0 || !allowOffline) throw;
        checkOfflineLogin(kOwnerLoginKey, ownerSecret(phone, password));
        signInOwnerOffline([phone, password] { return ownerLogin(phone, password, false); });
        co_return;
    }
    co_await signInOwnerOnline(reply);
    // Only now: a login the business check refused leaves no way in offline.
    rememberOfflineLogin(kOwnerLoginKey, ownerSecret(phone, password),
                         QJsonObject{{"role", "owner"}});
}

QCoro::Task<> applyOwnerShop(QJsonObject reply) {
    ApiSession& s = api();
    const std::optional<qint64> shop = s.signIn().shopId;
    if (!shop) co_return;
    const QJsonValue replyShop = reply.value(QStringLiteral("shop_id"));
    if (replyShop.isDouble() && replyShop.toInteger() == *shop) co_return;

    const QJsonObject body{{"shop_id", *shop}};
    QJsonObject switched;
    std::optional<ApiError> failure;
    try {
        switched = (co_await s.apiPost(QStringLiteral("/auth/owner/switch"), body)).toObject();
    } catch (const ApiError& e) {
        failure = e;
    }
    if (failure) {
        s.replaceToken(std::nullopt);
        // Unreachable is not a refusal: it stays status 0, so an owed login is kept.
        if (failure->status == 0) throw *failure;
        throw belongsToAnotherShop();
    }
    s.replaceToken(tokenOf(switched));
}

void signInAfterPasswordReset(const QJsonObject& reply, const QString& phone,
                              const QString& newPassword) {
    ApiSession& s = api();
    const qint64 shop = intOf(reply, QStringLiteral("shop_id"));
    if (s.signIn().shopId && *s.signIn().shopId != shop) throw belongsToAnotherShop();
    s.signInOnline({.token = textOf(reply, QStringLiteral("token")),
                    .role = QStringLiteral("owner"),
                    .displayName = zamo::tr("Owner"),
                    .mustChangePassword = false,
                    .shopId = shop});
    s.saveServerAndShop();
    renewOwnerOfflineRecord(phone, newPassword);
}

void ownerPasswordChanged(const QString& phone, const QString& newPassword) {
    api().passwordChanged();
    renewOwnerOfflineRecord(phone, newPassword);
}

QCoro::Task<> fingerprintLogin(QString key, bool allowOffline) {
    const QJsonObject body{{"key", key}};
    QJsonObject reply;
    try {
        reply =
            (co_await api().apiPost(QStringLiteral("/auth/owner/device-login"), body)).toObject();
    } catch (const ApiError& e) {
        if (e.status != 0 || !allowOffline) throw;
        // The prompt stood in for the password; only the record's age is asked.
        if (!ownerCheckedRecently())
            throw ApiError(offlineLoginProblemMessage(OfflineLoginProblem::tooOld), 0);
        noteTimeSeen(offlineLoginNow());
        signInOwnerOffline([key] { return fingerprintLogin(key, false); });
        co_return;
    }
    co_await signInOwnerOnline(reply);
    refreshOwnerCheck();
}

QCoro::Task<QString> requestDeviceKey() {
    const QJsonValue reply =
        co_await api().apiPost(QStringLiteral("/auth/owner/device-key"), QJsonObject{});
    co_return textOf(reply.toObject(), QStringLiteral("key"));
}

QCoro::Task<std::optional<QString>> readDeviceKey() {
    std::optional<QString> key;
    try {
        key =
            co_await platform::secureStore().read(QString::fromLatin1(keys::secureOwnerDeviceKey));
    } catch (...) {
        key.reset();
    }
    if (key && key->isEmpty()) key.reset();
    co_return key;
}

QCoro::Task<bool> hasDeviceKey() {
    co_return (co_await readDeviceKey()).has_value();
}

QCoro::Task<bool> writeDeviceKey(QString key) {
    co_return co_await platform::secureStore().write(
        QString::fromLatin1(keys::secureOwnerDeviceKey), key);
}

QCoro::Task<> deleteDeviceKey() {
    co_await platform::secureStore().remove(QString::fromLatin1(keys::secureOwnerDeviceKey));
}

QCoro::Task<std::optional<QString>> takeDeviceKey() {
    const std::optional<QString> key = co_await readDeviceKey();
    try {
        co_await deleteDeviceKey();
    } catch (...) {
        // The key was read; whether the store let it go is not the caller's concern.
    }
    co_return key;
}

QCoro::Task<std::optional<QString>> unlockDeviceKey(QString reason) {
    const std::optional<QString> key = co_await readDeviceKey();
    if (!key) co_return std::nullopt;
    if (!co_await askBiometric(reason)) co_return std::nullopt;
    co_return key;
}

QCoro::Task<bool> revokeDeviceKey() {
    const std::optional<QString> key = co_await takeDeviceKey();
    if (!key) co_return false;
    const QJsonObject body{{"key", *key}};
    try {
        co_await api().apiPost(QStringLiteral("/auth/owner/device-key/delete"), body);
    } catch (...) {
        // The till holds the key no more, so a failed revoke is nothing the person can act on.
    }
    co_return true;
}

}  // namespace zamo
