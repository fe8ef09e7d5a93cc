/*
 * Turns the chosen palette, the mode and the platform's brightness into the colours, the QPalette
 * and the style sheet of the whole application. The ThemeController singleton holds those three
 * values; the colour functions read it afresh on each call, so nothing here caches a colour, but
 * whatever a caller has already built must be built again after `changed`. At start-up
 * loadThemeSettings() fills the controller, applyAppTheme() installs the result and
 * followPlatformBrightness() keeps the brightness current. Emitting `changed` does not itself
 * install anything: applyAppTheme() has to run again for the application to follow.
 */
#include "core/theme/theme_controller.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {

const QColor kDarkSurface(0x15, 0x1D, 0x1A);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Takes the dark value first, then the light one. Both are read as colour names, so a misspelt one
// compiles and gives an invalid QColor at run time.
QColor pick(const char* dark, const char* light) {
    return QColor(QLatin1String(isDarkTheme() ? dark : light));
}

// The colour a style sheet understands, alpha included.
QString css(const QColor& c) {
    // HexArgb puts the alpha in front, which is the order Qt style sheets read. The green accent
    // by day at 0.12 opacity has alpha 31 and becomes "#1f1b6e5a"; opaque it is "#1b6e5a". Writing
    // every colour with HexRgb would turn the tints into solid fills.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// The theme's palette lives as the palette of the QWidget class rather than the
// application palette: the application palette stays the platform's own, which is
// where the platform's brightness is read. Qt drops class palettes whenever the
// application palette changes (a platform theme change), so this puts ours back.
class ClassPaletteKeeper : public QObject {
public:
    using QObject::QObject;
    // The palette as it was asked for. applyAppTheme() compares against this one to see whether
    // the theme itself has changed.
    QPalette requested;
    // Compared with the current class palette to see whether Qt has dropped ours. Comparing
    // `requested` instead could report a difference after every install, since the style may
    // adjust what it is given.
    QPalette installed;  // as the style polished it
    // True while install() is inside setPalette(), so a palette event arriving from within that
    // call does not start another install().
    bool applying = false;

    // `installed` has to be read back after setPalette() returns; only then does it hold the
    // palette that is really in force.
    void install(const QPalette& palette) {
        requested = palette;
        applying = true;
        QApplication::setPalette(palette, "QWidget");
        applying = false;
        installed = QApplication::palette("QWidget");
    }

protected:
    // Reacts only to the event sent to the application object, not to those for other objects, and
    // only when the class palette really differs from the one last installed. A platform theme
    // change therefore leads to one install(), and an event that left our palette in place to
    // none.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!applying && event->type() == QEvent::ApplicationPaletteChange &&
            watched == QCoreApplication::instance() &&
            QApplication::palette("QWidget") != installed) {
            install(requested);
        }
        // Returning false lets the event go on to its receiver; the keeper only watches.
        return false;
    }
};

// Makes the keeper on first use and installs it as the application's event filter. The keeper is a
// child of `app`, so the QPointer turns null when the application is destroyed, and a later
// application object would get a keeper of its own instead of a dangling pointer.
ClassPaletteKeeper* paletteKeeper(QApplication* app) {
    static QPointer<ClassPaletteKeeper> keeper;
    if (!keeper) {
        keeper = new ClassPaletteKeeper(app);  // goes with the application
        app->installEventFilter(keeper);
    }
    return keeper;
}

}  // namespace

// Created on the first call. The static holds only a pointer, so no destructor runs at exit and
// code running late in shutdown can still read the theme.
ThemeController& ThemeController::instance() {
    static ThemeController* controller = new ThemeController;  // lives for the whole run
    return *controller;
}

// The new value is stored before the signal goes out, because listeners read it back through
// isDarkTheme(). In a fixed mode it is still stored, silently: if the platform turns dark while
// the mode is "light", nothing is redrawn, but a later switch to "system" is dark at once.
void ThemeController::setPlatformBrightness(Brightness brightness) {
    // A repeated report of the same brightness ends here, so it costs no rebuild of the screens.
    if (brightness == platformBrightness_) return;
    platformBrightness_ = brightness;
    if (mode_ == QLatin1String("system")) Q_EMIT changed();
}

