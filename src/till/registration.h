#pragma once

namespace zamo {

// Fills the core's screen slots that the till owns: the Inbox tab, the shop
// phone's pairing (the smsPhone section and the sign-up wizard's slot), and in
// time the New sale and Today tabs and the offline queue. A slot stays empty
// until its screen is complete.
void registerTillScreens();

}  // namespace zamo
