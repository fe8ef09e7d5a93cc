#pragma once

#include <QObject>
#include <QPalette>

namespace zamo {

enum class Brightness { Light, Dark };

// Whether the platform shows light or dark windows. Qt 6.4 has no colour-scheme
// hint, so the real source reads it from the platform palette; tests install a fake.
class BrightnessSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual Brightness current() const = 0;

Q_SIGNALS:
    // The platform reported a brightness (possibly the same as before).
    void changed(zamo::Brightness brightness);
};

// Dark when the palette's window colour is dark (lightness under 128).
Brightness brightnessOfPalette(const QPalette& palette);

// Reads the application-wide palette, which stays the platform's own: the app's
// theme is installed as the palette of the QWidget class (see applyAppTheme), so
// it never feeds back into this reading.
class PaletteBrightnessSource : public BrightnessSource {
    Q_OBJECT
public:
    explicit PaletteBrightnessSource(QObject* parent = nullptr);
    Brightness current() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Brightness last_ = Brightness::Light;
};

// A platform whose brightness the test sets; every set is reported.
class FakeBrightnessSource : public BrightnessSource {
    Q_OBJECT
public:
    explicit FakeBrightnessSource(Brightness initial = Brightness::Light, QObject* parent = nullptr)
        : BrightnessSource(parent), value_(initial) {}
    Brightness current() const override { return value_; }
    void set(Brightness value) {
        value_ = value;
        Q_EMIT changed(value_);
    }

private:
    Brightness value_;
};

}  // namespace zamo
