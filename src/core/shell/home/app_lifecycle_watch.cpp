/*
 * Merges two sources of news, the application's state signal and an event filter on one window,
 * into a single stream of changes. Both end in report(), which compares the news with state_ and
 * emits changed() when the app crosses between foreground and background. Both sources may
 * therefore tell of the same move without listeners hearing it twice.
 */
#include "core/shell/home/app_lifecycle_watch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace zamo {

AppLifecycleWatch::AppLifecycleWatch(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        switch (s) {
            case Qt::ApplicationSuspended:
                report(AppLifecycle::Paused);
                break;
            case Qt::ApplicationHidden:
                report(AppLifecycle::Hidden);
                break;
            case Qt::ApplicationActive:
                report(AppLifecycle::Resumed);
                break;
            case Qt::ApplicationInactive:
                report(AppLifecycle::Inactive);
                break;
        }
    });
}

AppLifecycleWatch::~AppLifecycleWatch() {
    if (window_) window_->removeEventFilter(this);
}

void AppLifecycleWatch::watchWindow(QWidget* window) {
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window) window->installEventFilter(this);
}

bool AppLifecycleWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::WindowStateChange:
                // Maximising lands here too, as Resumed; report() drops it while the app is in the
                // foreground.
                report(window_->isMinimized() ? AppLifecycle::Paused : AppLifecycle::Resumed);
                break;
            case QEvent::Hide:
                // The hide of a minimised window is left to the state change above, which tells it
                // as Paused.
                if (!window_->isMinimized()) report(AppLifecycle::Hidden);
                break;
            case QEvent::Show:
                report(AppLifecycle::Resumed);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppLifecycleWatch::report(AppLifecycle state) {
    const bool background = state_ == AppLifecycle::Paused || state_ == AppLifecycle::Hidden;
    switch (state) {
        case AppLifecycle::Resumed:
            // Only a return from the background restarts the polls; a window
            // that merely gets focus again keeps them as they run.
            if (!background) return;
            break;
        case AppLifecycle::Paused:
        case AppLifecycle::Hidden:
            if (background) return;
            break;
        // state_ stays untouched here, so Paused, Inactive, Resumed still ends in a told return.
        case AppLifecycle::Inactive:
        case AppLifecycle::Detached:
            return;
    }
    // Stored before the signal, so a slot that calls report() is judged against the new state.
    state_ = state;
    Q_EMIT changed(state);
}

}  // namespace zamo
