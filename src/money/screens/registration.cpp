/*
 * Plugs the money screens into the shared object returned by screens(), as functions and lambdas
 * that build a page or start a form. No page is built at registration; that happens when a slot is
 * called. Registering again just assigns the same slots anew.
 */
#include "money/screens/registration.h"

#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/home/section_page.h"
#include "core/shell/screens.h"
#include "money/screens/dashboard_view.h"
#include "money/screens/expenses/expense_form_page.h"
#include "money/screens/expenses/expense_widgets.h"
#include "money/screens/expenses/expenses_month_page.h"
#include "money/screens/profit_prices_page.h"
#include "money/screens/reports/reports_page.h"
#include "money/screens/reports/tax_report_page.h"

namespace zamo {

void registerMoneyScreens() {
    Screens& s = screens();
    s.openProfitPrices = openProfitPrices;
    s.dashboardTab = [](HomeContext& home) { return new DashboardView(home); };
    // The lambda captures nothing, so the suspended coroutine depends only on its parameters,
    // which are kept in its own frame.
    s.openExpenseForm = [](HomeContext& home, bool fullForm,
                           std::optional<QJsonObject> expense) -> QCoro::Task<bool> {
        co_return co_await openExpenseForm(home.widget(), fullForm, std::move(expense));
    };
    s.openExpenseFormOn = [](HomeContext& home, QString category) -> QCoro::Task<bool> {
        // Even an empty category becomes a present preset here, not an absent one.
        std::optional<QString> preset = std::move(category);
        co_return co_await openNewExpenseForm(home.widget(), true, std::move(preset));
    };
    s.expenseRow = [](const QJsonObject& expense, std::function<void()> open) {
        return expenseRow(expense, std::move(open));
    };
    s.sections[AppSection::Expenses] = [](HomeContext&) -> QWidget* {
        return new ExpensesMonthPage;
    };
    s.sections[AppSection::Reports] = [](HomeContext& home) -> QWidget* {
        return new ReportsPage(&home);
    };
    // The tax report has its own title bar.
    s.sections[AppSection::Tax] = [](HomeContext&) -> QWidget* {
        // The title is translated when the section is opened, not at registration.
        return new SectionPage(zamo::tr("Tax report"), new TaxReportPage);
    };
}

}  // namespace zamo
