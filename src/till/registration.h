#pragma once

namespace zamo {

// Fills the core's screen slots that the till owns: the New sale and Today
// tabs, the offline queue's sending and its count, the accounts and review
// sections. A slot stays empty until its screen is complete.
void registerTillScreens();

}  // namespace zamo
