/*
 * Paints a fixed 20 px check box and leaves clicks, keys and the checked state to QAbstractButton.
 * The constructor settles size and behaviour once; paintEvent reads isChecked() and hasFocus()
 * afresh on each repaint, so no drawing state is kept here.
 */
#include "core/ui/check_toggle.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/theme_controller.h"

namespace zamo {

CheckToggle::CheckToggle(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setChecked(false);
    setFixedSize(boxSize, boxSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void CheckToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor();
    // The box of the usual 24-unit check-box icon: 18 units with corners of 2.
    const qreal unit = boxSize / 24.0;
    const QRectF box(3 * unit, 3 * unit, 18 * unit, 18 * unit);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(box, 2 * unit, 2 * unit);
        QPainterPath tick;
        tick.moveTo(6.8 * unit, 12.2 * unit);
        tick.lineTo(10.2 * unit, 15.6 * unit);
        tick.lineTo(17.4 * unit, 8.4 * unit);
        p.setPen(QPen(Qt::white, 2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(accent, 2 * unit));
        p.setBrush(Qt::NoBrush);
        // The 2-unit pen straddles its path, so pulling the path in by one unit puts the outer
        // edge at 3 and 21 units, just where the filled box ends. Without that the box would seem
        // to grow when unticked.
        p.drawRoundedRect(box.adjusted(unit, unit, -unit, -unit), 1.5 * unit, 1.5 * unit);
    }
    if (hasFocus()) {
        p.setPen(QPen(colorWithOpacity(accent, 0.5), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

}  // namespace zamo
