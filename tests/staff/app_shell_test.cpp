// The staff app against a scripted server: its login and what it keeps on the device, the call
// wrapper's three outcomes (a refused session ends once, however many calls are refused), the
// shell's first loads, a time-off ask and the log-out.
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../signin/default_server.h"
#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/shell/root_app.h"
#include "core/shell/welcome_page.h"
#include "core/startup/start_app.h"
#include "core/ui/message_bar.h"
#include "staff/app/staff_app_call.h"
#include "staff/app/staff_app_session.h"
#include "staff/screens/app/staff_app_login_page.h"
#include "staff/screens/app/staff_app_shell.h"
#include "staff/screens/app/staff_me_tab.h"
#include "staff/screens/app/staff_money_tab.h"
#include "staff/screens/app/staff_schedule_tab.h"
#include "staff/screens/app/staff_today_tab.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/wait.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// A secure store that notes what the settings held when the token came and went, so the
// order of the writes shows.
class OrderedSecureStore : public MemorySecureStore {
public:
    // One entry for each write or remove, in call order: the operation, the key, then whichever of
    // baseUrl and staffInfo the settings held at that moment. "write staffToken baseUrl" means the
    // address was already stored and the staff record was not.
    QStringList log;
    // The entry is made before the base class does its work, so it shows the settings as they
    // stood when the token was about to change, even if the write then fails.
    QCoro::Task<bool> write(QString key, QString value) override {
        log << "write " + key + seen();
        return MemorySecureStore::write(key, value);
    }
    QCoro::Task<bool> remove(QString key) override {
        log << "remove " + key + seen();
        return MemorySecureStore::remove(key);
    }

private:
    // Reads the shared settings afresh on each call. Each name brings its own leading space, so
    // with nothing stored the entry ends right after the key.
    static QString seen() {
        const SettingsStore& s = SettingsStore::shared();
        return QString(s.text(keys::baseUrl) ? " baseUrl" : "") +
               (s.json(keys::staffInfo) ? " staffInfo" : "");
    }
};

// Stands in for the screen that makes a call. It keeps the texts in order and counts the trips to
// the welcome page, so a test can tell "once" from "four times" without any widgets.
class FakeHost : public StaffAppHost {
public:
    bool shown = true;
    QStringList messages;
    int welcomes = 0;
    bool isShown() const override { return shown; }
    void showMessage(const QString& text) override { messages << text; }
    void openWelcome() override { ++welcomes; }
};

// The reply of a login that succeeds, also used by signIn() to skip the request. It carries the
// token next to the plain fields, so the tests can check that the token is taken out before the
// rest is kept as staffInfo.
const QJsonObject kLogin{
    {"token", "secret-token"},   {"employee_id", 4},    {"shop_id", 1},   {"name", "Yonas Bekele"},
    {"shop", "Demo Barbershop"}, {"vertical", "salon"}, {"role", "staff"}};