// An empty optional leaves that half of the choice as it is. The values are not checked: an
// unknown palette key shows the first palette, and a mode other than "dark" or "system" counts as
// light. There is no co_await in the body, so the listeners and both writes have run by the time
// the caller has the task.
QCoro::Task<> ThemeController::saveTheme(std::optional<QString> palette,
                                         std::optional<QString> mode) {
    if (palette) paletteKey_ = *palette;
    if (mode) mode_ = *mode;
    // Screens change before the writes, so a slow store never delays the look.
    Q_EMIT changed();
    // Both keys are written even when one was given, so the store ends up with the same pair the
    // controller holds.
    SettingsStore& store = SettingsStore::shared();
    store.setText(keys::themePalette, paletteKey_);
    store.setText(keys::themeMode, mode_);
    co_return;
}

// Each entry is filled by position: key, English name, Amharic name, then primary, deep, highlight
// and soft. The key is what the settings store, so renaming one sends users who chose it back to
// the first entry. That first entry is the fallback of currentPalette() and matches the
// controller's default key, "green".
const QList<ColorPalette>& themePalettes() {
    static const QList<ColorPalette> palettes{
        {"green", "Zamo green", "የዛሞ አረንጓዴ", QColor(0x1B6E5A), QColor(0x0E4A3C), QColor(0xE0A526),
         QColor(0x1F7C65)},
        {"ocean", "Ocean blue", "የውቅያኖስ ሰማያዊ", QColor(0x1F5FAE), QColor(0x12386A), QColor(0xF2B33D),
         QColor(0x2A6FC2)},
        {"royal", "Royal purple", "ንጉሣዊ ሐምራዊ", QColor(0x6B3FA0), QColor(0x3E2163), QColor(0xE6B422),
         QColor(0x7B4DB3)},
        {"coffee", "Buna brown", "የቡና ቡናማ", QColor(0x7A4E2D), QColor(0x4A2D19), QColor(0xE3A857),
         QColor(0x8C5D38)},
        {"slate", "Graphite", "ግራፋይት", QColor(0x37474F), QColor(0x1F2A30), QColor(0x4FB3BF),
         QColor(0x455A64)},
        {"wine", "Burgundy", "የወይን ቀይ", QColor(0x8E2C3F), QColor(0x561A27), QColor(0xD9A441),
         QColor(0x9E3A4E)},
    };
    return palettes;
}

// Platform brightness counts only in "system" mode. With the platform dark, "system" gives true
// and "light" gives false; an unrecognised mode also gives false.
bool isDarkTheme() {
    const ThemeController& theme = ThemeController::instance();
    if (theme.mode() == QLatin1String("dark")) return true;
    return theme.mode() == QLatin1String("system") &&
           theme.platformBrightness() == Brightness::Dark;
}

// The reference points into the static list of themePalettes(), so it stays valid after the choice
// changes, but it then still names the old palette.
const ColorPalette& currentPalette() {
    const QString key = ThemeController::instance().paletteKey();
    const auto& palettes = themePalettes();
    for (const ColorPalette& p : palettes)
        if (p.key == key) return p;
    // Reached when the stored key matches no entry. first() needs a list that is not empty, so
    // themePalettes() must keep at least one palette.
    return palettes.first();
}

// The language is read at the time of the call, so a label showing this name has to be set again
// when the language changes.
QString paletteName(const ColorPalette& palette) {
    return isAmharic() ? palette.nameAm : palette.nameEn;
}

// By day this is the palette's primary unchanged; at night each channel moves 18% of its remaining
// way to white, so that deep colours stand out on the dark page. For green, #1B6E5A, red goes from
// 27 to 27 + 228 × 0.18 ≈ 68, green from 110 to 136 and blue from 90 to 120, which gives #448878.
QColor accentColor() {
    const QColor primary = currentPalette().primary;
    if (!isDarkTheme()) return primary;
    constexpr double t = 0.18;
    auto towardWhite = [](double channel) { return channel + (1.0 - channel) * t; };
    return QColor::fromRgbF(float(towardWhite(primary.redF())),
                            float(towardWhite(primary.greenF())),
                            float(towardWhite(primary.blueF())), 1.0f);
}

