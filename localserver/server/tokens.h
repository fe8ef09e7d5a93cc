#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

#include "server/server_clock.h"

namespace zamo::local {

class Database;

// Who a bearer token stands for.
struct TokenRecord {
    QString kind;                  // owner, staff, courier or console
    qint64 subjectId = 0;          // the owner, staff member, courier or operator
    std::optional<qint64> shopId;  // none for couriers and operators
    QString role;                  // owner, cashier, staff, courier, admin, ...
    QDateTime expiresAt;
    QString deviceKeyHash;  // the device key of the login that opened it; empty for others
};

// How a new token begins.
struct TokenStart {
    // Until its first use the token lives at most this long; none: its full life at once.
    std::optional<std::chrono::seconds> unusedLifetime;
    QString deviceKeyHash;  // the device key it is opened with, so revoking the key ends it
};

// Tokens are random and kept only as hashes; one is valid until its expiry or until revoked.
class TokenStore {
public:
    TokenStore(Database& db, ServerClock clock) : db_(db), clock_(std::move(clock)) {}

    QString issue(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                  const QString& role, std::chrono::seconds lifetime, const TokenStart& start = {});
    // None when unknown or expired. The first find of a token is its first use, which gives
    // it the rest of its full life.
    std::optional<TokenRecord> find(const QString& token);
    void revoke(const QString& token);
    // Ends every token of one subject but the one whose hash is keepHash (empty: every one).
    int revokeSubject(const QString& kind, qint64 subjectId, const QString& keepHash = {});
    int revokeOpenedWith(const QString& deviceKeyHash);
    int removeExpired();

private:
    Database& db_;
    ServerClock clock_;
};

}  // namespace zamo::local
