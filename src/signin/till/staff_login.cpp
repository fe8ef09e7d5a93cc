/*
 * Fetches the people who may log in on a till, signs one of them in by PIN, and orders the
 * cashiers for display by use. Both server calls take an ApiError of status 0 as unreachable: the
 * list then comes from the settings store, and the PIN is checked against the offline record. A
 * good load renews the stored list and prunes those records, while a good online PIN login writes
 * the record a later offline one needs. Usage counts are separate: staffPinLogin does not raise
 * them.
 */
#include "signin/till/staff_login.h"

#include <QJsonArray>
#include <algorithm>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "signin/till/offline_login.h"

namespace zamo {

namespace {

// The copy is of one business: after a switch the till must not offer the cashiers of the
// business it left. A copy that names no business (kept by earlier versions, which did not
// record it) may be of a business switched away from, so it counts as none until the next
// good load.
std::optional<QList<QJsonObject>> cachedLoginList(std::optional<qint64> shop) {
    try {
        SettingsStore& store = SettingsStore::shared();
        // A till without a business is turned away first, since two empty optionals compare equal
        // and a copy naming no business would pass.
        if (!shop || store.number(keys::loginListShop) != shop) return std::nullopt;
        const auto stored = store.json(keys::loginListCache);
        if (stored && stored->isArray()) return asMapList(*stored);
    } catch (const std::exception&) {
        // A damaged copy is no copy.
    }
    return std::nullopt;
}

}  // namespace

QCoro::Task<QList<QJsonObject>> loadCashierList() {
    ApiSession& s = api();
    const std::optional<qint64> shop = s.signIn().shopId;
    const QString path = QStringLiteral("/staff/login-list/") + QString::number(shop.value_or(0));
    QJsonValue reply;
    try {
        reply = co_await s.apiGet(path);
    } catch (const ApiError& e) {
        // Any other status is the server's own answer, so it reaches the caller even when a copy
        // exists.
        if (e.status != 0) throw;
        auto cached = cachedLoginList(shop);
        if (!cached) throw;
        s.setLoginListOffline(true);
        co_return *cached;
    }
    const QList<QJsonObject> people = asMapList(reply);
    s.setLoginListOffline(false);
    SettingsStore& store = SettingsStore::shared();
    // The list before its business: cut off between the two, the copy reads as another
    // business's, never as this one's.
    store.setJson(keys::loginListCache, reply);
    if (shop) {
        store.setNumber(keys::loginListShop, *shop);
    } else {
        store.remove(keys::loginListShop);
    }
    // Ids of every role go in, not just cashiers: with 3 and 7 listed, the record "staff:12" is
    // dropped.
    QList<qint64> ids;
    for (const QJsonObject& person : people) ids << intOf(person, QStringLiteral("id"));
    pruneOfflineLogins(ids);
    co_return people;
}

QCoro::Task<> staffPinLogin(qint64 employeeId, QString name, QString pin, bool allowOffline) {
    ApiSession& s = api();
    const std::optional<qint64> shop = s.signIn().shopId;
    const QJsonObject body{{"shop_id", shop ? QJsonValue(*shop) : QJsonValue()},
                           {"employee_id", employeeId},
                           {"pin", pin}};
    QJsonObject reply;
    try {
        reply = (co_await s.apiPost(QStringLiteral("/auth/staff/login"), body)).toObject();
    } catch (const ApiError& e) {
        if (e.status != 0 || !allowOffline) throw;
        // A refusal throws from here, so the session is not signed in and no login is owed.
        const OfflineLoginRecord record = checkOfflineLogin(staffLoginKey(employeeId), pin);
        // The owed login passes false, so a server still unreachable fails it instead of starting
        // another offline sign-in.
        s.signInOffline(textOf(record, QStringLiteral("role")), name, [employeeId, name, pin] {
            return staffPinLogin(employeeId, name, pin, false);
        });
        // Leaves before rememberOfflineLogin, so an offline login never extends the record's 14
        // days.
        co_return;
    }
    const QJsonValue token = reply.value(QStringLiteral("token"));
    s.signInOnline(
        {.token = token.isString() ? std::optional<QString>(token.toString()) : std::nullopt,
         .role = textOf(reply, QStringLiteral("role")),
         .displayName = name});
    // Reached only once the server took the PIN, also when an owed login succeeds.
    rememberOfflineLogin(staffLoginKey(employeeId), pin, QJsonObject{{"role", s.signIn().role}});
}

QJsonObject loadTillLoginUsage() {
    try {
        const auto stored = SettingsStore::shared().json(keys::tillLoginUsage);
        if (stored && stored->isObject()) return stored->toObject();
    } catch (const SettingsTypeError&) {
    }
    return {};
}

void bumpTillLoginUsage(qint64 employeeId) {
    QJsonObject usage = loadTillLoginUsage();
    const QString id = QString::number(employeeId);
    usage.insert(id, QJsonValue(intOf(usage, id) + 1));
    SettingsStore::shared().setJson(keys::tillLoginUsage, usage);
}

QList<QJsonObject> tillCashiers(const QList<QJsonObject>& people, const QJsonObject& usage) {
    QList<QJsonObject> cashiers;
    for (const QJsonObject& person : people) {
        if (textOf(person, QStringLiteral("role")) == QLatin1String("cashier")) cashiers << person;
    }
    auto count = [&usage](const QJsonObject& person) {
        return intOf(usage, QString::number(intOf(person, QStringLiteral("id"))));
    };
    // Counts 2, 5, 2 for Bob, Zed, Ann give Zed, Ann, Bob; equal count and name keep the list's
    // order.
    std::stable_sort(
        cashiers.begin(), cashiers.end(), [&](const QJsonObject& a, const QJsonObject& b) {
            const qint64 ca = count(a), cb = count(b);
            if (ca != cb) return ca > cb;
            return textOf(a, QStringLiteral("name")) < textOf(b, QStringLiteral("name"));
        });
    return cashiers;
}

int cashierColumns(int width) {
    // Both limits are exclusive: 560 gives 3 columns and 561 gives 4, while 360 gives 2.
    if (width > 560) return 4;
    if (width > 360) return 3;
    return 2;
}

}  // namespace zamo
