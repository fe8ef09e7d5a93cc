#pragma once

namespace zamo::platform {

// Puts the desktop's real facilities in place of the "not available" ones of
// the GUI-free layer: the palette's brightness, the desktop's link handler,
// the window manager, Qt Multimedia's sounds, the clipboard and the file
// dialog's picture picker. The app calls it once before anything is shown;
// tests install fakes instead.
void installDesktopPlatform();

}  // namespace zamo::platform
