#pragma once

#include "core/platform/window_control.h"

namespace zamo {

// The Qt window of the widget. Ready once the app has a top-level window.
class QtWindowControl : public WindowControl {
public:
    QCoro::Task<bool> initialise() override;
    QCoro::Task<bool> setFullScreen(QWidget* window, bool fullScreen) override;
    bool isFullScreen(QWidget* window) const override;
};

}  // namespace zamo
