// The pay statements page and the person's sales against a scripted server: what they ask
// for, what the cards show, the month arrows, sending, the sort and period chips, the tip
// correction (sent, cancelled, unreadable, not offered) and the call.
#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/ui/message_bar.h"
#include "staff/screens/pay/pay_statements_page.h"
#include "staff/screens/pay/staff_sales_page.h"
#include "support/fresh_device.h"

using namespace zamo;
using test::FakeReply;

namespace {

// The id 4 ties this statement to the rest of the test: it ends the widget names, as in
// paySales_4, and stands in the send route.
QJsonObject yonas() {
    return {{"employee_id", 4},
            {"name", "Yonas Bekele"},
            {"sales", 1},
            {"commission_pct", 30},
            {"commission_santim", 90000},
            {"advances_santim", 50000},
            {"commission_due_santim", 40000},
            {"salary_paid_santim", 0},
            {"tips_santim", 1500},
            {"tips_unpaid_total_santim", 2500}};
}

// The lines and payment are the same for each sale; the tests differ by status, method, time and
// amounts.
QJsonObject sale(qint64 id, const QString& status, const QString& method, const QString& at,
                 qint64 bill, qint64 tip, qint64 paid) {
    return {{"id", id},
            {"status", status},
            {"method", method},
            {"created_at", at},
            {"bill_santim", bill},
            {"tip_santim", tip},
            {"paid_santim", paid},
            {"kind", "sale"},
            {"lines", QJsonArray{QJsonObject{{"name", "Haircut"}, {"qty", 1}}}},
            {"payment", QJsonValue()}};
}

// Three sales chosen so that the two sorts give different orders and each tip rule has its case:
// sale 1 is verified with a tip, sale 2 is void with a tip, sale 3 is pending with none. The flag
// switches editing for the whole reply.
QJsonObject salesReply(bool canEdit) {
    return {{"can_edit_tips", canEdit},
            {"tips_unpaid_santim", 2500},
            {"totals", QJsonObject{{"sales", 3},
                                   {"sales_santim", 90000},
                                   {"tips_santim", 1050},
                                   {"verified", 1},
                                   {"waiting", 1},
                                   {"flagged", 0}}},
            {"sales",
             QJsonArray{
                 sale(1, "verified", "telebirr", "2026-05-09T09:30:00+03:00", 20000, 1050, 21050),
                 sale(2, "void", "cash", "2026-05-09T11:00:00+03:00", 50000, 500, 50500),
                 sale(3, "pending", "cbe", "2026-05-09T10:00:00+03:00", 20000, 0, 20000)}}};
}

QList<qint64> idsOf(const QList<QJsonObject>& sales) {
    QList<qint64> out;
    for (const QJsonObject& s : sales) out << s.value("id").toInteger();
    return out;
}

}  // namespace