QColor pageColor() {
    return pick("#0F1513", "#F2F6F4");
}
QColor cardColor() {
    return pick("#1A2320", "#FFFFFF");
}
QColor textColor() {
    return pick("#E6EEEA", "#1F2A27");
}
QColor mutedTextColor() {
    return pick("#9AA8A2", "#6B7772");
}
QColor lineColor() {
    return pick("#2A3531", "#E1E9E5");
}
// Both carry white text, so the dark values stay deep enough to read on.
QColor errorColor() {
    return pick("#D64541", "#C62828");
}
QColor successColor() {
    return pick("#2E9E5B", "#2E7D32");
}

// Replaces the colour's alpha rather than multiplying it, so applying it twice keeps only the
// second opacity. Values outside 0 to 1 are clamped: 0.12 gives round(30.6) = 31, and 1.5 gives
// 255.
QColor colorWithOpacity(const QColor& color, double opacity) {
    QColor out = color;
    out.setAlpha(qRound(std::clamp(opacity, 0.0, 1.0) * 255.0));
    return out;
}

// The gradient runs between the corners of `rect` in the painter's coordinates, so it has to be
// built again when the painted area moves or is resized. It uses the palette's own colours and not
// accentColor(), so it looks the same by day and at night.
QLinearGradient brandGradient(const QRectF& rect) {
    const ColorPalette& p = currentPalette();
    QLinearGradient g(rect.topLeft(), rect.bottomRight());
    g.setColorAt(0.0, p.soft);
    g.setColorAt(1.0, p.deep);
    g.setSpread(QGradient::PadSpread);
    return g;
}

// Builds a palette from the current theme without installing it; applyAppTheme() compares the
// result with the last one requested. Every role is set for all three groups, because QPalette
// keeps them separately.
QPalette buildAppPalette() {
    const bool dark = isDarkTheme();
    const QColor page = pageColor(), card = cardColor(), text = textColor();
    const QColor muted = mutedTextColor(), line = lineColor(), accent = accentColor();

    QPalette p;
    // Active and Inactive get the same colours, so a window that loses focus does not change its
    // look. Only Disabled differs, with muted text and a quieter selection.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, page);
        p.setColor(group, QPalette::WindowText, off ? muted : text);
        p.setColor(group, QPalette::Base, card);
        // The dark surface colour; the light theme keeps a plain alternative of the page.
        p.setColor(group, QPalette::AlternateBase, dark ? kDarkSurface : page);
        p.setColor(group, QPalette::Text, off ? muted : text);
        p.setColor(group, QPalette::PlaceholderText, muted);
        p.setColor(group, QPalette::Button, card);
        p.setColor(group, QPalette::ButtonText, off ? muted : text);
        p.setColor(group, QPalette::BrightText, kWhite);
        // A selection in a disabled widget takes the line colour, so it does not look like one
        // that can be worked with.
        p.setColor(group, QPalette::Highlight, off ? line : accent);
        p.setColor(group, QPalette::HighlightedText, kWhite);
        p.setColor(group, QPalette::Link, accent);
        // The palette's second accent.
        p.setColor(group, QPalette::LinkVisited, currentPalette().highlight);
        p.setColor(group, QPalette::ToolTipBase, card);
        p.setColor(group, QPalette::ToolTipText, text);
        // Light, Midlight, Mid and Dark are the shades styles use for bevels and frames. They are
        // derived from the line colour where possible, so edges drawn by the style agree with the
        // borders in the style sheet.
        p.setColor(group, QPalette::Light, dark ? line.lighter(140) : kWhite);
        p.setColor(group, QPalette::Midlight, line);
        // A darker() factor below 100 brightens. At night 90 divides the line's brightness by 0.9,
        // so its strongest channel goes from 53 to about 59 and Mid stays visible on the dark
        // page; by day 115 darkens as the name says.
        p.setColor(group, QPalette::Mid, line.darker(dark ? 90 : 115));
        p.setColor(group, QPalette::Dark, dark ? QColor(0x0A0F0D) : line.darker(140));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    }
    return p;
}

