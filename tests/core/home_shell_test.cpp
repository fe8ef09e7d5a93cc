// The home shell as a person meets it: its tabs by role and business type,
// the keyboard, the shop data and its cached copy, the banners, the alert
// bars, the section pages and the end of a shift. The tabs' screens are
// stand-ins registered in the slots their subsystems fill.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/home_nav_bar.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/home/section_page.h"
#include "core/shell/home/shop_title_button.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/state/pending_sales.h"
#include "core/ui/message_bar.h"
#include "support/fake_server.h"
#include "support/fire_timer.h"
#include "support/fresh_device.h"
#include "support/ready_task.h"
#include "support/settings_sandbox.h"
#include "support/stand_in.h"
#include "support/wait.h"

using namespace zamo;
using test::FakeReply;
using test::StandIn;

namespace {

// The English wording the shell shows when a load fails and there is no copy to fall back on.
// init() sets English, so the comparison holds.
const QString unreachable = "Cannot reach the server. Check the internet connection.";

// Built so that a single person passes the filter for a barbershop's workers. Selam has another
// role, Kebede is inactive and Meron has no "active" field, which does not count as active. Yonas
// is left.
QJsonArray staffList() {
    return {QJsonObject{{"id", 1}, {"name", "Selam"}, {"role", "cashier"}, {"active", true}},
            QJsonObject{{"id", 4}, {"name", "Yonas"}, {"role", "barber"}, {"active", true}},
            QJsonObject{{"id", 6}, {"name", "Kebede"}, {"role", "barber"}, {"active", false}},
            QJsonObject{{"id", 7}, {"name", "Meron"}, {"role", "barber"}}};
}

// One item on sale and one withdrawn: the shell offers the first, while the stored copy keeps
// both.
QJsonArray itemList() {
    return {QJsonObject{{"id", 1}, {"name", "Haircut"}, {"price_santim", 15000}, {"active", true}},
            QJsonObject{{"id", 2}, {"name", "Old"}, {"price_santim", 100}, {"active", false}}};
}

// Gives the tabs as object names in their order on screen, so they can be compared directly with
// the names of the bar's buttons.
QStringList tabNames(OwnerHome* home) {
    QStringList out;
    for (HomeTab t : home->tabs()) out << tabObjectName(t);
    return out;
}

// Lists the banners from top to bottom as far as the box's child order gives it. children() also
// returns objects that are no widgets, such as a layout, and the cast leaves those out, as the
// name check does with unnamed widgets.
QStringList bannerNames(OwnerHome* home) {
    QStringList out;
    auto* box = home->findChild<QWidget*>("banners");
    for (QObject* child : box->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // isHidden() asks whether the banner itself was hidden. isVisible() would also be false
        // for each banner while the window around it is not shown.
        if (w && !w->objectName().isEmpty() && !w->isHidden()) out << w->objectName();
    }
    return out;
}

QString currentTabPage(OwnerHome* home) {
    auto* stack = home->findChild<QStackedWidget*>("homeTabs");
    return stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
}

// Looks up a message bar without requiring one: no host and no bar both read as an empty string,
// so tests can poll this while nothing is shown yet.
QString messageText(QWidget* w) {
    MessageBarHost* host = MessageBarHost::existing(w);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

// A tab of a higher subsystem as it will be built: it sees the shell only
// through HomeContext, and shows what it read there.
class ContextStandIn : public QLabel {
public:
    // Draws once straight away after connecting, because the shop data may have arrived before the
    // tab was built and would then send no further signal.
    explicit ContextStandIn(HomeContext& home) : home_(home) {
        setObjectName("contextStandIn");
        connect(&home.events(), &HomeEvents::shopDataChanged, this, &ContextStandIn::render);
        connect(&home.inbox(), &InboxPoller::paymentsChanged, this, &ContextStandIn::render);
        render();
    }
    // Reads the three values afresh from the context and takes none from the signals, so it gives
    // the same result whichever signal called it.
    void render() {
        setText(QStringLiteral("%1 · %2 workers · %3 waiting")
                    .arg(home_.shopName())
                    .arg(home_.workers().size())
                    .arg(home_.inbox().waitingPayments().size()));
    }
    HomeContext& home() { return home_; }

private:
    // Held by reference, so the shell has to outlive the tab.
    HomeContext& home_;
};

}  // namespace

// Each test opens a real OwnerHome inside a Navigator against the scripted server, acts on it by
// clicks, keys or calls and reads the result from widgets found by object name. What decides the
// shell's form, such as role, replies and slots, has to be set before open().
class HomeShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without transitions a page change is complete when the call returns, so tests can look at
    // nav_->current() and the depth right after a click.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
        // These settings are static and stay across tests. Some tests fix the clock or stretch the
        // reload delay to a minute, and the next one must not inherit that.
        ShellPolling::setDefaultIntervals({});
        ShellPolling::setClock({});
        OwnerHome::setReloadDelay(std::chrono::milliseconds(600));
        // The count of unsent sales is shared by the whole program, and bannersInOrder sets it to
        // 3.
        pendingSalesCount().set(0);
        auto sound = std::make_unique<FakeAlertSound>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // platform owns the sound from then on, and the tests just read its play count.
        sound_ = sound.get();
        platform::setAlertSound(std::move(sound));

        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(1500));
        test::setSignIn([](SignInState& s) { s.displayName = QStringLiteral("Owner"); });
        // Must be set before scriptShop, which copies the name into the reply at that moment.
        shopName_ = QStringLiteral("Demo Barbershop");
        scriptShop("barbershop");
        for (const char* path : {"/inbox", "/accounts/unknown"})
            server_->on("GET", path, FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/inbox/hints", FakeReply::json(200, QJsonObject{}));
        server_->on("GET", "/bookings/latest", FakeReply::json(200, QJsonObject{{"latest_id", 0}}));
        server_->on("GET", "/orders/latest", FakeReply::json(200, QJsonObject{{"latest_id", 0}}));
        server_->on("GET", "/notices/count", FakeReply::json(200, QJsonObject{{"unread", 0}}));
        server_->on("GET", "/support/status", FakeReply::json(200, QJsonObject{}));
        // Build 61 is the running one, so no update is offered and no update banner joins the
        // others unless a test asks for it.
        server_->on("GET", "/app/version",
                    FakeReply::json(200, QJsonObject{{"windows_build", 61}}));
        registerStandIns();
    }

    // The window goes first, while the server and the slots it uses are still there. The slots are
    // emptied last, so a test that replaced some of them leaves nothing to the next.
    void cleanup() {
        nav_.reset();
        server_.reset();
        screens() = Screens{};
    }

    // --- title and tabs -----------------------------------------------------------

    void titleShowsTheShopOrZamo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named shop") << "Demo Barbershop"
                                    << "Demo Barbershop";
        QTest::newRow("empty name") << ""
                                    << "Zamo";
    }
    void titleShowsTheShopOrZamo() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // init() has already scripted the shop under its default name, so the reply has to be
        // scripted again once the name has changed.
        shopName_ = name;
        scriptShop("barbershop");
        // A name left from an earlier shop. The empty one must replace it too, or the second row
        // would show the title of another shop.
        setCurrentShopName("a shop opened before");
        OwnerHome* home = open();
        QSignalSpy loaded(&home->events(), &HomeEvents::shopDataChanged);
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(title(home)->shownName(), shown);
        // The fallback word belongs to the title alone: for a shop without a name the stored name
        // stays empty.
        QCOMPARE(currentShopName(), name);
    }

    // The tabs with the server's figures load again when selected, not more than once in a
    // few seconds, and on the next showing after a sale was saved or reviewed here; on
    // screen, at once.
    void figureTabsLoadAgain_data() {
        // The tab is passed as a number so that the column needs no type of its own, and the test
        // turns it back into a HomeTab.
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("tab");
        QTest::newRow("owner's Home") << "owner" << int(HomeTab::Dashboard);
        QTest::newRow("cashier's Today") << "cashier" << int(HomeTab::Today);
    }
    void figureTabsLoadAgain() {
        QFETCH(QString, role);
        QFETCH(int, tab);
        qint64 now = 1'000'000;
        // The clock reads the local variable, so visit() can move the time without any waiting. It
        // is taken out again at the end of the test, before the variable goes.
        OwnerHome::setClock([&now] { return now; });
        test::setSignIn([&](SignInState& s) { s.role = role; });
        OwnerHome* home = open();
        const HomeTab figures = HomeTab(tab);
        QList<HomeTab> asked;
        // Serves as the context of the connection. It is declared after the list, so it is
        // destroyed first and ends the connection before the list it fills is gone.
        QObject listening;
        connect(&home->events(), &HomeEvents::tabReloadRequested, &listening,
                [&](HomeTab t) { asked << t; });
        const int figuresAt = *indexOfTab(home->tabs(), figures);
        const int inbox = *home->inboxTabIndex();
        // Goes by way of the inbox, so that the figures tab is selected anew each time and not
        // just kept on screen. The time given becomes the new present, so later calls count on
        // from it.
        const auto visit = [&](qint64 at) {
            now = at;
            home->selectTab(inbox);
            home->selectTab(figuresAt);
        };
        visit(now);  // built now, with its first load
        QCOMPARE(asked.size(), 0);
        // Two seconds after the first load lies inside the gap, so the figures on screen are kept.
        visit(now + 2000);
        QCOMPARE(asked.size(), 0);
        // Counted from the first load this is the gap plus two seconds. The visit in between
        // loaded nothing and did not start the gap again.
        visit(now + ReloadGate::defaultGapMs);
        QCOMPARE(asked, QList<HomeTab>{figures});
        // A sale saved on another tab: the next showing loads, however soon, and once.
        home->selectTab(inbox);
        // The figures tab is not on screen here, so the sale is just remembered and the count
        // stays at 1.
        Q_EMIT home->events().figuresChanged();
        QCOMPARE(asked.size(), 1);
        // 100 ms is far below the gap, yet the remembered sale lets this load through. The visit
        // after it is held back again, since the sale is used up.
        visit(now + 100);
        QCOMPARE(asked.size(), 2);
        visit(now + 100);
        QCOMPARE(asked.size(), 2);
        // On screen when it happens: at once.
        Q_EMIT home->events().figuresChanged();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.last(), figures);
        OwnerHome::setClock({});
    }

    // The expected list gives the order as well as the choice, because Ctrl with a digit and
    // selectTab() both go by position.
    void tabsByRoleAndType_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QStringList>("missingSlots");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("owner") << "owner"
                               << "barbershop" << QStringList{}
                               << QStringList{"tab-home", "tab-inbox", "tab-newSale", "tab-store",
                                              "tab-more"};
        // A seller gets a store tab in place of Home and has no New sale, which leaves three tabs.
        QTest::newRow("seller owner")
            << "owner"
            << "seller" << QStringList{} << QStringList{"tab-myStore", "tab-inbox", "tab-more"};
        // A cashier has no Home: the list begins with the inbox, and Today follows New sale.
        QTest::newRow("cashier") << "cashier"
                                 << "barbershop" << QStringList{}
                                 << QStringList{"tab-inbox", "tab-newSale", "tab-today",
                                                "tab-store", "tab-more"};
        // An empty slot takes its tab out and the rest move up, so a tab's position is not fixed
        // for a role.
        QTest::newRow("screens not built yet are not offered")
            << "owner"
            << "cafe" << QStringList{"dashboard", "store"}
            << QStringList{"tab-inbox", "tab-newSale", "tab-more"};
    }
    void tabsByRoleAndType() {
        QFETCH(QString, role);
        QFETCH(QString, vertical);
        QFETCH(QStringList, missingSlots);
        QFETCH(QStringList, tabs);
        test::setSignIn([&](SignInState& s) { s.role = role; });
        scriptShop(vertical);
        // Has to happen before open(), because the tabs are put together from the slots that are
        // filled.
        if (missingSlots.contains("dashboard")) screens().dashboardTab = nullptr;
        if (missingSlots.contains("store")) screens().storeTab = nullptr;
        OwnerHome* home = open();
        // The business type comes with the shop reply, so the tabs are compared after it has
        // reached the sign-in state.
        QTRY_COMPARE(api().signIn().vertical, vertical);
        QCOMPARE(tabNames(home), tabs);
        QStringList buttons;
        // The bar must show the same destinations in the same order as the shell's own list, or a
        // click would lead to the wrong tab.
        for (NavButton* b : home->findChild<HomeNavBar*>("bottomBar")->buttons())
            buttons << b->objectName();
        QCOMPARE(buttons, tabs);
    }

    void keyboard_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<bool>("dashboard");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("page");
        const int ctrl = int(Qt::ControlModifier);
        // The cashier has inbox, new sale, today, store and more, so the fifth is More.
        QTest::newRow("cashier Ctrl+5 is More")
            << "cashier"
            << "barbershop" << true << int(Qt::Key_5) << ctrl << "moreMenu";
        // There are five tabs, so 6 points past the end. The key is ignored and the first tab, the
        // inbox, stays on screen.
        QTest::newRow("cashier Ctrl+6 does nothing")
            << "cashier"
            << "barbershop" << true << int(Qt::Key_6) << ctrl << "inbox";
        // A seller has no New sale tab to go to, so the first tab stays. It is built by the store
        // slot with tab number 0.
        QTest::newRow("seller F2 does nothing")
            << "owner"
            << "seller" << true << int(Qt::Key_F2) << 0 << "store-0";
        QTest::newRow("seller Ctrl+2 is Inbox")
            << "owner"
            << "seller" << true << int(Qt::Key_2) << ctrl << "inbox";
        QTest::newRow("owner F2 is New sale")
            << "owner"
            << "barbershop" << true << int(Qt::Key_F2) << 0 << "newSale";
        // Without the Home tab New sale is the second tab, and F2 still finds it.
        QTest::newRow("F2 follows the tabs actually shown")
            << "owner"
            << "barbershop" << false << int(Qt::Key_F2) << 0 << "newSale";
    }
    void keyboard() {
        QFETCH(QString, role);
        QFETCH(QString, vertical);
        QFETCH(bool, dashboard);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, page);
        // The business type is put into the sign-in state as well as into the reply, so the shell
        // starts with the right tabs and does not change them when the reply comes.
        test::setSignIn([&](SignInState& s) {
            s.role = role;
            s.vertical = vertical;
        });
        scriptShop(vertical);
        if (!dashboard) screens().dashboardTab = nullptr;
        OwnerHome* home = open();
        // The key is sent after the shop data has been applied, so the load cannot change the
        // shell between the key press and the check.
        QTRY_COMPARE(loads_, 1);
        QApplication::setActiveWindow(nav_.get());
        // Keyboard input goes to the active window, and activation is reported by the window
        // system later, so the test has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(nav_.get()));
        home->setFocus();
        QTest::keyClick(home, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(currentTabPage(home), page);
    }

    // A form may already be open with another sale in it. A booking handed over must get a form of
    // its own and not be poured into that one.
    void startSaleWithPrefillBuildsAFreshForm() {
        OwnerHome* home = open();
        home->selectTab(*home->newSaleTabIndex());
        QWidget* first = home->tabPage(HomeTab::NewSale);
        home->selectTab(0);
        const QJsonObject booking{{"id", 9}, {"start", "2025-03-01T10:00:00"}};
        home->startSaleWith(booking);
        // For an owner the order is home, inbox, new sale, so New sale has index 2.
        QCOMPARE(home->selectedTab(), 2);
        QWidget* fresh = home->tabPage(HomeTab::NewSale);
        QVERIFY(fresh && fresh != first);
        QCOMPARE(fresh->property("prefill").toJsonObject(), booking);
        // Taking the prefill also clears it. If it stayed, the next new form would be filled with
        // the same booking.
        QVERIFY(!home->takeSalePrefill());  // the form took it
    }

    void startSaleWithDoesNothingWithoutANewSaleTab() {
        test::setSignIn([](SignInState& s) { s.vertical = QStringLiteral("seller"); });
        scriptShop("seller");
        OwnerHome* home = open();
        // The seller's tabs are store, inbox and more, so 2 is More here while it is New sale for
        // other owners. That is why the page is checked below as well as the index.
        home->selectTab(2);
        home->startSaleWith(QJsonObject{{"id", 3}});
        QCOMPARE(home->selectedTab(), 2);
        QCOMPARE(currentTabPage(home), QString("moreMenu"));
        // The booking is dropped and not kept, so it cannot turn up in a form that is built later.
        QVERIFY(!home->takeSalePrefill());
    }

    // --- shop data ----------------------------------------------------------------

    void loadFiltersAndCachesTheShopData() {
        OwnerHome* home = open();
        QTRY_COMPARE(home->shopName(), shopName_);
        // The staff list has four people, of whom Yonas alone is an active barber.
        QCOMPARE(home->workers().size(), 1);  // active people of the worker role only
        QCOMPARE(home->workers()[0]["name"].toString(), QString("Yonas"));
        QCOMPARE(home->services().size(), 1);
        const QJsonObject cached = SettingsStore::shared().json(keys::shopCache)->toObject();
        QCOMPARE(cached["shop"].toObject()["name"].toString(), shopName_);
        // The copy keeps the full lists of 4 and 2. The filters run when the data is applied, so
        // they work the same on a copy as on a reply.
        QCOMPARE(cached["staff"].toArray().size(), 4);  // as the server sent them
        QCOMPARE(cached["services"].toArray().size(), 2);
    }

    void unreachableServerFallsBackToTheCache_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("visit");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<int>("workers");
        QTest::addColumn<QString>("message");
        QTest::newRow("cached copy") << true << false << "Cached Barbers" << 1 << "";
        QTest::newRow("no copy") << false << false << "Zamo" << 0 << unreachable;
        // The copy is there but left alone, so the outcome is the same as in the row without one:
        // no workers and a message.
        QTest::newRow("a support visit reads no copy")
            << true << true << "Zamo" << 0 << unreachable;
    }
    void unreachableServerFallsBackToTheCache() {
        QFETCH(bool, cached);
        QFETCH(bool, visit);
        QFETCH(QString, shownTitle);
        QFETCH(int, workers);
        QFETCH(QString, message);
        if (cached) {
            SettingsStore::shared().setJson(
                keys::shopCache, QJsonObject{{"shop", QJsonObject{{"name", "Cached Barbers"}}},
                                             {"staff", staffList()},
                                             {"services", itemList()}});
        }
        if (visit) api().enterSupportVisit(QJsonObject{{"token", "g"}, {"shop_id", 1}});
        // Stopped before the shell opens, so its very first load already fails.
        server_->stopListening();
        OwnerHome* home = open();
        // The load ends in one of two ways, with a message or with a name from the copy. Waiting
        // for either covers all three rows, and the long limit leaves room for the request to give
        // up.
        QTRY_VERIFY_WITH_TIMEOUT(!messageText(home).isEmpty() || !home->shopName().isEmpty(), 8000);
        QCOMPARE(title(home)->shownName(), shownTitle);
        QCOMPARE(home->workers().size(), workers);
        QCOMPARE(messageText(home), message);
    }

    // The visited shop's data is shown but not stored, since the copy on this device is what the
    // shell falls back on when the server cannot be reached.
    void aSupportVisitWritesNoCopy() {
        api().enterSupportVisit(QJsonObject{{"token", "g"}, {"shop_id", 1}});
        OwnerHome* home = open();
        QTRY_COMPARE(home->shopName(), shopName_);
        QVERIFY(!SettingsStore::shared().contains(keys::shopCache));
    }

    void itemSavesInABurstReloadOnce() {
        // A delay no test outlasts: the test fires the timer in its place.
        OwnerHome::setReloadDelay(std::chrono::minutes(1));
        OwnerHome* home = open();
        QTRY_COMPARE(server_->count("GET", "/services"), 1);
        // Three writes in a row make one waiting reload. Each is reported to the session alone,
        // and no request is sent for it.
        for (int i = 0; i < 3; ++i) api().noteWrite("PATCH", "/services/3");
        QVERIFY(home->reloadPending());
        // Still the one request from opening, which shows that the reload waits for its timer.
        QCOMPARE(server_->count("GET", "/shop"), 1);
        QVERIFY(test::fireTimer(home->reloadTimer()));
        QVERIFY(!home->reloadPending());
        QTRY_COMPARE(server_->count("GET", "/services"), 2);
        // The reload asks for the shop as well as for the items, so both counts go from 1 to 2.
        QCOMPARE(server_->count("GET", "/shop"), 2);

        // Once the support-visit state differs from the opening one, changes are ignored.
        test::setSignIn([](SignInState& s) { s.supportGrant = QJsonObject{{"code", "S-1"}}; });
        api().noteWrite("PATCH", "/store/items/3");
        QVERIFY(!home->reloadPending());
    }

    // --- end of the shift ---------------------------------------------------------

    void endShiftShowsTheTillLoginAndKeepsTheSettings() {
        OwnerHome* home = open();
        QTRY_COMPARE(home->shopName(), shopName_);
        // Gives the writes that follow the load, such as the copy of the shop data, time to land,
        // so that they are not taken for a change made by ending the shift.
        QTest::qWait(100);
        const QByteArray before = settingsBytes();
        QTest::mouseClick(home->findChild<QAbstractButton*>("endShift"), Qt::LeftButton);
        QCOMPARE(nav_->current()->objectName(), QString("tillLogin"));
        // A depth of 1 means that the login took the place of the shell and does not lie on top of
        // it, so there is no way back to the shop's pages.
        QCOMPARE(nav_->depth(), 1);
        QVERIFY(!api().signIn().token);
        QVERIFY(api().signIn().role.isEmpty());
        // The sign-in leaves the memory while the stored settings stay the same to the byte.
        QCOMPARE(settingsBytes(), before);
    }

    void endShiftDuringASupportVisitEndsTheVisit() {
        // The person's own sign-in before the visit. It is what must be in force again when the
        // visit ends.
        test::setSignIn([](SignInState& s) {
            s.token = QStringLiteral("own");
            s.role = QStringLiteral("cashier");
        });
        api().enterSupportVisit(
            QJsonObject{{"token", "grant"}, {"shop_id", 1}, {"ticket_id", 9}, {"code", "S-9"}});
        server_->on("POST", "/desk/tickets/9/end-access", FakeReply::json(200, QJsonObject{}));
        // Built by hand and not with open(), because the shell must lie above another page for the
        // test to see where the end of the visit leads.
        nav_ = std::make_unique<Navigator>();
        nav_->resize(800, 700);
        nav_->push(new StandIn("desk"));
        auto* home = new OwnerHome;
        nav_->push(home, "wide-support");
        nav_->show();
        QTest::mouseClick(home->findChild<QAbstractButton*>("endShift"), Qt::LeftButton);
        // Ending a visit involves a request to the server, so the return to the desk is waited
        // for. At the end of a usual shift the login is there at once.
        QTRY_COMPARE(nav_->depth(), 1);
        QCOMPARE(nav_->current()->objectName(), QString("desk"));
        QCOMPARE(server_->count("POST", "/desk/tickets/9/end-access"), 1);
        QVERIFY(!api().inSupportVisit());
        // The grant's token is gone and the one from before the visit is back, so the person goes
        // on without signing in again.
        QCOMPARE(api().signIn().token.value_or(""), QString("own"));
        QCOMPARE(api().signIn().role, QString("cashier"));
    }

    void unauthorisedInboxPollEndsTheShiftOnly() {
        // With the shop load failing, no copy of the shop is written. A successful load could
        // change the settings and spoil the comparison of the bytes.
        server_->on("GET", "/shop", FakeReply::json(500, QJsonObject{{"detail", "Later"}}));
        // Stores two values first, so that the comparison has something to lose and is not made on
        // empty settings.
        SettingsStore::shared().setText(keys::lang, "en");
        SettingsStore::shared().setNumber(keys::shopId, 1);
        const QByteArray before = settingsBytes();
        server_->on("GET", "/inbox",
                    FakeReply::json(401, QJsonObject{{"detail", "Not signed in"}}));
        open();
        // Nothing is clicked here: the 401 to the poll that starts with the shell is enough to end
        // the shift.
        QTRY_COMPARE(nav_->current()->objectName(), QString("tillLogin"));
        QVERIFY(!api().signIn().token);
        QTest::qWait(100);
        QCOMPARE(settingsBytes(), before);
    }

    // --- layouts --------------------------------------------------------------------

    void navigationByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<int>("railWidth");
        // Below the rail's range the bar sits at the bottom and the rail has no width to check, so
        // the last column is unused.
        QTest::newRow("800: bottom bar") << 800 << false << 0;
        QTest::newRow("1000: rail, labels under") << 1000 << true << 88;
        QTest::newRow("1300: rail, labels beside") << 1300 << true << 210;
    }
    void navigationByWidth() {
        QFETCH(int, width);
        QFETCH(bool, rail);
        QFETCH(int, railWidth);
        // The width decides the layout here, so it is given and not left at the 800 that open()
        // uses otherwise.
        OwnerHome* home = open(width, 800);
        auto* bottom = home->findChild<HomeNavBar*>("bottomBar");
        auto* side = home->findChild<HomeNavBar*>("rail");
        QCOMPARE(bottom->isVisible(), !rail);
        QCOMPARE(side->isVisible(), rail);
        QCOMPARE(home->findChild<QWidget*>("railDivider")->isVisible(), rail);
        if (rail) {
            QCOMPARE(side->width(), railWidth);
            // Beside the rail the page stops growing at a fixed width, even when the window has
            // more room.
            QVERIFY(home->findChild<QStackedWidget*>("homeTabs")->width() <=
                    OwnerHome::contentMaxWidth);
        }
        // Whichever bar shows, a click selects its tab.
        HomeNavBar* bar = rail ? side : bottom;
        // The second button is the inbox, because the test runs as the owner of a barbershop.
        QTest::mouseClick(bar->buttons()[1], Qt::LeftButton);
        QCOMPARE(home->selectedTab(), 1);
        QCOMPARE(currentTabPage(home), QString("inbox"));

        // To a screen reader each destination is a named page tab, the shown one selected, and
        // its press action opens the page.
        const QList<NavButton*> buttons = bar->buttons();
        for (int i = 0; i < buttons.size(); ++i) {
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(buttons[i]);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), buttons[i]->accessibleName());
            QVERIFY(!tab->text(QAccessible::Name).isEmpty());
            // Exactly one tab may be marked, the one selected by the click above. Selected and
            // checked must agree, since a screen reader may read either.
            QCOMPARE(bool(tab->state().selected), i == 1);
            QCOMPARE(bool(tab->state().checked), i == 1);
        }
        // Presses the button the way assistive software does, without a mouse event, and has to
        // end in the same change of tab.
        QAccessible::queryAccessibleInterface(buttons[0])
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(home->selectedTab(), 0);
        QVERIFY(QAccessible::queryAccessibleInterface(buttons[0])->state().selected);
    }

    void topBarByRoleAndVisit_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("visit");
        QTest::addColumn<bool>("language");
        QTest::addColumn<bool>("bell");
        QTest::addColumn<bool>("switchable");
        // The owner can switch shops from the title and has the bell but no language switch in the
        // bar.
        QTest::newRow("owner") << "owner" << false << false << true << true;
        // The other way round for a cashier: the language can be switched and the shop cannot.
        QTest::newRow("cashier") << "cashier" << false << true << true << false;
        // In a visit all three are off although the role is owner, so the visit counts for more
        // than the role.
        QTest::newRow("support visit") << "owner" << true << false << false << false;
    }
    void topBarByRoleAndVisit() {
        QFETCH(QString, role);
        QFETCH(bool, visit);
        QFETCH(bool, language);
        QFETCH(bool, bell);
        QFETCH(bool, switchable);
        test::setSignIn([&](SignInState& s) { s.role = role; });
        // Entered after the role is set and before the shell opens, so the top bar is built with
        // the visit already under way.
        if (visit) api().enterSupportVisit(QJsonObject{{"token", "g"}, {"shop_id", 1}});
        OwnerHome* home = open();
        QCOMPARE(home->findChild<QWidget*>("languageSwitch")->isVisible(), language);
        QCOMPARE(home->findChild<QWidget*>("notificationsButton")->isVisible(), bell);
        QCOMPARE(title(home)->switchable(), switchable);
    }

    // The owner signed in while the app was English; the bar, built again after
    // a switch to Amharic, names the owner in Amharic.
    void topBarNamesTheOwnerInTheLanguageOfNow() {
        OwnerHome* home = open();
        QCOMPARE(home->findChild<QLabel*>("displayName")->text(), QString("Owner"));
        setAppLanguage("am");
        // Closing the window and opening a new one makes the shell build its bar again under the
        // new language.
        nav_.reset();
        home = open();
        const QString shown = home->findChild<QLabel*>("displayName")->text();
        // Set back before the comparison, because a failed QCOMPARE returns from the test at once.
        setAppLanguage("en");
        QCOMPARE(shown, QStringLiteral("ባለቤት"));
    }

    // A banner that shows up after the page: Tab goes from the top bar through it and on to
    // the page's first control, skipping none.
    void tabWalksTheTopBarTheBannerThenThePage() {
        screens().runSelfUpdate = [](HomeContext&, const QJsonObject&) {};
        // A page with a single control. Its name marks the end of the walk, and nothing else on
        // the page can take the focus on the way.
        screens().dashboardTab = [](HomeContext&) {
            auto* page = new QWidget;
            auto* add = new QPushButton("Add item", page);
            add->setObjectName("addItem");
            return page;
        };
        // Build 62 with an address and 64 hex digits meets the conditions for an offer, so the
        // banner appears.
        server_->on("GET", "/app/version",
                    FakeReply::json(200, QJsonObject{{"windows_build", 62},
                                                     {"version", "0.9.52"},
                                                     {"zamo_windows", "https://x/setup.exe"},
                                                     {"zamo_windows_sha256", QString(64, 'a')}}));
        OwnerHome* home = open();
        // The banner is built after the page, so without care it would come last in the order of
        // the Tab key.
        QTRY_VERIFY(home->findChild<QWidget*>("updateBanner"));
        QApplication::setActiveWindow(nav_.get());
        QVERIFY(QTest::qWaitForWindowActive(nav_.get()));
        home->findChild<QWidget*>("shopTitle")->setFocus(Qt::TabFocusReason);
        QStringList walked;
        // The limit of 12 steps ends the loop if the button is out of reach. The checks below then
        // fail and print the path walked.
        for (int i = 0; i < 12 && QApplication::focusWidget()->objectName() != "addItem"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        // The position of updateLater just before addItem is what shows that nothing lies between
        // the banner and the page, and nothing there was passed twice.
        QVERIFY2(walked.contains("updateBanner") && walked.contains("updateLater") &&
                     walked.last() == "addItem" &&
                     walked.indexOf("updateLater") == walked.size() - 2,
                 qPrintable(walked.join(", ")));
    }

    // The window's own state drives the polling, and nobody calls the lifecycle by hand here.
    // Window events arrive with a delay, so the changes are waited for.
    void aMinimisedOrHiddenWindowPollsAsPaused() {
        OwnerHome* home = open();
        QVERIFY(!home->polling().paused());
        nav_->showMinimized();
        QTRY_VERIFY(home->polling().paused());
        QVERIFY(!home->polling().slowTimer().isActive());
        nav_->showNormal();
        QTRY_VERIFY(!home->polling().paused());
        QVERIFY(home->polling().slowTimer().isActive());
        // Hiding is tried from a normal window, since one that is still minimised would be paused
        // anyway.
        nav_->hide();
        QTRY_VERIFY(home->polling().paused());
        nav_->show();
        QTRY_VERIFY(!home->polling().paused());
    }

    // --- banners ----------------------------------------------------------------

    void bannersInOrder_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("banners");
        // The visits show their own banner alone. The owner's support access banner stays out,
        // although its slot is filled for all the rows.
        QTest::newRow("template visit") << "template" << QStringList{"templateBanner"};
        QTest::newRow("support visit") << "support" << QStringList{"supportVisitBanner"};
        // Three banners can stand at once, and the order in the list is the order from top to
        // bottom.
        QTest::newRow("owner offline with queued sales")
            << "offline"
            << QStringList{"supportAccessBanner", "offlineBanner", "offlineQueueBanner"};
        QTest::newRow("update offered")
            << "update" << QStringList{"supportAccessBanner", "updateBanner"};
    }
    void bannersInOrder() {
        QFETCH(QString, state);
        QFETCH(QStringList, banners);
        // Fixes the present for the countdown. From 10:00:00 to the visit's end at 11:02:05 are 1
        // hour, 2 minutes and 5 seconds.
        const QDateTime now = QDateTime::fromString("2025-03-01T10:00:00Z", Qt::ISODate);
        ShellPolling::setClock([now] { return now; });
        screens().supportAccessBanner = [](HomeContext&) { return new StandIn("access"); };
        screens().runSelfUpdate = [](HomeContext&, const QJsonObject&) {};
        if (state == "template")
            api().enterSupportVisit(
                QJsonObject{{"token", "g"}, {"kind", "template"}, {"name", "Café"}});
        if (state == "support")
            api().enterSupportVisit(QJsonObject{{"token", "g"},
                                                {"code", "S-7"},
                                                {"name", "Abebe's"},
                                                {"owner_name", "Abebe"},
                                                {"ends_at", "2025-03-01T11:02:05Z"}});
        // Two separate facts make two banners: the offline sign-in and the three sales still to be
        // sent.
        if (state == "offline") {
            test::setSignIn([](SignInState& s) { s.offlineSignedIn = true; });
            pendingSalesCount().set(3);
        }
        if (state == "update")
            server_->on(
                "GET", "/app/version",
                FakeReply::json(200, QJsonObject{{"windows_build", 62},
                                                 {"version", "0.9.52"},
                                                 {"zamo_windows", "https://x/setup.exe"},
                                                 {"zamo_windows_sha256", QString(64, 'a')}}));
        OwnerHome* home = open();
        // The offer comes from a reply after opening, so it is waited for before the banners are
        // compared.
        if (state == "update") QTRY_VERIFY(home->polling().updateOffer());
        QTRY_COMPARE(bannerNames(home), banners);
        // Each banner has a label of the same name, so the search has to start at the banner and
        // not at the shell.
        auto text = [home](const char* name) {
            return home->findChild<QWidget*>(name)->findChild<QLabel*>("bannerText")->text();
        };
        if (state == "template")
            QCOMPARE(
                text("templateBanner"),
                QString("Template · Café · add, change or remove items like an owner, then Done"));
        if (state == "support") {
            QCOMPARE(text("supportVisitBanner"), QString("Support · S-7 · Abebe's (Abebe)"));
            QCOMPARE(home->findChild<QLabel*>("supportCountdown")->text(), QString("1:02:05"));
        }
        if (state == "offline")
            QCOMPARE(
                text("offlineQueueBanner"),
                QString("3 sales saved on this phone. They are sent when the internet is back."));
        if (state == "update") {
            QCOMPARE(text("updateBanner"),
                     QString("New Zamo version 0.9.52 is ready. Tap to update."));
            QTest::mouseClick(home->findChild<QAbstractButton*>("updateLater"), Qt::LeftButton);
            // Later puts away the offer for now and leaves the other banner where it is.
            QTRY_COMPARE(bannerNames(home), QStringList{"supportAccessBanner"});
        }
    }

    void bannerWordsStayEnglishInAmharic() {
        setAppLanguage("am");
        // The language is set before this and before the shell opens, so an Amharic word would be
        // used if the button had one.
        api().enterSupportVisit(QJsonObject{{"token", "g"}, {"kind", "template"}, {"name", "X"}});
        OwnerHome* home = open();
        QCOMPARE(home->findChild<QPushButton*>("templateDone")->text(), QString("Done"));
        QCOMPARE(title(home)->shownName().isEmpty(), false);
    }

    // --- alerts -----------------------------------------------------------------

    void bookingAlertBarOpensBookings() {
        OwnerHome* home = open();
        // The shell may have recorded 0 from its own poll at opening. A 3 without its booking then
        // just moves the mark, so the first bar to appear is the one for id 4.
        server_->on("GET", "/bookings/latest", FakeReply::json(200, QJsonObject{{"latest_id", 3}}));
        test::wait(home->polling().pollBookings());
        server_->on("GET", "/bookings/latest",
                    FakeReply::json(200, QJsonObject{{"latest_id", 4},
                                                     {"latest", QJsonObject{{"status", "requested"},
                                                                            {"name", "Sara"}}}}));
        test::wait(home->polling().pollBookings());
        MessageBarHost* host = MessageBarHost::existing(home);
        QVERIFY(host && host->currentBar());
        // A guarded pointer turns null when the bar is deleted. The click below may delete it, and
        // a plain pointer could not be asked afterwards.
        QPointer<MessageBar> bar = host->currentBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QString("Booking request: Sara"));
        QCOMPARE(bar->background(), QColor("#229ED9"));
        QCOMPARE(sound_->plays, 1);
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QVERIFY(!bar || !bar->isVisible());
        // The shell and the section page above it: the bar opens the section and leaves the shell
        // in place.
        QCOMPARE(nav_->depth(), 2);
        auto* page = qobject_cast<SectionPage*>(nav_->current());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Bookings"));
        QCOMPARE(page->content()->objectName(), QString("bookings"));
    }

    void aNewPaymentSoundsOnce() {
        // The poll at opening takes the empty reply and records it, so payment 5 in the second
        // reply counts as new.
        server_->onSequence("GET", "/inbox",
                            {FakeReply::json(200, QJsonArray{}),
                             FakeReply::json(200, QJsonArray{QJsonObject{{"id", 5}}})});
        OwnerHome* home = open();
        QTRY_COMPARE(server_->count("GET", "/inbox"), 1);
        // The first poll has to be over, so that the one started below is a poll of its own and
        // reads the second reply.
        QTRY_VERIFY(!home->polling().inbox().inboxPollRunning());
        QCOMPARE(sound_->plays, 0);
        test::wait(home->inbox().pollInbox());
        QCOMPARE(sound_->plays, 1);
        // The number of waiting payments also reaches the button of the inbox tab.
        QCOMPARE(home->findChild<NavButton*>("tab-inbox")->item().badge, 1);
    }

    void aGoodInboxPollSendsTheOfflineQueue() {
        int sends = 0;
        // Stands in for the sending of stored sales: it counts the calls and returns a task that
        // is already finished.
        screens().sendOfflineQueue = [&sends](HomeContext&) {
            ++sends;
            return test::done();
        };
        OwnerHome* home = open();
        // The first good poll already sends the queue, without waiting for a new payment or for a
        // signal from the person.
        QTRY_COMPARE(sends, 1);
        server_->on("GET", "/inbox", FakeReply::json(500, QJsonObject{}));
        // After a failed poll the count stays at 1, since a server that answers with an error is
        // no sign that the sales would get through.
        test::wait(home->inbox().pollInbox());
        QCOMPARE(sends, 1);
    }

    // --- what a feature gets ------------------------------------------------------

    void aFeatureSeesTheShellThroughItsContext() {
        screens().dashboardTab = [](HomeContext& home) { return new ContextStandIn(home); };
        server_->onSequence("GET", "/inbox",
                            {FakeReply::json(200, QJsonArray{}),
                             FakeReply::json(200, QJsonArray{QJsonObject{{"id", 5}}})});
        OwnerHome* home = open();
        home->selectTab(0);
        auto* tab = home->findChild<ContextStandIn*>("contextStandIn");
        QVERIFY(tab);
        // One worker, as the filter leaves Yonas alone, and nobody waiting after the empty first
        // reply. The text changes from the empty shop to this when the data is applied.
        QTRY_COMPARE(tab->text(), QString("Demo Barbershop · 1 workers · 0 waiting"));
        QCOMPARE(tab->home().role(), QString("owner"));
        QTRY_VERIFY(!home->inbox().inboxPollRunning());
        test::wait(tab->home().inbox().pollInbox());
        // Compared without waiting: the list's signal is sent while the poll runs, so the label is
        // up to date when the poll has ended.
        QCOMPARE(tab->text(), QString("Demo Barbershop · 1 workers · 1 waiting"));

        // A bar with an action, posted through the context, shows on the shell.
        int opened = 0;
        tab->home().postMessageBar({"Sale saved", MessageBarKind::Plain, MessageBarTone::Success, 0,
                                    "Undo", [&] { ++opened; }});
        // The bar is looked for on the shell and not on the tab, although it was the tab that
        // posted it.
        MessageBarHost* host = MessageBarHost::existing(home);
        QVERIFY(host && host->currentBar());
        QCOMPARE(host->currentBar()->text(), QString("Sale saved"));
        QTest::mouseClick(host->currentBar()->actionButton(), Qt::LeftButton);
        // One click runs the action once.
        QCOMPARE(opened, 1);

        tab->home().openSection(AppSection::Customers);
        auto* page = qobject_cast<SectionPage*>(nav_->current());
        QVERIFY(page);
        QCOMPARE(page->content()->objectName(), QString("customers"));
    }

    // --- sections -----------------------------------------------------------------

    void sectionsOpenWhereTheyShould_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        // The second word of the title depends on the kind of business, and for a barbershop the
        // items are Services.
        QTest::newRow("staff hub with the items word")
            << "owner" << int(AppSection::Services) << "Staff & Services"
            << "services";
        // Owner and cashier reach the same page, tab 0 of the store, under different titles.
        QTest::newRow("orders for an owner") << "owner" << int(AppSection::Orders) << "Online store"
                                             << "store-0";
        QTest::newRow("orders for a cashier")
            << "cashier" << int(AppSection::Orders) << "Online orders"
            << "store-0";
        QTest::newRow("sellers") << "owner" << int(AppSection::Sellers) << "Online store"
                                 << "store-2";
        // The title mixes both languages even when the app is set to English.
        QTest::newRow("credit") << "owner" << int(AppSection::Credit) << "ብድር (credit)"
                                << "credit";
    }
    void sectionsOpenWhereTheyShould() {
        QFETCH(QString, role);
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(QString, content);
        test::setSignIn([&](SignInState& s) { s.role = role; });
        OwnerHome* home = open();
        // Titles can depend on the shop's data, so the section is opened once that has been
        // applied.
        QTRY_COMPARE(loads_, 1);
        home->openSection(AppSection(section));
        auto* page = qobject_cast<SectionPage*>(nav_->current());
        QVERIFY(page);
        QCOMPARE(page->title(), title);
        QCOMPARE(page->content()->objectName(), content);
    }

    // Work done on a section page can settle payments or change figures, so coming back asks the
    // server again and does not wait for the timer.
    void closingASectionPagePollsTheInbox() {
        OwnerHome* home = open();
        // The opening poll must have ended, so that the second request counted below belongs to
        // the closing of the page.
        QTRY_VERIFY(!home->polling().inbox().inboxPollRunning());
        QTRY_COMPARE(server_->count("GET", "/inbox"), 1);
        // Puts the dashboard on screen, which the reload signal at the end depends on.
        home->selectTab(0);
        // The spy starts after the tab is selected, so a load caused by the selection is not
        // counted.
        QSignalSpy reload(&home->events(), &HomeEvents::dashboardReloadRequested);
        home->openSection(AppSection::Customers);
        QCOMPARE(nav_->depth(), 2);
        QTest::mouseClick(nav_->current()->findChild<QAbstractButton*>("sectionBack"),
                          Qt::LeftButton);
        QCOMPARE(nav_->depth(), 1);
        QTRY_COMPARE(server_->count("GET", "/inbox"), 2);
        QCOMPARE(reload.count(), 1);  // the dashboard is the tab on screen
    }

    // Scanning is listed among the sections but opens no page of its own: it leads to the New sale
    // tab and leaves a flag for the form to pick up.
    void scanStartsAFreshSaleFormInScanMode() {
        OwnerHome* home = open();
        home->openSection(AppSection::Scan);
        QCOMPARE(currentTabPage(home), QString("newSale"));
        QCOMPARE(home->tabPage(HomeTab::NewSale)->property("scan").toBool(), true);
        // The form took the flag when it was built. If it stayed set, the next sale would open the
        // scanner as well.
        QVERIFY(!home->takeOpenScanner());
    }

