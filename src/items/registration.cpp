#include "items/registration.h"

#include "core/shell/screens.h"

namespace zamo {

void registerItemsScreens() {
    [[maybe_unused]] Screens& s = screens();
}

}  // namespace zamo
