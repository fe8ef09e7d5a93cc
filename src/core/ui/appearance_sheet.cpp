/*
 * Lets the user pick a theme mode and a palette, and shows the current pair in a settings row.
 * `ThemeController` holds the choice: a click goes through `save`, which awaits the controller,
 * and `render` then reads the state back into the buttons and tiles. The row opens the sheet and
 * redraws itself on the controller's `changed` signal, so neither needs to know the other's state.
 */
#include "core/ui/appearance_sheet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/setting_row.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// `value` is the mode text handed to the controller and also the tail of the button's object name,
// by which `render` finds the chosen segment. `label` is the text given to `tr`.
struct ModeSegment {
    const char* label;
    const char* icon;
    const char* value;
};
constexpr ModeSegment kModes[] = {
    {"Automatic", "brightness_auto", "system"}, {"Day", "sun", "light"}, {"Night", "moon", "dark"}};

// A small round of the brand gradient.
class GradientDot : public QWidget {
public:
    GradientDot() {
        setFixedSize(26, 26);
        markDecorative(this);
        // A press on the dot falls through to the widget under it, so the dot leaves no dead spot
        // in the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(brandGradient(QRectF(rect())));
        p.drawEllipse(QRectF(rect()));
    }
};

}  // namespace

QString themeModeWord(const QString& mode) {
    if (mode == QLatin1String("light")) return zamo::tr("Day");
    if (mode == QLatin1String("dark")) return zamo::tr("Night");
    return zamo::tr("Automatic");
}

PaletteTile::PaletteTile(const ColorPalette& palette, QWidget* parent)
    : QAbstractButton(parent), key_(palette.key) {
    setObjectName(QStringLiteral("palette-") + palette.key);
    setText(paletteName(palette));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(150);
    // Whether a tile is chosen is asked of `ThemeController` by `chosen()`; a checked state of its
    // own would be a second record to keep in step.
    setCheckable(false);
}

bool PaletteTile::chosen() const {
    return ThemeController::instance().paletteKey() == key_;
}

// Finds the palette by key on each paint, so the tile stores no colours. A key that matches no
// palette paints nothing.
void PaletteTile::paintEvent(QPaintEvent*) {
    const ColorPalette* palette = nullptr;
    for (const ColorPalette& c : themePalettes())
        if (c.key == key_) palette = &c;
    if (!palette) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool isChosen = chosen();
    const qreal border = isChosen ? 2.5 : 1.0;
    // The pen is centred on its path, so the box goes in by half the border, 1.25 for a chosen
    // tile, to keep the whole line inside the widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(isChosen ? palette->primary : lineColor(), border));
    p.setBrush(cardColor());
    p.drawRoundedRect(box, 18, 18);
    if (hasFocus() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(textColor(), isDown() ? 0.08 : 0.04));
        p.drawRoundedRect(box, 18, 18);
    }
    const QRectF swatch(10 + border, height() / 2.0 - 17, 34, 34);
    QLinearGradient g(swatch.topLeft(), swatch.topRight());
    g.setColorAt(0, palette->soft);
    g.setColorAt(1, palette->deep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(swatch);
    const QRectF dot(swatch.right() - 13, swatch.bottom() - 13, 13, 13);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(palette->highlight);
    p.drawEllipse(dot);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(textColor());
    const qreal left = swatch.right() + 10;
    // The wider right margin leaves room for the check. A chosen tile 168 wide has its swatch from
    // 12.5 to 46.5 and its text from 56.5 to 130, with the check from 136 to 156; an unchosen one
    // has text from 55 to 158.
    const qreal right = width() - (isChosen ? 38 : 10);
    p.drawText(QRectF(left, 0, right - left, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, int(right - left)));
    if (isChosen)
        paintIcon(p, QRectF(width() - 32, height() / 2.0 - 10, 20, 20), QStringLiteral("check"),
                  palette->primary);
}

