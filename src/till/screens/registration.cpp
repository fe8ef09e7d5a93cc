/*
 * Fills the slots of the shared screens() object with functions that build or open the till's
 * screens, so the core can use them through the slots alone. Registration itself creates no
 * widgets: each page is made when its slot is called. The slots must therefore be filled before
 * the core calls them.
 */
#include "till/screens/registration.h"

#include <QPointer>

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "till/sale/offline_sales_queue.h"
#include "till/screens/inbox/connect_shop_phone_sheet.h"
#include "till/screens/inbox/payments_inbox.h"
#include "till/screens/review/daily_review_page.h"
#include "till/screens/review/payment_accounts_tab.h"
#include "till/screens/sale/offline_queue_notice.h"
#include "till/screens/sale/refused_sales_dialog.h"
#include "till/screens/sale/sale_form_page.h"
#include "till/screens/today/today_page.h"

namespace zamo {

void registerTillScreens() {
    Screens& s = screens();
    s.newSaleTab = [](HomeContext& home) -> QWidget* { return new SaleFormPage(home); };
    s.todayTab = [](HomeContext& home) -> QWidget* { return new TodayPage(home); };
    s.sendOfflineQueue = [](HomeContext& home) { return sendOfflineQueueNotice(home); };
    s.loadOfflineSalesCount = [] { OfflineSalesQueue::shared().loadOfflineSalesCount(); };
    s.sections[AppSection::Accounts] = [](HomeContext&) -> QWidget* {
        return new PaymentAccountsTab;
    };
    // Gives the hub both the tab and a function for handing accounts to it later. That function
    // may outlive the tab, so it holds a QPointer, which turns null when the tab is deleted;
    // accounts arriving after that are dropped.
    s.hubAccountsTab = [](Screens::TeamLoad teamLoad) {
        auto* tab = new PaymentAccountsTab(std::move(teamLoad));
        QPointer<PaymentAccountsTab> guard(tab);
        return Screens::HubTab{tab, [guard](QList<QJsonObject> accounts) {
                                   if (guard) guard->showAccounts(std::move(accounts));
                               }};
    };
    s.sections[AppSection::Review] = [](HomeContext& home) -> QWidget* {
        return new DailyReviewPage(home);
    };
    // Set through its own function and not through a slot of screens().
    setRefusedSalesPresenter(presentRefusedSales);
    s.inboxTab = [](HomeContext& home) -> QWidget* { return new PaymentsInbox(home); };
    s.sectionOpeners[AppSection::SmsPhone] = [](HomeContext& home) {
        connectShopPhone(home.widget(), home.shopName());
    };
    // Hands the result of connectShopPhone back to the caller, whereas the section opener above
    // discards it.
    s.connectShopPhone = [](QWidget* context, QString shopName) {
        return connectShopPhone(context, std::move(shopName));
    };
}

}  // namespace zamo
