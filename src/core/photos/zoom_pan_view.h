#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "core/photos/zoom_pan.h"

class QKeyEvent;

namespace zamo {

// A picture that a person moves by dragging and zooms with the wheel, a pinch (touch screen or
// touchpad) or the + and − keys.
class ZoomPanView : public QWidget {
    Q_OBJECT
public:
    explicit ZoomPanView(QWidget* parent = nullptr);

    // What is shown: `picture` drawn into `pictureRect` of a content of `content`'s size, which
    // is filled with `contentFill` first (none: transparent); zoom 1 at `start`.
    void setPicture(const QImage& picture, QSizeF content, QRectF pictureRect, QSizeF viewSize,
                    qreal maxZoom, QPointF start = {}, QColor contentFill = {});
    const ZoomPan& zoomPan() const { return zoomPan_; }

    // The view as it is now, without what its children paint over it, rendered at `size`
    // (a pixel ratio of size / the view's size); a null picture when it cannot be made.
    QImage capture(QSize size) const;

    // Zooms about the middle for + (or =) and −; false for any other key.
    bool zoomByKey(QKeyEvent* event);

    static constexpr qreal keyStep = 1.25;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintContent(QPainter& painter) const;
    void zoomAt(QPointF anchor, qreal factor);

    QImage picture_;
    QRectF pictureRect_;
    QColor contentFill_;
    ZoomPan zoomPan_;
    QPointF dragFrom_;
    bool dragging_ = false;
};

}  // namespace zamo
