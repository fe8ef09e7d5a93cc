#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QtGlobal>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// Credit: goods a customer takes to pay later and the money paid back, one entry each, a
// removed entry kept and marked. Every balance any route gives is the sum of a customer's
// entries that are not removed, worked out here and nowhere else.
void creditSchema(Database& db);
void registerCreditRoutes(LocalServer& server);
// Five customers who owe (one above the limit), one paid in advance, a removed entry.
void seedCreditDemo(LocalServer& server);

// A customer's balance in santim (taken minus paid back; below 0 paid in advance) from the
// entries of the days up to `through` (all of them without it).
qint64 creditBalance(Database& db, qint64 shop, qint64 customer,
                     std::optional<QDate> through = std::nullopt);
// Every customer of the shop with entries, and their balance now.
QHash<qint64, qint64> creditBalances(Database& db, qint64 shop);

}  // namespace zamo::local
