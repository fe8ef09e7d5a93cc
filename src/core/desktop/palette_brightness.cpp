#include "core/desktop/palette_brightness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace zamo {

Brightness brightnessOfPalette(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Brightness::Dark
                                                                               : Brightness::Light;
}

namespace {
bool hasGuiApp() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

PaletteBrightnessSource::PaletteBrightnessSource(QObject* parent) : BrightnessSource(parent) {
    last_ = current();
    // A platform theme change reaches the application object as a palette change.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

Brightness PaletteBrightnessSource::current() const {
    // Without a GUI application (command-line tools, GUI-less tests) there is no
    // platform palette to ask.
    if (!hasGuiApp()) return Brightness::Light;
    return brightnessOfPalette(QGuiApplication::palette());
}

bool PaletteBrightnessSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() &&
        (event->type() == QEvent::ApplicationPaletteChange ||
         event->type() == QEvent::ThemeChange)) {
        const Brightness now = current();
        if (now != last_) {
            last_ = now;
            Q_EMIT changed(now);
        }
    }
    return false;
}

}  // namespace zamo
