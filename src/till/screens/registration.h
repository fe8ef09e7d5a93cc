#pragma once

namespace zamo {

// Fills the core's screen slots that the till owns: the New sale, Today and
// Inbox tabs, the offline queue's sending and its count, the accounts and
// review sections, the shop phone's pairing (the smsPhone section and the
// sign-up wizard's slot). A slot stays empty until its screen is complete.
void registerTillScreens();

}  // namespace zamo
