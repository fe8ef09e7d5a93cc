// The owner's evening against the real local server and its demo business: a flagged sale
// approved counts in Today, one rejected leaves it, a person's tips paid leave nothing owed,
// and a declared CBE account lets the shop phone's payments into the inbox until it is
// removed, after which they are held back again.
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/shell/screens.h"
#include "panels_home.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "shown_widgets.h"
#include "support/local_server_fixture.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/review/daily_review_page.h"
#include "till/screens/review/payment_account_dialogs.h"
#include "till/screens/review/payment_accounts_tab.h"
#include "till/screens/sale_card.h"
#include "till/screens/today/today_page.h"
#include "till/today/today_figures.h"

using namespace zamo;
using test::barText;
using test::shownChild;

// Runs each test against its own local server holding the demo business, with the owner signed in,
// and drives the review page and the accounts tab by clicks and keys. Results are read back from
// the page, from a freshly built Today page and from the server's API. The tests share the server,
// the shop id and the staff list, which init fills in anew; openReview keeps its page in review_
// until cleanup. Nearly every step is asynchronous, so a signal or a poll has to confirm it before
// the next check.
class ReviewEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the server has to be up before the owner can sign in, signing in gives
    // the shop id, and the staff request goes through the signed-in session. Reading the staff
    // from the server keeps their ids equal to those in the demo data.
    void init() {
        sandbox_ = std::make_unique<test::SettingsSandbox>();
        SettingsStore::useFile(sandbox_->settingsFile());
        ApiSession::resetInstance();
        setAppLanguage("en");
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(server_, {.connectTill = false});
        QList<QJsonObject> staff;
        for (const QJsonValue& person : test::wait(api().apiGet("/employees")).toArray())
            staff << person.toObject();
        home_.setStaff(staff);
        home_.roleName = "owner";
    }
    // The page goes before the server it talks to. The screens registry is shared by the whole
    // process, so it is emptied to keep one test's screens out of the next.
    void cleanup() {
        review_.reset();
        server_.stop();
        screens() = Screens{};
    }

    void approvedCountsInTodayAndRejectedLeavesIt() {
        // The demo day already has sales in it, so the test compares differences with this first
        // reading and not fixed totals.
        const TodayFigures before = todayFigures(today());
        DailyReviewPage* review = openReview();
        // The demo data starts with exactly one flagged sale; its id is kept because approving
        // takes it off this list.
        QCOMPARE(review->review().flagged.size(), 1);
        const qint64 approved = review->review().flagged[0]["id"].toInteger();
        test::decideOnSale(review, "reviewApprove", "Paid the rest in cash");
        QCOMPARE(review->review().flagged.size(), 0);
        const TodayFigures after = todayFigures(today());
        QCOMPARE(after.count, before.count + 1);
        // The sale was paid 10000 santim, that is 100 birr. A rise of one sale and the full amount
        // shows that it counted for neither while it was flagged.
        QCOMPARE(after.totalSantim, before.totalSantim + 10000);
        QCOMPARE(statusInToday(approved), QString("verified"));

        // Another sale paid short, rejected: Today no longer lists it.
        const qint64 yonas = personNamed("Yonas Bekele");
        // Ids are given out when the demo data is made, so the item is looked up by name within
        // this shop.
        const qint64 haircut =
            server_->db()
                .scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop_})
                .toLongLong();
        // The sale is posted past the page, straight to the API. Paying 5000 santim for one
        // haircut falls short of the bill, which is what gets it flagged.
        const QJsonObject sale =
            test::wait(api().apiPost(
                           "/sales",
                           {{"client_ref", "review-e2e-1"},
                            {"employee_id", yonas},
                            {"lines", QJsonArray{QJsonObject{{"service_id", haircut}, {"qty", 1}}}},
                            {"method", "cash"},
                            {"cash_paid_santim", 5000}}))
                .toObject();
        QCOMPARE(sale["status"].toString(), QString("flagged"));
        // The page still shows the list from before the post, so it has to load again to see the
        // new sale.
        reload(review);
        QCOMPARE(review->review().flagged.size(), 1);
        test::decideOnSale(review, "reviewReject", "Entered by mistake");
        QCOMPARE(review->review().flagged.size(), 0);
        QCOMPARE(statusInToday(sale["id"].toInteger()), QString());
        // The count stays where the approval left it: the flagged sale had not been added, so
        // rejecting it takes nothing away.
        QCOMPARE(todayFigures(today()).count, after.count);
    }

    void payingTipsLeavesNothingOwed() {
        DailyReviewPage* review = openReview();
        const qint64 meron = personNamed("Meron Haile");
        // The demo data owes her 8000 santim, or 80 birr.
        QCOMPARE(owedTo(review, meron), qint64(8000));
        QPushButton* paid = nullptr;
        // Every tip row has a button of the same name, so the right one is found through the name
        // label in its row. Hidden rows are passed over because findChildren returns them too.
        for (QWidget* row : review->findChildren<QWidget*>("tipRow"))
            if (row->isVisible() && row->findChild<QLabel*>("tipName")->text() == "Meron Haile")
                paid = row->findChild<QPushButton*>("tipPaid");
        QVERIFY(paid);
        // The spy is attached before the click so that it covers the whole action, dialog
        // included.
        QSignalSpy ended(review, &DailyReviewPage::actionEnded);
        paid->click();
        QPushButton* ok = nullptr;
        QTRY_VERIFY((ok = shownChild<QPushButton>(review, "confirmOk")));
        ok->click();
        QVERIFY(ended.wait(test::slow(10000)));
        // Here -1 means that the page has no entry for her; an entry at 0 would fail the check.
        QCOMPARE(owedTo(review, meron), qint64(-1));  // no longer listed
        // The server, unlike the page, still lists her, with a balance of 0. The flag stays false
        // if she is missing, so a vanished record does not pass for a settled one.
        bool listedAtZero = false;
        for (const QJsonValue& b : test::wait(api().apiGet("/tips/balances")).toArray())
            if (b["employee_id"].toInteger() == meron)
                listedAtZero = b["unpaid_santim"].toInteger() == 0;
        QVERIFY(listedAtZero);
    }

    void aDeclaredAccountLetsPaymentsIn() {
        auto tab = std::make_unique<PaymentAccountsTab>();
        QSignalSpy loaded(tab.get(), &PaymentAccountsTab::loaded);
        tab->show();
        QVERIFY(loaded.wait(test::slow(10000)));
        QCOMPARE(tab->accounts().size(), 2);  // the demo's Telebirr and CBE accounts

        QSignalSpy ended(tab.get(), &PaymentAccountsTab::actionEnded);
        shownChild<QPushButton>(tab.get(), "addAccount")->click();
        AddPaymentAccountDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownChild<AddPaymentAccountDialog>(tab.get(), "addAccountDialog")));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("accountCbe"), Qt::LeftButton);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("accountHolderName"), "Abebe Kebede");
        // Typed with spaces, as a person would write it; the last four digits, 0099, are what the
        // later steps know the account by.
        QTest::keyClicks(dialog->findChild<QLineEdit*>("accountNumber"), "1000 2222 0099");
        dialog->findChild<QPushButton*>("addAccountConfirm")->click();
        QVERIFY(ended.wait(test::slow(10000)));
        // The count is read as soon as actionEnded arrives, so the tab must have its new list by
        // the time it sends that signal.
        QCOMPARE(tab->accounts().size(), 3);
        QCOMPARE(tab->accounts().last()["last4"].toString(), QString("0099"));

        // The demo inbox may already hold payments, so its size is taken first and later checks
        // count from it.
        const int inbox = int(test::wait(api().apiGet("/inbox")).toArray().size());
        QCOMPARE(addPayment("FT24E2E00001"), 0);
        QCOMPARE(test::wait(api().apiGet("/inbox")).toArray().size(), inbox + 1);

        // Removed, the next payment to it is held back and asked about.
        for (QWidget* row : tab->findChildren<QWidget*>("accountRow"))
            if (row->isVisible() &&
                row->findChild<QLabel*>("accountSubtitle")->text().endsWith("0099"))
                row->findChild<QAbstractButton*>("accountRemove")->click();
        QPushButton* ok = nullptr;
        QTRY_VERIFY((ok = shownChild<QPushButton>(tab.get(), "confirmOk")));
        ok->click();
        // The same spy serves both actions. wait() needs a new signal, so the one recorded when
        // the account was added does not end it early.
        QVERIFY(ended.wait(test::slow(10000)));
        QCOMPARE(tab->accounts().size(), 2);
        // The program exits with 0 for a payment that is held back as well, so only the inbox and
        // the list of unknown accounts tell the two outcomes apart.
        QCOMPARE(addPayment("FT24E2E00002"), 0);
        QCOMPARE(test::wait(api().apiGet("/inbox")).toArray().size(), inbox + 1);
        bool held = false;
        for (const QJsonValue& a : test::wait(api().apiGet("/accounts/unknown")).toArray())
            held = held || a["last4"].toString() == "0099";
        QVERIFY(held);
    }

