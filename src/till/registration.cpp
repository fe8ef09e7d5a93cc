#include "till/registration.h"

namespace zamo {

void registerTillScreens() {}

}  // namespace zamo
