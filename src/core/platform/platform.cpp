/*
 * Keeps one replaceable object per platform interface and hands out references to it. A getter
 * goes through valueOf, which fills an empty slot with the default named there, while a setter
 * goes through install, which puts its object into the same slot. Callers therefore work without
 * any setup, and get the refusing or silent defaults until something else is installed.
 */
#include "core/platform/platform.h"

#include "core/i18n/translate.h"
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
    // The flag tells the caller that nothing happened: full screen was not set up or changed.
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
class NoClipboard : public Clipboard {
public:
    bool setText(const QString&) override { return false; }
    QString text() const override { return {}; }
};
class NoImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<PickedImage>> pickImage(QWidget*, PhotoSource,
                                                      ImagePickOptions) override {
        // An empty result is also what a cancelled pick gives, so callers need no separate case
        // for a picker that is not there.
        co_return std::nullopt;
    }
    QCoro::Task<QList<PickedImage>> pickImages(QWidget*, ImagePickOptions) override {
        co_return {};
    }
};
class NoFilePicker : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget*, FileTypeGroup) override {
        co_return std::nullopt;
    }
};
class NoLocation : public LocationSource {
public:
    // With the service off, readDevicePosition stops here and asks for no permission.
    QCoro::Task<bool> serviceEnabled() override { co_return false; }
    QCoro::Task<LocationPermission> permission() override { co_return LocationPermission::Denied; }
    QCoro::Task<LocationPermission> requestPermission() override {
        co_return LocationPermission::Denied;
    }
    QCoro::Task<DevicePosition> currentPosition(std::chrono::milliseconds) override {
        // This is a plain function, not a coroutine, so it throws during the call itself, before
        // there is a task to await.
        throw LocationError(zamo::tr("Turn on Location on this phone, then try again."));
    }
};
class LightPlatform : public BrightnessSource {
public:
    // The answer is constant, so changed() is not emitted from here.
    Brightness current() const override { return Brightness::Light; }
};

// One slot per interface; the default is made on first use.
template <typename T>
std::unique_ptr<T>& slotOf() {
    // Each T has its own static, so the interface type alone picks the slot. It lives until the
    // program ends.
    static std::unique_ptr<T> slot;
    return slot;
}

template <typename T, typename Default>
T& valueOf() {
    auto& slot = slotOf<T>();
    // Installing a null pointer empties the slot, so the next getter call lands here and makes the
    // default again.
    if (!slot) slot = std::make_unique<Default>();
    return *slot;
}

template <typename T>
void install(std::unique_ptr<T> value) {
    // The object installed before is destroyed here, along with any signal connections it had. A
    // reference from an earlier getter call must not be used afterwards; call the getter again.
    slotOf<T>() = std::move(value);
}

}  // namespace

SecureStore& secureStore() {
    // Unlike the other slots, this one does not fall back to a class defined above.
    return valueOf<SecureStore, KeychainSecureStore>();
}
void setSecureStore(std::unique_ptr<SecureStore> store) {
    // T is deduced from the parameter as the interface, not the concrete class, so the object
    // lands in the slot its getter reads. The other setters rely on the same deduction.
    install(std::move(store));
}

BrightnessSource& brightnessSource() {
    return valueOf<BrightnessSource, LightPlatform>();
}
void setBrightnessSource(std::unique_ptr<BrightnessSource> source) {
    install(std::move(source));
}

UrlOpener& urlOpener() {
    return valueOf<UrlOpener, NoUrlOpener>();
}
void setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    install(std::move(opener));
}

WindowControl& windowControl() {
    return valueOf<WindowControl, NoWindowControl>();
}
void setWindowControl(std::unique_ptr<WindowControl> control) {
    install(std::move(control));
}

AlertSound& alertSound() {
    return valueOf<AlertSound, NoSound>();
}
void setAlertSound(std::unique_ptr<AlertSound> sound) {
    install(std::move(sound));
}

Clipboard& clipboard() {
    return valueOf<Clipboard, NoClipboard>();
}
void setClipboard(std::unique_ptr<Clipboard> clipboard) {
    install(std::move(clipboard));
}

ImagePicker& imagePicker() {
    return valueOf<ImagePicker, NoImagePicker>();
}
void setImagePicker(std::unique_ptr<ImagePicker> picker) {
    install(std::move(picker));
}

FilePicker& filePicker() {
    return valueOf<FilePicker, NoFilePicker>();
}
void setFilePicker(std::unique_ptr<FilePicker> picker) {
    install(std::move(picker));
}

LocationSource& locationSource() {
    return valueOf<LocationSource, NoLocation>();
}
void setLocationSource(std::unique_ptr<LocationSource> source) {
    install(std::move(source));
}

}  // namespace zamo::platform
