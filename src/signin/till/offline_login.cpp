#include "signin/till/offline_login.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/latest_time_seen.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {

OfflineClock& clockSlot() {
    static OfflineClock clock;
    return clock;
}

const QString kRole = QStringLiteral("role");
const QString kSalt = QStringLiteral("salt");
const QString kHash = QStringLiteral("hash");
const QString kAt = QStringLiteral("at");
const QString kFails = QStringLiteral("fails");
const QString kLockedUntil = QStringLiteral("lockedUntil");
const QString kShopId = QStringLiteral("shopId");

qint64 millisOf(const QJsonObject& record, const QString& key) {
    const QJsonValue v = record.value(key);
    return v.isDouble() ? v.toInteger(static_cast<qint64>(v.toDouble())) : 0;
}

// Not older than its 14 days, by a clock that was not put back: a clock earlier than the record's
// own check, or than the latest time the till has seen, would otherwise let an old record in for
// ever.
bool withinAge(const QJsonObject& record, qint64 now) {
    const qint64 at = millisOf(record, kAt);
    return now >= std::max(at, latestTimeSeen()) && now - at <= kOfflineLoginMaxAgeMs;
}

// A record opens only a till of the business it was written for. One without a business was
// written by an earlier version, which did not note it, and may be of a business the till
// was switched away from: it opens nothing (see pruneOfflineLogins for how a cashier's is
// taken back into use).
bool ofThisTill(const QJsonObject& record) {
    const std::optional<qint64> shop = api().signIn().shopId;
    return shop && wholeNumberOf(record.value(kShopId)) == shop;
}

}  // namespace

void setOfflineLoginClock(OfflineClock clock) {
    clockSlot() = std::move(clock);
}

