#include "till/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "till/daily_review_page.h"
#include "till/payment_accounts_tab.h"

namespace zamo {

void registerTillScreens() {
    Screens& s = screens();
    s.sections[AppSection::Accounts] = [](HomeContext&) -> QWidget* {
        return new PaymentAccountsTab;
    };
    s.sections[AppSection::Review] = [](HomeContext& home) -> QWidget* {
        return new DailyReviewPage(home);
    };
}

}  // namespace zamo
