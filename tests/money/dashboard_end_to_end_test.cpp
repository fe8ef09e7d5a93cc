// The owner's Home tab in the real shell against the local server in-process: today's income
// is what the stored sales of today add up to, the days add up to the period, a payment from
// the shop phone shows after a reload and its alert opens the Inbox tab, a closed section page
// reloads the tab while a switch of tabs does not, and a cashier is refused.
#include <QAbstractButton>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/state/pending_sales.h"
#include "core/ui/app_card.h"
#include "money/screens/dashboard_view.h"
#include "money/screens/registration.h"
#include "routes/dashboard.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/inbox/payments_inbox.h"
#include "till/screens/registration.h"

using namespace zamo;

// Runs the owner's Home inside a real Navigator against a demo server in the same process, and
// checks what reaches the screen against what the database holds. Before each test init makes a
// fresh device, registers the screens, starts the server and signs the owner in; openHome then
// builds the window and waits for the first load. The tests share shop_, home_ and nav_, so those
// that use home_ or nav_ must call openHome first. The cashier test needs no window and asks the
// server directly.
class DashboardEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once for the process: the tests read the depth, the current page and visibility straight
    // after an action, without waiting for a transition.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    // The screens are emptied and registered again before any window exists, and the sign-in comes
    // last because it needs the running server. A failed start ends init early, and Qt Test then
    // skips the test itself.
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        pendingSalesCount().set(0);
        screens() = Screens{};
        registerTillScreens();
        registerMoneyScreens();
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(
            server_, {.displayName = QStringLiteral("Abebe Kebede"),
                      .attemptTimeout = test::slow(std::chrono::milliseconds(5000))});
    }
    // The window goes first, while the server its views talk to is still there; the sandbox, made
    // first, goes last.
    void cleanup() {
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        sandbox_.reset();
    }

    void todaysIncomeIsTheStoredSalesOfToday() {
        DashboardView* view = openHome();
        QVERIFY(view);
        const QJsonObject d = *view->data();
        const QDate today = local::ethiopianDayOf(QDateTime::currentSecsSinceEpoch());
        // Income is what was paid less the tip. IS NOT keeps sales whose review is null, which a
        // plain <> would drop, and the half-open range puts a sale at midnight in one day only.
        const qint64 stored =
            server_->db()
                .scalar(
                    "SELECT COALESCE(SUM(paid_santim - tip_santim), 0) FROM sales "
                    "WHERE shop_id = ? AND status = 'verified' AND review IS NOT 'voided' "
                    "AND sold_at >= ? AND sold_at < ?",
                    {shop_, local::ethiopianDayStart(today),
                     local::ethiopianDayStart(today.addDays(1))})
                .toLongLong();
        // Without a sale today the comparison below would pass as 0 against 0.
        QVERIFY(stored > 0);
        QCOMPARE(intOf(d, "today_income_santim"), stored);
        qint64 sum = 0;
        const QJsonArray days = d["days"].toArray();
        QCOMPARE(days.size(), 7);
        for (const QJsonValue& day : days) sum += day["income_santim"].toInteger();
        QCOMPARE(intOf(d, "period_income_santim"), sum);
        QCOMPARE(days.last()["day"].toString(), today.toString(Qt::ISODate));
    }

    void aNewPaymentShowsAfterAReloadAndLeadsToTheInbox() {
        DashboardView* view = openHome();
        QVERIFY(view);
        const qint64 before = intOf(*view->data(), "unassigned_payments");
        // The shop phone's stand-in records a payment, as add-payment does.
        QString error;
        QVERIFY2(local::receivePayment(
                     server_->db(),
                     {shop_, "telebirr", 25000, "Sara Bekele", QString("TBDASH01"), {}}, &error),
                 qPrintable(error));
        QCOMPARE(intOf(*view->data(), "unassigned_payments"), before);  // until a reload
        QSignalSpy ended(view, &DashboardView::loadEnded);
        QTest::keyClick(view, Qt::Key_F5);
        QVERIFY(ended.wait(test::slow(5000)));
        QCOMPARE(intOf(*view->data(), "unassigned_payments"), before + 1);
        AppCard* alert = nullptr;
        QTRY_VERIFY((alert = shown<AppCard>(view, "alert-inbox")));
        QTest::mouseClick(alert, Qt::LeftButton);
        QCOMPARE(home_->tabPage(HomeTab::Inbox)->isVisible(), true);
    }

    void aClosedSectionReloadsATabSwitchDoesNot() {
        DashboardView* view = openHome();
        QVERIFY(view);
        home_->selectTab(1);
        home_->selectTab(0);
        QVERIFY(!view->isLoading());  // a load starts at once when it is asked for
        // A section is pushed on top of Home, hence a depth of 2; its back button is what starts
        // the reload.
        home_->openSection(AppSection::Review);
        QCOMPARE(nav_->depth(), 2);
        QSignalSpy ended(view, &DashboardView::loadEnded);
        QTest::mouseClick(nav_->current()->findChild<QAbstractButton*>("sectionBack"),
                          Qt::LeftButton);
        QVERIFY(ended.wait(test::slow(5000)));
    }

    void aCashierIsRefused() {
        const qint64 cashier =
            server_->db()
                .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                        {shop_})
                .toLongLong();
        api().signInOnline({.token = server_->issueToken("staff", cashier, shop_, "cashier"),
                            .role = QStringLiteral("cashier"),
                            .shopId = shop_});
        // Stays 0 when the request goes through, so a server that answered the cashier would fail
        // the comparison with 403.
        int status = 0;
        try {
            test::wait(api().apiGet("/dashboard?days=7"));
        } catch (const ApiError& e) {
            status = e.status;
        }
        QCOMPARE(status, 403);
    }

private:
    // Returns null on a timeout rather than using QVERIFY, whose plain return does not compile in
    // a function with a result; the caller checks. The view is looked up again on each try, as it
    // may appear later than Home.
    DashboardView* openHome() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1500);
        home_ = new OwnerHome;
        nav_->push(home_);
        nav_->show();
        DashboardView* view = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] { return (view = home_->findChild<DashboardView*>()) && view->data(); },
            test::slow(8000));
        return loaded ? view : nullptr;
    }
    template <class T>
    static T* shown(QWidget* root, const char* name) {
        for (T* w : root->findChildren<T*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    // Not owned here: pushed on nav_ and out of date after cleanup until openHome sets it again.
    OwnerHome* home_ = nullptr;
    qint64 shop_ = 0;
};

QTEST_MAIN(DashboardEndToEndTest)
#include "dashboard_end_to_end_test.moc"
