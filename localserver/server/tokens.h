#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace zamo::local {

class Database;

// Who a bearer token stands for.
struct TokenRecord {
    QString kind;                  // owner, staff, courier or console
    qint64 subjectId = 0;          // the owner, staff member, courier or operator
    std::optional<qint64> shopId;  // none for couriers and operators
    QString role;                  // owner, cashier, staff, courier, admin, ...
    QDateTime expiresAt;
};

// Tokens are random and kept only as hashes; one is valid until its expiry or until revoked.
class TokenStore {
public:
    explicit TokenStore(Database& db) : db_(db) {}

    QString issue(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                  const QString& role, std::chrono::seconds lifetime);
    std::optional<TokenRecord> find(const QString& token);  // none when unknown or expired
    void revoke(const QString& token);
    int removeExpired();

private:
    Database& db_;
};

}  // namespace zamo::local
