/*
 * Paints a rounded panel around one child and turns presses, keys and screen-reader actions into a
 * single `clicked` signal. `tappable_` gates all three routes and also sets the cursor, the focus
 * policy and the accessible role. A press or key starts the ripple animation, which writes
 * `rippleProgress_` and asks for a repaint; `paintEvent` reads that value together with
 * `pressed_`.
 */
#include "core/ui/app_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"

namespace zamo {

namespace {

// A tappable card is a button to a screen reader: its name, and a press that taps it.
class AppCardAccessible : public PressableAccessible {
public:
    explicit AppCardAccessible(AppCard* card) : PressableAccessible(card, QAccessible::Client) {}
    // The cast needs no check: `appCardFactory` makes this interface for an `AppCard` only.
    AppCard* card() const { return static_cast<AppCard*>(widget()); }
    // Worked out on each call, not fixed at construction, because `setTappable` can change the
    // card after its interface exists.
    QAccessible::Role role() const override {
        return card()->isTappable() ? QAccessible::Button : QAccessible::Client;
    }

protected:
    bool canPress() const override { return card()->isTappable() && card()->isEnabled(); }
    void press() override { Q_EMIT card()->clicked(); }
};

// Null for other objects lets Qt go on to the next factory.
QAccessibleInterface* appCardFactory(const QString&, QObject* object) {
    if (auto* card = qobject_cast<AppCard*>(object)) return new AppCardAccessible(card);
    return nullptr;
}

}  // namespace

AppCard::AppCard(QWidget* child, QWidget* parent) : QWidget(parent) {
    useAccessibleFactory(appCardFactory);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(defaultPadding, defaultPadding, defaultPadding, defaultPadding);
    layout->setSpacing(0);
    setChild(child);
}

// The layout makes the card the child's parent and so its owner. The old child goes through
// `deleteLater`, so it may itself be the sender of the signal that led here. Null leaves the card
// empty.
void AppCard::setChild(QWidget* child) {
    if (child_) child_->deleteLater();
    child_ = child;
    if (child) layout()->addWidget(child);
}

void AppCard::setPadding(const QMargins& padding) {
    layout()->setContentsMargins(padding);
}
QMargins AppCard::padding() const {
    return layout()->contentsMargins();
}

void AppCard::setBackground(std::optional<QColor> color) {
    background_ = color;
    update();
}

void AppCard::setTappable(bool tappable) {
    tappable_ = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
}

void AppCard::setOnTap(std::function<void()> action) {
    // Drops the earlier action first, so one tap never runs two. On the first call the connection
    // is empty and this does nothing; other listeners of `clicked` stay connected.
    disconnect(onTap_);
    setTappable(bool(action));
    if (action) onTap_ = connect(this, &AppCard::clicked, this, std::move(action));
}

QColor AppCard::backgroundColor() const {
    return background_.value_or(cardColor());
}
QColor AppCard::borderColor() {
    return lineColor();
}

void AppCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that the 1 px border, centred on its path, fills whole pixels: a card
    // 100 wide has its path from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, backgroundColor());
    if (tappable_ && (rippleProgress_ >= 0 || pressed_)) {
        p.save();
        p.setClipPath(shape);
        const QColor ink = textColor();
        if (rippleProgress_ >= 0) {
            // Grows from the press to the farthest corner and fades as it goes.
            const qreal reach = std::hypot(std::max(rippleAt_.x(), width() - rippleAt_.x()),
                                           std::max(rippleAt_.y(), height() - rippleAt_.y()));
            // Full strength while held, then fading with the progress: let go at 0.6 and the
            // opacity falls from 0.10 to 0.04.
            const qreal fade = pressed_ ? 1.0 : 1.0 - rippleProgress_;
            p.setPen(Qt::NoPen);
            p.setBrush(colorWithOpacity(ink, 0.10 * fade));
            p.drawEllipse(rippleAt_, reach * rippleProgress_, reach * rippleProgress_);
        }
        // Keeps a held press visible after the ripple has ended and set its progress back to -1.
        if (pressed_) p.fillPath(shape, colorWithOpacity(ink, 0.04));
        p.restore();
    }
    if (hasFocus() && tappable_) {
        p.setPen(QPen(accentColor(), 2));
        p.drawPath(shape);
    } else {
        p.setPen(QPen(borderColor(), 1));
        p.drawPath(shape);
    }
}

void AppCard::startRipple(const QPointF& at) {
    rippleAt_ = at;
    if (!ripple_) {
        ripple_ = new QVariantAnimation(this);
        ripple_->setStartValue(0.0);
        ripple_->setEndValue(1.0);
        ripple_->setDuration(450);
        ripple_->setEasingCurve(QEasingCurve::OutCubic);
        connect(ripple_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            rippleProgress_ = v.toReal();
            update();
        });
        connect(ripple_, &QVariantAnimation::finished, this, [this] {
            rippleProgress_ = -1;
            update();
        });
    }
    // `start()` does nothing on a running animation, so it is stopped first and a quick second
    // press grows from zero again.
    ripple_->stop();
    ripple_->start();
}

void AppCard::mousePressEvent(QMouseEvent* event) {
    if (!tappable_ || event->button() != Qt::LeftButton) {
        event->ignore();  // the holder of the card gets the press
        return;
    }
    pressed_ = true;
    startRipple(event->position());
    event->accept();
}

void AppCard::mouseReleaseEvent(QMouseEvent* event) {
    if (!tappable_ || !pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    update();
    event->accept();
    // Qt sends the release to the card that took the press, even from outside it; sliding off
    // before letting go therefore cancels the tap. Emitted last, once the pressed state is
    // cleared.
    if (rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

void AppCard::keyPressEvent(QKeyEvent* event) {
    if (tappable_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                      event->key() == Qt::Key_Enter)) {
        // A key has no position, so the ripple starts at the centre. The event stays accepted,
        // which keeps Enter from reaching a parent dialog's default button.
        startRipple(QPointF(width() / 2.0, height() / 2.0));
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zamo
