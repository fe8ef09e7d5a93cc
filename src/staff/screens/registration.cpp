#include "staff/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "staff/screens/app/staff_app_login_page.h"
#include "staff/screens/app/staff_app_shell.h"
#include "staff/screens/pay/pay_statements_page.h"
#include "staff/screens/pay/staff_sales_page.h"
#include "staff/screens/schedule/calendar_tab.h"
#include "staff/screens/team/staff_hub_page.h"

namespace zamo {

void registerStaffScreens() {
    Screens& s = screens();
    // The staff's own app: its login from the welcome page, and the app itself as the first
    // screen of a device with a staff session.
    s.staffLogin = [] { return new StaffAppLoginPage; };
    s.staffHome = [] { return new StaffAppShell; };
    // The owner changes the schedule; everyone else reads it.
    s.sections[AppSection::Schedule] = [](HomeContext& home) -> QWidget* {
        return new CalendarTab(home.role() == QLatin1String("owner"));
    };
    // The staff hub on the tab of each of its three sections; after a person is saved it
    // reloads the shell's shop data, which the sale builder and the booking form read.
    for (const auto& [section, tab] :
         {std::pair{AppSection::Staff, "staff"}, std::pair{AppSection::Services, "services"},
          std::pair{AppSection::Accounts, "payments"}}) {
        const QString key = QString::fromLatin1(tab);
        s.sections[section] = [key](HomeContext& home) -> QWidget* {
            HomeContext* shell = &home;
            return new StaffHubPage(home, key, [shell] { shell->loadShopData(); });
        };
    }
    s.sections[AppSection::Payroll] = [](HomeContext& home) -> QWidget* {
        return new PayStatementsPage(&home);
    };
    s.showPersonSales = [](HomeContext& home, QJsonObject person) -> QCoro::Task<> {
        co_await showPersonSalesSheet(home.widget(), std::move(person));
    };
}

}  // namespace zamo
