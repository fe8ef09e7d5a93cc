/*
 * Keeps the tokens table, in which a row is found by the hash of its token. issue writes the row,
 * find turns a presented token back into a record and may rewrite its expiry, and the other
 * methods delete rows. Times are whole seconds from clock_, and a token whose expires_at equals
 * the present second already counts as expired.
 */
#include "server/tokens.h"

#include "server/database.h"
#include "server/secrets.h"

namespace zamo::local {

QString TokenStore::issue(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                          const QString& role, std::chrono::seconds lifetime,
                          const TokenStart& start) {
    const QString token = randomToken();
    const qint64 now = clock_();
    const qint64 expiresAt = now + qint64(lifetime.count());
    // With now 1000, a lifetime of 3600 and an unusedLifetime of 60, expires_at is 1060 and
    // expires_at_first_use 4600. An unusedLifetime of 3600 or more changes nothing: expires_at is
    // 4600 and the other column null.
    const bool shortUntilUsed = start.unusedLifetime && *start.unusedLifetime < lifetime;
    const auto nullInt = QVariant(QMetaType::fromType<qint64>());
    db_.exec(R"(INSERT INTO tokens (token_hash, kind, subject_id, shop_id, role, created_at,
                expires_at, expires_at_first_use, device_key_hash)
                VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))",
             {tokenHash(token), kind, subjectId, shopId ? QVariant(*shopId) : nullInt, role, now,
              shortUntilUsed ? now + qint64(start.unusedLifetime->count()) : expiresAt,
              shortUntilUsed ? QVariant(expiresAt) : nullInt,
              start.deviceKeyHash.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                            : QVariant(start.deviceKeyHash)});
    return token;
}

std::optional<TokenRecord> TokenStore::find(const QString& token) {
    if (token.isEmpty()) return std::nullopt;
    const QString hash = tokenHash(token);
    const auto row = db_.one(
        "SELECT kind, subject_id, shop_id, role, expires_at, expires_at_first_use, "
        "device_key_hash FROM tokens WHERE token_hash = ? AND expires_at > ?",
        {hash, clock_()});
    if (!row) return std::nullopt;
    qint64 expiresAt = row->value("expires_at").toLongLong();
    // The full expiry was fixed at issue, so a token made at 1000 and first used at 1050 still
    // ends at 4600. Clearing the column spares later finds this write.
    if (!row->value("expires_at_first_use").isNull()) {
        expiresAt = row->value("expires_at_first_use").toLongLong();
        db_.exec(
            "UPDATE tokens SET expires_at = ?, expires_at_first_use = NULL "
            "WHERE token_hash = ?",
            {expiresAt, hash});
    }
    TokenRecord record;
    record.kind = row->value("kind").toString();
    record.subjectId = row->value("subject_id").toLongLong();
    if (!row->value("shop_id").isNull()) record.shopId = row->value("shop_id").toLongLong();
    record.role = row->value("role").toString();
    record.expiresAt = QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC);
    record.deviceKeyHash = row->value("device_key_hash").toString();
    return record;
}

void TokenStore::revoke(const QString& token) {
    db_.exec("DELETE FROM tokens WHERE token_hash = ?", {tokenHash(token)});
}

// IS NOT also holds against a NULL keepHash, where != would yield NULL and delete nothing.
int TokenStore::revokeSubject(const QString& kind, qint64 subjectId, const QString& keepHash) {
    return db_
        .exec("DELETE FROM tokens WHERE kind = ? AND subject_id = ? AND token_hash IS NOT ?",
              {kind, subjectId, keepHash})
        .numRowsAffected();
}

// Tokens opened without a device key hold NULL here, which = never matches, so they stay.
int TokenStore::revokeOpenedWith(const QString& deviceKeyHash) {
    return db_.exec("DELETE FROM tokens WHERE device_key_hash = ?", {deviceKeyHash})
        .numRowsAffected();
}

// find skips expired rows by itself, so no token's validity waits for this.
int TokenStore::removeExpired() {
    return db_.exec("DELETE FROM tokens WHERE expires_at <= ?", {clock_()}).numRowsAffected();
}

}  // namespace zamo::local
