#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace zamo {

// A tag's look for lists that paint their rows instead of holding widgets: the font, the size
// of a label, and the pill painted into a box.
QFont tagFont(const QFont& base);
QSize tagSize(const QFontMetrics& metrics, const QString& label, bool withIcon);
void paintTag(QPainter& painter, const QRect& box, const QString& label, const QColor& color,
              const QIcon& icon = {}, bool filled = false, qreal devicePixelRatio = 1.0);

// A pill with an optional 14 px icon and a short label (12 px, semi-bold).
// Filled: the colour behind white; otherwise the colour at 12 % behind the
// colour itself.
class TagChip : public QWidget {
    Q_OBJECT
public:
    TagChip(const QString& label, const QColor& color, const QIcon& icon = {}, bool filled = false,
            QWidget* parent = nullptr);
    QString label() const { return label_; }
    bool isFilled() const { return filled_; }
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QColor color_;
    QIcon icon_;
    bool filled_;
};

}  // namespace zamo
