#pragma once

#include <QPalette>

#include "core/platform/brightness.h"

namespace zamo {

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

}  // namespace zamo
