// The home shell against the real local server with its demo business: the demo shop's data,
// a payment from the shop phone's stand-in arriving with one poll, the switch to the owner's
// other business, and the cached copy once the server is gone.
#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/business_switcher.h"
#include "core/shell/home/home_nav_bar.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/home/section_page.h"
#include "core/shell/home/shop_title_button.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/ui/message_bar.h"
#include "routes/shell.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;

// Drives a real owner shell against a real local server in the same process, as one long case. The
// server's database is reached directly to look up ids and to add a payment, while the shell sees
// the data through its base URL. Each step builds on what the step before left behind: the loaded
// shell, the inbox count, the sign-in and the stored copy. The steps therefore cannot be reordered
// or run alone. Waiting is done by polling conditions, because loads and switches finish in the
// event loop.
class HomeEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    void theDemoOwnersDay() {
        test::SettingsSandbox sandbox;
        SettingsStore::useFile(sandbox.settingsFile());
        ApiSession::resetInstance();
        setAppLanguage("en");
        auto sound = std::make_unique<FakeAlertSound>();
        // Taken before the move, since `sound` is empty afterwards and the play count is still
        // needed further down.
        FakeAlertSound* plays = sound.get();
        platform::setAlertSound(std::move(sound));
        screens() = Screens{};
        screens().inboxTab = [](HomeContext&) { return new QLabel("inbox"); };

        test::LocalServerFixture server;
        QVERIFY2(server.start({.demo = true, .listen = true}), qPrintable(server.error()));
        QString error;
        const qint64 shop = local::demoShopId(*server);
        const qint64 owner =
            server->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong();

        ApiSession& s = api();
        s.setBaseUrl(server.baseUrl());
        s.attemptTimeout = test::slow(std::chrono::milliseconds(2000));
        s.signInOnline({.token = server->issueToken("owner", owner, shop, "owner"),
                        .role = QStringLiteral("owner"),
                        .displayName = QStringLiteral("Owner"),
                        .shopId = shop});

        Navigator nav;
        nav.resize(800, 700);
        auto* home = new OwnerHome;
        nav.push(home);
        nav.show();
        QTRY_COMPARE(home->shopName(), QString("Demo Barbershop"));
        QCOMPARE(home->findChild<ShopTitleButton*>("shopTitle")->shownName(),
                 QString("Demo Barbershop"));
        QCOMPARE(home->services().size(), 12);
        QVERIFY(home->workers().size() >= 2);
        QTRY_COMPARE(home->inbox().waitingPayments().size(), 2);
        // The poll begun by the shell has to end before the sound count is read, or a sound played
        // late would go unseen. It also keeps that poll apart from the one asked for by hand
        // below.
        QTRY_VERIFY(!home->polling().inbox().inboxPollRunning());
        QCOMPARE(plays->plays, 0);  // what already waited is no news

        // The SMS phone's stand-in adds a payment; the next poll brings it with the sound.
        QVERIFY(local::addIncomingPayment(
            server->db(), {shop, "telebirr", 20000, "Sara Bekele", {}, {}}, &error));
        test::wait(home->inbox().pollInbox());
        // Two payments waited from the demo data and one was added, so three wait now, and the
        // newest stands first.
        QCOMPARE(home->inbox().waitingPayments().size(), 3);
        QCOMPARE(home->inbox().waitingPayments().first()["payer_name"].toString(),
                 QString("Sara Bekele"));
        QCOMPARE(plays->plays, 1);
        QCOMPARE(home->findChild<NavButton*>("tab-inbox")->item().badge, 3);

        // To the owner's other business and back to a fresh shell.
        QTest::mouseClick(home->findChild<QAbstractButton*>("shopTitle"), Qt::LeftButton);
        BusinessSwitcherSheet* sheet = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The sheet may not exist at the first tries, so it is looked up again each time.
                // The assignment inside the condition leaves the found sheet in `sheet` for the
                // code below.
                return (sheet = home->findChild<BusinessSwitcherSheet*>()) && sheet->isVisible();
            },
            test::slow(5000)));
        QAbstractButton* other = nullptr;
        // The sheet has buttons that are not businesses, so a row counts only when its name starts
        // with "shop-" and does not carry the current shop's id.
        for (auto* row : sheet->findChildren<QAbstractButton*>())
            if (row->objectName() != QString("shop-%1").arg(shop) &&
                row->objectName().startsWith("shop-"))
                other = row;
        QVERIFY(other);
        QTest::mouseClick(other, Qt::LeftButton);
        OwnerHome* cafe = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The old shell may be gone by now, so `home` is compared as an address and not
                // used. Waiting for the name as well means the new shell has its shop's data, not
                // just its place in the navigator.
                cafe = qobject_cast<OwnerHome*>(nav.current());
                return cafe && cafe != home && cafe->shopName() == "Demo Café";
            },
            test::slow(8000)));
        QCOMPARE(api().signIn().vertical, QString("cafe"));
        QVERIFY(api().signIn().shopId != shop);
        QTRY_COMPARE(cafe->inbox().waitingPayments().size(), 0);

        // The server goes away; a shell opened now works from its copy.
        server.stop();
        auto* offline = new OwnerHome;
        nav.replaceAll(offline);
        QVERIFY(
            QTest::qWaitFor([&] { return offline->shopName() == "Demo Café"; }, test::slow(10000)));
        // The café has 6 services where the barbershop had 12, so the count also tells whose copy
        // was read.
        QCOMPARE(offline->services().size(), 6);
        // Leaves a moment for a late message to appear; working from the copy must not raise a
        // message bar.
        QTest::qWait(200);
        MessageBarHost* bars = MessageBarHost::existing(offline);
        QVERIFY(!bars || !bars->currentBar());
    }
};

QTEST_MAIN(HomeEndToEndTest)
#include "home_end_to_end_test.moc"