// Drives the real pages against a fake server in the same process: a test scripts the replies,
// opens a page, waits for its loaded signal, then reads child widgets by object name and the
// requests the server recorded. Renaming a widget in the pages therefore breaks these tests.
class PayPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so settings, server, sign-in and URL opener start anew and
    // no recorded request carries over.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::seconds(5));
        setAppLanguage("en");
        auto opener = std::make_unique<FakeUrlOpener>();
        // The pointer is taken before the move, which leaves opener empty. Ownership goes to the
        // platform layer; urls_ is just a view for reading what was opened.
        urls_ = opener.get();
        platform::setUrlOpener(std::move(opener));
    }
    // The pages go before the server they talk to, and the settings last. Qt Test runs this after
    // a failed test too. Clearing sales_ also matters to label(), which searches the sales page
    // whenever there is one.
    void cleanup() {
        pay_.reset();
        sales_.reset();
        server_.reset();
        sandbox_.reset();
    }

    void statementsOfTheMonthAndTheArrows() {
        server_->on("GET", "/payroll", FakeReply::json(200, QJsonArray{yonas()}));
        openPay();
        QVERIFY(waitLoaded());
        // The page's clock stands at 15 January 2026, so the current month ends on the 15th and
        // the forward arrow is off.
        QCOMPARE(lastQuery("/payroll"), QString("start=2026-01-01&end=2026-01-15"));
        QVERIFY(!pay_->findChild<QWidget*>("payMonthForward")->isEnabled());
        QCOMPARE(label("payMonthTitle"), QString("Jan 2026"));
        QCOMPARE(label("paySales_4"), QString("1 sale"));
        QCOMPARE(label("payRowAmount_advances_4"), QString("− 500 ETB"));
        QCOMPARE(label("payRowLabel_commission_4"), QString("Commission (30%)"));
        // Without the shell nobody offers the expense form.
        QVERIFY(!pay_->findChild<QWidget*>("payRecordAdvance")->isVisibleTo(pay_.get()));

        // The checks up to waitLoaded() look at the state right after the click: the old month's
        // statements are already gone and a note stands in their place, so January's figures
        // cannot be read under December's title.
        QTest::mouseClick(pay_->findChild<QAbstractButton*>("payMonthBack"), Qt::LeftButton);
        QVERIFY(!pay_->statements());
        QVERIFY(pay_->findChild<QWidget*>("payNote"));
        QVERIFY(waitLoaded());
        // A past month is asked for up to its last day, and from there the way forward opens.
        QCOMPARE(lastQuery("/payroll"), QString("start=2025-12-01&end=2025-12-31"));
        QCOMPARE(label("payMonthTitle"), QString("Dec 2025"));
        QVERIFY(pay_->findChild<QWidget*>("payMonthForward")->isEnabled());
    }

    // The two replies are used in turn, the first for opening and the second for the change of
    // month.
    void anEmptyTeamAndAFailedLoad() {
        server_->onSequence("GET", "/payroll",
                            {FakeReply::json(200, QJsonArray{}),
                             FakeReply::json(500, QJsonObject{{"detail", "Server trouble"}})});
        openPay();
        QVERIFY(waitLoaded());
        QCOMPARE(label("payEmpty"), QString("Add your team to see who is working"));
        QVERIFY(pay_->findChild<QWidget*>("payNote"));
        // loaded is emitted for a failed request too, which is why the same wait works here; the
        // missing statements and the message tell the failure apart from an empty team.
        pay_->changeMonth(-1);
        QVERIFY(waitLoaded());
        // The loading stays; the failure is told.
        QVERIFY(!pay_->statements());
        QCOMPARE(barText(pay_.get()), QString("Server trouble"));
    }

    void sendingAStatement() {
        server_->on("GET", "/payroll", FakeReply::json(200, QJsonArray{yonas()}));
        server_->onSequence("POST", "/payroll/4/send",
                            {FakeReply::json(200, QJsonObject{{"sent", true}}),
                             FakeReply::json(409, QJsonObject{{"detail", "Not linked"}})});
        openPay();
        QVERIFY(waitLoaded());
        // The spy is set up before the click, so the signal cannot be missed.
        QSignalSpy sent(pay_.get(), &PayStatementsPage::sent);
        QTest::mouseClick(pay_->findChild<QAbstractButton*>("paySend_4"), Qt::LeftButton);
        QVERIFY(sent.wait(5000));
        // The statement is sent for the period on display, the same one the page loaded.
        QCOMPARE(lastQuery("/payroll/4/send"), QString("start=2026-01-01&end=2026-01-15"));
        QCOMPARE(barText(pay_.get()), QString("Sent to Yonas Bekele on Telegram"));
    }

    // Sorting works on the sales already loaded, while a new period asks the server again.
    void salesSortAndPeriods() {
        server_->on("GET", "/staff/4/sales", FakeReply::json(200, salesReply(true)));
        openSales({{"id", 4}, {"name", "Yonas Bekele"}});
        QVERIFY(waitSales());
        QCOMPARE(lastQuery("/staff/4/sales"), QString("days=1"));
        // Newest first is the starting order: 11:00, 10:00, 09:30.
        QCOMPARE(idsOf(sales_->cards()->sales()), (QList<qint64>{2, 3, 1}));
        QCOMPARE(label("staffSalesTotalSecond_proven"), QString("1 waiting"));
        const int asked = int(server_->requests().size());
        QTest::mouseClick(sales_->findChild<QAbstractButton*>("staffSalesSort_low"),
                          Qt::LeftButton);
        // By bill plus tip the amounts are 20000 for sale 3, 21050 for sale 1 and 50500 for sale
        // 2. The unchanged request count below shows that no new load was made.
        QCOMPARE(idsOf(sales_->cards()->sales()), (QList<qint64>{3, 1, 2}));
        QCOMPARE(int(server_->requests().size()), asked);
        QTest::mouseClick(sales_->findChild<QAbstractButton*>("staffSalesDays_30"), Qt::LeftButton);
        QVERIFY(waitSales());
        QCOMPARE(lastQuery("/staff/4/sales"), QString("days=30"));
        // The period chips exclude each other: choosing 30 days releases the 1-day chip.
        QVERIFY(sales_->findChild<QAbstractButton*>("staffSalesDays_30")->isChecked());
        QVERIFY(!sales_->findChild<QAbstractButton*>("staffSalesDays_1")->isChecked());
    }

    // An empty notice is a statement about the person's sales, so it may appear after an answer
    // but not after a failure.
    void emptyAndFailedReplies() {
        server_->onSequence("GET", "/staff/4/sales",
                            {FakeReply::json(500, QJsonObject{{"detail", "Server trouble"}}),
                             FakeReply::json(200, QJsonObject{{"can_edit_tips", false}})});
        openSales({{"id", 4}, {"name", "Yonas Bekele"}});
        QVERIFY(waitSales());
        QVERIFY(!sales_->findChild<QWidget*>("staffSalesTotals"));
        // The notice exists from the start and is hidden, so its visibility is tested; the totals
        // are tested for existence. isVisibleTo asks about the widget itself relative to the page,
        // whether or not the page is on screen.
        QVERIFY(!sales_->findChild<QWidget*>("staffSalesEmpty")->isVisibleTo(sales_.get()));
        sales_->setDays(7);
        QVERIFY(waitSales());
        QVERIFY(sales_->findChild<QWidget*>("staffSalesEmpty")->isVisibleTo(sales_.get()));
        QVERIFY(!sales_->findChild<QWidget*>("staffSalesTotals"));
    }

    // An empty typed value means that the field is left as the dialog filled it.
    void correctingATip_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<qint64>("sent");  // -1: nothing sent
        QTest::newRow("unchanged keeps the santim") << "" << true << qint64(1050);
        // 12 birr is more than the 10.50 ETB the dialog names as the limit, and it is still sent:
        // the client refuses what it cannot read or what is negative, and the limit is the
        // server's to enforce.
        QTest::newRow("a new amount") << "12" << true << qint64(1200);
        QTest::newRow("cancelled") << "12" << false << qint64(-1);
        QTest::newRow("negative") << "-3" << true << qint64(-1);
        QTest::newRow("unreadable") << "ten" << true << qint64(-1);
    }
    void correctingATip() {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(qint64, sent);
        server_->on("GET", "/staff/4/sales", FakeReply::json(200, salesReply(true)));
        server_->on("PATCH", "/sales/1/tip", FakeReply::json(200, QJsonObject{{"id", 1}}));
        openSales({{"id", 4}, {"name", "Yonas Bekele"}});
        QVERIFY(waitSales());
        SaleCardList* cards = sales_->cards();
        // The card is looked up by id because the page sorts the reply; sale 1 is first in the
        // reply and last on screen.
        const int index = int(idsOf(cards->sales()).indexOf(1));
        // The tip is pressed by position within the list, at the centre of the rectangle the list
        // reports for that card.
        QTest::mouseClick(cards, Qt::LeftButton, {}, cards->tipRect(index).center());
        TipCorrectionDialog* dialog = nullptr;
        // Polls until the dialog is there and visible, and keeps the pointer found by the last
        // attempt for the steps below.
        QTRY_VERIFY((dialog = sales_->findChild<TipCorrectionDialog*>()) && dialog->isVisible());
        QCOMPARE(
            dialog->findChild<QLabel*>("tipCorrectionText")->text(),
            QString("Paid 210.50 ETB for a bill of 200 ETB: the tip can be at most 10.50 ETB."));
        QCOMPARE(dialog->tipField()->text(), QString("10.5"));
        if (!typed.isEmpty()) dialog->tipField()->setText(typed);
        dialog->reasonField()->setText("  Gave change back ");
        // The count is taken before the click, so the requests made while opening the page can be
        // cut off later.
        const int before = int(server_->requests().size());
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(save ? "tipCorrectionConfirm"
                                                                   : "tipCorrectionCancel"),
                          Qt::LeftButton);
        // Nothing signals that no request was made. Pending events are run first so that a PATCH
        // already under way has a chance to show, then the whole record is searched for one.
        if (sent < 0) {
            QTest::qWait(0);
            QCoreApplication::processEvents();
            for (const auto& r : server_->requests()) QVERIFY(r.method != "PATCH");
            return;
        }
        // The page reloads after the save, so waiting for loaded covers both requests: the PATCH
        // comes first and the fresh list of sales last. The reload brings in what the server made
        // of the correction.
        QSignalSpy reloaded(sales_.get(), &StaffSalesPage::loaded);
        QVERIFY(reloaded.wait(5000));
        QList<test::RecordedRequest> all = server_->requests();
        all = all.mid(before);
        QCOMPARE(all.first().method, QString("PATCH"));
        QCOMPARE(all.first().json().toObject(),
                 (QJsonObject{{"tip_santim", sent}, {"reason", "Gave change back"}}));
        QCOMPARE(all.last().path, QString("/staff/4/sales"));
    }

    void tipsThatCannotBeCorrected() {
        server_->on("GET", "/staff/4/sales", FakeReply::json(200, salesReply(true)));
        openSales({{"id", 4}, {"name", "Yonas Bekele"}});
        QVERIFY(waitSales());
        SaleCardList* cards = sales_->cards();
        QSignalSpy pressed(cards, &SaleCardList::tipPressed);
        // The cancelled sale shows its tip but does not open the dialog.
        const int voided = int(idsOf(cards->sales()).indexOf(2));
        // The rectangle must exist for the click below to prove anything; the centre of a null one
        // would miss the pill and the test would pass for the wrong reason.
        QVERIFY(!cards->tipRect(voided).isNull());
        QTest::mouseClick(cards, Qt::LeftButton, {}, cards->tipRect(voided).center());
        // With can_edit_tips the sale without a tip still has its pill.
        QVERIFY(!cards->tipRect(int(idsOf(cards->sales()).indexOf(3))).isNull());
        // Hands the page a reply directly, without a request. Without the right to edit, a sale
        // with no tip loses its pill, while sale 1 keeps its own but no longer reacts.
        sales_->showReply(salesReply(false));
        QVERIFY(cards->tipRect(int(idsOf(cards->sales()).indexOf(3))).isNull());
        const int paid = int(idsOf(cards->sales()).indexOf(1));
        QTest::mouseClick(cards, Qt::LeftButton, {}, cards->tipRect(paid).center());
        // One count covers both clicks, on the void sale and on the sale that may not be edited.
        QCOMPARE(pressed.count(), 0);
    }

    void callingThePerson() {
        server_->on("GET", "/staff/4/sales", FakeReply::json(200, salesReply(false)));
        openSales({{"id", 4}, {"name", "Yonas Bekele"}, {"phone", "+251 911-22 33 44"}});
        QVERIFY(waitSales());
        QTest::mouseClick(sales_->findChild<QAbstractButton*>("staffSalesCall"), Qt::LeftButton);
        // Blanks and dashes are dropped from the number and the leading plus is kept, as a tel:
        // link needs it for an international number.
        QCOMPARE(urls_->opened, (QList<QUrl>{QUrl("tel:+251911223344")}));
        // Opening again replaces the first page. A person without a phone has neither the call
        // button nor the phone line.
        openSales({{"id", 4}, {"name", "Yonas Bekele"}});
        QVERIFY(waitSales());
        QVERIFY(!sales_->findChild<QWidget*>("staffSalesCall"));
        QVERIFY(!sales_->findChild<QWidget*>("staffSalesPhone"));
    }

    // In a window 1000 high the sheet opens at 850 and a drag is held between 250 and 950; a
    // height within those bounds is taken as it is.
    void theSheetsHeightIsHeldBetweenItsBounds() {
        server_->on("GET", "/staff/4/sales", FakeReply::json(200, salesReply(false)));
        QWidget window;
        window.resize(500, 1000);
        window.show();
        // The sheet is a child of the window but lives on the stack. It is declared after the
        // window, so it is destroyed first and detaches itself before the window would delete its
        // children.
        PersonSalesSheet sheet(QJsonObject{{"id", 4}, {"name", "Yonas Bekele"}}, &window);
        QCOMPARE(sheet.height(), 850);
        sheet.dragTo(100);
        QCOMPARE(sheet.height(), 250);
        sheet.dragTo(2000);
        QCOMPARE(sheet.height(), 950);
        sheet.dragTo(600);
        QCOMPARE(sheet.height(), 600);
        // Lets the page inside the sheet finish its request before the sheet and the server go
        // away.
        QSignalSpy loaded(sheet.page(), &StaffSalesPage::loaded);
        QVERIFY(loaded.wait(5000));
    }

