/*
 * Plugs the customer screens into the shared Screens registry as small lambdas, so the core can
 * build them without including their headers. Nothing is shown at registration: a page, sheet or
 * picker is made when its slot is called, with the home context given at that call.
 */
#include "customers/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "customers/screens/booking_link/booking_link_settings_page.h"
#include "customers/screens/bookings/booking_form_sheet.h"
#include "customers/screens/bookings/bookings_page.h"
#include "customers/screens/credit/credit_book_page.h"
#include "customers/screens/customer/customer_detail_page.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customers_page.h"

namespace zamo {

void registerCustomerScreens() {
    // Held by reference, because assignments to a copy would never reach the registry.
    Screens& s = screens();
    s.pickCustomer = [](HomeContext& home, QString title) {
        return pickCustomer(home, std::move(title));
    };
    s.sections[AppSection::Bookings] = [](HomeContext& home) -> QWidget* {
        // The sale callback captures home by reference, so the home context must outlive the page;
        // the customers page below depends on the same.
        return new BookingsPage(home, [&home](const QJsonObject& b) { home.startSaleWith(b); });
    };
    s.sectionOpeners[AppSection::Book] = [](HomeContext& home) { openBookingForm(home); };
    s.sections[AppSection::Customers] = [](HomeContext& home) -> QWidget* {
        return new CustomersPage(home, [&home](const QJsonObject& c) { home.startSaleWith(c); });
    };
    s.sections[AppSection::Credit] = [](HomeContext& home) -> QWidget* {
        return new CreditBookPage(&home);
    };
    // The list's rows open the customer's page, which may start a sale for them.
    setCustomerPageOpener([](HomeContext& home, qint64 customerId,
                             std::function<void(const QJsonObject&)>) -> QCoro::Task<> {
        // Passes on the detail page's own task, so awaiting the opener waits for that page.
        return openCustomerDetail(home.widget(), &home, customerId, true);
    });
    s.sections[AppSection::Online] = [](HomeContext& home) -> QWidget* {
        return new BookingLinkSettingsPage(home.shopName());
    };
}

}  // namespace zamo
