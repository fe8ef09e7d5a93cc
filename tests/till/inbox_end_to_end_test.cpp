// The Inbox tab against the real local server with its demo business: a payment from the shop
// phone's stand-in shows after one poll and becomes a sale that Today's list holds; a second
// till's assignment of it is refused; the owner's "Yes, add it" brings a held payment in.
#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "panels_home.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/inbox/inbox_widgets.h"
#include "till/screens/inbox/payment_to_sale_sheet.h"
#include "till/screens/inbox/payments_inbox.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale/item_grid.h"
#include "till/screens/sale/sale_builder_panel.h"

using namespace zamo;

namespace {

// A null widget fails the test with a message, but the return leaves only this helper; the caller
// carries on.
void click(QWidget* w) {
    QVERIFY2(w, "nothing to click");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The first waiting payment with this payer name, as a copy that stays usable after the poller
// drops it. Names stand in for ids here, so a test needs a payer that appears once.
std::optional<QJsonObject> waitingFrom(const InboxPoller& inbox, const QString& payer) {
    for (const QJsonObject& p : inbox.waitingPayments())
        if (p.value("payer_name").toString() == payer) return p;
    return std::nullopt;
}

}  // namespace

// Each test calls start() for its own server and demo data, then signInAs(), which needs the
// server's address and shop id, and only then builds screens.
class InboxEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        setAppLanguage("en");
        applyAppTheme();
        // Bars vanish after 50 ms, so a test reads their text from a barShown spy and not from the
        // screen.
        MessageBarHost::setDefaultDuration(std::chrono::milliseconds(50));
    }

    void aPaymentBecomesASaleOnce() {
        start();
        signInAs("staff", cashier_, "cashier");
        test::PanelsHome home(staff_);
        PaymentsInbox inbox(home);
        inbox.show();
        test::wait(inbox.refresh());
        // The demo data may already have payments waiting, so later counts are compared with this
        // one.
        const int before = int(inbox.cards().size());

        // The shop phone's stand-in records a payment, as add-payment does.
        QString error;
        // The payment goes straight into the server's database, so the till knows nothing of it
        // until the poll below. Its 15000 santim equal the haircut price in items_, which is why
        // the sale is expected to be verified.
        QVERIFY2(local::receivePayment(
                     (*server_)->db(),
                     {shop_, "telebirr", 15000, "Sara Bekele", QString("TBE2E001"), {}}, &error),
                 qPrintable(error));
        test::wait(home.inbox().pollInbox());
        QCOMPARE(int(inbox.cards().size()), before + 1);
        const auto payment = waitingFrom(home.inbox(), "Sara Bekele");
        QVERIFY(payment);

        const QJsonObject reply = assign(*payment);
        QCOMPARE(reply.value("status").toString(), QString("verified"));
        QCOMPARE(reply.value("paid_santim").toInteger(), 15000);
        bool inToday = false;
        for (const QJsonValue& sale : test::wait(api().apiGet("/sales")).toArray())
            inToday = inToday || sale["id"].toInteger() == reply.value("id").toInteger();
        QVERIFY(inToday);
        // The assigned payment has to leave the inbox, bringing the count back to where it
        // started.
        test::wait(home.inbox().pollInbox());
        QVERIFY(!waitingFrom(home.inbox(), "Sara Bekele"));
        QCOMPARE(int(inbox.cards().size()), before);

        // A second till still shows the payment and tries too.
        PaymentToSaleSheet late(*payment, staffMembersOf(staff_), catalogItemsOf(items_));
        late.show();
        click(late.builder()->grid()->tileFor(haircut_));
        // Saving needs a selection, which may arrive a moment after the tile is clicked.
        QTRY_VERIFY(late.selection());
        QSignalSpy ended(&late, &PaymentToSaleSheet::assignEnded);
        QSignalSpy bars(MessageBarHost::of(&late), &MessageBarHost::barShown);
        click(late.amountPanel()->saveButton());
        QVERIFY(ended.wait(test::slow(5000)));
        QVERIFY(!late.reply());
        QVERIFY(bars.value(0).value(0).toString().contains("no longer in the inbox"));
        // The refusal on screen is not enough; the database has to hold exactly one sale for this
        // payment.
        QCOMPARE((*server_)
                     ->db()
                     .scalar("SELECT COUNT(*) FROM sales WHERE payment_id = ?",
                             {payment->value("id").toInteger()})
                     .toInt(),
                 1);
    }

    // The held payment is missing from the waiting list until the owner answers. Refreshing first
    // matters, because the question with its "yes" button has to be on the page before it can be
    // found.
    void theOwnerReleasesAHeldPayment() {
        start();
        signInAs("owner", owner_, "owner");
        test::PanelsHome home(staff_);
        home.roleName = "owner";
        PaymentsInbox inbox(home);
        inbox.show();
        test::wait(inbox.refresh());
        QVERIFY(!waitingFrom(home.inbox(), "Bereket Alemu"));
        QPushButton* yes = inbox.findChild<QPushButton*>("accountYes-5521");
        QVERIFY(yes);
        QSignalSpy ended(&inbox, &PaymentsInbox::actionEnded);
        click(yes);
        QVERIFY(ended.wait(test::slow(5000)));
        QVERIFY(waitingFrom(home.inbox(), "Bereket Alemu"));
        // The payment must be there as soon as the action ends, while the question may take a
        // little longer to leave the page, so only this check polls.
        QTRY_VERIFY(!inbox.findChild<QWidget*>("question-5521"));
    }

