/*
 * One event filter on the application sees events before their receivers do and adjusts focus,
 * wheel and dialog height. Polish changes a chooser's focus policy, Wheel reroutes scrolling, and
 * Show places the focus and then caps the height. Only a wheel over an unfocused chooser is
 * consumed; the other events go on to their receiver.
 */
#include "core/ui/input_guard.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

namespace zamo {

namespace {

bool isChooser(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

bool takesTyping(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
    // A scroll bar is a QAbstractSlider too, so it has to be ruled out before the slider test
    // below.
    if (qobject_cast<const QScrollBar*>(w)) return false;
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// The nearest scroll area the widget sits in.
QAbstractScrollArea* scrollAreaAround(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) return area;
        // The search ends at the widget's own window, so a chooser in a dialog does not scroll the
        // page behind it.
        if (p->isWindow()) break;
    }
    return nullptr;
}

// The limit is the full height of the parent's window, or the screen's available height without a
// parent. A dialog 900 px high over a 700 px window becomes 700 px.
void fitToWindow(QDialog* dialog) {
    const QWidget* parent = dialog->parentWidget();
    const QScreen* screen = dialog->screen();
    const int room =
        parent ? parent->window()->height() : (screen ? screen->availableGeometry().height() : 0);
    if (room <= 0) return;
    dialog->setMaximumHeight(room);
    if (dialog->height() > room) dialog->resize(dialog->width(), room);
}

class InputGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
                if (isChooser(watched)) {
                    auto* w = static_cast<QWidget*>(watched);
                    // StrongFocus keeps click and Tab but drops the wheel. Other policies stay as
                    // they were set.
                    if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
                }
                break;
            case QEvent::Wheel:
                if (isChooser(watched) && !static_cast<QWidget*>(watched)->hasFocus())
                    return passWheelOn(static_cast<QWidget*>(watched), event);
                break;
            case QEvent::Show:
                if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                    focusFirstField(dialog);
                    fitToWindow(dialog);
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    // The form scrolls instead; outside a scroll area the wheel goes on to the parents.
    static bool passWheelOn(QWidget* chooser, QEvent* event) {
        if (QAbstractScrollArea* area = scrollAreaAround(chooser)) {
            // sendEvent runs this filter again. The flag makes a wheel that comes back to an
            // unfocused chooser during forwarding end there instead of going round again.
            if (!forwarding_) {
                forwarding_ = true;
                QCoreApplication::sendEvent(area->viewport(), event);
                forwarding_ = false;
            }
            return true;
        }
        // Returning true keeps the event from the chooser, and leaving it ignored lets Qt offer it
        // to the parent widgets.
        event->ignore();
        return true;
    }

    static inline bool forwarding_ = false;
};

}  // namespace

void focusFirstField(QDialog* dialog) {
    const QWidget* now = dialog->focusWidget();
    // Focus on anything but a button or the dialog itself is kept, even where nothing can be
    // typed.
    if (now && now != dialog && !qobject_cast<const QAbstractButton*>(now)) return;
    for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        if (w->window() != dialog || !takesTyping(w) || !w->isEnabled() ||
            !w->isVisibleTo(dialog) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void installInputGuard() {
    // The QPointer clears itself when the guard is deleted with its application, so a later
    // application gets a new guard.
    static QPointer<InputGuard> guard;
    if (guard || !qApp) return;
    guard = new InputGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace zamo
