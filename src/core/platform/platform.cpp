#include "core/platform/platform.h"

#include "core/platform/brightness.h"

namespace zamo::platform {

namespace {

// What a facility answers before the desktop layer installed the real one.
class NoUrlOpener : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};
class NoWindowControl : public WindowControl {
public:
    QCoro::Task<bool> initialise() override { co_return false; }
    QCoro::Task<bool> setFullScreen(QWidget*, bool) override { co_return false; }
    bool isFullScreen(QWidget*) const override { return false; }
};
class NoSound : public AlertSound {
public:
    void play() override {}
    void click() override {}
    void success() override {}
    void wrong() override {}
};
class LightPlatform : public BrightnessSource {
public:
    Brightness current() const override { return Brightness::Light; }
};

template <typename T>
struct Slot {
    std::unique_ptr<T> value;
};

template <typename T, typename Default>
T& valueOf(Slot<T>& slot) {
    if (!slot.value) slot.value = std::make_unique<Default>();
    return *slot.value;
}

Slot<SecureStore>& secureSlot() {
    static Slot<SecureStore> slot;
    return slot;
}
Slot<BrightnessSource>& brightnessSlot() {
    static Slot<BrightnessSource> slot;
    return slot;
}
Slot<UrlOpener>& urlOpenerSlot() {
    static Slot<UrlOpener> slot;
    return slot;
}
Slot<WindowControl>& windowControlSlot() {
    static Slot<WindowControl> slot;
    return slot;
}
Slot<AlertSound>& alertSoundSlot() {
    static Slot<AlertSound> slot;
    return slot;
}

}  // namespace

SecureStore& secureStore() { return valueOf<SecureStore, KeychainSecureStore>(secureSlot()); }
void setSecureStore(std::unique_ptr<SecureStore> store) { secureSlot().value = std::move(store); }

BrightnessSource& brightnessSource() {
    return valueOf<BrightnessSource, LightPlatform>(brightnessSlot());
}
void setBrightnessSource(std::unique_ptr<BrightnessSource> source) {
    brightnessSlot().value = std::move(source);
}

UrlOpener& urlOpener() { return valueOf<UrlOpener, NoUrlOpener>(urlOpenerSlot()); }
void setUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpenerSlot().value = std::move(opener); }

WindowControl& windowControl() {
    return valueOf<WindowControl, NoWindowControl>(windowControlSlot());
}
void setWindowControl(std::unique_ptr<WindowControl> control) {
    windowControlSlot().value = std::move(control);
}

AlertSound& alertSound() { return valueOf<AlertSound, NoSound>(alertSoundSlot()); }
void setAlertSound(std::unique_ptr<AlertSound> sound) { alertSoundSlot().value = std::move(sound); }

}  // namespace zamo::platform