private:
    // Settings are pointed at the sandbox and the session is reset before the server starts, so
    // nothing from an earlier test carries over. Ids are looked up by role or name in the demo
    // data, so they need not be fixed here.
    void start() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        ApiSession::resetInstance();
        server_ = std::make_unique<test::LocalServerFixture>();
        QVERIFY2(server_->start({.demo = true, .listen = true}), qPrintable(server_->error()));
        shop_ = local::demoShopId(**server_);
        Database& db = (*server_)->db();
        owner_ = db.scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        cashier_ = db.scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                             {shop_})
                       .toLongLong();
        const qint64 barber =
            db.scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Yonas Bekele'",
                      {shop_})
                .toLongLong();
        haircut_ = db.scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop_})
                       .toLongLong();
        // These lists feed the sheets directly, with real ids from the server, so that the sale
        // they send refers to rows that exist there.
        staff_ = {QJsonObject{{"id", barber}, {"name", "Yonas Bekele"}}};
        items_ = {QJsonObject{{"id", haircut_}, {"name", "Haircut"}, {"price_santim", 15000}}};
    }
    // The token is issued by the server object itself, so no sign-in screen or request is
    // involved.
    void signInAs(const QString& kind, qint64 subject, const QString& role) {
        api().setBaseUrl(server_->baseUrl());
        api().attemptTimeout = test::slow(std::chrono::milliseconds(3000));
        api().signInOnline({.token = (*server_)->issueToken(kind, subject, shop_, role),
                            .role = role,
                            .shopId = shop_});
    }
    // Goes through the sheet as a cashier would: tile, selection, save. The QTRY macros cannot be
    // used in a function that returns a value, so a step that times out gives an empty object, and
    // the caller's check for "verified" then fails.
    QJsonObject assign(const QJsonObject& payment) {
        PaymentToSaleSheet sheet(payment, staffMembersOf(staff_), catalogItemsOf(items_));
        sheet.show();
        click(sheet.builder()->grid()->tileFor(haircut_));
        if (!QTest::qWaitFor([&] { return bool(sheet.selection()); }, test::slow(5000))) return {};
        QSignalSpy ended(&sheet, &PaymentToSaleSheet::assignEnded);
        click(sheet.amountPanel()->saveButton());
        if (!ended.wait(test::slow(5000))) return {};
        return sheet.reply().value_or(QJsonObject{});
    }

    using Database = local::Database;
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::LocalServerFixture> server_;
    qint64 shop_ = 0, owner_ = 0, cashier_ = 0, haircut_ = 0;
    QList<QJsonObject> staff_, items_;
};

QTEST_MAIN(InboxEndToEndTest)
#include "inbox_end_to_end_test.moc"
