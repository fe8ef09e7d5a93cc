/*
 * Checks a PIN against a shop's employees in two steps: rows with a pin_key are matched by one
 * query, and only rows without one cost a slow check of their pin_hash.
 */
#include "server/staff_pins.h"

#include <QtConcurrent/QtConcurrentRun>

#include "server/local_server.h"

namespace zamo::local {

// Shop 7 hashes under the label "pin:7"; a changed label would no longer match the keys already
// stored.
QString pinKey(const LocalServer& server, qint64 shopId, const QString& pin) {
    return server.keyedHash(QStringLiteral("pin:%1").arg(shopId), pin);
}

bool pinKeyTaken(LocalServer& server, qint64 shopId, const QString& pin) {
    return server.db()
        .one("SELECT id FROM employees WHERE shop_id = ? AND pin_key = ?",
             {shopId, pinKey(server, shopId, pin)})
        .has_value();
}

http::HttpAnswer checkPinFreeInShop(LocalServer& server, qint64 shopId, const QString& pin,
                                    std::optional<qint64> exceptEmployee,
                                    std::function<http::HttpAnswer(bool free)> then) {
    // A null here makes "? IS NULL" true, so nobody is left out; it is bound twice because each
    // placeholder takes its own value.
    const QVariant except = exceptEmployee ? QVariant(*exceptEmployee) : QVariant();
    if (server.db().one("SELECT id FROM employees WHERE shop_id = ? AND pin_key = ? "
                        "AND (? IS NULL OR id != ?)",
                        {shopId, pinKey(server, shopId, pin), except, except}))
        return then(false);
    QStringList older;
    for (const Row& row : server.db().all(
             "SELECT pin_hash FROM employees WHERE shop_id = ? AND pin_key IS NULL AND pin_hash "
             "IS NOT NULL AND (? IS NULL OR id != ?)",
             {shopId, except, except}))
        older << row.value("pin_hash").toString();
    // Here and on a match above, then runs before this function returns.
    if (older.isEmpty()) return then(true);
    return server.verifyAnyThen(
        pin, older, [then = std::move(then)](bool matchesOne) { return then(!matchesOne); });
}

}  // namespace zamo::local
