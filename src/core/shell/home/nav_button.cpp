/*
 * Draws one navigation destination as a checkable button in one of three looks and presents it to
 * screen readers as a page tab. setItem() takes new data and keeps the object name, text,
 * accessible name and picture in step. The checked state alone decides the pill, the ink and the
 * selection that is reported, so the current destination is chosen by checking its button.
 */
#include "core/shell/home/nav_button.h"

#include <QPainter>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_fonts.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"

namespace zamo {

namespace {

// A destination is a page tab, selected while its page shows; pressing it opens the page.
class NavButtonAccessible : public PressableAccessible {
public:
    explicit NavButtonAccessible(NavButton* button)
        : PressableAccessible(button, QAccessible::PageTab) {}
    NavButton* button() const { return static_cast<NavButton*>(widget()); }
    // Starts from the base state, so that focus and the disabled state are still reported.
    // Selected and checked both follow isChecked() and cannot disagree.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.checkable = true;
        s.selected = button()->isChecked();
        s.checked = button()->isChecked();
        return s;
    }

protected:
    // Goes through click(), so a screen reader's press sends the same signals as a mouse click.
    void press() override { button()->click(); }
};

// Null for other objects tells Qt to go on looking for a factory that knows them.
QAccessibleInterface* navButtonFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<NavButton*>(object)) return new NavButtonAccessible(button);
    return nullptr;
}

}  // namespace

NavButton::NavButton(const NavItem& item, Look look, QWidget* parent)
    : QAbstractButton(parent), item_(item), look_(look) {
    useAccessibleFactory(navButtonFactory);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The Tab key reaches the button, while a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setItem(item);
}

void NavButton::setItem(const NavItem& item) {
    item_ = item;
    setObjectName(tabObjectName(item.tab));
    setText(item.label);
    // The badge is only painted, so its count is put into the spoken name, such as "Inbox (2)".
    setAccessibleName(item.badge > 0
                          ? item.label + QStringLiteral(" (") + QString::number(item.badge) + u')'
                          : item.label);
    update();
}

QSize NavButton::sizeHint() const {
    switch (look_) {
        case Look::Bottom:
            return {72, 64};
        case Look::RailUnder:
            return {80, 68};
        case Look::RailBeside:
            return {194, 48};
    }
    return {72, 64};
}

void NavButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor ink = on ? accentColor() : mutedTextColor();
    const QColor pill = colorWithOpacity(accentColor(), isDarkTheme() ? 0.22 : 0.14);
    const QFont label = pixelFont(font(), 12, on ? 700 : 500);
    p.setFont(label);
    const QFontMetrics fm(label);
    if (look_ == Look::RailBeside) {
        const QRectF row = QRectF(rect()).adjusted(8, 4, -8, -4);
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(pill);
            p.drawRoundedRect(row, row.height() / 2, row.height() / 2);
        }
        // At the hinted size of 194 by 48 the row runs from x = 8 to 186 and the icon from 24 to
        // 48.
        const QRectF icon(row.left() + 16, row.center().y() - 12, 24, 24);
        paintIcon(p, icon, item_.icon, ink);
        paintBadge(p, icon.topRight(), item_.badge);
        p.setFont(pixelFont(font(), 14, on ? 700 : 500));
        p.setPen(on ? accentColor() : textColor());
        // The 22 is the gap of 14 after the icon plus 8 kept free at the right end. In a row
        // ending at 186 with the icon ending at 48, the text gets 116 pixels.
        const QRectF text(icon.right() + 14, row.top(), row.right() - icon.right() - 22,
                          row.height());
        p.drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(p.font()).elidedText(item_.label, Qt::ElideRight, int(text.width())));
        return;
    }
    // The icon in a pill, the label under it.
    const qreal top = look_ == Look::Bottom ? 8 : 10;
    const QRectF pillBox(width() / 2.0 - 28, top, 56, 30);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(pill);
        p.drawRoundedRect(pillBox, 15, 15);
    }
    const QRectF icon(pillBox.center().x() - 12, pillBox.center().y() - 12, 24, 24);
    paintIcon(p, icon, item_.icon, ink);
    paintBadge(p, icon.topRight(), item_.badge);
    p.setPen(on ? accentColor() : mutedTextColor());
    const QRectF text(2, pillBox.bottom() + 3, width() - 4, fm.height() + 2);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
               fm.elidedText(item_.label, Qt::ElideRight, int(text.width())));
}

}  // namespace zamo
