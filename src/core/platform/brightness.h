#pragma once

#include <QObject>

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
