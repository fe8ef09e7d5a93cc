#include "staff/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "staff/screens/pay/pay_statements_page.h"
#include "staff/screens/pay/staff_sales_page.h"

namespace zamo {

void registerStaffScreens() {
    [[maybe_unused]] Screens& s = screens();
    s.sections[AppSection::Payroll] = [](HomeContext& home) -> QWidget* {
        return new PayStatementsPage(&home);
    };
    s.showPersonSales = [](HomeContext& home, QJsonObject person) -> QCoro::Task<> {
        co_await showPersonSalesSheet(home.widget(), std::move(person));
    };
}

}  // namespace zamo
