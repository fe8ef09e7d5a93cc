#pragma once

#include <QColor>
#include <QCoroTask>
#include <QLinearGradient>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <optional>

#include "core/platform/brightness.h"

namespace zamo {

// One of the fixed colour palettes the user picks from.
struct ColorPalette {
    QString key;
    QString nameEn;
    QString nameAm;
    QColor primary, deep, highlight, soft;
};

// The chosen palette and mode and the platform's last brightness, for the
// whole run. Screens read the colours below while they build; `changed` tells
// the root to rebuild them.
class ThemeController : public QObject {
    Q_OBJECT
public:
    static ThemeController& instance();

    QString paletteKey() const { return paletteKey_; }
    QString mode() const { return mode_; }
    Brightness platformBrightness() const { return platformBrightness_; }

    // Start-up only: nothing listens yet, so nothing is told.
    void setPaletteKey(const QString& key) { paletteKey_ = key; }
    void setMode(const QString& mode) { mode_ = mode; }

    // Tells listeners only when the value changed and the mode follows the platform.
    void setPlatformBrightness(Brightness brightness);

    // Sets what is given, tells listeners at once, then writes both settings keys.
    QCoro::Task<> saveTheme(std::optional<QString> palette, std::optional<QString> mode);

Q_SIGNALS:
    void changed();

private:
    ThemeController() = default;

    QString paletteKey_ = QStringLiteral("green");
    QString mode_ = QStringLiteral("system");
    Brightness platformBrightness_ = Brightness::Light;
};

// The six palettes, in the order the Appearance sheet shows them.
const QList<ColorPalette>& themePalettes();

bool isDarkTheme();
// The palette named by the controller, or the first one when none is.
const ColorPalette& currentPalette();
QString paletteName(const ColorPalette& palette);

QColor accentColor();
QColor pageColor();
QColor cardColor();
QColor textColor();
QColor mutedTextColor();
QColor lineColor();
QColor errorColor();    // behind the error message bar
QColor successColor();  // behind confirmation bars
QColor colorWithOpacity(const QColor& color, double opacity);
// Soft colour at the top-left corner to deep at the bottom-right, padded beyond.
QLinearGradient brandGradient(const QRectF& rect);

QPalette buildAppPalette();
// Kinds that screens pick with setProperty("kind", ...): QPushButton "primary",
// "secondary" and "text"; QFrame "card"; QLabel "title", "heading", "muted".
QString buildAppStyleSheet();
// Installs the palette and the style sheet from the current values. Call again
// after every change of the controller.
void applyAppTheme();

// Start-up: the stored palette and mode, then the platform's brightness.
QCoro::Task<> loadThemeSettings(ThemeController& theme);
// Passes every brightness report of the platform to the controller.
void followPlatformBrightness();

}  // namespace zamo
