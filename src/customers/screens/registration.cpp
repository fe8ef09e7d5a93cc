#include "customers/screens/registration.h"

#include "core/shell/screens.h"

namespace zamo {

void registerCustomerScreens() {
    [[maybe_unused]] Screens& s = screens();
}

}  // namespace zamo