private:
    // The returned pointer belongs to review_ and is good until cleanup or the next call.
    DailyReviewPage* openReview() {
        review_ = std::make_unique<DailyReviewPage>(home_);
        review_->resize(520, 900);
        review_->show();
        QSignalSpy loaded(review_.get(), &DailyReviewPage::loaded);
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // cannot have. The lambda takes that return; a timeout is recorded as a failure and the
        // code after it still runs.
        [&] { QVERIFY(loaded.wait(test::slow(10000))); }();
        return review_.get();
    }

    static void reload(DailyReviewPage* page) {
        QSignalSpy loaded(page, &DailyReviewPage::loaded);
        QTest::keyClick(page, Qt::Key_F5);
        [&] { QVERIFY(loaded.wait(test::slow(10000))); }();
    }

    // Today's sales as the Today page loads them.
    QList<QJsonObject> today() {
        // A new page for each call makes the figures come from the server and not from an earlier
        // load.
        TodayPage page(home_);
        QSignalSpy loaded(&page, &TodayPage::loaded);
        // Waiting is only right while the load is running: wait() needs a further signal and would
        // time out if loading had already ended.
        if (page.isLoading()) [&] { QVERIFY(loaded.wait(test::slow(10000))); }();
        return page.sales();
    }

    QString statusInToday(qint64 id) {
        for (const QJsonObject& sale : today())
            if (sale["id"].toInteger() == id) return sale["status"].toString();
        return {};
    }

    // Returns -1 for a person who is not listed, which keeps that case apart from a balance of 0.
    static qint64 owedTo(DailyReviewPage* page, qint64 person) {
        for (const QJsonObject& b : page->review().tipsOwed)
            if (b["employee_id"].toInteger() == person) return b["unpaid_santim"].toInteger();
        return -1;
    }

    qint64 personNamed(const char* name) {
        return server_->db()
            .scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?",
                    {shop_, QString(name)})
            .toLongLong();
    }

    // The shop phone's stand-in: a CBE payment to the account ending in 0099.
    int addPayment(const QString& reference) {
        // Runs the server program as a separate process on the data directory of the running
        // server. Returns its exit code, or -1 if it does not start or takes over 30 seconds. The
        // amount is 12000 santim, or 120 birr.
        QProcess program;
        program.start(test::localServerProgram(),
                      {"add-payment", "--data", server_.dataDir(), "--shop", QString::number(shop_),
                       "--amount-santim", "12000", "--sender", "Tigist Worku", "--provider", "cbe",
                       "--reference", reference, "--account", "0099"});
        if (!program.waitForFinished(30000)) return -1;
        return program.exitCode();
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    test::PanelsHome home_;
    qint64 shop_ = 0;
    std::unique_ptr<DailyReviewPage> review_;
};

QTEST_MAIN(ReviewEndToEndTest)
#include "review_end_to_end_test.moc"