// Builds the whole sheet as one string of blocks, each with its own .arg() call, so the %n numbers
// start again in each block and must match that block's arguments. Where two rules are equally
// specific the later one wins, so the order inside and between blocks matters. Qt matches
// selectors such as [kind="card"] when a widget is polished: set the property before the widget is
// shown, or repolish it afterwards.
QString buildAppStyleSheet() {
    const QString accent = css(accentColor());
    const QString page = css(pageColor()), card = css(cardColor()), text = css(textColor());
    const QString muted = css(mutedTextColor()), line = css(lineColor());
    // The accent as a QColor, for deriving shades and tints; `accent` above is the same colour
    // already written as text.
    const QColor a = accentColor();
    QString s;
    // Hover and pressed are shades of the accent, so they follow the palette without values of
    // their own. Disabled keeps the accent at 0.38 opacity, alpha 97, and lets the background show
    // through.
    s += QStringLiteral(
             "QPushButton[kind=\"primary\"] { font-size: 16px; font-weight: 600;"
             " padding: 14px 20px; border: none; border-radius: 14px;"
             " background-color: %1; color: #FFFFFF; }\n"
             "QPushButton[kind=\"primary\"]:hover { background-color: %2; }\n"
             "QPushButton[kind=\"primary\"]:pressed { background-color: %3; }\n"
             "QPushButton[kind=\"primary\"]:disabled { background-color: %4; color: %5; }\n")
             .arg(accent, css(a.lighter(108)), css(a.darker(115)), css(colorWithOpacity(a, 0.38)),
                  css(colorWithOpacity(kWhite, 0.75)));
    // The accent tint deepens from rest to hover to pressed: 0.12, 0.18 and 0.26, or alphas 31, 46
    // and 66. The :checked rule has to stay last: it is as specific as :hover and :pressed, so
    // placed earlier it would lose its fill to the tint whenever the pointer is over the chosen
    // button.
    s += QStringLiteral(
             "QPushButton[kind=\"secondary\"] { padding: 14px 20px; border: none;"
             " border-radius: 14px; background-color: %1; color: %2; }\n"
             "QPushButton[kind=\"secondary\"]:hover { background-color: %3; }\n"
             "QPushButton[kind=\"secondary\"]:pressed { background-color: %4; }\n"
             "QPushButton[kind=\"secondary\"]:disabled { background-color: %5; color: %6; }\n"
             // A chosen segment (Automatic / Day / Night) is filled, so it stands out by
             // day and at night alike, not only by a shade of the tint.
             "QPushButton[kind=\"secondary\"]:checked { background-color: %2; color: #FFFFFF;"
             " font-weight: 700; }\n")
             .arg(css(colorWithOpacity(a, 0.12)), accent, css(colorWithOpacity(a, 0.18)),
                  css(colorWithOpacity(a, 0.26)), css(colorWithOpacity(lineColor(), 0.6)), muted);
    s += QStringLiteral(
             "QPushButton[kind=\"text\"] { padding: 8px 12px; border: none; border-radius: 10px;"
             " background: transparent; color: %1; font-weight: 600; }\n"
             "QPushButton[kind=\"text\"]:hover { background-color: %2; }\n"
             "QPushButton[kind=\"text\"]:disabled { color: %3; }\n")
             .arg(accent, css(colorWithOpacity(a, 0.10)), muted);
    // A button whose press destroys something (deleting a business).
    s += QStringLiteral(
        "QPushButton[kind=\"danger\"] { font-size: 16px; font-weight: 600; padding: 14px 20px;"
        " border: none; border-radius: 14px; background-color: #C0392B; color: #FFFFFF; }\n"
        "QPushButton[kind=\"danger\"]:hover { background-color: #CD4A3C; }\n");
    // The frame kind and the label kinds are matched with their class, so "card" on a QLabel or
    // "title" on a QFrame gets nothing from these rules.
    s += QStringLiteral(
             "QFrame[kind=\"card\"] { background-color: %1; border: 1px solid %2;"
             " border-radius: 20px; }\n"
             "QLabel[kind=\"title\"] { font-size: 22px; font-weight: 800; color: %3; }\n"
             "QLabel[kind=\"heading\"] { font-size: 16px; font-weight: 700; color: %3; }\n"
             "QLabel[kind=\"muted\"] { color: %4; }\n")
             .arg(card, line, text, muted);
    // The focus border changes colour but keeps its 1px width, so the text does not shift when a
    // field gains focus. The list of a combo box selects with a light tint (%7) and the normal
    // text colour, unlike selected text in a field, which is white on the full accent.
    s += QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox,"
             " QDateEdit, QTimeEdit { background-color: %1; color: %2; border: 1px solid %3;"
             " border-radius: 12px; padding: 10px 12px; selection-background-color: %4;"
             " selection-color: #FFFFFF; }\n"
             "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus,"
             " QDoubleSpinBox:focus, QComboBox:focus, QDateEdit:focus, QTimeEdit:focus"
             " { border: 1px solid %4; }\n"
             "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled,"
             " QDoubleSpinBox:disabled, QComboBox:disabled { color: %5; background-color: %6; }\n"
             "QComboBox::drop-down { border: none; width: 28px; }\n"
             "QComboBox QAbstractItemView { background-color: %1; color: %2; border: 1px solid %3;"
             " selection-background-color: %7; selection-color: %2; }\n")
             .arg(card, text, line, accent, muted, page, css(colorWithOpacity(a, 0.14)));
    // Sign-up forms: a field still to be filled in is warm amber until something is typed; the
    // phone confirmation's numbered steps and its button in Telegram's own blue.
    s += QStringLiteral(
             "QLineEdit[warm=\"true\"] { background-color: %1; }\n"
             "QLabel[kind=\"stepBadge\"] { background-color: %2; color: %3; border-radius: 12px;"
             " font-size: 12px; font-weight: 800; }\n"
             "QPushButton#telegramOpen { background-color: #2AABEE; color: white; border: none;"
             " border-radius: 14px; font-size: 16px; font-weight: 600; padding: 10px 16px; }\n"
             "QPushButton#telegramOpen:hover { background-color: #3DB5F0; }\n"
             "QPushButton#telegramOpen:disabled { background-color: rgba(42,171,238,90);"
             " color: rgba(255,255,255,190); }\n")
             .arg(css(isDarkTheme() ? QColor(0x4A, 0x3A, 0x12) : QColor(0xFF, 0xF3, 0xD6)),
                  css(colorWithOpacity(a, 0.16)), accent);
    // Tooltips and menus share the card's colours, so these top-level popups follow the theme like
    // the rest; the highlighted menu item gets the same 0.12 tint as a secondary button at rest.
    s += QStringLiteral(
             "QToolTip { background-color: %1; color: %2; border: 1px solid %3;"
             " padding: 6px 8px; }\n"
             "QMenu { background-color: %1; color: %2; border: 1px solid %3; padding: 6px; }\n"
             "QMenu::item { padding: 8px 18px; border-radius: 8px; }\n"
             "QMenu::item:selected { background-color: %4; }\n"
             "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }\n")
             .arg(card, text, line, css(colorWithOpacity(a, 0.12)));
    // The arrow buttons shrink to nothing and the page areas are transparent, so only the handle
    // is seen. Its minimum length of 32px keeps it large enough to grab when the content is very
    // long.
    s += QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
             "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n"
             "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
             " min-height: 32px; }\n"
             "QScrollBar::handle:horizontal { background: %1; border-radius: 3px;"
             " min-width: 32px; }\n"
             "QScrollBar::handle:hover { background: %2; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(line, muted);
    // The first screens, white on the brand gradient: the welcome page and the till login's
    // header. Their rules live here rather than on each widget, where every one of them would
    // have its own sheet parsed and matched at start.
    s += QStringLiteral(
             "QPushButton#languageSwitch { color: white; background: rgba(255,255,255,36);"
             " border: none; border-radius: 14px; padding: 6px 14px; font-weight: 600; }\n"
             "QScrollArea#welcomeScroll, QScrollArea#welcomeScroll > QWidget > QWidget"
             " { background: transparent; }\n"
             "QScrollArea#welcomeScroll QScrollBar:vertical { width: 8px; background: transparent;"
             " margin: 0; }\n"
             "QScrollArea#welcomeScroll QScrollBar::handle:vertical"
             " { background: rgba(255,255,255,70); border-radius: 4px; min-height: 40px; }\n"
             "QScrollArea#welcomeScroll QScrollBar::add-line, QScrollArea#welcomeScroll"
             " QScrollBar::sub-line, QScrollArea#welcomeScroll QScrollBar::add-page,"
             " QScrollArea#welcomeScroll QScrollBar::sub-page"
             " { height: 0; background: transparent; }\n"
             "QLabel#welcomeTitle { color: white; font-size: 34px; font-weight: 800;"
             " background: transparent; }\n"
             "QLabel#welcomeTagline { color: rgba(255,255,255,217); font-size: 20px;"
             " font-weight: 400; background: transparent; }\n"
             "QLabel#welcomeLead { color: white; font-size: 18px; font-weight: 500;"
             " background: transparent; }\n"
             "QLabel[kind=\"welcomeFeature\"] { color: white; font-size: 15px;"
             " background: transparent; }\n"
             "QPushButton[kind=\"welcomeMain\"] { background: white; color: %1; border: none;"
             " border-radius: 14px; font-size: 16px; font-weight: 600; }\n"
             "QPushButton[kind=\"welcomeSecond\"] { background: transparent; color: white;"
             " border: 2px solid rgba(255,255,255,200); border-radius: 14px; font-size: 16px;"
             " font-weight: 600; }\n"
             "QPushButton[kind=\"welcomeSmall\"] { background: rgba(255,255,255,30); color: white;"
             " border: none; border-radius: 12px; }\n"
             // Each size and weight of text costs the first screen a face of each script to
             // load: the language switch takes the buttons' size and weight here.
             "QWidget#welcomePage QPushButton#languageSwitch { font-size: 16px; }\n"
             "QToolButton#tillMenu { background: transparent; border: none; border-radius: 18px;"
             " padding: 6px; }\n"
             "QToolButton#tillMenu:hover { background: rgba(255,255,255,36); }\n"
             "QToolButton#tillMenu::menu-indicator { image: none; width: 0; }\n"
             "QLabel#tillGreeting { color: rgba(255,255,255,220); font-size: 15px;"
             " background: transparent; }\n"
             "QLabel#tillShopName { color: white; font-size: 26px; font-weight: 800;"
             " background: transparent; }\n"
             "QLabel#loadErrorText { color: %2; font-size: 14px; }\n"
             // Markdown: a code block's Copy on its dark box, the sideways scrolling of code
             // and tables over the box or card behind them.
             "QPushButton#markdownCopy { color: rgba(255,255,255,179); background: transparent;"
             " border: none; border-radius: 8px; padding: 4px 8px; font-size: 13px; }\n"
             "QPushButton#markdownCopy:hover { background: rgba(255,255,255,26); }\n"
             "QScrollArea#markdownSideways, QScrollArea#markdownSideways > QWidget,"
             " QScrollArea#markdownSideways > QWidget > QWidget { background: transparent; }\n")
             .arg(accent, errorColor().name());
    // The same switch in the home shell's top bar sits on the page colour, not on
    // the brand gradient: the accent on its light tint by day, the text colour at night.
    s += QStringLiteral(
             "QWidget#homeTopBar QPushButton#languageSwitch, QWidget#staffLoginBar "
             "QPushButton#languageSwitch { color: %1; background: %2; }\n")
             .arg(isDarkTheme() ? css(textColor()) : accent,
                  css(colorWithOpacity(a, isDarkTheme() ? 0.32 : 0.12)));
    // The picture pages stay dark in both themes: white controls on the picture's backdrop.
    s += QStringLiteral(
             "QPushButton[kind=\"outlineOnDark\"] { background: transparent; color: white;"
             " border: 1px solid white; border-radius: 14px; font-size: 16px; font-weight: 600; }\n"
             "QPushButton[kind=\"outlineOnDark\"]:disabled { color: rgba(255,255,255,110);"
             " border-color: rgba(255,255,255,110); }\n"
             "QPushButton[kind=\"onDarkIcon\"] { background: transparent; border: none;"
             " border-radius: 10px; padding: 8px; }\n"
             "QPushButton[kind=\"onDarkIcon\"]:hover { background: rgba(255,255,255,36); }\n"
             "QPushButton[kind=\"cropChoice\"] { background: rgba(255,255,255,24); color: white;"
             " border: none; border-radius: 12px; padding: 8px 14px; }\n"
             "QPushButton[kind=\"cropChoice\"]:checked { background-color: %1; }\n"
             "QPushButton[kind=\"cropChoice\"]:disabled { color: rgba(255,255,255,110); }\n")
             .arg(accent);
    return s;
}

