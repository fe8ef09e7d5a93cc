#include "money/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"

namespace zamo {

void registerMoneyScreens() {
    [[maybe_unused]] Screens& s = screens();
}

}  // namespace zamo
