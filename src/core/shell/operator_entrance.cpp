/*
 * Opens the operator login after seven quick presses on a wrapped picture. The wrapper receives
 * the presses in its child's place and passes each to TapCounter; when that reports a full
 * sequence, opened() is emitted first and then the login opener runs, if its slot is filled.
 */
#include "core/shell/operator_entrance.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/shell/screens.h"

namespace zamo {

namespace {
// Milliseconds since the first call; only differences between two readings matter.
qint64 steadyMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
}  // namespace

TapCounter::TapCounter(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyMs)) {}

bool TapCounter::tap() {
    const qint64 now = clock_();
    // A gap of 799 ms continues the count, one of 800 starts it again.
    if (!last_ || now - *last_ >= gapMs)
        count_ = 1;
    else
        ++count_;
    last_ = now;
    if (count_ >= tapsNeeded) {
        // Starting from zero makes an eighth quick tap count as 1.
        count_ = 0;
        return true;
    }
    return false;
}

OperatorEntrance::OperatorEntrance(QWidget* child, QWidget* parent, TapCounter::Clock clock)
    : QWidget(parent), counter_(std::move(clock)) {
    setObjectName(QStringLiteral("operatorEntrance"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
    // The child is a picture; taps anywhere on it reach this wrapper once.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OperatorEntrance::mousePressEvent(QMouseEvent* event) {
    onTap();
    QWidget::mousePressEvent(event);
}

void OperatorEntrance::onTap() {
    if (!counter_.tap()) return;
    Q_EMIT opened();
    if (screens().openOperatorLogin) screens().openOperatorLogin(this);
}

}  // namespace zamo
