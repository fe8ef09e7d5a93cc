#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

namespace zamo::test {

// Makes a running timer fire now, as if its interval had passed: its own
// timeout runs whatever the code connected to it, and the test waits out no
// real period. A timer that is not running does not fire (false).
inline bool fireTimer(const QTimer& timer) {
    if (!timer.isActive()) return false;
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(const_cast<QTimer*>(&timer), &event);
    return true;
}

}  // namespace zamo::test
