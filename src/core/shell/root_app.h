#pragma once

#include <QCoroTask>
#include <QMainWindow>
#include <QPointer>

#include "core/shell/navigator.h"

namespace zamo {

class ApiSession;

enum class FirstScreen { CourierHome, StaffHome, TillLogin, HomeShell, Welcome };

// A till is connected once it knows its server and its business.
bool isTillConnected(const ApiSession& session);
// The first screen the stored sign-in calls for.
FirstScreen chooseHome(const ApiSession& session);
// That screen, from the slot its subsystem filled; the welcome page while the
// slot is still empty. Given a parent, the page is built there or moved there.
QWidget* buildFirstScreen(FirstScreen screen, QWidget* parent = nullptr);

// Whether the window is in full screen now.
bool isFullScreenValue();
// Full screen on or off; nothing before the window manager is ready.
QCoro::Task<> setFullScreen(bool wanted);

// The application's window: one navigator, rebuilt from the first screen on
// every change of language; restyled on every change of theme.
class RootApp : public QMainWindow {
    Q_OBJECT
public:
    explicit RootApp(QWidget* parent = nullptr);
    ~RootApp() override;

    Navigator* navigator() const { return navigator_; }
    // Every page closes and the first screen is chosen again.
    void rebuild();
    // Asks the window manager once the window exists; full screen waits for it.
    QCoro::Task<> startWindowManager();

    static RootApp* instance();

private:
    void restyle();
    void endRefusedSignIn(const QString& why);
    QPointer<Navigator> navigator_;
};

}  // namespace zamo
