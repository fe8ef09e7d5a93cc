#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointF>
#include <functional>

class QPainter;

namespace zamo {

// A small red count over an icon's corner; nothing when count is 0.
void paintBadge(QPainter& painter, const QPointF& iconTopRight, int count);

// An icon-only button (a top bar's bell, a page's back arrow), with a count badge.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& icon, const QString& tooltip, QWidget* parent = nullptr);
    void setBadge(int count);
    void setIconColor(std::function<QColor()> color) { color_ = std::move(color); }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    int badge_ = 0;
    std::function<QColor()> color_;
};

}  // namespace zamo
