/*
 * Turns wheel, pinch, key and drag input into changes of one ZoomPan and repaints from it. Zooms
 * of every kind end in the private zoomAt, which, like a drag, calls update() so that paintEvent
 * draws the new transform. The screen and capture share paintContent, so both show the same part
 * of the picture. Until setPicture has given the view a size, capture returns a null image.
 */
#include "core/photos/zoom_pan_view.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>
#include <cmath>

namespace zamo {

ZoomPanView::ZoomPanView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    // Qt delivers pinch gestures to event() only for a widget that has grabbed them.
    grabGesture(Qt::PinchGesture);
}

void ZoomPanView::setPicture(const QImage& picture, QSizeF content, QRectF pictureRect,
                             QSizeF viewSize, qreal maxZoom, QPointF start, QColor contentFill) {
    picture_ = picture;
    pictureRect_ = pictureRect;
    contentFill_ = contentFill;
    zoomPan_.reset(content, viewSize, maxZoom, start);
    update();
}

void ZoomPanView::paintContent(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // `true` combines the transform with the painter's own instead of replacing it; otherwise the
    // scale set by capture would be lost.
    painter.setTransform(zoomPan_.transform(), true);
    if (contentFill_.isValid())
        painter.fillRect(QRectF(QPointF(0, 0), zoomPan_.content()), contentFill_);
    if (!picture_.isNull()) painter.drawImage(pictureRect_, picture_);
}

void ZoomPanView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    paintContent(p);
}

QImage ZoomPanView::capture(QSize size) const {
    const QSizeF view = zoomPan_.view();
    if (size.isEmpty() || view.isEmpty()) return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps view units to output pixels: a 300 x 300 view captured at 900 x 900 is drawn at scale
    // 3, resampled from picture_ and not enlarged from the screen.
    p.scale(size.width() / view.width(), size.height() / view.height());
    p.setClipRect(QRectF(QPointF(0, 0), view));
    paintContent(p);
    return out;
}

void ZoomPanView::zoomAt(QPointF anchor, qreal factor) {
    zoomPan_.zoomAt(anchor, factor);
    update();
}

bool ZoomPanView::zoomByKey(QKeyEvent* event) {
    const QPointF middle(zoomPan_.view().width() / 2, zoomPan_.view().height() / 2);
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomAt(middle, keyStep);
            return true;
        case Qt::Key_Minus:
            // The inverse of the plus step, 0.8, so plus then minus returns to the same zoom
            // unless a limit cut one of them short.
            zoomAt(middle, 1 / keyStep);
            return true;
        default:
            return false;
    }
}

bool ZoomPanView::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // A pinch also reports moves of its centre and turns; without this test those would
            // apply the scale factor again.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAt(mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
            gestures->accept(pinch);
        }
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a relative change: 0.1 gives factor 1.1 and -0.1 gives 0.9. At -1 or
            // below the factor is not positive and ZoomPan ignores it.
            zoomAt(gesture->position(), 1 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomPanView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely sideways scroll changes no zoom and is left for the parent widget.
    if (delta == 0) return event->ignore();
    // One notch (120) zooms by about a fifth.
    zoomAt(event->position(), std::pow(1.0015, delta));
    event->accept();
}

void ZoomPanView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void ZoomPanView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    zoomPan_.moveBy(event->position() - dragFrom_);
    // Each move starts from the last pointer position, so after pushing against an edge the
    // picture follows at once when the drag turns back.
    dragFrom_ = event->position();
    update();
}

void ZoomPanView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void ZoomPanView::keyPressEvent(QKeyEvent* event) {
    if (!zoomByKey(event)) QWidget::keyPressEvent(event);
}

}  // namespace zamo
