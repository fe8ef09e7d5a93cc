// The till against the real local server with its demo business, in the home shell with the
// till's own tabs: a cash sale reaches Today; a sale sent again with its client_ref stays one
// sale; sales queued while the server was gone reach it once each after the app started again.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/rebuild_drafts.h"
#include "core/shell/root_app.h"
#include "core/shell/screens.h"
#include "core/state/pending_sales.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/sale/item_usage.h"
#include "till/sale/offline_sales_queue.h"
#include "till/sale/sale_body.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/registration.h"
#include "till/screens/sale/sale_builder_panel.h"
#include "till/screens/sale/sale_form_page.h"
#include "till/screens/today/today_page.h"

using namespace zamo;

// Each test gets its own settings file, session and demo server from init(). Control runs through
// the real interface: openShell() shows the home shell, sellFirstItem() fills in a sale by taps,
// and the save button sends it. The outcome is then counted in the server's own database through
// live(), so a screen that merely looks right does not pass.
class SaleEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pages change at once, so a test does not find a page still in the middle of an animation.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    // Session, stores, usage counts, pending count and registered screens are shared by the whole
    // process, so each is put back before a test. The settings file is switched first, so that the
    // session made afterwards starts from the empty one. If the server does not start, the check
    // returns before anybody is signed in.
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        ApiSession::resetInstance();
        // Kept in memory, so the tokens of a test do not end up in the secure store of the machine
        // it runs on.
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        forgetItemUsage();
        pendingSalesCount().set(0);
        screens() = Screens{};
        registerTillScreens();
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = local::demoShopId(*server_);
        signIn();
    }
    // The shell goes first, while the server and settings it works with still exist. The settings
    // sandbox goes last, as the session and queue were using its file.
    void cleanup() {
        nav_.reset();
        server_.stop();
        again_.reset();
        screens() = Screens{};
        sandbox_.reset();
    }

    void aCashSaleShowsInToday() {
        OwnerHome* home = openShell();
        // Counted beforehand because the demo business may have sales of its own today; the test
        // compares with before + 1, not with 1.
        const qint64 before = salesToday();
        SaleFormPage* form = sellFirstItem(home, "200");
        QVERIFY(form);
        // The spy has to exist before the click, or a save that ends quickly would be missed and
        // the wait would run out.
        QSignalSpy saved(form, &SaleFormPage::saveEnded);
        QTest::mouseClick(form->paymentPanel()->saveButton(), Qt::LeftButton);
        QVERIFY(saved.wait(test::slow(5000)));
        QCOMPARE(salesToday(), before + 1);

        home->openSection(AppSection::Inbox);  // away and to Today, which loads afresh
        QTest::mouseClick(home->findChild<QAbstractButton*>("tab-today"), Qt::LeftButton);
        TodayPage* today = nullptr;
        // The page is looked up anew on each try, since it may not exist yet right after the
        // click, and it counts once it has finished loading.
        QTRY_VERIFY((today = home->findChild<TodayPage*>()) && !today->isLoading());
        QTRY_COMPARE(today->sales().size(), before + 1);
        // Read from the database by the highest id. The typed "200" birr must have arrived as
        // 20000 santim.
        const local::Row newest =
            live()
                .db()
                .all(
                    "SELECT id, paid_santim, method FROM sales WHERE shop_id = ? ORDER BY id DESC LIMIT 1",
                    {shop_})
                .first();
        QCOMPARE(newest.value("paid_santim").toLongLong(), 20000);
        QCOMPARE(newest.value("method").toString(), QStringLiteral("cash"));
        // The right number of sales could still be the wrong ones, so the new sale is looked for
        // by its id.
        QVERIFY(
            std::any_of(today->sales().cbegin(), today->sales().cend(), [&](const QJsonObject& s) {
                return s["id"].toInteger() == newest.value("id").toLongLong();
            }));
    }

    // A change of language builds the app afresh: the sale being made comes back on the New
    // sale tab with its person, items and cash.
    void aLanguageChangeKeepsTheSaleBeingMade() {
        registerHomeShell();
        // Uses the whole app and not openShell(), because it is RootApp that replaces its
        // navigator when the language changes.
        auto root = std::make_unique<RootApp>();
        root->resize(900, 1500);
        root->show();
        // A guarded pointer, as the old navigator is deleted during the rebuild; it then reads
        // null, which still differs from the new one.
        QPointer<Navigator> before = root->navigator();
        auto* home = qobject_cast<OwnerHome*>(before->current());
        QVERIFY(home);
        QVERIFY(QTest::qWaitFor([home] { return !home->services().isEmpty(); }, 5000));
        SaleFormPage* form = sellFirstItem(home, "200");
        QVERIFY(form && form->state().selection);
        // Copies, because the form they come from goes away with the old shell.
        const SaleSelection chosen = *form->state().selection;
        const qint64 bill = form->state().bill;

        setAppLanguage("am");
        QTRY_VERIFY(root->navigator() != before.data());
        auto* fresh = qobject_cast<OwnerHome*>(root->navigator()->current());
        QVERIFY(fresh);
        QCOMPARE(fresh->tabs().value(fresh->selectedTab()), HomeTab::NewSale);
        auto* again = fresh->findChild<SaleFormPage*>();
        QVERIFY(again);
        QCOMPARE(again->state().selection, std::optional(chosen));
        QCOMPARE(again->state().bill, bill);
        QCOMPARE(again->state().cashText, QString("200"));
        // Both the state and the visible field are checked, since either could be restored without
        // the other.
        QCOMPARE(again->findChild<QLineEdit*>("cashField")->text(), QString("200"));
        // The builder is given time to catch up, whereas the form's state above must be right at
        // once.
        QTRY_COMPARE(again->builder()->model().selection(), std::optional(chosen));
        // What was not taken is gone: a later form starts empty.
        QVERIFY(!RebuildDrafts::instance().has(RebuildDrafts::saleKind));
        // The app is taken down before English returns; otherwise this second change would build
        // it afresh once more.
        root.reset();
        setAppLanguage("en");
    }

    // A Today tab already open loads again when selected after a sale is saved.
    void anOpenTodayShowsTheNewSale() {
        OwnerHome* home = openShell();
        const qint64 before = salesToday();
        // Opened before the sale, so that the page holds a list that is about to be out of date.
        QTest::mouseClick(home->findChild<QAbstractButton*>("tab-today"), Qt::LeftButton);
        TodayPage* today = nullptr;
        QTRY_VERIFY((today = home->findChild<TodayPage*>()) && !today->isLoading());
        QTRY_COMPARE(today->sales().size(), before);
        SaleFormPage* form = sellFirstItem(home, "200");
        QSignalSpy saved(form, &SaleFormPage::saveEnded);
        QTest::mouseClick(form->paymentPanel()->saveButton(), Qt::LeftButton);
        QVERIFY(saved.wait(5000));
        QTest::mouseClick(home->findChild<QAbstractButton*>("tab-today"), Qt::LeftButton);
        // The same page object as before: the new sale must come from loading again, not from a
        // page made anew.
        QCOMPARE(home->findChild<TodayPage*>(), today);
        QTRY_COMPARE(today->sales().size(), before + 1);
    }

    // A reply lost after the server saved: the queue sends the same body again later, and the
    // server knows its client_ref.
    void aClientRefSentTwiceIsOneSale() {
        openShell();
        const qint64 barber = nav_home()->workers().first()["id"].toInteger();
        const qint64 item = nav_home()->services().first()["id"].toInteger();
        const QJsonObject body{{"employee_id", barber},
                               {"lines", QJsonArray{QJsonObject{{"service_id", item}, {"qty", 1}}}},
                               {"method", "cash"},
                               {"client_ref", newClientRef()}};
        // The first sending succeeds, and its reply is simply not used. Queuing the same body
        // afterwards puts the till where a lost reply would have left it.
        test::wait(api().apiPost("/sales", body));
        OfflineSalesQueue::shared().queueOfflineSale(body, "09:05 · Yonas · 150 ETB");
        // 1 means the entry counts as delivered although the server had the sale already; treating
        // that as a failure would keep it in the queue.
        QCOMPARE(test::wait(OfflineSalesQueue::shared().resendOfflineSales()), 1);
        QCOMPARE(countOf(body["client_ref"].toString()), 1);
    }

    void salesQueuedWhileTheServerWasGoneArriveOnceEach() {
        OwnerHome* home = openShell();
        const qint64 before = salesToday();
        // Port and options are noted while the server still runs; the one started later needs
        // both.
        const quint16 port = server_->port();
        const local::LocalServerOptions options = server_.options();
        server_.stop();
        for (int i = 0; i < 3; ++i) {
            // Paid amounts of 100, 101 and 102 birr make the three sales different from one
            // another. saveEnded has to come for them too, although nothing answers: a queued sale
            // ends the save.
            SaleFormPage* form = sellFirstItem(home, QString::number(100 + i));
            QVERIFY(form);
            QSignalSpy saved(form, &SaleFormPage::saveEnded);
            QTest::mouseClick(form->paymentPanel()->saveButton(), Qt::LeftButton);
            QVERIFY(saved.wait(test::slow(5000)));
        }
        QCOMPARE(pendingSalesCount().value(), 3);
        // Noted before the restart, so that the sales can be followed one by one to the server.
        QStringList refs;
        for (const QJsonObject& entry :
             OfflineSalesQueue::shared().readQueueList(keys::offlineSales))
            refs << entry["body"].toObject()["client_ref"].toString();
        QCOMPARE(refs.size(), 3);

        // The app starts again: a fresh session on the same settings store.
        nav_.reset();
        ApiSession::resetInstance();
        SettingsStore::useFile(sandbox_->settingsFile());
        // The count lives in memory and a real restart would lose it, so the new shell has to find
        // it again from the stored queue.
        pendingSalesCount().set(0);
        local::LocalServerOptions plain = options;
        // The shop and its sales have to be those from before the stop, as the count below builds
        // on them; the demo data is not asked for a second time.
        plain.demo = false;
        again_ = std::make_unique<local::LocalServer>(plain);
        QString error;
        QVERIFY2(again_->open(&error), qPrintable(error));
        // listen() returns the port it got, so this check shows that the server is back at its old
        // address.
        QCOMPARE(again_->listen(QHostAddress::LocalHost, port), port);
        signIn(again_.get());

        home = openShell();  // counts the queue, polls, and a good poll sends it
        QTRY_COMPARE_WITH_TIMEOUT(pendingSalesCount().value(), 0, 10000);
        QCOMPARE(salesToday(), before + 3);
        // The total alone could hide one sale lost and another doubled; counting by client_ref
        // rules that out.
        for (const QString& ref : refs) QCOMPARE(countOf(ref), 1);
    }

