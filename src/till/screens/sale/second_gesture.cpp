#include "till/screens/sale/second_gesture.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QMouseEvent>

namespace zamo {

SecondGesture::SecondGesture(QAbstractButton* button) : QObject(button), button_(button) {
    hold_.setSingleShot(true);
    hold_.setInterval(holdMs);
    connect(&hold_, &QTimer::timeout, this, [this] {
        // Let go of the press, so its release is not a tap too.
        button_->setDown(false);
        fire();
    });
    button->installEventFilter(this);
}

void SecondGesture::fire() {
    Q_EMIT triggered();
}

bool SecondGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) hold_.start();
            return e->button() == Qt::RightButton;
        }
        case QEvent::MouseButtonRelease: {
            hold_.stop();
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::RightButton) return false;
            if (button_->rect().contains(e->position().toPoint())) fire();
            return true;
        }
        case QEvent::MouseMove: {
            // A press that slides away (a scroll) is not held on the button.
            const auto* e = static_cast<QMouseEvent*>(event);
            if (!button_->rect().contains(e->position().toPoint())) hold_.stop();
            return false;
        }
        case QEvent::ContextMenu:
            // The mouse's own context-menu event follows its secondary click, handled above.
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                fire();
            return true;
        case QEvent::Hide:
        case QEvent::EnabledChange:
            hold_.stop();
            return false;
        default:
            return false;
    }
}

}  // namespace zamo
