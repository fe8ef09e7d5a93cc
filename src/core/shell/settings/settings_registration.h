#pragma once

namespace zamo {

// Fills the core's own slots around the shell: the business settings, the Appearance sheet,
// the notifications page and the self-update.
void registerSettingsScreens();

}  // namespace zamo
