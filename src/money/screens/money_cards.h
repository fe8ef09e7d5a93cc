#pragma once

#include <QJsonObject>
#include <functional>
#include <optional>

#include "core/ui/app_card.h"

namespace zamo {

// This month's money: money in, money out, what the owner keeps, how much of the money in
// went out, the change of money out against last month, and the buttons to add or see
// expenses. Only displays what the summary says.
class MoneyMonthCard : public AppCard {
    Q_OBJECT
public:
    // previousOut: last month's expenses and commission, when the caller knows them. An empty
    // seeExpenses leaves its button out; an empty addExpense leaves "Add expense" out, for
    // as long as there is no expense form to open.
    MoneyMonthCard(const QJsonObject& summary, std::optional<qint64> previousOut,
                   std::function<void()> addExpense, std::function<void()> seeExpenses,
                   const QString& title = {}, QWidget* parent = nullptr);
};

// The same summary as a subtraction: income, less expenses, less commission, is the profit,
// with the margin when the summary has one.
class ProfitBreakdownCard : public AppCard {
    Q_OBJECT
public:
    explicit ProfitBreakdownCard(const QJsonObject& summary, QWidget* parent = nullptr);
};

}  // namespace zamo
