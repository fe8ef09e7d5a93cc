#pragma once

namespace zamo {

// The page transition every push plays, and the flights that go with it, share
// one switch and one duration; tests turn the switch off.
inline constexpr int pageTransitionMs = 260;
bool pageTransitionsEnabled();
void setPageTransitionsEnabled(bool enabled);

}  // namespace zamo
