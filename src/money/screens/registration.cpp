#include "money/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "money/screens/dashboard_view.h"
#include "money/screens/profit_prices_page.h"
#include "money/screens/expenses/expense_form_page.h"
#include "money/screens/expenses/expense_widgets.h"
#include "money/screens/expenses/expenses_month_page.h"

namespace zamo {

void registerMoneyScreens() {
    Screens& s = screens();
    s.openProfitPrices = openProfitPrices;
    s.dashboardTab = [](HomeContext& home) { return new DashboardView(home); };
    s.openExpenseForm = [](HomeContext& home, bool fullForm,
                           std::optional<QJsonObject> expense) -> QCoro::Task<bool> {
        co_return co_await openExpenseForm(home.widget(), fullForm, std::move(expense));
    };
    s.expenseRow = [](const QJsonObject& expense, std::function<void()> open) {
        return expenseRow(expense, std::move(open));
    };
    s.sections[AppSection::Expenses] = [](HomeContext&) -> QWidget* {
        return new ExpensesMonthPage;
    };
}

}  // namespace zamo
