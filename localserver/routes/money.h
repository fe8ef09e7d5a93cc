#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zamo::local {

class Database;
struct LineSum;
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
// The same from the period's sale line sums (saleLineSums), already read.
QJsonObject profitSummary(Database& db, qint64 shop, QDate first, QDate last,
                          const QList<LineSum>& lines);

// Keeps a file the server made (kind "csv", "xlsx" or "pdf") behind a new link that lasts 15
// minutes and needs no token; only a hash of the link's token is stored. Gives the link's
// path, "/files/" and the token.
QString storeExportFile(LocalServer& server, qint64 shop, const QString& name, const QString& kind,
                        const QByteArray& bytes);

}  // namespace zamo::local
