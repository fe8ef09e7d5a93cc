/*
 * Builds a settings row on QAbstractButton: labels and the trailing widget sit in a layout, while
 * the highlight and the icon or glyph are painted by hand. setOnTap decides whether the row acts
 * as a button. The title is also kept as the button's text, which describe() passes on as the
 * accessible name.
 */
#include "core/ui/setting_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {
constexpr int kIconBox = 56;  // the icon's column; dividers start where the text does
}

SettingRow::SettingRow(const QString& objectName, const QString& icon, const QString& title,
                       const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), iconColor_(accentColor) {
    setObjectName(objectName);
    setText(title);
    // The row starts without an action, so it takes no focus until setOnTap gives it one.
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    // The left margin keeps the layout clear of the icon, which paintEvent draws from x = 16 to
    // 40.
    row->setContentsMargins(kIconBox, 10, 14, 10);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new ThemeLabel(title, textColor);
    title_->setObjectName(objectName + QStringLiteral("Title"));
    title_->setTextStyle(15, 600);
    title_->setWordWrap(true);
    sub_ = new ThemeLabel(subtitle, mutedTextColor);
    sub_->setObjectName(objectName + QStringLiteral("Subtitle"));
    sub_->setTextStyle(13, 400);
    sub_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(sub_);
    row->addLayout(texts, 1);
    // The labels repeat the row's own name and value; the row speaks for them.
    for (QWidget* label : {static_cast<QWidget*>(title_), static_cast<QWidget*>(sub_)}) {
        // A press on a label has to reach the row beneath it to count as a tap.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        markDecorative(label);
    }
    // Called again here to hide an empty subtitle and set the accessible texts.
    setSubtitle(subtitle);
}

void SettingRow::setIconName(const QString& icon, std::function<QColor()> color) {
    icon_ = icon;
    // Without a colour the row keeps the one it had, at first the accent.
    if (color) iconColor_ = std::move(color);
    update();
}

void SettingRow::setGlyph(const QString& glyph, QColor color) {
    glyph_ = glyph;
    glyphColor_ = color;
    update();
}

void SettingRow::setSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    sub_->setText(subtitle);
    sub_->setVisible(!subtitle.isEmpty());
    describe();
}

void SettingRow::setTitleStyle(std::function<QColor()> color, int weight) {
    title_->setColor(std::move(color));
    title_->setTextStyle(15, weight);
}

void SettingRow::setSubtitleStyle(std::function<QColor()> color, int weight) {
    sub_->setColor(std::move(color));
    sub_->setTextStyle(13, weight);
}

void SettingRow::setTrailing(QWidget* trailing) {
    // The row owns its trailing widget and deletes the old one at once, so this must not be called
    // from inside that widget's own handlers. Null leaves the row without one.
    if (trailing_) delete trailing_;
    trailing_ = trailing;
    if (trailing) static_cast<QHBoxLayout*>(layout())->addWidget(trailing, 0, Qt::AlignVCenter);
}

void SettingRow::setChevron() {
    auto* chevron = new IconView(QStringLiteral("chevron_right"), mutedTextColor(), 20);
    markDecorative(chevron);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTrailing(chevron);
}

void SettingRow::setOnTap(std::function<void()> action) {
    action_ = std::move(action);
    // Drops the earlier connection, so that setting an action twice does not run it twice per tap.
    disconnect(this, &QAbstractButton::clicked, this, nullptr);
    if (action_) {
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (action_) action_();
        });
    }
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!action_) unsetCursor();
}

void SettingRow::describe() {
    setAccessibleName(text());
    setAccessibleDescription(subtitle_);
}

QSize SettingRow::sizeHint() const {
    const QSize inner = layout()->sizeHint();
    // A row whose contents need only 40 px still asks for 56.
    return {std::max(inner.width(), 300), std::max(inner.height(), 56)};
}

void SettingRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A row without an action gets no highlight; a pressed one is tinted twice as strongly as a
    // hovered or focused one.
    if (isTappable() && (underMouse() || isDown() || hasFocus())) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(textColor(), isDown() ? 0.08 : 0.04));
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 12, 12);
    }
    // In a row 56 high the box runs from y = 16 to 40.
    const QRectF box(16, height() / 2.0 - 12, 24, 24);
    // A glyph wins over the icon, and setIconName does not clear it, so an icon shows only while
    // glyph_ is empty.
    if (!glyph_.isEmpty()) {
        QFont g = font();
        g.setPixelSize(21);
        p.setFont(g);
        p.setPen(glyphColor_);
        p.drawText(box, Qt::AlignCenter, glyph_);
    } else if (!icon_.isEmpty()) {
        // The colour function is called at each paint, so a changed colour shows on the next one.
        paintIcon(p, box, icon_, iconColor_());
    }
}

}  // namespace zamo
