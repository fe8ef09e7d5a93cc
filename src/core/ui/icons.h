#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;
class QRectF;

namespace zamo {

// The app's line icons ("inbox", "storefront", "fingerprint", "lock", ...), drawn from small
// vector outlines in any colour, so they follow the theme without image files. An unknown name
// draws nothing.
bool hasIcon(const QString& name);
void paintIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);
QPixmap iconPixmap(const QString& name, const QColor& color, int size,
                   qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, const QColor& color, int size = 24);

// One icon as a widget of a fixed size, optionally on a rounded tinted square.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(const QString& name, const QColor& color, int iconSize, int boxSize = 0,
             QColor background = Qt::transparent, QWidget* parent = nullptr);
    QString iconName() const { return name_; }
    // The tinted square's corners; half the side draws a circle.
    void setCornerRadius(qreal radius) { cornerRadius_ = radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QColor color_;
    int iconSize_;
    QColor background_;
    qreal cornerRadius_ = 12;
};

}  // namespace zamo
