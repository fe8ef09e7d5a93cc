/*
 * Draws icon-only buttons and the count badge that sits on an icon's corner; each paint goes back
 * to front: hover circle, icon, badge.
 */
#include "core/ui/icon_button.h"

#include <QPainter>

#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"

namespace zamo {

namespace {}  // namespace

void paintBadge(QPainter& p, const QPointF& iconTopRight, int count) {
    if (count <= 0) return;
    const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setWeight(QFont::Bold);
    const QFontMetricsF fm(f);
    const qreal h = 16;
    // At least as wide as high, so a short text sits in a circle; a longer one widens it to a pill
    // with 4 px on each side.
    const qreal w = std::max(h, fm.horizontalAdvance(text) + 8);
    const QRectF box(iconTopRight.x() - w / 2 + 2, iconTopRight.y() - h / 2 + 2, w, h);
    // Pen, brush and font are put back for the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dangerColor());
    p.drawRoundedRect(box, h / 2, h / 2);
    p.setPen(Qt::white);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// color_ starts as the function textColor, not its value, so the colour is looked up at every
// paint.
IconButton::IconButton(const QString& icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(textColor) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setAttribute(Qt::WA_Hover);  // repaint the hover circle on enter and leave
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void IconButton::setBadge(int count) {
    badge_ = count;
    update();
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(textColor(), isDown() ? 0.12 : 0.06));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    // A 22 px square centred in the button: at 40 x 40 it starts at (9, 9).
    const QRectF icon(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
    paintIcon(p, icon, icon_, color_());
    paintBadge(p, icon.topRight(), badge_);
}

}  // namespace zamo
