#include "money/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "money/screens/dashboard_view.h"
#include "money/screens/profit_prices_page.h"

namespace zamo {

void registerMoneyScreens() {
    Screens& s = screens();
    s.openProfitPrices = openProfitPrices;
    s.dashboardTab = [](HomeContext& home) { return new DashboardView(home); };
}

}  // namespace zamo