// A function and not a constant, because the week entry must carry the date of the day the test
// runs. The amounts agree with each other: 40 percent of 75000 santim in sales is the 30000 of
// commission.
QJsonObject homeReply() {
    return QJsonObject{
        {"name", "Yonas Bekele"},
        {"photo_url", QJsonValue()},
        {"shop", "Demo Barbershop"},
        {"commission_pct", 40},
        {"tips_owed_santim", 5000},
        {"today", QJsonObject{{"sales", 3},
                              {"sales_santim", 75000},
                              {"tips_santim", 5000},
                              {"commission_santim", 30000}}},
        {"month", QJsonObject{{"tips_santim", 20000}}},
        {"week", QJsonArray{QJsonObject{{"date", QDate::currentDate().toString(Qt::ISODate)},
                                        {"status", "work"},
                                        {"start", "08:00"}}}},
        {"bookings", QJsonArray{}},
        {"latest_review", QJsonValue()}};
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name plus
// _data, with init() before and cleanup() after every run. Nothing signed in or scripted in one
// run is meant to reach the next.
class StaffAppShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = zamo::test::freshDevice();
        auto store = std::make_unique<OrderedSecureStore>();
        // The raw pointer must be taken before the move: afterwards the platform owns the store
        // and the local unique_ptr is empty. The tests use secure_ to look inside it.
        secure_ = store.get();
        platform::setSecureStore(std::move(store));
        server_ = std::make_unique<zamo::test::FakeServer>();
        // Built from the fake server's address, so the server has to exist first. A login starts
        // from this default address and not from the one the api holds.
        defaultServer_ = std::make_unique<zamo::test::DefaultServer>(server_->baseUrl());
        api().attemptTimeout = zamo::test::slow(std::chrono::milliseconds(3000));
        setAppLanguage("en");
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(50));
    }
    // The chooser and the sheet runner are static, so they would outlive the test that set them.
    // The chooser of loginPage() holds a reference to a local list, which is gone once that test
    // returns. The default address is dropped before the server it points to.
    void cleanup() {
        StaffAppLoginPage::setShopChooser({});
        StaffScheduleTab::setAskSheetRunner({});
        defaultServer_.reset();
        server_.reset();
    }

    void loginKeepsTheSessionInOrder() {
        // The session starts with another vertical and an address that leads nowhere, so the
        // checks below can only pass if the login replaces both. That the request arrives at all
        // shows it went to the default server.
        SettingsStore::shared().setText(keys::vertical, "barbershop");
        api().setBaseUrl("http://elsewhere.invalid");
        server_->on("POST", "/auth/staff-app/login", FakeReply::json(200, kLogin));
        const auto choices =
            zamo::test::wait(staffAppLogin(" 0912345678 ", " 4321 ", std::nullopt));
        // An empty result means the login is complete. A list would mean that the person has to
        // pick a shop first.
        QVERIFY(!choices);
        const QJsonObject sent = server_->requests().last().json().toObject();
        // The whole body is compared, so this proves two things: the blanks around the phone and
        // PIN are cut off, and without a chosen shop no employee_id key is sent at all.
        QCOMPARE(sent, (QJsonObject{{"phone", "0912345678"}, {"pin", "4321"}}));
        const SignInState& s = api().signIn();
        QCOMPARE(s.baseUrl, server_->baseUrl());
        QCOMPARE(s.role, QString("staff"));
        QCOMPARE(*s.token, QString("secret-token"));
        QCOMPARE(s.displayName, QString("Yonas Bekele"));
        QCOMPARE(s.vertical, QString("salon"));
        QVERIFY(s.staffInfo && !s.staffInfo->contains("token"));
        // baseUrl first, then the token (into the secure store), then staffInfo.
        QCOMPARE(secure_->log, QStringList{"write staffToken baseUrl"});
        QCOMPARE(secure_->values.value("staffToken"), QString("secret-token"));
        const auto stored = SettingsStore::shared().json(keys::staffInfo);
        QVERIFY(stored && !stored->toObject().contains("token"));
        // Searches the raw stored bytes and not one key, so the token is found under whatever name
        // it might have been written.
        QVERIFY(!QString::fromUtf8(sandbox_->storedBytes()).contains("secret-token"));

        // Logged out: the token goes before the record; the address stays.
        zamo::test::wait(staffLogout());
        QCOMPARE(secure_->log.last(), QString("remove staffToken baseUrl staffInfo"));
        QVERIFY(!SettingsStore::shared().json(keys::staffInfo));
        QVERIFY(!secure_->values.contains("staffToken"));
        QVERIFY(!api().signIn().token && !api().signIn().staffInfo);
        // The address outlives the session: a log-out takes away who is signed in, not which
        // server the device talks to.
        QCOMPARE(SettingsStore::shared().text(keys::baseUrl).value_or(""), server_->baseUrl());
    }

    void aSavedSessionOpensTheStaffApp_data() {
        QTest::addColumn<bool>("plain");
        QTest::newRow("in the secure store") << false;
        QTest::newRow("a plain token of an older build") << true;
    }
    void aSavedSessionOpensTheStaffApp() {
        QFETCH(bool, plain);
        SettingsStore& store = SettingsStore::shared();
        // The token is put in exactly one of the two places, so each row shows that its own source
        // is enough to restore the session.
        if (plain)
            store.setText("staffToken", "kept-token");
        else
            secure_->values.insert("staffToken", "kept-token");
        // The record holds no role, yet the restored session has the role "staff": it follows from
        // there being a staff session, not from a stored field.
        store.setJson(keys::staffInfo, QJsonObject{{"name", "Yonas"}, {"vertical", "salon"}});
        zamo::test::wait(restoreSignIn(api()));
        QCOMPARE(chooseHome(api()), FirstScreen::StaffHome);
        QCOMPARE(*api().signIn().token, QString("kept-token"));
        QCOMPARE(api().signIn().role, QString("staff"));
        QCOMPARE(api().signIn().vertical, QString("salon"));
        // The plain copy is gone from the settings; the secret lives in the secure store only.
        QVERIFY(!store.text("staffToken"));
        QCOMPARE(secure_->values.value("staffToken"), QString("kept-token"));
    }

    void aShopChoiceStoresNothing_data() {
        // A QJsonValue can tell a missing key (Undefined) from a key that is null. The rows need
        // both, as either one must count as a finished login.
        QTest::addColumn<QJsonValue>("choose");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("two shops")
            << QJsonValue(QJsonArray{
                   QJsonObject{{"shop", "Demo Barbershop"}, {"name", "Yonas"}, {"employee_id", 4}},
                   QJsonObject{{"shop", "Demo Café"}, {"name", "Yonas"}, {"employee_id", 9}}})
            << false;
        QTest::newRow("choose null is a login") << QJsonValue(QJsonValue::Null) << true;
        // A reply without vertical keeps the type the session had.
        QTest::newRow("no vertical") << QJsonValue(QJsonValue::Undefined) << true;
    }
    void aShopChoiceStoresNothing() {
        QFETCH(QJsonValue, choose);
        QFETCH(bool, signedIn);
        QJsonObject reply = kLogin;
        // Taken out for every row, so the comparison with the earlier vertical holds for a login
        // without the field as well as for a shop choice.
        reply.remove("vertical");
        if (!choose.isUndefined()) reply.insert("choose", choose);
        // With several shops the reply is the list alone, with no token or name in it, so there is
        // nothing yet that could be kept.
        if (choose.isArray()) reply = QJsonObject{{"choose", choose}};
        server_->on("POST", "/auth/staff-app/login", FakeReply::json(200, reply));
        const QString before = api().signIn().vertical;
        const auto choices = zamo::test::wait(staffAppLogin("0912345678", "4321", std::nullopt));
        QCOMPARE(!choices, signedIn);
        QCOMPARE(api().signIn().vertical, before);
        QCOMPARE(bool(SettingsStore::shared().json(keys::staffInfo)), signedIn);
        QCOMPARE(secure_->values.contains("staffToken"), signedIn);
        if (!signedIn) {
            QCOMPARE(choices->size(), 2);
            // The second entry is checked because it shows that the server's order is kept: index
            // 0 would be employee 4, index 1 is employee 9.
            QCOMPARE(choices->at(1).employeeId, 9);
            QVERIFY(!api().signIn().token);
        }
    }

    void callOutcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("replied");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("welcomes");
        QTest::addColumn<bool>("stillSignedIn");
        QTest::newRow("200") << 200 << true << QStringList{} << 0 << true;
        QTest::newRow("500") << 500 << false << QStringList{"Server trouble"} << 0 << true;
        // Only the refusal ends the session. Its row differs from the 500 row in two columns: the
        // welcome page opens once and the person is no longer signed in. In both, the text shown
        // is the server's own detail.
        QTest::newRow("401") << 401 << false << QStringList{"Session over"} << 1 << false;
    }
    void callOutcomes() {
        QFETCH(int, status);
        QFETCH(bool, replied);
        QFETCH(QStringList, messages);
        QFETCH(int, welcomes);
        QFETCH(bool, stillSignedIn);
        signIn();
        const QString detail = status == 401 ? "Session over" : "Server trouble";
        server_->on("GET", "/me/reviews",
                    status == 200 ? FakeReply::json(200, QJsonArray{})
                                  : FakeReply::json(status, QJsonObject{{"detail", detail}}));
        // The host lives on the stack and the call gets only a QPointer to it, which does not own
        // it. It must stay alive until wait() returns, as the messages are read from it
        // afterwards.
        FakeHost host;
        const auto reply = zamo::test::wait(
            staffAppCall(StaffRequest{"GET", "/me/reviews"}, QPointer<StaffAppHost>(&host)));
        QCOMPARE(reply.has_value(), replied);
        QCOMPARE(host.messages, messages);
        QCOMPARE(host.welcomes, welcomes);
        QCOMPARE(bool(api().signIn().token), stillSignedIn);
        QCOMPARE(secure_->values.contains("staffToken"), stillSignedIn);
        QCOMPARE(bool(SettingsStore::shared().json(keys::staffInfo)), stillSignedIn);
        // Checked for every row: not even a refused session forgets the server's address.
        QCOMPARE(SettingsStore::shared().text(keys::baseUrl).value_or(""), server_->baseUrl());
    }

    void fourRefusalsEndTheSessionOnce() {
        signIn();
        for (const char* path : {"/me/home", "/me/pay", "/me/schedule", "/me/reviews"})
            server_->on("GET", path, FakeReply::json(401, QJsonObject{{"detail", "Expired"}}));
        FakeHost host;
        QPointer<StaffAppHost> handle(&host);
        // All four calls are started before the first wait. A QCoro task runs at once up to its
        // first suspension, so the calls are under way together with the same token, and four 401
        // replies come back for one session. Waiting for each in turn would test something else.
        auto a = staffAppCall(StaffRequest{"GET", "/me/home"}, handle);
        auto b = staffAppCall(StaffRequest{"GET", "/me/pay"}, handle);
        auto c = staffAppCall(StaffRequest{"GET", "/me/schedule"}, handle);
        auto d = staffAppCall(StaffRequest{"GET", "/me/reviews"}, handle);
        // A QCoro task cannot be copied, so each one is moved into wait(). All four are waited for
        // before the counts are read, since a late reply could still add a message.
        zamo::test::wait(std::move(a));
        zamo::test::wait(std::move(b));
        zamo::test::wait(std::move(c));
        zamo::test::wait(std::move(d));
        QCOMPARE(host.messages, QStringList{"Expired"});
        QCOMPARE(host.welcomes, 1);
        QVERIFY(!secure_->values.contains("staffToken"));
        QVERIFY(!SettingsStore::shared().json(keys::staffInfo));
    }

    void theShellLoadsAllFourAndSwitchesQuietly() {
        signIn();
        scriptTabs();
        Navigator nav;
        auto* shell = new StaffAppShell;
        nav.push(shell);
        // Four tabs but five requests, because the today tab shows both /me/home and /me/sales.
        QTRY_COMPARE(server_->requests().size(), 5);
        QStringList asked;
        for (const auto& r : server_->requests()) asked << r.path;
        // The loads run side by side and may reach the server in any order, so the paths are
        // sorted before they are compared.
        asked.sort();
        QCOMPARE(asked,
                 (QStringList{"/me/home", "/me/pay", "/me/reviews", "/me/sales", "/me/schedule"}));
        auto* today = qobject_cast<StaffTodayTab*>(shell->tabAt(0));
        // A request on the server's list says nothing about its reply. This waits until the app
        // has taken the reply in.
        QTRY_VERIFY(today->home().has_value());
        QCOMPARE(today->sales().size(), 1);
        // Ends on 0 so that the first tab is also reached by a click. The names in the list must
        // stand in tab order, as i serves both as the position in it and as the expected
        // currentTab().
        for (int i : {1, 2, 3, 0}) {
            QTest::mouseClick(
                shell->findChild<QPushButton*>(QStringList{"staffTabToday", "staffTabMoney",
                                                           "staffTabSchedule", "staffTabMe"}[i]),
                Qt::LeftButton);
            QCOMPARE(shell->currentTab(), i);
        }
        QCOMPARE(server_->requests().size(), 5);
        // Tips and commission in the header: three figures with a rate above 0.
        QVERIFY(today->findChild<QWidget*>("todayCommission"));
    }

    void aFailedHomeChangesNothing() {
        signIn();
        scriptTabs();
        // Must come after scriptTabs(), which registers a good reply for the same path.
        server_->on("GET", "/me/home", FakeReply::json(500, QJsonObject{{"detail", "Down"}}));
        Navigator nav;
        auto* shell = new StaffAppShell;
        nav.push(shell);
        auto* today = qobject_cast<StaffTodayTab*>(shell->tabAt(0));
        QTRY_COMPARE(server_->count("GET", "/me/sales"), 1);
        // A failed load leaves no new state to wait for, so once the sales request is in, the test
        // gives the replies a moment to be handled and then checks that nothing moved.
        QTest::qWait(50);
        QVERIFY(!today->home());
        // The tab keeps its loading view, and the token stays, because a 500 is trouble at the
        // server and not a refusal.
        QVERIFY(today->findChild<QWidget*>("staffTabLoading"));
        QVERIFY(api().signIn().token);
    }

    void theMonthStepsAndDropsAStaleReply() {
        signIn();
        scriptTabs();
        // A fixed day makes the months predictable: 10 June 2025 opens on June, where there is no
        // later month to go to, and one step back gives 1 to 31 May. It is set before the shell is
        // built, as the first load already needs it.
        StaffMoneyTab::setToday([] { return QDate(2025, 6, 10); });
        Navigator nav;
        auto* shell = new StaffAppShell;
        nav.push(shell);
        auto* money = qobject_cast<StaffMoneyTab*>(shell->tabAt(1));
        QTRY_VERIFY(money->pay().has_value());
        // With the five first loads counted here, the last request read further down is the one
        // for May.
        QCOMPARE(server_->requests().size(), 5);
        QVERIFY(!money->findChild<QPushButton*>("payNextMonth")->isEnabled());
        money->shiftPayMonth(-1);
        // The old figures go as soon as the month changes. Without that, the wait on the next line
        // would pass at once on June's reply.
        QVERIFY(!money->pay());
        QTRY_VERIFY(money->pay().has_value());
        QCOMPARE(server_->requests().last().query, QString("start=2025-05-01&end=2025-05-31"));
        QVERIFY(money->findChild<QPushButton*>("payNextMonth")->isEnabled());
        StaffMoneyTab::setToday({});
    }

    void anAskIsSentOnceAndReloads() {
        signIn();
        scriptTabs();
        server_->on("POST", "/me/time-off", FakeReply::json(201, QJsonObject{{"id", 5}}));
        // The person picks Sick and writes a reason with blanks around it.
        StaffScheduleTab::setAskSheetRunner([](QWidget*, TimeOffAsk ask) {
            ask.note = "  Fever ";
            ask.kind = "sick";
            // The inner lambda takes the ask as a parameter because parameters are kept in the
            // coroutine's own frame. Captures would stay in the lambda object, which is gone when
            // this statement ends.
            return [](TimeOffAsk a) -> QCoro::Task<std::optional<TimeOffAsk>> { co_return a; }(ask);
        });
        Navigator nav;
        auto* shell = new StaffAppShell;
        nav.push(shell);
        auto* schedule = qobject_cast<StaffScheduleTab*>(shell->tabAt(2));
        // The first schedule load must be finished before the ask, so that the count of 2 below
        // means one first load and one reload after sending.
        QTRY_VERIFY(schedule->data().has_value());
        zamo::test::wait(schedule->askTimeOff());
        const auto posts = server_->count("POST", "/me/time-off");
        QCOMPARE(posts, 1);
        zamo::test::RecordedRequest post;
        // The list also holds the tabs' GET requests, so the POST is picked out by its method.
        for (const auto& r : server_->requests())
            if (r.method == "POST") post = r;
        const QString tomorrow =
            QDateTime::currentDateTime().addSecs(24 * 3600).date().toString(Qt::ISODate);
        QCOMPARE(post.json().toObject(),
                 (QJsonObject{
                     {"start", tomorrow}, {"end", tomorrow}, {"kind", "sick"}, {"note", "Fever"}}));
        // Only its presence is checked, since the value differs from one ask to the next. Such a
        // key lets a server recognise a repeated request as the same one.
        QVERIFY(!post.header("Idempotency-Key").isEmpty());
        QCOMPARE(server_->count("GET", "/me/schedule"), 2);
        MessageBarHost* bars = MessageBarHost::existing(shell);
        QVERIFY(bars && bars->currentBar());
        QCOMPARE(bars->currentBar()->text(), QString("Sent. You will see the answer here."));
    }

    void logOutGoesToTheWelcomePage() {
        signIn();
        scriptTabs();
        Navigator nav;
        auto* shell = new StaffAppShell;
        nav.push(shell);
        QTRY_COMPARE(server_->requests().size(), 5);
        auto* me = qobject_cast<StaffMeTab*>(shell->tabAt(3));
        // Waits until the tab holds its reviews, so that the click falls on a loaded tab.
        QTRY_VERIFY(me->reviews().has_value());
        QWidget* logout = me->findChild<QWidget*>("meLogout");
        QTest::mouseClick(logout, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<WelcomePage*>(nav.current()));
        // The welcome page replaces the shell and does not lie on top of it, so there is no way
        // back into the closed session.
        QCOMPARE(nav.depth(), 1);
        QVERIFY(!secure_->values.contains("staffToken"));
        QVERIFY(!SettingsStore::shared().json(keys::staffInfo));
        MessageBarHost* bars = MessageBarHost::existing(&nav);
        // A log-out the person asked for is silent, unlike a refused session, which shows the
        // server's text.
        QVERIFY(!bars || !bars->currentBar());
    }

    void loginPage_data() {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("twoShops");
        QTest::addColumn<int>("posts");
        QTest::newRow("three digits: nothing sent") << "432" << false << 0;
        QTest::newRow("one shop: in") << "4321" << false << 1;
        QTest::newRow("two shops: chosen, sent again") << "4321" << true << 2;
    }
    void loginPage() {
        QFETCH(QString, pin);
        QFETCH(bool, twoShops);
        QFETCH(int, posts);
        scriptTabs();
        const QJsonObject choose{
            {"choose",
             QJsonArray{
                 QJsonObject{{"shop", "Demo Barbershop"}, {"name", "Yonas"}, {"employee_id", 4}},
                 QJsonObject{{"shop", "Demo Café"}, {"name", "Yonas"}, {"employee_id", 9}}}}};
        // Two replies in order: the first login gets the list of shops, the second, sent with the
        // chosen employee, gets the session. That is why this row expects two posts.
        if (twoShops)
            server_->onSequence("POST", "/auth/staff-app/login",
                                {FakeReply::json(200, choose), FakeReply::json(200, kLogin)});
        else
            server_->on("POST", "/auth/staff-app/login", FakeReply::json(200, kLogin));
        QStringList offered;
        StaffAppLoginPage::setShopChooser([&offered](QWidget*, QList<StaffShopChoice> choices) {
            for (const auto& c : choices) offered << staffShopChoiceText(c);
            // Picks 9, the second shop, so a page that simply took the first entry would send 4
            // and fail the check at the end.
            return []() -> QCoro::Task<std::optional<qint64>> { co_return 9; }();
        });
        Navigator nav;
        auto* page = new StaffAppLoginPage;
        nav.push(page);
        page->findChild<QLineEdit*>("staffLoginPhone")->setText("0912345678");
        // The PIN is typed key by key so that the field's own input rules apply, as setText()
        // could pass them by. The extra "x" must not get in: "432x" still counts as three digits,
        // and "4321x" is sent as "4321".
        QTest::keyClicks(page->findChild<QLineEdit*>("staffLoginPin"), pin + "x");
        QTest::keyClick(page->findChild<QLineEdit*>("staffLoginPin"), Qt::Key_Return);
        if (posts == 0) {
            QCOMPARE(MessageBarHost::existing(page)->currentBar()->text(),
                     QString("Enter your phone number and your 4-digit PIN"));
            // A PIN that is too short is turned down on the device, before any request is made.
            QCOMPARE(server_->requests().size(), 0);
            return;
        }
        QTRY_VERIFY(qobject_cast<StaffAppShell*>(nav.current()));
        // The shell takes the login page's place, so going back cannot return to the login.
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(server_->count("POST", "/auth/staff-app/login"), posts);
        if (twoShops) {
            QCOMPARE(offered, (QStringList{"Demo Barbershop · Yonas", "Demo Café · Yonas"}));
            QJsonObject last;
            // The shell's own loads may follow the login in the list, so the last POST is looked
            // for and not simply the last request.
            for (const auto& r : server_->requests())
                if (r.method == "POST") last = r.json().toObject();
            QCOMPARE(last,
                     (QJsonObject{{"phone", "0912345678"}, {"pin", "4321"}, {"employee_id", 9}}));
        }
    }

