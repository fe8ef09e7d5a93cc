#pragma once

#include <QWidget>

class QPainter;

namespace zamo {

// The guides painted over the crop square. They only draw: the crop keeps what lies under them,
// and they let every press, drag and wheel through to the picture beneath.

// Everything outside the circle inscribed in the w-wide square darkened, the circle ringed.
void paintFaceCropGuide(QPainter& painter, qreal w, qreal h);
// A rule-of-thirds grid and a border filling the outer 2 px.
void paintItemCropGuide(QPainter& painter, qreal w, qreal h);

class FaceCropOverlay : public QWidget {
    Q_OBJECT
public:
    explicit FaceCropOverlay(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ItemCropOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ItemCropOverlay(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zamo
