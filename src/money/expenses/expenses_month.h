#pragma once

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One month of expenses without its widgets: the requests of a month, the shares of its
// categories, its list grouped by day under the category filter, and a monthly bill's change.
namespace zamo {

struct MonthRange {
    QDate first;
    QDate last;
};

MonthRange monthRange(const QDate& anyDay);
MonthRange previousMonthRange(const QDate& anyDay);
// GET /expenses of a range.
QString expensesPath(const MonthRange& range);
// The month before's money out (expenses and commission), or nothing for a reply without
// whole numbers there.
std::optional<qint64> moneyOutOf(const QJsonValue& reply);
// "›" leads only to months that have begun.
bool canShowNextMonth(const QDate& shownMonth, const QDate& today);

struct CategoryShare {
    QString key;
    qint64 santim = 0;
    double fraction = 0;  // of the month's expenses; 0 when they are 0
    QString percentText;  // "75%", empty when the month's expenses are 0
};
// In the server's order: its `expenses_by_category_order` where it sends one, else the map's.
QList<CategoryShare> categoryShares(const QJsonObject& money);

// The month's list as shown: only the filter's category when one is set, each day's rows
// after a heading that carries the day's total over the shown rows.
struct ExpenseListRow {
    bool heading = false;
    QString day;          // ISO day
    qint64 dayTotal = 0;  // headings
    QJsonObject expense;  // rows
};
QList<QJsonObject> filteredExpenses(const QJsonObject& month,
                                    const std::optional<QString>& category);
QList<ExpenseListRow> dayGroupedRows(const QList<QJsonObject>& expenses);
// The grey line under an expense's title.
QString expenseSubtitle(const QJsonObject& expense);

// A monthly bill: its line on the page, its amount as the sheet starts it, and the change
// the sheet sends.
QString billTitle(const QJsonObject& bill);
QString billAmountText(const QJsonObject& bill);
bool billHasItems(const QJsonObject& bill);
QJsonObject monthlyBillBody(const QJsonObject& bill, const QString& amountText, int dayOfMonth);
std::optional<QString> billPath(const QJsonObject& bill);

}  // namespace zamo