private:
    // The clock is passed in and fixed, which keeps the months and queries the tests expect
    // independent of the day they run.
    void openPay() {
        pay_ = std::make_unique<PayStatementsPage>(
            nullptr, [] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
        pay_->resize(480, 900);
        pay_->show();
    }
    void openSales(const QJsonObject& person) {
        sales_ = std::make_unique<StaffSalesPage>(person);
        sales_->resize(480, 900);
        sales_->show();
    }
    // The spy sees just the signals emitted after it is made, so call this straight after the
    // action that starts a load. If the load has already ended, it waits out the five seconds and
    // returns false.
    bool waitLoaded() {
        QSignalSpy spy(pay_.get(), &PayStatementsPage::loaded);
        return spy.wait(5000);
    }
    bool waitSales() {
        QSignalSpy spy(sales_.get(), &StaffSalesPage::loaded);
        return spy.wait(5000);
    }
    // Walks through the whole record, so the latest request to the path wins; the result is empty
    // when there was none.
    QString lastQuery(const QString& path) {
        QString query;
        for (const auto& r : server_->requests())
            if (r.path == path) query = r.query;
        return query;
    }
    // Searches the sales page if one is open, else the statements page, and reads the last label
    // of that name, passing over an earlier one that is still a child. The cast gives both
    // branches a common pointer type.
    QString label(const char* name) {
        QWidget* root = sales_ ? static_cast<QWidget*>(sales_.get()) : pay_.get();
        const auto all = root->findChildren<QLabel*>(name);
        return all.isEmpty() ? QString() : all.last()->text();
    }
    // Having no host or no bar yields an empty text, so a missing message fails the comparison
    // instead of crashing the test.
    static QString barText(QWidget* context) {
        MessageBarHost* host = MessageBarHost::existing(context);
        return host && host->currentBar() ? host->currentBar()->text() : QString();
    }

    // Members are destroyed in reverse order, which puts the pages before the server and the
    // server before the settings, as in cleanup().
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    FakeUrlOpener* urls_ = nullptr;
    std::unique_ptr<PayStatementsPage> pay_;
    std::unique_ptr<StaffSalesPage> sales_;
};

QTEST_MAIN(PayPagesTest)
#include "pay_pages_test.moc"
