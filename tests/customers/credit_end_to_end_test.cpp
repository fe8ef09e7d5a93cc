// The credit screens against the local server in-process: a cashier gives on credit by
// counting items and the book, the ledger and the customer's record agree to the santim; over
// the limit the cashier reads the refusal while the owner gives anyway; money paid back above
// the balance leaves the customer paid in advance; a removal gives the balance back; the bill
// goes out by SMS and its PDF link opens.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/platform/url_opener.h"
#include "core/ui/message_bar.h"
#include "customers/screens/credit/credit_book_page.h"
#include "customers/screens/credit/credit_ledger_page.h"
#include "customers/screens/credit/credit_payment_page.h"
#include "customers/screens/credit/credit_rows.h"
#include "customers/screens/credit/give_on_credit_page.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// This gives the first visible dialog it meets, in no promised order, so it suits a moment when a
// single dialog is open. With a sheet behind the question, otherDialog is used.
QDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

QString barText(QWidget* context) {
    MessageBarHost* host = MessageBarHost::existing(context);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

}  // namespace

class CreditEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        auto urls = std::make_unique<FakeUrlOpener>();
        // The plain pointer is taken before ownership moves to the platform. It stays valid until
        // another opener is set, which happens in the next init.
        urls_ = urls.get();
        platform::setUrlOpener(std::move(urls));
        setAppLanguage("en");
        // QVERIFY2 leaves init when the server does not start, so the sign-in and the insert below
        // never run against a stopped server.
        QVERIFY2(server_.start({.demo = true, .listen = true, .copiedDemo = true}),
                 qPrintable(server_.error()));
        test::signInDemoOwner(server_, {.attemptTimeout = std::chrono::milliseconds(5000)});
        tokens_ = test::demoTokens(server_);
        // The limit is 50000 santim, which is 500 in the amount fields; the 600 typed later is
        // above it. The phone is stored with spaces, so the SMS test can check the number is
        // joined up.
        customer_ = server_->db().insert(
            "INSERT INTO customers (shop_id, name, phone, credit_limit_santim, created_at) "
            "VALUES (?, 'Kebede Alemu', '+251 911 22 33 44', 50000, 'now')",
            {tokens_.shop});
    }
    void cleanup() {
        // The server stops first, while the sandbox made before it in init still exists.
        server_.stop();
        sandbox_.reset();
    }

    void aCashierGivesByItemsAndEveryScreenAgrees() {
        as("cashier");
        // The two active items with the lowest ids, in id order, so items[0] always has the lower
        // id.
        const auto items = server_->db().all(
            "SELECT id, price_santim FROM items WHERE shop_id = ? AND active = 1 ORDER BY id LIMIT 2",
            {tokens_.shop});
        CreditLedgerPage ledger(nullptr, customer_, "Kebede Alemu");
        QTRY_VERIFY_WITH_TIMEOUT(ledger.ledger().has_value(), 10000);
        GiveOnCreditPage sheet(customer_, "Kebede Alemu", &ledger);
        sheet.show();
        // The buttons pressed below belong to the items, so the list has to be loaded first.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.take().items().isEmpty(), 10000);
        const qint64 first = items[0]["id"].toLongLong();
        const qint64 second = items[1]["id"].toLongLong();
        // The item with the higher id is pressed first. In id order, the position check below
        // could not tell the order counted from the order listed.
        QTest::mouseClick(
            sheet.findChild<QAbstractButton*>(QStringLiteral("giveOnCreditMore_%1").arg(second)),
            Qt::LeftButton);
        QTest::mouseClick(
            sheet.findChild<QAbstractButton*>(QStringLiteral("giveOnCreditMore_%1").arg(first)),
            Qt::LeftButton);
        const qint64 expected =
            items[0]["price_santim"].toLongLong() + items[1]["price_santim"].toLongLong();
        // The two prices must fit the 50000 limit, or the save would be refused for a reason this
        // test is not about.
        QVERIFY(expected <= 50000);
        QTest::mouseClick(sheet.findChild<QPushButton*>("giveOnCreditSave"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sheet.result() == QDialog::Accepted, 10000);

        // The items went in the order counted, priced by the server.
        const auto lines = server_->db().all(
            "SELECT service_id FROM credit_entry_items i JOIN credit_entries e ON e.id = i.entry_id "
            "WHERE e.customer_id = ? ORDER BY i.position",
            {customer_});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["service_id"].toLongLong(), second);

        ledger.loadCreditLedger();
        // The ledger was loaded before the sale, so it still has the old balance until the new
        // load comes in; the comparison is therefore repeated.
        QTRY_COMPARE_WITH_TIMEOUT(intOf(*ledger.ledger(), "balance_now_santim"), expected, 10000);
        QCOMPARE(ledger.rowList()->rows().size(), 1);
        CreditBookPage book(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(book.book().has_value(), 10000);
        bool listed = false;
        // The book is searched for this customer because other customers may be listed too. Once
        // found, the flag stays true.
        for (const QJsonValue& v : listOf(*book.book(), "customers"))
            listed |= intOf(v.toObject(), "id") == customer_ &&
                      intOf(v.toObject(), "balance_santim") == expected;
        QVERIFY(listed);
        // The customer's record is the third place the balance is read from, after the ledger and
        // the book. All of them must give the same sum in santim.
        const QJsonValue record =
            test::wait(api().apiGet(QStringLiteral("/customers/%1").arg(customer_)));
        QCOMPARE(intOf(record.toObject(), "balance_santim"), expected);
    }

    // Over the limit a cashier reads the server's words in the bar and nothing is saved; the
    // owner is asked and gives anyway.
    void onlyTheOwnerGivesAnyway() {
        as("cashier");
        CreditLedgerPage ledger(nullptr, customer_, "Kebede Alemu");
        {
            // The cashier's sheet lives in its own block, so it is gone before the owner's sheet
            // opens and cannot be mistaken for the question.
            GiveOnCreditPage sheet(customer_, "Kebede Alemu", &ledger);
            sheet.show();
            // The field takes whole birr: 600 is 60000 santim, 10000 above the limit.
            sheet.findChild<QLineEdit*>("giveOnCreditAmount")->setText("600");
            QTest::mouseClick(sheet.findChild<QPushButton*>("giveOnCreditSave"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(barText(&sheet).contains("above the limit"), 10000);
            QTRY_VERIFY(!sheet.saving());
            QVERIFY(sheet.isVisible());
            // The sheet is a dialog itself and may be the one found; another visible one would
            // mean the cashier was asked the owner's question.
            QVERIFY(!shownDialog() || shownDialog() == &sheet);
            QCOMPARE(entries(), 0);
        }
        as("owner");
        GiveOnCreditPage sheet(customer_, "Kebede Alemu", &ledger);
        sheet.show();
        sheet.findChild<QLineEdit*>("giveOnCreditAmount")->setText("600");
        QTest::mouseClick(sheet.findChild<QPushButton*>("giveOnCreditSave"), Qt::LeftButton);
        QDialog* question = nullptr;
        // The owner's sheet is still visible behind the question, so the search has to skip it.
        QTRY_VERIFY_WITH_TIMEOUT((question = otherDialog(&sheet)) != nullptr, 10000);
        // The sheet counts as saving while the question is open; the save ends only after the
        // answer.
        QVERIFY(sheet.saving());
        QTest::mouseClick(question->findChild<QPushButton*>("confirmOk"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sheet.result() == QDialog::Accepted, 10000);
        QCOMPARE(entries(), 1);
        // The entry itself records that it went over the limit.
        QCOMPARE(server_->db()
                     .scalar("SELECT forced FROM credit_entries WHERE customer_id = ?", {customer_})
                     .toInt(),
                 1);
    }

    // Paying back more than is owed is allowed; the ledger then reads "Paid in advance". A
    // removed payment gives the balance back and its row can no longer be pressed.
    void paidInAdvanceAndARemoval() {
        as("owner");
        // The debt of 10000 santim is made directly through the API, since giving on credit is not
        // what this test checks.
        test::wait(api().apiPost(QStringLiteral("/credit/%1/take").arg(customer_),
                                 {{"amount_santim", 10000}}));
        CreditLedgerPage ledger(nullptr, customer_, "Kebede Alemu");
        QTRY_VERIFY_WITH_TIMEOUT(ledger.ledger().has_value(), 10000);
        CreditPaymentPage pay(customer_, intOf(*ledger.ledger(), "balance_now_santim"), &ledger);
        pay.show();
        // The field starts with the whole balance: 10000 santim is shown as 100.
        QCOMPARE(pay.findChild<QLineEdit*>("creditPaymentAmount")->text(), QString("100"));
        // Paying 250 is 25000 santim against 10000 owed, which leaves -15000.
        pay.findChild<QLineEdit*>("creditPaymentAmount")->setText("250");
        pay.setMethod("telebirr");
        QTest::mouseClick(pay.findChild<QPushButton*>("creditPaymentSave"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(pay.result() == QDialog::Accepted, 10000);
        ledger.loadCreditLedger();
        QTRY_COMPARE_WITH_TIMEOUT(intOf(*ledger.ledger(), "balance_now_santim"), qint64(-15000),
                                  10000);
        // A negative balance is money the customer has left with the shop, and the card's label
        // has to say so.
        QCOMPARE(ledgerBalanceCard(*ledger.ledger()).label, QString("Paid in advance"));
        QCOMPARE(
            server_->db()
                .scalar("SELECT method FROM credit_entries WHERE kind = 'pay' AND customer_id = ?",
                        {customer_})
                .toString(),
            QString("telebirr"));

        ledger.show();
        QTRY_VERIFY(ledger.rowList() && ledger.rowList()->rows().size() == 2);
        // Row 0 is the payment, so the newest entry comes first; the next line makes sure of it
        // before the entry is removed.
        const QJsonObject payment = ledger.rowList()->rows().at(0).record;
        QVERIFY(!isTake(payment));
        // The removal waits in its own dialog for a reason, so the task is kept while the dialog
        // is filled in. The payment sheet has closed by now, so shownDialog finds the right one.
        auto removal = ledger.removeCreditEntry(payment);
        QDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = shownDialog()) != nullptr, 10000);
        dialog->findChild<QLineEdit*>("removeEntryReason")->setText("Wrong customer");
        QTest::mouseClick(dialog->findChild<QPushButton*>("removeEntryConfirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(removal.isReady(), 10000);
        // Without the payment the balance goes from -15000 back to 10000, the sum first given.
        QTRY_COMPARE_WITH_TIMEOUT(intOf(*ledger.ledger(), "balance_now_santim"), qint64(10000),
                                  10000);
        // The removed entry keeps its place in the list but is disabled. The list is fetched anew
        // on each try because a load may replace it.
        QTRY_VERIFY(ledger.rowList() && !ledger.rowList()->rows().at(0).enabled);
    }

    // The bill by SMS carries the server's text to the number; the PDF link opens in the
    // browser through the checked opener.
    void theBillBySmsAndAsPdf() {
        as("cashier");
        // The note is a word to look for: it has to turn up in the text of the SMS.
        test::wait(api().apiPost(QStringLiteral("/credit/%1/take").arg(customer_),
                                 {{"amount_santim", 4200}, {"note", "Tea"}}));
        CreditLedgerPage ledger(nullptr, customer_, "Kebede Alemu");
        ledger.show();
        QTRY_VERIFY_WITH_TIMEOUT(ledger.ledger().has_value(), 10000);
        // The bill is sent twice, once by each choice, and each sending ends before the next
        // begins. The opened links are therefore the SMS first and the PDF second.
        for (const char* choice : {"creditBillSms", "creditBillPdf"}) {
            auto send = ledger.sendCreditBill();
            QDialog* sheet = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((sheet = shownDialog()) != nullptr, 10000);
            QTest::mouseClick(sheet->findChild<QPushButton*>(choice), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(send.isReady(), 10000);
        }
        QCOMPARE(urls_->opened.size(), 2);
        const QUrl sms = urls_->opened.at(0);
        QCOMPARE(sms.scheme(), QString("sms"));
        // The spaces of the stored number are gone in the link.
        QVERIFY2(sms.toString().startsWith("sms:+251911223344"), qPrintable(sms.toString()));
        // The message is percent-encoded inside the link, so it is decoded before the search.
        QVERIFY(sms.toString(QUrl::FullyDecoded).contains("Tea"));
        const QUrl pdf = urls_->opened.at(1);
        QVERIFY2(pdf.path().startsWith("/files/"), qPrintable(pdf.toString()));
        // The link's path is also downloaded, and the content must start with the "%PDF" mark that
        // opens a PDF file.
        QVERIFY(test::wait(api().downloadFile(pdf.path())).startsWith("%PDF"));
    }

private:
    // This changes the token and the role together and leaves the rest of the sign-in as it is.
    // Any role other than "owner" gets the cashier's token.
    void as(const QString& role) {
        test::setSignIn([this, role](SignInState& s) {
            s.token = role == u"owner" ? tokens_.owner : tokens_.cashier;
            s.role = role;
        });
    }
    // The count is taken from the database, so it shows what was really saved whatever the sheet
    // says.
    int entries() {
        return server_->db()
            .scalar("SELECT COUNT(*) FROM credit_entries WHERE customer_id = ?", {customer_})
            .toInt();
    }
    QDialog* otherDialog(QDialog* than) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d != than && d->isVisible()) return d;
        return nullptr;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    test::DemoTokens tokens_;
    // Not owned here: the platform holds the opener, and this pointer just reads the links it was
    // given.
    FakeUrlOpener* urls_ = nullptr;
    qint64 customer_ = 0;
};

QTEST_MAIN(CreditEndToEndTest)
#include "credit_end_to_end_test.moc"
