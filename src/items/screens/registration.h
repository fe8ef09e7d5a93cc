#pragma once

namespace zamo {

// Fills the core's screen slots that the items own. A slot stays empty until its screen is
// complete.
void registerItemsScreens();

}  // namespace zamo
