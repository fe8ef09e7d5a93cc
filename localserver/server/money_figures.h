#pragma once

#include <QDate>
#include <QJsonObject>
#include <optional>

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
// The period's income and commission as sales_figures counts them (salesTotals,
// commissionTotal), when the caller has read them already.
struct PeriodSales {
    qint64 income = 0;
    qint64 commission = 0;
};
// The same, with the period's profit summary (profitSummary) already worked out and, when
// given, its sales.
QJsonObject periodMoney(Database& db, qint64 shop, QDate first, QDate last,
                        const QJsonObject& profit, std::optional<PeriodSales> sales = std::nullopt);

}  // namespace zamo::local
