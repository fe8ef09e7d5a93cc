#include "staff/screens/registration.h"

#include "core/shell/screens.h"

namespace zamo {

void registerStaffScreens() {
    [[maybe_unused]] Screens& s = screens();
}

}  // namespace zamo
