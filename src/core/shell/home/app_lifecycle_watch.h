#pragma once

#include <QObject>
#include <QPointer>

#include "core/shell/home/shell_polling.h"

class QWidget;

namespace zamo {

// Tells when the application goes to the background and comes back: from the
// platform's application state and from the window the shell is shown in (a
// minimised or hidden window counts as paused). Only changes between the
// foreground and the background are told; a window that merely gets the focus
// again tells nothing.
class AppLifecycleWatch : public QObject {
    Q_OBJECT
public:
    explicit AppLifecycleWatch(QObject* parent = nullptr);
    ~AppLifecycleWatch() override;

    // Follows `window` from now on, and no other.
    void watchWindow(QWidget* window);
    // A state as the platform reports it; tells it when it is a change.
    void report(AppLifecycle state);

Q_SIGNALS:
    void changed(zamo::AppLifecycle state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppLifecycle state_ = AppLifecycle::Resumed;
    QPointer<QWidget> window_;
};

}  // namespace zamo
