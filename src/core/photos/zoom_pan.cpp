#include "core/photos/zoom_pan.h"

#include <QtGlobal>

namespace zamo {

namespace {

// The offset along one axis that keeps content of `extent` over a view of `size`.
qreal keptOffset(qreal offset, qreal extent, qreal size) {
    if (extent <= size) return (size - extent) / 2;
    return qBound(size - extent, offset, 0.0);
}

}  // namespace

void ZoomPan::reset(QSizeF content, QSizeF view, qreal maxZoom, QPointF start) {
    content_ = content;
    view_ = view;
    maxZoom_ = qMax<qreal>(1, maxZoom);
    zoom_ = 1;
    offset_ = start;
    keepInView();
}

QTransform ZoomPan::transform() const {
    return QTransform::fromTranslate(offset_.x(), offset_.y()).scale(zoom_, zoom_);
}

void ZoomPan::zoomAt(QPointF anchor, qreal factor) {
    if (!(factor > 0)) return;  // also refuses NaN
    const qreal zoom = qBound<qreal>(1, zoom_ * factor, maxZoom_);
    // The content point under the anchor stays under it.
    const QPointF under = (anchor - offset_) / zoom_;
    zoom_ = zoom;
    offset_ = anchor - under * zoom_;
    keepInView();
}

void ZoomPan::moveBy(QPointF delta) {
    offset_ += delta;
    keepInView();
}

void ZoomPan::keepInView() {
    offset_.setX(keptOffset(offset_.x(), content_.width() * zoom_, view_.width()));
    offset_.setY(keptOffset(offset_.y(), content_.height() * zoom_, view_.height()));
}

}  // namespace zamo
