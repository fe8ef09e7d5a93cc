/*
 * Plugs the till's screens into the shared screen table as functions, so nothing is built until
 * the shell calls one.
 */
#include "till/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "till/connect_shop_phone_sheet.h"
#include "till/payments_inbox.h"

namespace zamo {

void registerTillScreens() {
    Screens& s = screens();
    s.inboxTab = [](HomeContext& home) -> QWidget* { return new PaymentsInbox(home); };
    s.sectionOpeners[AppSection::SmsPhone] = [](HomeContext& home) {
        connectShopPhone(home.widget(), home.shopName());
    };
    // Hands back what the pairing returns, while the section opener above drops it.
    s.connectShopPhone = [](QWidget* context, QString shopName) {
        return connectShopPhone(context, std::move(shopName));
    };
}

}  // namespace zamo
