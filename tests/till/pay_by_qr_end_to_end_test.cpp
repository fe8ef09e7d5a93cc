// Pay by QR against the real local server with its demo business: the sale form hands its sale
// over, the shop phone's stand-in records the customer's payment, the page picks it at its next
// poll, saves it after 3-2-1, and the sale is in Today, recorded once.
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "panels_home.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fire_timer.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/sale/item_usage.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/payqr/pay_by_qr_page.h"
#include "till/screens/sale/item_grid.h"
#include "till/screens/sale/sale_builder_panel.h"
#include "till/screens/sale/sale_form_page.h"

using namespace zamo;

class PayByQrEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without transitions there is no page animation to wait for, and the short bar time keeps
    // notices from lingering.
    void initTestCase() {
        setAppLanguage("en");
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(50));
    }

    void aQrPaymentBecomesTheSale() {
        sandbox_ = test::freshDevice();
        forgetItemUsage();
        // Declared before the home and the navigator, so it is destroyed after them and the pages
        // still have their server while they close.
        test::LocalServerFixture server;
        QVERIFY2(server.start({.demo = true, .listen = true}), qPrintable(server.error()));
        local::Database& db = server->db();
        const qint64 shop = local::demoShopId(*server);
        // MIN(id) settles on one cashier when the demo shop has several.
        const qint64 cashier =
            db.scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                      {shop})
                .toLongLong();
        const qint64 barber =
            db.scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Yonas Bekele'",
                      {shop})
                .toLongLong();
        const qint64 haircut =
            db.scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop})
                .toLongLong();
        api().setBaseUrl(server.baseUrl());
        api().attemptTimeout = test::slow(std::chrono::milliseconds(3000));
        // The cashier is signed in while the barber is the one sold for, so the two ids have
        // different parts in the sale.
        api().signInOnline({.token = server->issueToken("staff", cashier, shop, "cashier"),
                            .role = "cashier",
                            .shopId = shop});

        // The ids must be those of the database, because the form sends them back to the server
        // when it saves. The same holds for the item below.
        test::PanelsHome home({QJsonObject{{"id", barber}, {"name", "Yonas Bekele"}}});
        home.setServices(
            {QJsonObject{{"id", haircut}, {"name", "Haircut"}, {"price_santim", 15000}}});
        Navigator nav;
        nav.resize(900, 800);
        auto* form = new SaleFormPage(home);
        nav.push(form);
        nav.show();
        QWidget* tile = form->builder()->grid()->tileFor(haircut);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        // The bill comes from the price of 15000 given to the home above; the payment recorded
        // later has to reach it.
        QTRY_COMPARE(form->state().bill, 15000);
        form->paymentPanel()->payByQrButton()->click();
        QTRY_COMPARE(nav.depth(), 2);
        auto* page = nav.current()->findChild<PayByQrPage*>();
        QVERIFY(page);
        // The demo shop's Telebirr code is on screen; the inbox's payments are the snapshot.
        QTRY_VERIFY(page->watch().pollTimer()->isActive());
        QCOMPARE(page->pageCount(), 1);

        // The payment is recorded after the poll timer has started, because one found in the
        // page's first read counts as old and isn't picked.
        QString error;
        QVERIFY2(local::receivePayment(
                     db, {shop, "telebirr", 15000, "Sara Bekele", QString("TBQR0001"), {}}, &error),
                 qPrintable(error));
        // Fired by hand, so the test doesn't sit through the poll interval.
        QVERIFY(test::fireTimer(*page->watch().pollTimer()));
        QTRY_VERIFY(page->watch().picked());
        QCOMPARE(page->watch().picked()->value("payer_name").toString(), QString("Sara Bekele"));
        // The first two firings count down and the third saves.
        for (int second = 0; second < 3; ++second)
            QVERIFY(test::fireTimer(*page->watch().countdownTimer()));
        // The page closes itself once the sale is saved, which leaves the form on top with one
        // notice posted and its selection cleared.
        QTRY_COMPARE(nav.depth(), 1);
        QCOMPARE(home.bars.size(), 1);
        QVERIFY(!form->state().selection);

        // Recorded once, from that payment, and listed in Today.
        const QString fromPayment =
            "FROM sales s JOIN payments p ON p.id = s.payment_id "
            "WHERE p.reference = 'TBQR0001'";
        // The join goes through the payment's reference, so a sale made without this payment
        // wouldn't count, and a second save would give 2.
        QCOMPARE(db.scalar("SELECT COUNT(*) " + fromPayment).toInt(), 1);
        const qint64 saleId = db.scalar("SELECT s.id " + fromPayment).toLongLong();
        bool inToday = false;
        // Asked over the API with the cashier's token, so this checks what a client is given and
        // not just what the table holds.
        for (const QJsonValue& sale : test::wait(api().apiGet("/sales")).toArray())
            inToday = inToday || sale["id"].toInteger() == saleId;
        QVERIFY(inToday);
    }

private:
    // A member and not a local, so it outlasts the server, the home and the pages of the test.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

QTEST_MAIN(PayByQrEndToEndTest)
#include "pay_by_qr_end_to_end_test.moc"
