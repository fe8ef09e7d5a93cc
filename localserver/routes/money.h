#pragma once

#include <QDate>
#include <QJsonObject>

namespace zamo::local {

class Database;
class LocalServer;

// Profit & prices: items' costs and how their prices are made, the shop's tax and price
// settings, purchases of stock, the cost of each sale line at the moment of the sale, and
// the profit of a period with its export files.
void moneySchema(Database& db);
void seedMoneyDemo(LocalServer& server);

// The profit of the shop's days from `first` to `last` (both included) as GET /profit
// answers it, worked out from the stored sale lines and expenses; the export files hold
// the same figures.
QJsonObject profitSummary(Database& db, qint64 shop, QDate first, QDate last);

}  // namespace zamo::local
