/*
 * Paints the widget's background as one closed path, square at the top and curved at the bottom,
 * filled with the brand gradient.
 */
#include "core/ui/gradient_header.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/theme_controller.h"

namespace zamo {

void GradientHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    constexpr qreal radius = cornerRadius;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    // The corner point is the curve's control point, so the edge bends towards it without touching
    // it.
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    p.fillPath(path, brandGradient(r));
}

}  // namespace zamo