qint64 offlineLoginNow() {
    const OfflineClock& clock = clockSlot();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QString offlineLoginProblemName(OfflineLoginProblem problem) {
    switch (problem) {
        case OfflineLoginProblem::notSaved:
            return QStringLiteral("OfflineLoginProblem.notSaved");
        case OfflineLoginProblem::tooOld:
            return QStringLiteral("OfflineLoginProblem.tooOld");
        case OfflineLoginProblem::wrong:
            return QStringLiteral("OfflineLoginProblem.wrong");
        case OfflineLoginProblem::locked:
            return QStringLiteral("OfflineLoginProblem.locked");
    }
    return {};
}

QString offlineLoginProblemMessage(OfflineLoginProblem problem) {
    switch (problem) {
        case OfflineLoginProblem::notSaved:
            // clang-format off
            return zamo::tr(
                "No internet. The first login on this phone needs internet; after that it also works offline.");
            // clang-format on
        case OfflineLoginProblem::tooOld:
            // clang-format off
            return zamo::tr(
                "No internet, and this login was last checked online more than 14 days ago. Connect once to log in.");
            // clang-format on
        case OfflineLoginProblem::wrong:
            return zamo::tr("Wrong PIN or password.");
        case OfflineLoginProblem::locked:
            return zamo::tr("Too many wrong tries. Wait 5 minutes and try again.");
    }
    return {};
}

QString staffLoginKey(qint64 employeeId) {
    return QStringLiteral("staff:") + QString::number(employeeId);
}

QString ownerSecret(const QString& phone, const QString& password) {
    return phone.trimmed() + QLatin1Char('|') + password;
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool sha256SelfTest() {
    static const bool passed =
        sha256Hex(QByteArrayLiteral("abc")) ==
        QLatin1String("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    return passed;
}

QString newSalt() {
    QString salt;
    salt.reserve(32);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 16; ++i) {
        salt += QStringLiteral("%1").arg(random->bounded(256), 2, 16, QLatin1Char('0'));
    }
    return salt;
}

QString pinHash(const QString& secret, const QString& salt) {
    QString h = sha256Hex((salt + QLatin1Char(':') + secret).toUtf8());
    const QByteArray saltBytes = salt.toUtf8();
    for (int i = 0; i < kPinHashRounds; ++i) h = sha256Hex(h.toLatin1() + saltBytes);
    return h;
}

QJsonObject loadOfflineLogins() {
    try {
        const auto stored = SettingsStore::shared().json(keys::offlineLogins);
        if (stored && stored->isObject()) return stored->toObject();
    } catch (const SettingsTypeError&) {
        // A damaged copy lets nobody in offline; the next online login writes it afresh.
    }
    return {};
}

void saveOfflineLogins(const QJsonObject& records) {
    SettingsStore::shared().setJson(keys::offlineLogins, records);
}

void rememberOfflineLogin(const QString& key, const QString& secret, const QJsonObject& profile) {
    if (!sha256SelfTest()) return;
    QJsonObject records = loadOfflineLogins();
    OfflineLoginRecord record = profile;
    record.remove(kFails);
    record.remove(kLockedUntil);
    const QString salt = newSalt();
    const qint64 now = offlineLoginNow();
    record.insert(kSalt, salt);
    record.insert(kHash, pinHash(secret, salt));
    record.insert(kAt, QJsonValue(now));
    if (const std::optional<qint64> shop = api().signIn().shopId) {
        record.insert(kShopId, QJsonValue(*shop));
    } else {
        record.remove(kShopId);
    }
    records.insert(key, record);
    saveOfflineLogins(records);
    restartTimeSeen(now);
}

OfflineLoginRecord verifyOfflineLogin(const QString& key, const QString& secret) {
    if (!sha256SelfTest()) throw OfflineLoginRefused(OfflineLoginProblem::notSaved);
    QJsonObject records = loadOfflineLogins();
    const QJsonValue stored = records.value(key);
    if (!stored.isObject()) throw OfflineLoginRefused(OfflineLoginProblem::notSaved);
    OfflineLoginRecord record = stored.toObject();
    // Another business's record is no record here: not even a wrong try is counted on it.
    if (!ofThisTill(record)) throw OfflineLoginRefused(OfflineLoginProblem::notSaved);
    const qint64 now = offlineLoginNow();
    // Age before the lock: an old record needs the internet whatever is typed.
    if (!withinAge(record, now)) throw OfflineLoginRefused(OfflineLoginProblem::tooOld);
    if (now < millisOf(record, kLockedUntil))
        throw OfflineLoginRefused(OfflineLoginProblem::locked);

    if (pinHash(secret, record.value(kSalt).toString()) == record.value(kHash).toString()) {
        if (record.contains(kFails) || record.contains(kLockedUntil)) {
            record.remove(kFails);
            record.remove(kLockedUntil);
            records.insert(key, record);
            saveOfflineLogins(records);
        }
        noteTimeSeen(now);
        return record;
    }
    const qint64 fails = millisOf(record, kFails) + 1;
    if (fails < kOfflineLoginTries) {
        record.insert(kFails, QJsonValue(qint64(fails)));
    } else {
        record.insert(kFails, 0);
        record.insert(kLockedUntil, QJsonValue(qint64(now + kOfflineLoginLockMs)));
    }
    records.insert(key, record);
    saveOfflineLogins(records);
    throw OfflineLoginRefused(OfflineLoginProblem::wrong);
}

OfflineLoginRecord checkOfflineLogin(const QString& key, const QString& secret) {
    try {
        return verifyOfflineLogin(key, secret);
    } catch (const OfflineLoginRefused& refused) {
        throw ApiError(offlineLoginProblemMessage(refused.problem), 0);
    }
}

bool ownerCheckedRecently() {
    const QJsonValue owner = loadOfflineLogins().value(kOwnerLoginKey);
    return owner.isObject() && ofThisTill(owner.toObject()) &&
           withinAge(owner.toObject(), offlineLoginNow());
}

void refreshOwnerCheck() {
    QJsonObject records = loadOfflineLogins();
    const QJsonValue owner = records.value(kOwnerLoginKey);
    if (!owner.isObject()) return;
    QJsonObject record = owner.toObject();
    const qint64 now = offlineLoginNow();
    record.insert(kAt, QJsonValue(now));
    records.insert(kOwnerLoginKey, record);
    saveOfflineLogins(records);
    restartTimeSeen(now);
}

void pruneOfflineLogins(const QList<qint64>& ids) {
    QSet<QString> kept;
    for (qint64 id : ids) kept.insert(staffLoginKey(id));
    const std::optional<qint64> shop = api().signIn().shopId;
    QJsonObject records = loadOfflineLogins();
    bool changed = false;
    for (const QString& key : records.keys()) {
        if (!key.startsWith(QLatin1String("staff:"))) continue;
        if (!kept.contains(key)) {
            records.remove(key);
            changed = true;
            continue;
        }
        // The server has just listed this person in the till's business, so a record of an
        // earlier version that noted no business is theirs here (an id names one person,
        // whatever the business, as the login keys already take it).
        const QJsonValue stored = records.value(key);
        QJsonObject record = stored.toObject();
        if (shop && stored.isObject() && !record.contains(kShopId)) {
            record.insert(kShopId, QJsonValue(*shop));
            records.insert(key, record);
            changed = true;
        }
    }
    if (changed) saveOfflineLogins(records);
}

}  // namespace zamo
