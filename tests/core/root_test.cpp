// The first screen, the navigator's layouts, the welcome page, the language
// rebuild and full screen.
#include <QAbstractAnimation>
#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/operator_entrance.h"
#include "core/shell/root_app.h"
#include "core/shell/screens.h"
#include "core/shell/welcome_page.h"
#include "core/startup/start_app.h"
#include "core/ui/message_bar.h"
#include "support/fresh_device.h"
#include "support/settings_sandbox.h"
#include "support/stand_in.h"
#include "support/wait.h"

using namespace zamo;
using test::StandIn;

namespace {

// A connected till with a cashier let in by the offline check, owing `owed`.
void signInOffline(PendingLogin owed) {
    // The three calls build on one another: a server address, then a till tied to shop 4, then the
    // cashier on that till. The owed login is moved into the session, which holds it until
    // runPendingLogin() is called.
    api().setBaseUrl("https://x");
    api().connectTill(4, false);
    api().signInOffline("cashier", "Selam", std::move(owed));
}

// Collects object names from the widget tree in the order findChildren() returns them, without
// asking isVisible(), so it also works on a page that was never shown. The language switch is left
// out because it is there whichever screens exist, and the tests compare only the ways in.
QStringList visibleButtons(QWidget* page) {
    QStringList names;
    for (auto* b : page->findChildren<QPushButton*>())
        if (b->objectName() != QLatin1String("languageSwitch")) names << b->objectName();
    return names;
}

}  // namespace

class RootTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The switch is static and so holds for all the tests here; init() does not touch it, so a
    // test that turns it on has to turn it off again.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    // Runs before each test and again before each data row. Session, screen slots, language and
    // window state are global, so whatever the previous test left there has to be put back here.
    void init() {
        sandbox_ = test::freshDevice();
        screens() = Screens{};
        setAppLanguage("en");
        setWindowReady(false);
        auto fake = std::make_unique<FakeWindowControl>();
        // The plain pointer is taken before the move, since afterwards `fake` is empty and the
        // platform layer owns the object.
        window_ = fake.get();
        platform::setWindowControl(std::move(fake));
    }

    // The `state` strings are tags that firstScreen() turns into a stored sign-in; a new tag needs
    // a matching branch there. The enum is carried as an int here and cast the same way in the
    // final comparison.
    void firstScreen_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing stored") << "none" << int(FirstScreen::Welcome);
        QTest::newRow("connected till") << "till" << int(FirstScreen::TillLogin);
        QTest::newRow("signed-in till") << "till+token" << int(FirstScreen::HomeShell);
        QTest::newRow("cashier let in offline") << "till+offline" << int(FirstScreen::HomeShell);
        QTest::newRow("server without shop") << "url" << int(FirstScreen::Welcome);
        QTest::newRow("courier") << "courier" << int(FirstScreen::CourierHome);
        QTest::newRow("staff") << "staff" << int(FirstScreen::StaffHome);
        QTest::newRow("courier and staff stored") << "both" << int(FirstScreen::StaffHome);
        QTest::newRow("courier record on a connected till")
            << "courier-record+till" << int(FirstScreen::TillLogin);
    }
    void firstScreen() {
        QFETCH(QString, state);
        QFETCH(int, expected);
        SignInState s;
        // The prefix covers "till", "till+token" and "till+offline"; "courier-record+till" begins
        // differently and has to be named. The "url" row gets an address but no shop id, and that
        // alone must not count as a connected till.
        if (state.startsWith("till") || state == "courier-record+till") {
            s.baseUrl = "https://x";
            s.shopId = 4;
        }
        if (state == "url") s.baseUrl = "https://x";
        if (state == "till+token") s.token = "t";
        // No token is set here: the row shows that the offline flag, with its role and owed login,
        // is enough to reach the home shell.
        if (state == "till+offline") {
            s.role = "cashier";
            s.offlineSignedIn = true;
            s.pendingLogin = []() -> QCoro::Task<> { co_return; };
        }
        // Only the stored record is set, with no courier token or role, so it must not outweigh
        // the till connection.
        if (state == "courier-record+till") s.courierInfo = QJsonObject{{"name", "D"}};
        // For "both" this block and the next one run in turn: token "c" is overwritten by "s" and
        // role "courier" by "staff", while courierInfo stays filled. The expected screen is
        // therefore the staff home even with a courier record present.
        if (state == "courier" || state == "both") {
            s.courierInfo = QJsonObject{{"name", "D"}};
            s.token = "c";
            s.role = "courier";
        }
        if (state == "staff" || state == "both") {
            // Restored after the courier pair: its token and role win.
            s.staffInfo = QJsonObject{{"name", "S"}};
            s.token = "s";
            s.role = "staff";
        }
        api().restoreStoredSignIn(std::move(s));
        QCOMPARE(int(chooseHome(api())), expected);
    }

    void emptySlotFallsBackToWelcome() {
        // init() has just emptied the slots, so there is no builder for the till login and the
        // welcome page comes back instead. The widget has no parent, hence the unique_ptr.
        std::unique_ptr<QWidget> w(buildFirstScreen(FirstScreen::TillLogin));
        QVERIFY(qobject_cast<WelcomePage*>(w.get()));
        screens().tillLogin = [] { return new StandIn("tillLogin"); };
        std::unique_ptr<QWidget> t(buildFirstScreen(FirstScreen::TillLogin));
        QCOMPARE(t->objectName(), "tillLogin");
    }

    void welcomeOffersOnlyBuiltScreens() {
        // Built while all slots are empty; the second page is built only after two of them are
        // filled. The tillSetup slot shows up as the button "haveAccount", so slot and button
        // names do not always match.
        WelcomePage bare;
        QVERIFY(visibleButtons(&bare).isEmpty());
        screens().tillSetup = [] { return new StandIn("tillSetup"); };
        screens().courierLogin = [] { return new StandIn("courierLogin"); };
        WelcomePage some;
        QCOMPARE(visibleButtons(&some), QStringList({"haveAccount", "courierLogin"}));
    }

    void welcomeButtonPushesItsScreen() {
        screens().tillSetup = [] { return new StandIn("tillSetup"); };
        Navigator nav;
        nav.push(new WelcomePage);
        auto* button = nav.current()->findChild<QPushButton*>("haveAccount");
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The new screen goes on top of the welcome page and does not replace it, which is why one
        // pop() brings the welcome page back.
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.current()->objectName(), "tillSetup");
        nav.pop();
        QVERIFY(qobject_cast<WelcomePage*>(nav.current()));
    }

    void welcomeInBothLanguages() {
        screens().tillSetup = [] { return new StandIn("tillSetup"); };
        WelcomePage en;
        QCOMPARE(en.findChild<QLabel*>("welcomeLead")->text(),
                 "Know exactly what your business earns, every day.");
        // The switch names the language it leads to, not the one in use: Amharic on the English
        // page, English on the Amharic one.
        QCOMPARE(en.findChild<QPushButton*>("languageSwitch")->text(), QStringLiteral("አማርኛ"));
        setAppLanguage("am");
        WelcomePage am;
        QCOMPARE(am.findChild<QLabel*>("welcomeLead")->text(),
                 zamo::tr("Know exactly what your business earns, every day."));
        // The comparison with tr() would also hold if tr() handed back the English text. This one
        // rules that out, because `en` was built before the switch and still carries its English
        // wording.
        QVERIFY(am.findChild<QLabel*>("welcomeLead")->text() !=
                en.findChild<QLabel*>("welcomeLead")->text());
        QCOMPARE(am.findChild<QPushButton*>("languageSwitch")->text(), "English");
        QCOMPARE(visibleButtons(&am), visibleButtons(&en));
    }

    // Walks what a screen reader reads: the names of the elements it does not skip.
    static void spokenNames(QAccessibleInterface* element, QStringList& out) {
        // An invisible element ends the walk for its whole subtree, not just for itself. The null
        // check covers both the first query and child(), which may return nothing. QtTest does not
        // run this function as a test, although it stands among the slots, because it takes
        // parameters.
        if (!element || element->state().invisible) return;
        const QString name = element->text(QAccessible::Name);
        if (!name.isEmpty()) out << name;
        for (int i = 0; i < element->childCount(); ++i) spokenNames(element->child(i), out);
    }

    void welcomeReadsNoGlyphs() {
        screens().tillSetup = [] { return new StandIn("tillSetup"); };
        screens().sellerSignup = [] { return new StandIn("sellerSignup"); };
        screens().staffLogin = [] { return new StandIn("staffLogin"); };
        WelcomePage page;
        page.resize(800, 900);
        // Widgets that are not shown report themselves as invisible to accessibility, so without
        // show() the walk would stop at the page and the list would stay empty.
        page.show();
        QStringList spoken;
        spokenNames(QAccessible::queryAccessibleInterface(&page), spoken);
        // These three checks also give the glyph loop below its worth: on an empty list that loop
        // would pass without looking at anything.
        QVERIFY(spoken.contains("Every Telebirr and CBE payment checked automatically"));
        QVERIFY(spoken.contains("No shop? Sell online: free seller account"));
        QVERIFY(spoken.contains("I work at a shop: My Zamo Staff"));
        for (const char* glyph : {"✓", "☺", "↗", "🏷"})
            for (const QString& name : spoken)
                QVERIFY2(!name.contains(QString::fromUtf8(glyph)), qPrintable(name));
    }

    // Its looks are rules of the app's one style sheet: a sheet of a widget's own is parsed and
    // matched for that widget alone, and again whenever the widget moves.
    void welcomeHasNoStyleSheetsOfItsOwn() {
        auto standIn = [] { return new QWidget; };
        Screens& s = screens();
        s.signupWizard = s.tillSetup = s.sellerSignup = s.courierLogin = s.staffLogin = standIn;
        WelcomePage page;
        QList<QWidget*> widgets = page.findChildren<QWidget*>();
        // findChildren() returns descendants only, so the page itself has to be added by hand.
        widgets << &page;
        for (QWidget* w : std::as_const(widgets))
            QVERIFY2(w->styleSheet().isEmpty(), qPrintable(w->objectName()));
    }

    void operatorTaps() {
        // The counter reads this variable through the lambda, so the test moves time by hand and
        // never sleeps. Seven taps 500 ms apart span 3000 ms and still count as one series: the
        // limit applies to the gap since the previous tap, not to the time since the first. The
        // seventh tap returns true and sets the count back to 0.
        qint64 now = 0;
        TapCounter counter([&] { return now; });
        int opened = 0;
        for (int i = 0; i < 7; ++i) {
            if (counter.tap()) ++opened;
            now += 500;
        }
        QCOMPARE(opened, 1);
        QCOMPARE(counter.count(), 0);
        counter.tap();  // an eighth tap starts a new count
        QCOMPARE(counter.count(), 1);

        TapCounter pause([&] { return now; });
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!pause.tap());
            now += 100;
        }
        // The sixth tap came 100 ms before the current time, so the gap grows to 1100 ms. The next
        // tap would have been the seventh, but it opens nothing and counts as the first of a new
        // series.
        now += 1000;
        QVERIFY(!pause.tap());
        QCOMPARE(pause.count(), 1);
        // Exactly 800 ms starts over; 799 ms still counts.
        TapCounter edge([&] { return now; });
        edge.tap();
        now += 799;
        edge.tap();
        QCOMPARE(edge.count(), 2);
        now += 800;
        edge.tap();
        QCOMPARE(edge.count(), 1);
    }

    void sevenTapsOnTheLogoOpenTheOperatorLogin() {
        int opened = 0;
        // This slot is an action and not a builder: it receives a widget and returns nothing, so
        // the test counts its calls instead of looking for a new page.
        screens().openOperatorLogin = [&](QWidget*) { ++opened; };
        WelcomePage page;
        auto* entrance = page.findChild<OperatorEntrance*>();
        QVERIFY(entrance);
        for (int i = 0; i < 7; ++i) QTest::mouseClick(entrance, Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    void cardLayoutByWidth() {
        Navigator nav;
        nav.resize(1200, 800);
        nav.show();
        nav.push(new QWidget, "");
        QCOMPARE(nav.current()->width(), 1200);  // the first route fills
        // The route name decides the layout: "settings" becomes a card of limited width, 776 high
        // in a window of 800, while "wide-support" below takes the full width.
        nav.push(new QWidget, "settings");
        QCOMPARE(nav.current()->width(), Navigator::cardMaxWidth);
        QCOMPARE(nav.current()->height(), 800 - 24);
        nav.push(new QWidget, "wide-support");
        QCOMPARE(nav.current()->width(), 1200);
        // The window shrinks while the "settings" page is covered. After the pop that page must
        // measure 900, so a width worked out for the old window must not survive on a covered
        // page.
        nav.resize(900, 800);
        QCoreApplication::processEvents();
        nav.pop();
        QCOMPARE(nav.current()->width(), 900);
    }

    void pushAndWaitCompletesWhenClosed() {
        Navigator nav;
        nav.push(new QWidget);
        bool done = false;
        auto* page = new QWidget;
        auto waiter = [](Navigator* n, QWidget* p, bool* finished) -> QCoro::Task<> {
            co_await n->pushAndWait(p, "x");
            *finished = true;
        };
        // The coroutine runs at once up to its co_await and stays suspended there, and dropping
        // the returned task does not cancel it. Its inputs are parameters because those are copied
        // into the coroutine frame, while captures would live in the lambda object.
        waiter(&nav, page, &done);
        QVERIFY(!done);
        nav.pop();
        // The waiter may be resumed from the event loop and not inside pop(), so the result is
        // polled.
        QTRY_VERIFY(done);
    }

    // A page may ask to be closed once more before it is deleted (two ends of a visit that
    // both finish, a leave after a pop); the pages under it stay.
    void closingAClosedPageAgainClosesNothingElse() {
        Navigator nav;
        nav.push(new StandIn("first"));
        nav.push(new StandIn("desk"));
        auto* visit = new StandIn("visit");
        nav.push(visit);
        // Depth goes from 3 to 2. The second call must find that this page is no longer on the
        // stack; if it simply removed the top page, "desk" would go and the depth would be 1.
        nav.popPage(visit);
        QCOMPARE(nav.depth(), 2);
        nav.popPage(visit);  // still alive: its frame is deleted later
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.current()->objectName(), QString("desk"));
    }

    void languageSwitchRebuildsFromTheFirstScreen() {
        screens().tillSetup = [] { return new StandIn("tillSetup"); };
        RootApp root;
        QVERIFY(qobject_cast<WelcomePage*>(root.navigator()->current()));
        root.navigator()->push(new StandIn("deep"), "a");
        root.navigator()->push(new StandIn("deeper"), "b");
        toggleLanguage();
        // The rebuild comes after toggleLanguage() returns, so the depth is polled from 3 down to
        // 1. The navigator is fetched from the root each time, because the rebuild puts a new one
        // in place.
        QTRY_COMPARE(root.navigator()->depth(), 1);
        auto* welcome = qobject_cast<WelcomePage*>(root.navigator()->current());
        QVERIFY(welcome);
        QCOMPARE(welcome->findChild<QPushButton*>("languageSwitch")->text(), "English");
        QCOMPARE(root.windowTitle(), "My Zamo");
    }

    // The offline check lets a cashier in without a token; a change of language must not
    // take the till back to its login.
    void languageSwitchKeepsACashierSignedInOffline() {
        screens().homeShell = [] { return new StandIn("homeShell"); };
        screens().tillLogin = [] { return new StandIn("tillLogin"); };
        signInOffline([]() -> QCoro::Task<> { co_return; });
        RootApp root;
        QCOMPARE(root.navigator()->current()->objectName(), "homeShell");
        // A QPointer turns null when its object is deleted. With a plain pointer, a new navigator
        // that happened to get the old one's address would look like no change at all.
        const QPointer<Navigator> before = root.navigator();
        toggleLanguage();
        QTRY_VERIFY(root.navigator() != before.data());
        QCOMPARE(root.navigator()->current()->objectName(), "homeShell");
        QVERIFY(api().signIn().offlineSignedIn);
        QCOMPARE(api().signIn().displayName, "Selam");
    }

    // Back online, the server refuses the login the offline check stood in for: the cashier
    // is back at the till login and told why; the sales kept on the till stay.
    void aRefusedOwedLoginSignsOutAndSaysWhy() {
        screens().homeShell = [] { return new StandIn("homeShell"); };
        screens().tillLogin = [] { return new StandIn("tillLogin"); };
        const QJsonArray queued{QJsonObject{{"label", "sale"}}};
        SettingsStore::shared().setJson(keys::offlineSales, queued);
        signInOffline([]() -> QCoro::Task<> {
            // Inside a coroutine the exception is kept in the task and reaches whoever awaits it,
            // as a refusal from the server would.
            throw ApiError(QStringLiteral("Wrong PIN. Try again."), 401);
            // Control never gets here, but the keyword is what makes the lambda a coroutine;
            // without it the throw would leave the call itself and no task would be returned.
            co_return;
        });
        RootApp root;
        root.resize(800, 600);
        root.show();
        QStringList bars;
        auto* host = MessageBarHost::of(&root);
        // Connected before the login runs, so that a message shown during the sign-out is not
        // missed.
        connect(host, &MessageBarHost::barShown, this, [&bars](const QString& t) { bars << t; });

        test::wait(api().runPendingLogin());
        QTRY_COMPARE(root.navigator()->current()->objectName(), "tillLogin");
        QCOMPARE(root.navigator()->depth(), 1);
        QCOMPARE(bars, QStringList{"Wrong PIN. Try again."});
        QVERIFY(!api().signIn().offlineSignedIn);
        QVERIFY(api().signIn().role.isEmpty());
        // The stored value is compared as an optional, so a deleted key fails here just as a
        // changed list would.
        QCOMPARE(SettingsStore::shared().json(keys::offlineSales),
                 std::optional<QJsonValue>(queued));
        // A later change of language stays at the login.
        const QPointer<Navigator> before = root.navigator();
        // The rebuild chooses the first screen afresh from the session, so this shows that the
        // sign-out is complete while the till stays connected.
        toggleLanguage();
        QTRY_VERIFY(root.navigator() != before.data());
        QCOMPARE(root.navigator()->current()->objectName(), "tillLogin");
    }

    // The window's first frame shows the first screen itself, not a fade from nothing; a page
    // pushed later, a fresh stack after a sign-in included, still fades and slides in.
    void firstScreenShowsWithoutTransitionLaterPagesAnimate() {
        Navigator::setTransitionsEnabled(true);
        // Looks at the frame around the page, since the frame carries the effect and the
        // animations. The pair is {has an opacity effect, has a running animation}: (false, false)
        // means the page just stands there, (true, true) that it is on its way in.
        auto transitionOf = [](QWidget* page) {
            QWidget* frame = page->parentWidget();
            const auto animations = frame->findChildren<QAbstractAnimation*>();
            const bool running = std::any_of(animations.cbegin(), animations.cend(), [](auto* a) {
                return a->state() == QAbstractAnimation::Running;
            });
            return std::pair{
                qobject_cast<QGraphicsOpacityEffect*>(frame->graphicsEffect()) != nullptr, running};
        };
        RootApp root;
        root.resize(800, 600);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QWidget* first = root.navigator()->current();
        QVERIFY(qobject_cast<WelcomePage*>(first));
        QCOMPARE(first->window(), &root);
        QCOMPARE(transitionOf(first), std::pair(false, false));
        QVERIFY(first->isVisible());
        // A page in the middle of a slide would be offset from its frame; equal rectangles show
        // that it is already in place.
        QCOMPARE(first->geometry(), first->parentWidget()->rect());

        auto* later = new StandIn("later");
        root.navigator()->push(later, "settings");
        // Checked straight after the push, with no event loop in between, so the animation cannot
        // have finished yet.
        QCOMPARE(transitionOf(later), std::pair(true, true));
        auto* fresh = new StandIn("fresh");
        root.navigator()->replaceAll(fresh);
        QCOMPARE(transitionOf(fresh), std::pair(true, true));
        Navigator::setTransitionsEnabled(false);
    }

    void fullScreenWaitsForTheWindowManager() {
        RootApp root;
        root.show();
        QApplication::setActiveWindow(&root);
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QTest::keyClick(&root, Qt::Key_F11);
        // init() marked the window as not ready, so the key press must not reach the window
        // control. The count of 2 further down also shows that this early press is not kept and
        // carried out later.
        QCOMPARE(window_->calls, 0);
        QVERIFY(!isFullScreenValue());
        test::wait(root.startWindowManager());
        QVERIFY(windowReady());
        QTest::keyClick(&root, Qt::Key_F11);
        QTRY_VERIFY(isFullScreenValue());
        QTest::keyClick(&root, Qt::Key_F11);
        QTRY_VERIFY(!isFullScreenValue());
        QCOMPARE(window_->calls, 2);
        // A failed switch leaves the value as it was.
        window_->fail = true;
        QTest::keyClick(&root, Qt::Key_F11);
        // A failed switch gives no change to wait for, so pending events are run once and the
        // value is then checked directly.
        QCoreApplication::processEvents();
        QVERIFY(!isFullScreenValue());
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    // Not owned: it points to the fake that init() handed to the platform layer and is valid until
    // the next init() installs another.
    FakeWindowControl* window_ = nullptr;
};

// Supplies main() with an application object. The include after it is needed because a class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(RootTest)
#include "root_test.moc"
