#pragma once

namespace zamo {

// Fills the core's screen slots that the customers folder owns: bookings, the booking link,
// customers and credit. A slot stays empty until its screen is complete.
void registerCustomerScreens();

}  // namespace zamo
