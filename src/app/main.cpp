// The zamo executable: fills every subsystem's screen slots, runs start-up and
// shows the root window.
#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "core/desktop/desktop_platform.h"
#include "core/i18n/translate.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/root_app.h"
#include "core/startup/start_app.h"
#include "core/ui/app_fonts.h"
#include "signin/registration.h"

namespace {

// For the start-up benchmark: report when the first screen has been drawn.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget* window, const QElapsedTimer& clock) : window_(window), clock_(clock) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, [ms = clock_.nsecsElapsed() / 1e6] {
                std::printf("first-frame-ms %.2f\n", ms);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    const QElapsedTimer& clock_;
    bool reported_ = false;
};

void registerScreens() {
    zamo::registerHomeShell();
    zamo::registerSigninScreens();
}

QCoro::Task<> start(const QElapsedTimer* clock) {
    try {
        co_await zamo::prepareApp();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("My Zamo"),
                              zamo::tr("My Zamo could not start.") + QStringLiteral("\n\n") +
                                  QString::fromUtf8(e.what()));
        // A failure before the first suspension lands here from inside main(),
        // before the event loop runs, where exit() does nothing and the process
        // would go on without a window; queued, it ends the loop once it starts.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        co_return;
    }
    auto* root = new zamo::RootApp;
    root->setAttribute(Qt::WA_DeleteOnClose);
    root->resize(1100, 760);
    if (qEnvironmentVariableIsSet("ZAMO_REPORT_FIRST_FRAME")) new FirstFrameProbe(root, *clock);
    root->show();
    co_await root->startWindowManager();
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MyZamo"));
    QApplication::setOrganizationName(QStringLiteral("MyZamo"));
    QApplication::setApplicationDisplayName(QStringLiteral("My Zamo"));
    zamo::platform::installDesktopPlatform();
    zamo::loadAppFonts();
    registerScreens();
    start(&clock);
    return app.exec();
}
