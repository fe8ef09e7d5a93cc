#pragma once

namespace zamo {

// Fills the core's screen slots that the money folder owns: Profit & prices (the
// profit, prices and purchases tabs) and the owner's dashboard. A slot stays
// empty until its screen is complete.
void registerMoneyScreens();

}  // namespace zamo
