#include "customers/screens/registration.h"

#include "core/shell/screens.h"
#include "customers/screens/people/customer_picker.h"

namespace zamo {

void registerCustomerScreens() {
    Screens& s = screens();
    s.pickCustomer = [](HomeContext& home, QString title) {
        return pickCustomer(home, std::move(title));
    };
}

}  // namespace zamo
