/*
 * Sets two entries of the shared screens() object to callbacks that build the profit page and the
 * dashboard, each call making a new object.
 */
#include "money/registration.h"

#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "money/dashboard_view.h"
#include "money/profit_prices_page.h"

namespace zamo {

void registerMoneyScreens() {
    Screens& s = screens();
    s.openProfitPrices = [](HomeContext& home, int initialTab) {
        home.openSectionPage(zamo::tr("Profit & prices"), new ProfitPricesPage(initialTab));
    };
    s.dashboardTab = [](HomeContext& home) { return new DashboardView(home); };
}

}  // namespace zamo
