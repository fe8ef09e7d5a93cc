/*
 * Fills the shell's screen slots with lambdas, so code that opens a sign-in screen needs only the
 * slot and not the page's header. Nothing is built or run at registration: a page slot makes a new
 * widget at each call, and the logOut slot passes on what logOut() returns.
 */
#include "signin/screens/registration.h"

#include "core/shell/screens.h"
#include "signin/screens/account/fingerprint_login_switch.h"
#include "signin/screens/account/phone_change_page.h"
#include "signin/screens/entries/seller_signup_page.h"
#include "signin/screens/signup/signup_wizard_page.h"
#include "signin/screens/till/till_login_page.h"
#include "signin/screens/till/till_setup_page.h"
#include "signin/till/till_connection.h"

namespace zamo {

void registerSigninScreens() {
    Screens& s = screens();
    // The widgets are made without a parent, so whoever calls a slot has to take ownership.
    s.tillLogin = [] { return new TillLoginPage; };
    s.tillSetup = [] { return new TillSetupPage; };
    s.sellerSignup = [] { return new SellerSignupPage; };
    s.logOut = [] { return logOut(); };
    s.phoneChangePage = [] { return new PhoneChangePage; };
    s.fingerprintLoginSwitch = [] { return new FingerprintLoginSwitch; };
    s.signupWizard = [] { return new SignupWizardPage(false); };
    s.addBusinessWizard = [] { return new SignupWizardPage(true); };
}

}  // namespace zamo