private:
    // The server to ask for results: the restarted one if a test made it, otherwise the fixture's.
    local::LocalServer& live() { return again_ ? *again_ : *server_; }

    // Signs in as the shop's cashier with a token taken straight from the server, so no sign-in
    // screen is involved. The address is set from the server's actual port, and the till is
    // connected to the shop before the person signs in.
    void signIn(local::LocalServer* on = nullptr) {
        local::LocalServer& server = on ? *on : *server_;
        const qint64 cashier =
            server.db()
                .scalar("SELECT id FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_})
                .toLongLong();
        api().setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        api().attemptTimeout = test::slow(std::chrono::milliseconds(2000));
        api().connectTill(shop_, false);
        api().signInOnline({.token = server.issueToken("staff", cashier, shop_, "cashier"),
                            .role = QStringLiteral("cashier"),
                            .displayName = QStringLiteral("Selam"),
                            .shopId = shop_});
    }

    // Puts a new home shell on screen and waits until both staff and items are there, as a sale
    // needs both. If they do not come it warns and still returns the shell, leaving the failure to
    // the caller's checks.
    OwnerHome* openShell() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1500);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        const bool loaded = QTest::qWaitFor(
            [home] { return !home->workers().isEmpty() && !home->services().isEmpty(); },
            test::slow(5000));
        if (!loaded)
            qWarning("the shop data did not come: %lld staff, %lld items",
                     qint64(home->workers().size()), qint64(home->services().size()));
        return home;
    }
    OwnerHome* nav_home() { return qobject_cast<OwnerHome*>(nav_->current()); }

    // The New sale tab with the shop's first barber and first item chosen.
    SaleFormPage* sellFirstItem(OwnerHome* home, const QString& cash) {
        home->openSection(AppSection::NewSale);
        SaleFormPage* form = nullptr;
        // Without the shop's data there is nothing to sell: the caller's check fails, no crash.
        if (home->services().isEmpty() || home->workers().isEmpty()) return nullptr;
        const qint64 item = home->services().first()["id"].toInteger();
        QAbstractButton* tile = nullptr;
        // Form and tile are both looked up on each round, so a page or tile that is built or
        // replaced during the wait is picked up, and no old pointer is clicked.
        const bool shown = QTest::qWaitFor(
            [&] {
                form = home->findChild<SaleFormPage*>();
                tile =
                    form
                        ? form->findChild<QAbstractButton*>(QStringLiteral("itemTile-%1").arg(item))
                        : nullptr;
                return tile && tile->isVisible();
            },
            test::slow(5000));
        if (!shown) {
            qWarning("no tile of item %lld", item);
            // The form is returned with nothing chosen, so it is the caller's later checks that
            // fail.
            return form;
        }
        const qint64 person = home->workers().first()["id"].toInteger();
        // A missing person tile is no error: the builder shows none to tap when the staff is one
        // person, and chooses that one itself.
        if (auto* who =
                form->findChild<QAbstractButton*>(QStringLiteral("personTile-%1").arg(person)))
            QTest::mouseClick(who, Qt::LeftButton);
        QTest::mouseClick(tile, Qt::LeftButton);
        if (!form->state().selection) qWarning("the taps chose nothing");
        auto* field = form->findChild<QLineEdit*>("cashField");
        // Cleared first, because typing adds to what the field holds: "101" after a leftover "100"
        // would read 100101.
        field->clear();
        QTest::keyClicks(field, cash);
        return form;
    }

    // Counts from the start of the current business day, the first of its two bounds, in seconds
    // as sold_at is compared. The business day comes from the server's own functions, so the test
    // does not assume that it begins at midnight.
    qint64 salesToday() {
        return live()
            .db()
            .scalar(
                "SELECT COUNT(*) FROM sales WHERE shop_id = ? AND sold_at >= ?",
                {shop_, local::businessDayBounds(local::businessDayOf(QDateTime::currentDateTime()))
                            .first.toSecsSinceEpoch()})
            .toLongLong();
    }
    // 1 is the wanted answer for a sale sent twice: 0 means it was lost, 2 that it was taken as
    // new.
    int countOf(const QString& ref) {
        return live()
            .db()
            .scalar("SELECT COUNT(*) FROM sales WHERE shop_id = ? AND client_ref = ?", {shop_, ref})
            .toInt();
    }

    // Members are destroyed from the last to the first, so even without cleanup() the shell would
    // go before the servers, and the settings after them.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<local::LocalServer> again_;
    std::unique_ptr<Navigator> nav_;
    qint64 shop_ = 0;
};

QTEST_MAIN(SaleEndToEndTest)
#include "sale_end_to_end_test.moc"
