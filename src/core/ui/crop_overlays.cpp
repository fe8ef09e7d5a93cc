/*
 * Draws the two crop guides, a circle for faces and a grid of thirds for items. The drawing sits
 * in free functions that take a painter and a size, and each overlay widget calls its own with its
 * current size. Both functions save and restore the painter, so a caller can go on with its own
 * pen and brush.
 */
#include "core/ui/crop_overlays.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

void makeGuide(QWidget* overlay, const char* name) {
    overlay->setObjectName(QLatin1String(name));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then does not fill the widget before painting, so the picture beneath shows through.
    overlay->setAttribute(Qt::WA_NoSystemBackground);
    overlay->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

void paintFaceCropGuide(QPainter& painter, qreal w, qreal h) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = w / 2;
    const QPointF c(w / 2, w / 2);
    QPainterPath shade;
    // A point in the circle lies inside both the rectangle and the ellipse, an even count, and
    // stays clear; a point outside the circle counts once and is shaded.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(QRectF(0, 0, w, h));
    shade.addEllipse(c, r, r);
    painter.fillPath(shade, colorWithOpacity(Qt::black, 0.6));
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on the path, so for a width of 300 the path at 149 gives a ring from
    // 148 to 150, flush with the shade.
    painter.drawEllipse(c, r - 1, r - 1);
    painter.restore();
}

void paintItemCropGuide(QPainter& painter, qreal w, qreal h) {
    painter.save();
    // Crisp lines on whole pixels: 1 px at k·w/3 rather than two half-lit columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colorWithOpacity(Qt::white, 0.4), 1));
    for (int k = 1; k <= 2; ++k) {
        painter.drawLine(QPointF(k * w / 3, 0), QPointF(k * w / 3, h));
        painter.drawLine(QPointF(0, k * h / 3), QPointF(w, k * h / 3));
    }
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, w - 2, h - 2));
    painter.restore();
}

FaceCropOverlay::FaceCropOverlay(QWidget* parent) : QWidget(parent) {
    makeGuide(this, "faceCropOverlay");
}

void FaceCropOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFaceCropGuide(p, width(), height());
}

ItemCropOverlay::ItemCropOverlay(QWidget* parent) : QWidget(parent) {
    makeGuide(this, "itemCropOverlay");
}

void ItemCropOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintItemCropGuide(p, width(), height());
}

}  // namespace zamo