AppearanceSheet::AppearanceSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("appearanceSheet"));
    setWindowTitle(zamo::tr("Appearance"));
    setMinimumWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(0);
    column->addWidget(
        themeLabel(QStringLiteral("appearanceTitle"), zamo::tr("Appearance"), textColor, 18, 800));
    column->addSpacing(16);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(6);
    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    for (const ModeSegment& m : kModes) {
        auto* b = new QPushButton(icon(QString::fromLatin1(m.icon), accentColor(), 18),
                                  zamo::tr(m.label));
        b->setObjectName(QStringLiteral("mode-") + QString::fromLatin1(m.value));
        // Kept on the button so that `render` can make the icon again in another colour.
        b->setProperty("iconName", QString::fromLatin1(m.icon));
        b->setCheckable(true);
        b->setProperty("kind", "secondary");
        b->setAccessibleName(b->text());
        b->setCursor(Qt::PointingHandCursor);
        modes_->addButton(b);
        segments->addWidget(b, 1);
        const QString value = QString::fromLatin1(m.value);
        // Uses `clicked`, not `toggled`: `setChecked` in `render` emits `toggled` too, and would
        // then start another save.
        connect(b, &QPushButton::clicked, this, [this, value] { save(std::nullopt, value); });
    }
    column->addLayout(segments);
    column->addSpacing(6);
    // clang-format off
    column->addWidget(themeLabel(QStringLiteral("appearanceHint"), zamo::tr("Automatic follows the phone: dark at night if the phone is set that way."), mutedTextColor, 12, 400));
    // clang-format on
    column->addSpacing(20);
    column->addWidget(
        themeLabel(QStringLiteral("appearanceColour"), zamo::tr("Colour"), textColor, 15, 700));
    column->addSpacing(10);
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    int i = 0;
    for (const ColorPalette& palette : themePalettes()) {
        auto* tile = new PaletteTile(palette);
        tiles_ << tile;
        // Three tiles to a row: the fifth, with `i` at 4, lands in row 1, column 1, counted from
        // zero.
        grid->addWidget(tile, i / 3, i % 3);
        ++i;
        const QString key = palette.key;
        connect(tile, &QAbstractButton::clicked, this, [this, key] { save(key, std::nullopt); });
    }
    column->addLayout(grid);
    column->addSpacing(8);
    // Comes last, as it walks the buttons and tiles made above.
    render();
}

// Sets every mark from the controller's state, not from the click, so the sheet shows what the
// controller holds once a save has returned.
void AppearanceSheet::render() {
    const QString mode = ThemeController::instance().mode();
    // An unknown mode chooses none; the group lets none stay chosen only that way.
    modes_->setExclusive(false);
    for (QAbstractButton* b : modes_->buttons()) {
        b->setChecked(b->objectName() == QStringLiteral("mode-") + mode);
        // Drawn again in the colours of now: white on the filled chosen segment, and the
        // new accent after a change of palette.
        b->setIcon(icon(b->property("iconName").toString(),
                        b->isChecked() ? QColor(Qt::white) : accentColor(), 18));
    }
    modes_->setExclusive(true);
    for (PaletteTile* tile : tiles_) {
        // The border and the check are only painted, so the description carries the choice to a
        // screen reader.
        tile->setAccessibleDescription(tile->chosen() ? zamo::tr("Chosen") : QString());
        tile->update();
    }
    update();
}

// Takes its arguments by value: they live in the coroutine, where references could dangle once it
// is suspended. The sheet may be deleted during the wait, hence the `QPointer` tested before
// `render`.
QCoro::Task<> AppearanceSheet::save(std::optional<QString> palette, std::optional<QString> mode) {
    QPointer self(this);
    co_await ThemeController::instance().saveTheme(std::move(palette), std::move(mode));
    if (self) render();
}

void AppearanceSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), pageColor());
}

// The context is the sheet's parent and may be destroyed while the sheet is open, taking the sheet
// with it; the `QPointer` is then null and there is nothing left to delete.
QCoro::Task<> openAppearanceSheet(QWidget* context) {
    QPointer<AppearanceSheet> sheet = new AppearanceSheet(context);
    co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
}

AppearanceTile::AppearanceTile(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appearanceTile"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    row_ = new SettingRow(QStringLiteral("rowAppearance"), {}, zamo::tr("Appearance"));
    row_->setTrailing(new GradientDot);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    row_->setOnTap([this] { openAppearanceSheet(this); });
    box->addWidget(row_);
    render();
    connect(&ThemeController::instance(), &ThemeController::changed, this, &AppearanceTile::render);
}

// The icon follows whether the theme is dark now, the word follows the mode, so "Automatic" can
// stand beside either the moon or the sun.
void AppearanceTile::render() {
    const ThemeController& theme = ThemeController::instance();
    row_->setIconName(isDarkTheme() ? QStringLiteral("moon") : QStringLiteral("sun"));
    row_->setSubtitle(themeModeWord(theme.mode()) + QStringLiteral(" · ") +
                      paletteName(currentPalette()));
}

}  // namespace zamo
