// The zamo executable: fills every subsystem's screen slots, runs start-up and
// shows the root window.
#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QMessageBox>

#include "app/first_frame_probe.h"
#include "core/desktop/desktop_platform.h"
#include "core/i18n/translate.h"
#include "core/platform/single_instance.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/root_app.h"
#include "core/shell/screens.h"
#include "core/shell/settings/settings_registration.h"
#include "core/startup/start_app.h"
#include "core/ui/app_fonts.h"
#include "core/ui/input_guard.h"
#include "customers/screens/registration.h"
#include "items/screens/registration.h"
#include "money/screens/registration.h"
#include "signin/screens/registration.h"
#include "staff/screens/registration.h"
#include "till/screens/registration.h"

namespace {

void registerScreens() {
    zamo::registerHomeShell();
    zamo::registerSigninScreens();
    zamo::registerTillScreens();
    zamo::registerItemsScreens();
    zamo::registerMoneyScreens();
    zamo::registerStaffScreens();
    zamo::registerCustomerScreens();
    zamo::registerSettingsScreens();
}

// The start's own threads (the fonts, the Amharic tables) end before the application does:
// they use what it owns.
void finishStartThreads() {
    zamo::loadAppFonts();
    zamo::translationTableSizes();
}

QCoro::Task<> start(const QElapsedTimer* clock) {
    try {
        co_await zamo::prepareApp(zamo::screens().loadOfflineSalesCount);
    } catch (const std::exception& e) {
        zamo::loadAppFonts();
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
    // The fonts were being found on another thread while the settings were read.
    zamo::loadAppFonts();
    auto* root = new zamo::RootApp;
    root->setAttribute(Qt::WA_DeleteOnClose);
    root->resize(1100, 760);
    // The first page, not the window: a frame that shows only the backdrop is no first frame.
    if (zamo::FirstFrameProbe::wanted())
        new zamo::FirstFrameProbe(root->navigator()->current(), *clock);
    root->show();
    co_await root->startWindowManager();
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    zamo::preloadTranslationTables();
    zamo::beginReadingSystemFonts();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MyZamo"));
    QApplication::setOrganizationName(QStringLiteral("MyZamo"));
    QApplication::setApplicationDisplayName(QStringLiteral("My Zamo"));
    zamo::beginLoadingAppFonts();
    // A second start on this device's settings brings the running copy forward and ends.
    zamo::SingleInstance instance(zamo::SettingsStore::sharedFolder());
    if (!instance.claim()) {
        finishStartThreads();
        return 0;
    }
    QObject::connect(&instance, &zamo::SingleInstance::anotherStartAsked, [] {
        zamo::RootApp* root = zamo::RootApp::instance();
        if (!root) return;
        if (root->isMinimized()) root->showNormal();
        root->raise();
        root->activateWindow();
    });
    zamo::platform::installDesktopPlatform();
    zamo::installInputGuard();
    registerScreens();
    start(&clock);
    const int code = app.exec();
    finishStartThreads();
    return code;
}
