#pragma once

#include <QCoroTask>
#include <QList>

class QWidget;

namespace zamo {

// The desktop window manager: asked once at start, then for full screen.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    // True once the window manager can be asked; false when it cannot.
    virtual QCoro::Task<bool> initialise() = 0;
    // Puts the window of `window` into or out of full screen; true when done.
    virtual QCoro::Task<bool> setFullScreen(QWidget* window, bool fullScreen) = 0;
    virtual bool isFullScreen(QWidget* window) const = 0;
};

// Records the calls; `fail` makes every call answer false.
class FakeWindowControl : public WindowControl {
public:
    QCoro::Task<bool> initialise() override;
    QCoro::Task<bool> setFullScreen(QWidget* window, bool fullScreen) override;
    bool isFullScreen(QWidget*) const override { return fullScreen; }

    int initialiseCalls = 0;
    int calls = 0;          // setFullScreen calls
    QList<bool> requested;  // what each setFullScreen call asked for
    bool fullScreen = false;
    bool fail = false;
};

}  // namespace zamo
