#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace zamo {

// Where a picture lies in a view while a person moves and zooms it: the content (the picture,
// or the square it is letterboxed in) at a zoom between 1 and the maximum, moved by an offset.
// The content always covers the view where it is large enough to, so no empty edge can be
// dragged into sight; where it is smaller, it stays centred.
class ZoomPan {
public:
    // A fresh start: zoom 1 at `start` (the content's top left in the view).
    void reset(QSizeF content, QSizeF view, qreal maxZoom, QPointF start = {});

    // The content's coordinates mapped into the view's.
    QTransform transform() const;
    qreal zoom() const { return zoom_; }
    QPointF offset() const { return offset_; }
    QSizeF content() const { return content_; }
    QSizeF view() const { return view_; }

    // Zooms by `factor`, keeping the content under `anchor` (a point of the view) in place.
    void zoomAt(QPointF anchor, qreal factor);
    void moveBy(QPointF delta);

private:
    void keepInView();

    QSizeF content_, view_;
    qreal zoom_ = 1;
    qreal maxZoom_ = 1;
    QPointF offset_;
};

}  // namespace zamo
