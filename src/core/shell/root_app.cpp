#include "core/shell/root_app.h"

#include <QApplication>
#include <QShortcut>
#include <QTimer>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/shell/navigator.h"
#include "core/shell/rebuild_drafts.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/startup/start_app.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"

namespace zamo {

namespace {
bool fullScreen = false;
QPointer<RootApp> rootWindow;
}  // namespace

bool isTillConnected(const ApiSession& session) {
    const SignInState& s = session.signIn();
    return !s.baseUrl.isEmpty() && s.shopId.has_value();
}

FirstScreen chooseHome(const ApiSession& session) {
    // When both a courier and a staff sign-in were stored the session holds the
    // staff member's token; the courier app opens only with a courier's token.
    const SignInState& s = session.signIn();
    if (s.courierInfo && s.token && s.role == QLatin1String("courier"))
        return FirstScreen::CourierHome;
    if (!s.staffInfo || !s.token) {
        // A cashier or owner let in by the offline check holds no token yet, and is signed
        // in all the same: a rebuild (a change of language) keeps them in the shell.
        if (isTillConnected(session))
            return s.token || s.offlineSignedIn ? FirstScreen::HomeShell : FirstScreen::TillLogin;
        return FirstScreen::Welcome;
    }
    return FirstScreen::StaffHome;
}

QWidget* buildFirstScreen(FirstScreen screen, QWidget* parent) {
    const Screens& s = screens();
    const Screens::PageFactory* factory = nullptr;
    switch (screen) {
        case FirstScreen::CourierHome:
            factory = &s.courierHome;
            break;
        case FirstScreen::StaffHome:
            factory = &s.staffHome;
            break;
        case FirstScreen::TillLogin:
            factory = &s.tillLogin;
            break;
        case FirstScreen::HomeShell:
            factory = &s.homeShell;
            break;
        case FirstScreen::Welcome:
            break;
    }
    if (factory && *factory) {
        // The slots build their pages loose; they are moved in once.
        QWidget* page = (*factory)();
        if (parent) page->setParent(parent);
        return page;
    }
    return new WelcomePage(parent);
}

bool isFullScreenValue() {
    return fullScreen;
}

QCoro::Task<> setFullScreen(bool wanted) {
    if (!windowReady() || wanted == fullScreen || !rootWindow) co_return;
    QPointer<RootApp> window = rootWindow;
    try {
        const bool ok = co_await platform::windowControl().setFullScreen(window, wanted);
        if (ok) fullScreen = wanted;
    } catch (...) {
        // The window stays as it was.
    }
}

RootApp* RootApp::instance() {
    return rootWindow;
}

RootApp::RootApp(QWidget* parent) : QMainWindow(parent) {
    rootWindow = this;
    setObjectName(QStringLiteral("rootApp"));
    setWindowTitle(QStringLiteral("My Zamo"));
    setMinimumSize(360, 560);

    // F11 alone, anywhere in the app; a held key repeats the toggle.
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    f11->setContext(Qt::ApplicationShortcut);
    connect(f11, &QShortcut::activated, this, [] { setFullScreen(!isFullScreenValue()); });

    // Rebuilt after the signal returns: the page that switched the language is
    // still on the stack while its button handler runs.
    connect(&Language::instance(), &Language::changed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            // Built afresh, but what was being typed goes across (rebuild_drafts.h).
            RebuildDrafts& drafts = RebuildDrafts::instance();
            drafts.collect();
            rebuild();
            drafts.dropUntaken();
        });
    });
    connect(&ThemeController::instance(), &ThemeController::changed, this, &RootApp::restyle);
    // A cashier or owner let in offline whom the server, once back, refuses is signed out and
    // told why; what the device holds (queued sales among it) stays. After the signal returns,
    // as above: the request that ran the owed login is still on its way.
    connect(&api(), &ApiSession::owedLoginRefused, this, &RootApp::endRefusedSignIn,
            Qt::QueuedConnection);
    followPlatformBrightness();

    restyle();
    rebuild();
}

RootApp::~RootApp() = default;

void RootApp::rebuild() {
    // Built in place: a widget moved into another parent has the style sheet applied to it and
    // every widget below it again. The window hides the old navigator and deletes it later.
    auto* fresh = new Navigator(this);
    setCentralWidget(fresh);
    navigator_ = fresh;
    const FirstScreen first = chooseHome(api());
    fresh->pushBuilt([first](QWidget* parent) { return buildFirstScreen(first, parent); });
}

void RootApp::endRefusedSignIn(const QString& why) {
    api().resetSignIn();
    rebuild();
    showErrorSnack(this, why);
}

void RootApp::restyle() {
    applyAppTheme();
    // Screens paint with the theme's colours directly, so every one repaints.
    for (QWidget* w : QApplication::allWidgets()) w->update();
}

QCoro::Task<> RootApp::startWindowManager() {
    QPointer<RootApp> self(this);
    try {
        const bool ok = co_await platform::windowControl().initialise();
        if (self && ok) setWindowReady(true);
    } catch (...) {
        // Only full-screen switching is lost.
    }
}

}  // namespace zamo
