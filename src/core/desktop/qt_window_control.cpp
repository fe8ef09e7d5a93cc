#include "core/desktop/qt_window_control.h"

#include <QApplication>
#include <QCoroTimer>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace zamo {

namespace {

bool hasTopLevelWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->windowHandle()) return true;
    return false;
}

}  // namespace

QCoro::Task<bool> QtWindowControl::initialise() {
    using namespace std::chrono_literals;
    // Start-up asks right after showing the first window; allow the platform a
    // moment to create it rather than giving up full screen for the whole run.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (hasTopLevelWindow()) co_return true;
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(100ms);
        co_await pause;
    }
    co_return hasTopLevelWindow();
}

QCoro::Task<bool> QtWindowControl::setFullScreen(QWidget* widget, bool fullScreen) {
    if (!widget) co_return false;
    QWidget* window = widget->window();
    const Qt::WindowStates state = window->windowState();
    // Clearing only the full-screen flag brings back a maximised window as it was.
    window->setWindowState(fullScreen ? (state | Qt::WindowFullScreen)
                                      : (state & ~Qt::WindowFullScreen));
    co_return window->isFullScreen() == fullScreen;
}

bool QtWindowControl::isFullScreen(QWidget* widget) const {
    return widget && widget->window()->isFullScreen();
}

}  // namespace zamo
