#include "customers/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "customers/screens/booking_link/booking_link_settings_page.h"

namespace zamo {

void registerCustomerScreens() {
    Screens& s = screens();
    s.sections[AppSection::Online] = [](HomeContext& home) -> QWidget* {
        return new BookingLinkSettingsPage(home.shopName());
    };
}

}  // namespace zamo
