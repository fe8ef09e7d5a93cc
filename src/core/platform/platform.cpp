#include "core/platform/platform.h"

namespace zamo::platform {

namespace {
std::unique_ptr<SecureStore>& secureSlot() {
    static std::unique_ptr<SecureStore> store;
    return store;
}
}  // namespace

SecureStore& secureStore() {
    auto& slot = secureSlot();
    if (!slot) slot = std::make_unique<KeychainSecureStore>();
    return *slot;
}

void setSecureStore(std::unique_ptr<SecureStore> store) { secureSlot() = std::move(store); }

}  // namespace zamo::platform

namespace zamo::platform {

namespace {
// Each slot holds the real implementation unless a test installed a fake.
template <typename T, typename Real>
T& slotValue(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<Real>();
    return *slot;
}
std::unique_ptr<UrlOpener>& urlOpenerSlot() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
std::unique_ptr<WindowControl>& windowControlSlot() {
    static std::unique_ptr<WindowControl> control;
    return control;
}
std::unique_ptr<AlertSound>& alertSoundSlot() {
    static std::unique_ptr<AlertSound> sound;
    return sound;
}
}  // namespace

UrlOpener& urlOpener() { return slotValue<UrlOpener, DesktopUrlOpener>(urlOpenerSlot()); }
void setUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpenerSlot() = std::move(opener); }

WindowControl& windowControl() {
    return slotValue<WindowControl, QtWindowControl>(windowControlSlot());
}
void setWindowControl(std::unique_ptr<WindowControl> control) {
    windowControlSlot() = std::move(control);
}

AlertSound& alertSound() { return slotValue<AlertSound, QtAlertSound>(alertSoundSlot()); }
void setAlertSound(std::unique_ptr<AlertSound> sound) { alertSoundSlot() = std::move(sound); }

}  // namespace zamo::platform
