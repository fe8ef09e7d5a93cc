/*
 * Holds the switch for the whole process, on until a caller changes it.
 */
#include "core/ui/page_transition.h"

namespace zamo {

namespace {
bool transitionsOn = true;
}  // namespace

bool pageTransitionsEnabled() {
    return transitionsOn;
}
void setPageTransitionsEnabled(bool enabled) {
    transitionsOn = enabled;
}

}  // namespace zamo
