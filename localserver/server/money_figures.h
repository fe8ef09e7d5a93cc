#pragma once

#include <QDate>
#include <QJsonObject>

namespace zamo::local {

class Database;

// The money of a shop's days first to last (both included), the one place GET /dashboard,
// GET /profit and GET /expenses take it from, so their screens agree to the santim:
// income_santim (the counted sales less their tips), credit_collected_santim,
// expenses_santim (every expense of those days, stock bought among them),
// expenses_by_category (key → santim) with expenses_by_category_order (largest first, since a
// JSON map keeps no order), commission_santim, profit_santim (what Profit & prices keeps: the
// items' costs at each sale, VAT and TOT, the running costs, the commission) and margin_pct
// (profit of income, one decimal; null without income).
QJsonObject periodMoney(Database& db, qint64 shop, QDate first, QDate last);
// The same, with the period's profit summary (profitSummary) already worked out.
QJsonObject periodMoney(Database& db, qint64 shop, QDate first, QDate last,
                        const QJsonObject& profit);

}  // namespace zamo::local