// May be called at any time and as often as needed, since unchanged parts are skipped. Without a
// QApplication, as in a program that has only a QCoreApplication, there are no widgets to style
// and it returns at once.
void applyAppTheme() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    const QPalette palette = buildAppPalette();
    ClassPaletteKeeper* keeper = paletteKeeper(app);
    // The first test finds a changed theme; the second finds a class palette that is no longer
    // ours although the theme stayed the same. On the first call the new keeper holds only a
    // default palette, so the theme's palette gets installed.
    if (keeper->requested != palette || QApplication::palette("QWidget") != keeper->installed)
        keeper->install(palette);
    // QToolTip keeps a palette of its own, which the one set for QWidget does not replace.
    QToolTip::setPalette(palette);
    // Setting a style sheet repolishes every widget, so an unchanged one is skipped.
    const QString sheet = buildAppStyleSheet();
    // Comparing the text is enough, because every colour the sheet depends on is written into it.
    if (app->styleSheet() != sheet) app->setStyleSheet(sheet);
}

// Uses the plain setters rather than saveTheme(), which would emit `changed` and write the values
// straight back. Nothing is awaited, so the controller is filled when the call returns and
// applyAppTheme() can follow directly. Run before the load, it would style the application with
// the defaults first.
QCoro::Task<> loadThemeSettings(ThemeController& theme) {
    try {
        const SettingsStore& store = SettingsStore::shared();
        theme.setPaletteKey(store.textOr(keys::themePalette, QStringLiteral("green")));
        theme.setMode(store.textOr(keys::themeMode, QStringLiteral("system")));
    } catch (const std::exception&) {
        // The first bad read (a value of another type, a store that cannot be
        // read) ends the reads; what was read so far and the defaults stay.
    }
    const QSignalBlocker quiet(theme);  // nothing listens yet at start-up
    // Stands outside the try block, so the brightness is taken even when the settings could not be
    // read. In "system" mode on a dark platform this call would emit `changed`; the blocker drops
    // that signal and does not deliver it later.
    theme.setPlatformBrightness(platform::brightnessSource().current());
    co_return;
}

// Covers changes from here on; the starting value comes from loadThemeSettings(). UniqueConnection
// keeps a second call from connecting twice, and it works only with a member function as the slot,
// so a lambda could not take its place.
void followPlatformBrightness() {
    QObject::connect(&platform::brightnessSource(), &BrightnessSource::changed,
                     &ThemeController::instance(), &ThemeController::setPlatformBrightness,
                     Qt::UniqueConnection);
}

}  // namespace zamo
