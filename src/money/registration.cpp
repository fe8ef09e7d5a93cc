#include "money/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "money/profit_prices_page.h"

namespace zamo {

void registerMoneyScreens() {
    [[maybe_unused]] Screens& s = screens();
    s.openProfitPrices = openProfitPrices;
}

}  // namespace zamo