private:
    // Scripts the three replies that make up the shop data. The name and business type are copied
    // as they are at the call, so a test that changes them calls this again before it opens the
    // shell.
    void scriptShop(const QString& vertical) {
        server_->on("GET", "/shop",
                    FakeReply::json(200, QJsonObject{{"id", 1},
                                                     {"name", shopName_},
                                                     {"vertical", vertical},
                                                     {"owner_name", "Abebe"}}));
        server_->on("GET", "/employees", FakeReply::json(200, staffList()));
        server_->on("GET", "/services", FakeReply::json(200, itemList()));
    }

    // Fills the slots with plain widgets that carry a name, so that tests can tell which screen
    // the shell asked for without building any of the real ones.
    void registerStandIns() {
        Screens& s = screens();
        s.tillLogin = [] { return new StandIn("tillLogin"); };
        s.dashboardTab = [](HomeContext&) { return new StandIn("dashboard"); };
        s.inboxTab = [](HomeContext&) { return new StandIn("inbox"); };
        // Takes the prefill and the scanner flag as it is built, which clears both in the shell.
        // Tests read them from the properties, and without a booking the prefill property is not
        // set at all.
        s.newSaleTab = [](HomeContext& home) {
            auto* form = new StandIn("newSale");
            if (auto prefill = home.takeSalePrefill()) form->setProperty("prefill", *prefill);
            form->setProperty("scan", home.takeOpenScanner());
            return form;
        };
        s.todayTab = [](HomeContext&) { return new StandIn("today"); };
        s.storeTab = [](HomeContext&, int tab) {
            // The tab number becomes part of the name, so store-0 and store-2 tell where the store
            // was opened.
            return new StandIn(QString("store-%1").arg(tab));
        };
        for (const char* name :
             {"review", "staff", "services", "accounts", "schedule", "reports", "telegram",
              "expenses", "payroll", "customers", "bookings", "credit", "online", "tax"}) {
            // The names must be ones that appSectionFromName knows, because its result is used
            // without a check. The key is copied into the function, which is called long after the
            // loop has ended.
            const QString key = QString::fromLatin1(name);
            s.sections[*appSectionFromName(key)] = [key](HomeContext&) { return new StandIn(key); };
        }
        s.openNotifications = [](HomeContext&) -> QCoro::Task<QString> { co_return QString(); };
    }

    // Opens a new shell in a window of its own and returns it. The default width of 800 gives the
    // layout with the bottom bar, and a test that opens twice loses the first window here.
    OwnerHome* open(int width = 800, int height = 700) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(width, height);
        auto* home = new OwnerHome;
        // Set to 0 and connected before the shell is pushed and shown, so the very first load is
        // counted. Tests wait for a count of 1 to know that the shop data is in place.
        loads_ = 0;
        connect(&home->events(), &HomeEvents::shopDataChanged, this, [this] { ++loads_; });
        nav_->push(home);
        nav_->show();
        return home;
    }

    static ShopTitleButton* title(OwnerHome* home) {
        return home->findChild<ShopTitleButton*>("shopTitle");
    }

    // The stored settings as raw bytes, so that a comparison notices any change at all, and not
    // just one in the keys a test thinks of.
    QByteArray settingsBytes() const { return sandbox_->storedBytes(); }

    // The members are destroyed from the last to the first: the window before the server, and the
    // server before the settings that both may use.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
    // Not owned here: it points at the sound handed to the platform in init() and is set anew for
    // each run.
    FakeAlertSound* sound_ = nullptr;
    QString shopName_;
    int loads_ = 0;  // shop data applied to the shell opened last
};

// As the class is declared in this .cpp file, its generated .moc file has to be included after it.
QTEST_MAIN(HomeShellTest)
#include "home_shell_test.moc"
