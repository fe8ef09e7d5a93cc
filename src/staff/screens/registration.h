#pragma once

namespace zamo {

// Fills the core's screen slots that the staff folder owns: the staff hub and editor, the
// schedules, the pay statements and the staff app. A slot stays empty until its screen is complete.
void registerStaffScreens();

}  // namespace zamo
