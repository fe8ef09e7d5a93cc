/*
 * Works out what a month of expenses shows and which requests it sends, from JSON replies and
 * dates alone. A day becomes a month's range and then a request path; the reply is filtered by
 * category and its rows then grouped by day, so headings add up the shown rows only. Monthly bills
 * go the other way: the amount text started from the stored bill is read back into the change to
 * send. No state is kept between calls.
 */
#include "money/expenses/expenses_month.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>
#include <cmath>

#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "money/expenses/expense_categories.h"
#include "money/expenses/expense_form_state.h"

namespace zamo {

// The day before the next month's first is the last day, so QDate settles month lengths and leap
// years: February 2024 ends on 1 March less a day, the 29th.
MonthRange monthRange(const QDate& anyDay) {
    const QDate first(anyDay.year(), anyDay.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

MonthRange previousMonthRange(const QDate& anyDay) {
    // Crosses the year as well: 10 January 2026 gives 1 to 31 December 2025.
    return monthRange(QDate(anyDay.year(), anyDay.month(), 1).addMonths(-1));
}

QString expensesPath(const MonthRange& range) {
    return QStringLiteral("/expenses?start=%1&end=%2").arg(isoDay(range.first), isoDay(range.last));
}

namespace {

// Comparing back with the JSON double turns away a value that is not exactly the whole number read
// from it.
std::optional<qint64> exactWhole(const QJsonValue& v) {
    const auto n = wholeNumberOf(v);
    if (!n || double(*n) != v.toDouble()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<qint64> moneyOutOf(const QJsonValue& reply) {
    const QJsonObject money = reply.toObject().value(QStringLiteral("money")).toObject();
    const auto expenses = exactWhole(money.value(QStringLiteral("expenses_santim")));
    const auto commission = exactWhole(money.value(QStringLiteral("commission_santim")));
    if (!expenses || !commission) return std::nullopt;
    return *expenses + *commission;
}

// Tests for a different month, not an earlier one, so it holds the arrow at today's month only
// while the shown month never starts beyond it.
bool canShowNextMonth(const QDate& shownMonth, const QDate& today) {
    return shownMonth.year() != today.year() || shownMonth.month() != today.month();
}

QList<CategoryShare> categoryShares(const QJsonObject& money) {
    const QJsonObject byCategory = money.value(QStringLiteral("expenses_by_category")).toObject();
    const qint64 total = intOf(money, QStringLiteral("expenses_santim"));
    QStringList keys;
    for (const QJsonValue& v : listOf(money, QStringLiteral("expenses_by_category_order")))
        if (byCategory.contains(v.toString()) && !keys.contains(v.toString())) keys << v.toString();
    // Categories the order list leaves out still get a share, after the ordered ones. With the
    // order "rent", "tax" and a map of "other", "rent", "tax", the result is rent, tax, other.
    for (const QString& key : byCategory.keys())
        if (!keys.contains(key)) keys << key;
    QList<CategoryShare> out;
    for (const QString& key : keys) {
        CategoryShare share{key, intOf(byCategory, key), 0, {}};
        if (total != 0) {
            // The fraction is held to 0..1, but the text is not: -500 of a total of 1000 gives 0
            // and "-50%". Each percentage is rounded by itself, so three equal shares read 33%
            // each and do not add up to 100.
            share.fraction = std::clamp(double(share.santim) / double(total), 0.0, 1.0);
            share.percentText = QStringLiteral("%1%").arg(
                std::llround(double(share.santim) * 100.0 / double(total)));
        }
        out << share;
    }
    return out;
}

QList<QJsonObject> filteredExpenses(const QJsonObject& month,
                                    const std::optional<QString>& category) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : listOf(month, QStringLiteral("items"))) {
        const QJsonObject e = v.toObject();
        if (category && textOf(e, QStringLiteral("category")) != *category) continue;
        out << e;
    }
    return out;
}

QList<ExpenseListRow> dayGroupedRows(const QList<QJsonObject>& expenses) {
    // Summed in a pass of its own, because a heading comes before the rows it adds up.
    QHash<QString, qint64> totals;
    for (const QJsonObject& e : expenses)
        totals[textOf(e, QStringLiteral("day"))] += intOf(e, QStringLiteral("amount_santim"));
    QList<ExpenseListRow> rows;
    rows.reserve(expenses.size() * 2);
    QString previous;
    bool first = true;
    for (const QJsonObject& e : expenses) {
        const QString day = textOf(e, QStringLiteral("day"));
        // A heading follows a change of day, so the input must already have each day's expenses
        // side by side; a day that came back later would get a second heading with the same full
        // total. The flag is needed for a first row with an empty day, which equals the initial
        // `previous`.
        if (first || day != previous) rows << ExpenseListRow{true, day, totals.value(day), {}};
        rows << ExpenseListRow{false, day, 0, e};
        previous = day;
        first = false;
    }
    return rows;
}

QString expenseSubtitle(const QJsonObject& expense) {
    const bool hasLines = !listOf(expense, QStringLiteral("items")).isEmpty();
    QStringList parts{
        expenseCategoryLabel(expenseCategoryByKey(textOf(expense, QStringLiteral("category"))))};
    // Empty texts are skipped, so no separator is left without a part beside it.
    const auto add = [&](const char* key, bool when) {
        const QString text = textOf(expense, QLatin1String(key));
        if (when && !text.isEmpty()) parts << text;
    };
    add("employee_name", hasLines);
    add("vendor", true);
    add("note", hasLines);
    return parts.join(QStringLiteral(" · "));
}

QString billTitle(const QJsonObject& bill) {
    QStringList parts{
        expenseCategoryLabel(expenseCategoryByKey(textOf(bill, QStringLiteral("category"))))};
    for (const char* key : {"employee_name", "title"}) {
        const QString text = textOf(bill, QLatin1String(key));
        if (!text.isEmpty()) parts << text;
    }
    return parts.join(QStringLiteral(" · "));
}

QString billAmountText(const QJsonObject& bill) {
    // Written with its santim, so saving without touching the field keeps the amount.
    return birrInputText(double(intOf(bill, QStringLiteral("amount_santim"))) / 100.0);
}

bool billHasItems(const QJsonObject& bill) {
    return !listOf(bill, QStringLiteral("items")).isEmpty();
}

// A bill with items sends the day alone, whatever the amount text holds. Otherwise "1250.5"
// becomes 125050 santim, while text that does not read, or less than one santim, leaves the amount
// out of the body.
QJsonObject monthlyBillBody(const QJsonObject& bill, const QString& amountText, int dayOfMonth) {
    QJsonObject body{{"day_of_month", dayOfMonth}};
    if (billHasItems(bill)) return body;
    bool ok = false;
    const double birr = amountText.trimmed().toDouble(&ok);
    // The bound is tested before rounding: 1e13 birr is 1e15 santim, which a double still holds to
    // the unit and qint64 has room for.
    const qint64 santim = ok && std::isfinite(birr) && birr < 1e13 ? std::llround(birr * 100.0) : 0;
    if (santim >= 1) body.insert(QStringLiteral("amount_santim"), santim);
    return body;
}

// Ids start at 1; nothing is returned for 0, a negative or a fractional id, so the caller has no
// path to send to.
std::optional<QString> billPath(const QJsonObject& bill) {
    const QJsonValue id = bill.value(QStringLiteral("id"));
    const auto n = wholeNumberOf(id);
    if (!n || *n < 1 || double(*n) != id.toDouble()) return std::nullopt;
    return QStringLiteral("/expenses/recurring/%1").arg(*n);
}

}  // namespace zamo