private:
    // Signs in without asking the server: the login reply is applied directly, so the request
    // counts in the tests start from zero. The address is set by hand in both the api and the
    // settings, and the log is cleared so that it covers only what the test does next.
    void signIn() {
        api().setBaseUrl(server_->baseUrl());
        SettingsStore::shared().setText(keys::baseUrl, server_->baseUrl());
        zamo::test::wait(applyStaffAppLogin(kLogin));
        secure_->log.clear();
    }
    // Good replies for all five first loads, to be registered before a shell is pushed, as it
    // starts loading by itself. They answer repeated requests too: the pay reply serves both June
    // and May, the schedule reply both the first load and the reload.
    void scriptTabs() {
        server_->on("GET", "/me/home", FakeReply::json(200, homeReply()));
        server_->on("GET", "/me/sales",
                    FakeReply::json(
                        200, QJsonObject{{"sales", QJsonArray{QJsonObject{{"time", "09:10"},
                                                                          {"kind", "sale"},
                                                                          {"items", "Haircut"},
                                                                          {"status", "verified"},
                                                                          {"bill_santim", 25000},
                                                                          {"tip_santim", 0}}}}}));
        server_->on("GET", "/me/pay",
                    FakeReply::json(200, QJsonObject{{"sales", 1},
                                                     {"commission_pct", 0},
                                                     {"payments", QJsonArray{}},
                                                     {"tip_payouts", QJsonArray{}}}));
        server_->on(
            "GET", "/me/schedule",
            FakeReply::json(200, QJsonObject{{"days", QJsonArray{}}, {"requests", QJsonArray{}}}));
        server_->on("GET", "/me/reviews", FakeReply::json(200, QJsonArray{}));
    }

    std::unique_ptr<zamo::test::SettingsSandbox> sandbox_;
    std::unique_ptr<zamo::test::FakeServer> server_;
    std::unique_ptr<zamo::test::DefaultServer> defaultServer_;
    // Not owned: the platform holds the store. The pointer is set anew by each init(), together
    // with a fresh and empty store.
    OrderedSecureStore* secure_ = nullptr;
};

// The test class is declared in a .cpp with Q_OBJECT, so the generated .moc has to be included
// after it. Without that the program does not link.
QTEST_MAIN(StaffAppShellTest)
#include "app_shell_test.moc"
