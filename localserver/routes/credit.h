#pragma once

#include <QDate>
#include <QDateTime>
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
// Six of the demo customers on credit: five who owe (one above the limit), one paid in
// advance, a removed entry.
void seedCreditDemo(LocalServer& server);

// A customer's balance in santim (taken minus paid back; below 0 paid in advance) from the
// entries of the days up to `through` (all of them without it).
qint64 creditBalance(Database& db, qint64 shop, qint64 customer,
                     std::optional<QDate> through = std::nullopt);
// What customers owe the shop in all: the balances above 0 added up (the credit book's and the
// dashboard's figure).
qint64 creditOwedTotal(Database& db, qint64 shop);
// Money paid back on credit over the days from first to last (both included), by one method
// (cash, telebirr, cbe) or all of them.
qint64 creditPaidBack(Database& db, qint64 shop, QDate first, QDate last,
                      const QString& method = {});
// Cash paid back on credit from the moment `from` up to `to`: what went into the till's drawer
// over a business day.
qint64 creditCashPaidBack(Database& db, qint64 shop, const QDateTime& from, const QDateTime& to);
// Every customer of the shop with entries, and their balance now.
QHash<qint64, qint64> creditBalances(Database& db, qint64 shop);

}  // namespace zamo::local
