/*
 * A window manager for tests: a failed setFullScreen() is still counted and recorded, but leaves
 * fullScreen as it was.
 */
#include "core/platform/window_control.h"

namespace zamo {

QCoro::Task<bool> FakeWindowControl::initialise() {
    ++initialiseCalls;
    co_return !fail;
}

QCoro::Task<bool> FakeWindowControl::setFullScreen(QWidget*, bool wanted) {
    ++calls;
    requested << wanted;
    if (fail) co_return false;
    fullScreen = wanted;
    co_return true;
}

}  // namespace zamo
