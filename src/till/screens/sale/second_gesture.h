#pragma once

#include <QObject>
#include <QTimer>

class QAbstractButton;

namespace zamo {

// The gesture beside a button's tap: a secondary click with the mouse, the context-menu key
// on the keyboard, or a press held on a touch screen. A held press that fired does not tap
// the button as well when it is let go.
class SecondGesture : public QObject {
    Q_OBJECT
public:
    static constexpr int holdMs = 500;

    explicit SecondGesture(QAbstractButton* button);
    // Runs while a press is held; a test fires it instead of waiting.
    const QTimer& holdTimer() const { return hold_; }

Q_SIGNALS:
    void triggered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();

    QAbstractButton* button_;
    QTimer hold_;
};

}  // namespace zamo
