#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace zamo {

// A child on a rounded panel with a thin border. Only a tappable card takes
// presses (and then shows a ripple inside its corners and emits `clicked`);
// otherwise a press passes on to whatever holds the card.
class AppCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int radius = 20;
    static constexpr int defaultPadding = 16;

    explicit AppCard(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    void setPadding(const QMargins& padding);
    void setPadding(int all) { setPadding(QMargins(all, all, all, all)); }
    QMargins padding() const;
    // None: the theme's card colour.
    void setBackground(std::optional<QColor> color);
    void setTappable(bool tappable);
    // Makes the card tappable and runs `action` on each tap; an empty action
    // makes it untappable again.
    void setOnTap(std::function<void()> action);
    bool isTappable() const { return tappable_; }

    QColor backgroundColor() const;
    static QColor borderColor();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startRipple(const QPointF& at);

    QWidget* child_ = nullptr;
    std::optional<QColor> background_;
    bool tappable_ = false;
    bool pressed_ = false;
    QPointF rippleAt_;
    qreal rippleProgress_ = -1;  // none
    QVariantAnimation* ripple_ = nullptr;
    QMetaObject::Connection onTap_;
};

}  // namespace zamo
