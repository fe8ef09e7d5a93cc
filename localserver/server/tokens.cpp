#include "server/tokens.h"

#include "server/database.h"
#include "server/secrets.h"

namespace zamo::local {

QString TokenStore::issue(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                          const QString& role, std::chrono::seconds lifetime) {
    const QString token = randomToken();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    db_.exec(R"(INSERT INTO tokens (token_hash, kind, subject_id, shop_id, role, created_at,
                expires_at) VALUES (?, ?, ?, ?, ?, ?, ?))",
             {tokenHash(token), kind, subjectId,
              shopId ? QVariant(*shopId) : QVariant(QMetaType::fromType<qint64>()), role, now,
              now + qint64(lifetime.count())});
    return token;
}

std::optional<TokenRecord> TokenStore::find(const QString& token) {
    if (token.isEmpty()) return std::nullopt;
    const auto row = db_.one(
        "SELECT kind, subject_id, shop_id, role, expires_at FROM tokens "
        "WHERE token_hash = ? AND expires_at > ?",
        {tokenHash(token), QDateTime::currentSecsSinceEpoch()});
    if (!row) return std::nullopt;
    TokenRecord record;
    record.kind = row->value("kind").toString();
    record.subjectId = row->value("subject_id").toLongLong();
    if (!row->value("shop_id").isNull()) record.shopId = row->value("shop_id").toLongLong();
    record.role = row->value("role").toString();
    record.expiresAt =
        QDateTime::fromSecsSinceEpoch(row->value("expires_at").toLongLong(), Qt::UTC);
    return record;
}

void TokenStore::revoke(const QString& token) {
    db_.exec("DELETE FROM tokens WHERE token_hash = ?", {tokenHash(token)});
}

int TokenStore::removeExpired() {
    return db_
        .exec("DELETE FROM tokens WHERE expires_at <= ?", {QDateTime::currentSecsSinceEpoch()})
        .numRowsAffected();
}

}  // namespace zamo::local
