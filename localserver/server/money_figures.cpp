/*
 * Gathers a shop's income, expenses, credit paid back, commission and profit over a span of days
 * into one JSON object. The short form of periodMoney works out the profit summary and hands it to
 * the long form, which does the rest. Expenses are summed here from a grouped query; the other
 * amounts come from the sales, credit and profit helpers.
 */
#include "server/money_figures.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <algorithm>

#include "routes/credit.h"
#include "routes/dashboard.h"
#include "routes/money.h"
#include "server/database.h"
#include "server/sales_figures.h"

namespace zamo::local {
namespace {

// Income is the sales' figure, from the one place that counts sales.
qint64 incomeOf(Database& db, qint64 shop, QDate first, QDate last) {
    return salesTotals(db, SalesSpan::ofDays(shop, first, last)).income;
}

qint64 commissionOf(Database& db, qint64 shop, QDate first, QDate last) {
    return commissionTotal(db, SalesSpan::ofDays(shop, first, last));
}

}  // namespace

QJsonObject periodMoney(Database& db, qint64 shop, QDate first, QDate last) {
    return periodMoney(db, shop, first, last, profitSummary(db, shop, first, last));
}

QJsonObject periodMoney(Database& db, qint64 shop, QDate first, QDate last,
                        const QJsonObject& profit, std::optional<PeriodSales> sales) {
    QList<QPair<QString, qint64>> categories;
    qint64 expenses = 0;
    for (const Row& row :
         db.all("SELECT category, SUM(amount_santim) AS total FROM expenses WHERE shop_id = ? "
                "AND day >= ? AND day <= ? GROUP BY category",
                {shop, first.toString(Qt::ISODate), last.toString(Qt::ISODate)})) {
        categories << qMakePair(row.value("category").toString(), row.value("total").toLongLong());
        // Adding up the groups keeps the total equal to the sum of its categories.
        expenses += categories.last().second;
    }
    // Equal totals fall back to the key, so the order is stable: stock 900, rent 500, food 500
    // gives stock, food, rent.
    std::sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QJsonObject byCategory;
    QJsonArray order;
    for (const auto& [key, total] : categories) {
        byCategory.insert(key, total);
        order.append(key);
    }
    // Sales passed in must cover the same shop and days, as they replace the queries.
    const qint64 income = sales ? sales->income : incomeOf(db, shop, first, last);
    const qint64 profitSantim = profit.value(QStringLiteral("net_profit_santim")).toInteger();
    // One decimal, halves away from zero, in whole numbers until the last step.
    QJsonValue margin;
    // Without positive income margin stays null, and nothing is divided by zero.
    if (income > 0) {
        // Profit 1,235 of income 10,000 gives n = 1,235,000, then 1,240,000 / 10,000 = 124, so
        // 12.4; a loss of 1,235 gives -12.4.
        const qint64 n = profitSantim * 1000;
        const qint64 tenths = (n >= 0 ? n + income / 2 : n - income / 2) / income;
        margin = double(tenths) / 10.0;
    }
    return {{"income_santim", income},
            {"credit_collected_santim", creditPaidBack(db, shop, first, last)},
            {"expenses_santim", expenses},
            {"expenses_by_category", byCategory},
            {"expenses_by_category_order", order},
            {"commission_santim", sales ? sales->commission : commissionOf(db, shop, first, last)},
            {"profit_santim", profitSantim},
            {"margin_pct", margin}};
}

}  // namespace zamo::local
