#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace zamo {

// A server picture's thumbnail cut to fill a rounded square, fetched through the one
// thumbnail loader; while it loads, and when it cannot be had, the placeholder colour, with an
// optional icon when there is no picture at all. Decorative: screen readers read the row that holds
// it.
class ThumbnailSquare : public QWidget {
    Q_OBJECT
public:
    // path: a server path (shown through its thumbnail address) or an absolute address; an
    // empty one shows the placeholder.
    ThumbnailSquare(const QString& path, int side, int radius, const QString& placeholderIcon = {},
                    QWidget* parent = nullptr);
    QUrl address() const { return address_; }
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl address_;
    int radius_;
    QString placeholderIcon_;
};

// Draws `image` scaled to cover `box`, centred (the overflow cut off by the painter's clip).
void drawImageCovering(QPainter& painter, const QRectF& box, const QImage& image);

// The placeholder of a missing picture: the theme's line colour.
QColor placeholderColor();

}  // namespace zamo
