#pragma once

namespace zamo {

// Fills the core's screen slots that sign-in owns: the till login and the till set-up.
void registerSigninScreens();

}  // namespace zamo
