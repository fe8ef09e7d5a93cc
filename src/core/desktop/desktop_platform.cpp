#include "core/desktop/desktop_platform.h"

#include <memory>

#include "core/desktop/desktop_url_opener.h"
#include "core/desktop/file_dialog_file_picker.h"
#include "core/desktop/file_dialog_image_picker.h"
#include "core/desktop/palette_brightness.h"
#include "core/desktop/qt_alert_sound.h"
#include "core/desktop/qt_clipboard.h"
#include "core/desktop/qt_window_control.h"
#include "core/platform/platform.h"
#include "core/platform/process_starter.h"
#include "core/platform/qt_location_source.h"

namespace zamo::platform {

void installDesktopPlatform() {
    setBrightnessSource(std::make_unique<PaletteBrightnessSource>());
    setUrlOpener(std::make_unique<DesktopUrlOpener>());
    setWindowControl(std::make_unique<QtWindowControl>());
    setAlertSound(std::make_unique<QtAlertSound>());
    setClipboard(std::make_unique<QtClipboard>());
    setImagePicker(std::make_unique<FileDialogImagePicker>());
    setFilePicker(std::make_unique<FileDialogFilePicker>());
    setLocationSource(std::make_unique<QtLocationSource>());
    setProcessStarter(std::make_unique<QtProcessStarter>());
}

}  // namespace zamo::platform
