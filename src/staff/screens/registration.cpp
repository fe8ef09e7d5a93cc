#include "staff/screens/registration.h"

#include "core/shell/screens.h"
#include "staff/screens/app/staff_app_login_page.h"
#include "staff/screens/app/staff_app_shell.h"

namespace zamo {

void registerStaffScreens() {
    Screens& s = screens();
    // The staff's own app: its login from the welcome page, and the app itself as the first
    // screen of a device with a staff session.
    s.staffLogin = [] { return new StaffAppLoginPage; };
    s.staffHome = [] { return new StaffAppShell; };
}

}  // namespace zamo
