#pragma once

#include <memory>

#include "core/platform/secure_store.h"

// The platform facilities the app uses, each behind its interface, so tests
// install fakes and a machine without a facility says so honestly. This layer
// links no GUI: until the desktop layer installs the real implementations
// (installDesktopPlatform, core/desktop/desktop_platform.h), every facility but
// the secure store answers "not available": no link opens, no sound plays, the
// window cannot go full screen, nothing is copied, no picture can be picked and the
// platform counts as light.
namespace zamo::platform {

SecureStore& secureStore();
void setSecureStore(std::unique_ptr<SecureStore> store);

}  // namespace zamo::platform

namespace zamo {
class BrightnessSource;
}  // namespace zamo

namespace zamo::platform {

// The platform's light or dark report (core/platform/brightness.h).
BrightnessSource& brightnessSource();
void setBrightnessSource(std::unique_ptr<BrightnessSource> source);

}  // namespace zamo::platform

#include "core/platform/clipboard.h"
#include "core/platform/file_picker.h"
#include "core/platform/image_picker.h"
#include "core/platform/location_source.h"
#include "core/platform/sound.h"
#include "core/platform/url_opener.h"
#include "core/platform/window_control.h"

namespace zamo::platform {

// The link handler; use openExternalUrl (url_opener.h), which checks the link
// first, rather than calling open() directly.
UrlOpener& urlOpener();
void setUrlOpener(std::unique_ptr<UrlOpener> opener);

WindowControl& windowControl();
void setWindowControl(std::unique_ptr<WindowControl> control);

AlertSound& alertSound();
void setAlertSound(std::unique_ptr<AlertSound> sound);

Clipboard& clipboard();
void setClipboard(std::unique_ptr<Clipboard> clipboard);
// The picture picker; until the desktop's is installed, every pick is cancelled.
ImagePicker& imagePicker();
void setImagePicker(std::unique_ptr<ImagePicker> picker);
// The picker of one file of a type (a PDF); until the desktop's is installed, every pick is
// cancelled.
FilePicker& filePicker();
void setFilePicker(std::unique_ptr<FilePicker> picker);
// The device's location; until the desktop's is installed, the service counts as off.
LocationSource& locationSource();
void setLocationSource(std::unique_ptr<LocationSource> source);

}  // namespace zamo::platform
