#pragma once

#include <QImage>
#include <QWidget>

namespace zamo {

// The product's mark: a rounded square with the letter ዛ and a check badge
// overhanging its bottom-right corner. The widget leaves room around the
// square for the badge and the shadow, so nothing is cut off; `logoRect()` is
// where the square itself sits.
class LogoMark : public QWidget {
    Q_OBJECT
public:
    explicit LogoMark(int size = 64, bool inverted = false, QWidget* parent = nullptr);

    int logoSize() const { return size_; }
    bool isInverted() const { return inverted_; }
    QRectF logoRect() const;
    QRectF badgeRect() const;
    // The room on every side of the square.
    static int marginFor(int size);

    // The mark painted at `size` onto a transparent image of this widget's size.
    static QImage render(int size, bool inverted, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    bool inverted_;
};

}  // namespace zamo
