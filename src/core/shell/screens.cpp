/*
 * Holds the one registry of screen slots, created on first use.
 */
#include "core/shell/screens.h"

namespace zamo {

Screens& Screens::get() {
    static Screens registry;
    return registry;
}

}  // namespace zamo
