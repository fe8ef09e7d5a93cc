// Today against a scripted server: what it asks for and when, what it shows of the answers,
// how a failure leaves what was there, closing the day through its dialogs, and the expense
// controls that appear only once the expense form exists.
#include "till/screens/today/today_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "addis_ababa_time.h"
#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/ui/message_bar.h"
#include "support/ready_task.h"
#include "till/screens/sale_card.h"
#include "till/screens/today/close_day_dialog.h"
#include "today_fixture.h"

// Lets a FakeReply be a data column, which aRefusalIsShownAndNothingElse_data() needs. The macro
// specialises a Qt template, so it stands outside any namespace of ours.
Q_DECLARE_METATYPE(zamo::test::FakeReply)

using namespace zamo;
using test::FakeReply;

namespace {

// Employee 4 is the Yonas that init() puts on the staff list, so the card of such a sale is titled
// "Yonas · Haircut".
QJsonObject sale(const char* status, qint64 paid, qint64 tip = 0) {
    return {{"status", status},
            {"created_at", "2025-03-01T10:15:00"},
            {"lines", QJsonArray{QJsonObject{{"name", "Haircut"}}}},
            {"employee_id", 4},
            {"method", "cash"},
            {"tip_santim", tip},
            {"paid_santim", paid}};
}

QJsonObject expensesReply(QJsonArray items) {
    return {{"items", items}};
}

// The list on the page now: a reload builds a new one and lets the old one go a moment later.
QWidget* shownList(QWidget* page) {
    // isHidden() reads the list's own flag, so the right list is found even while a parent is not
    // on screen.
    for (QWidget* list : page->findChildren<QWidget*>("todayContent"))
        if (!list->isHidden()) return list;
    // With no such list, the widget itself is searched. That lets labelText() read the labels of a
    // result dialog too.
    return page;
}

// Searching the whole page could also find the cards of the list that is on its way out, and the
// counts would be too high.
QList<SaleCard*> cards(QWidget* page) {
    return shownList(page)->findChildren<SaleCard*>();
}

// A missing label comes back as text such as "<no todayTotal>", so a failed comparison names it
// instead of crashing on a null pointer.
QString labelText(QWidget* page, const char* name) {
    auto* label = shownList(page)->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

QString barText(QWidget* page) {
    MessageBarHost* host = MessageBarHost::existing(page);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

}  // namespace

// Each test and each row gets its own fixture from init(). A test that needs another answer calls
// server_->on() for the same route again before the page asks, and the later answer replaces the
// earlier one.
class TodayPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useAddisAbabaTime(); }

    void init() {
        setAppLanguage("en");
        // The fixture owns the server and the home; server_ and home_ only borrow them and hold
        // good until cleanup().
        f_ = std::make_unique<test::TodayFixture>();
        server_ = f_->server.get();
        home_ = f_->home.get();
        home_->setStaff({QJsonObject{{"id", 4}, {"name", "Yonas"}}});
        server_->on(
            "GET", "/sales",
            FakeReply::json(200, QJsonArray{sale("verified", 15000, 500),
                                            sale("pending", 20000, 1000), sale("flagged", 9000)}));
    }

    // Destroying the fixture also removes the page, the filled screen slots and the clock, so none
    // of these reach the next test.
    void cleanup() { f_.reset(); }

    // Only the verified sale makes the figures, 15000 santim as 150 ETB and 500 as 5 ETB, while
    // all three get a card in the order the server sent them.
    void showsTheDayAndEverySale() {
        TodayPage* page = open();
        QCOMPARE(labelText(page, "todayTotal"), QStringLiteral("150 ETB"));
        QCOMPARE(labelText(page, "todayCount"), QStringLiteral("1 sale · tips 5 ETB"));
        QStringList statuses;
        for (SaleCard* card : cards(page)) {
            statuses << card->summary().status;
            QCOMPARE(card->summary().title, QStringLiteral("Yonas · Haircut"));
        }
        QCOMPARE(statuses, (QStringList{"verified", "pending", "flagged"}));
        QVERIFY(!shownList(page)->findChild<QLabel*>("todayNoSales"));
    }

    void anEmptyDaySaysSo() {
        server_->on("GET", "/sales", FakeReply::json(200, QJsonArray{}));
        TodayPage* page = open();
        QCOMPARE(labelText(page, "todayNoSales"), QStringLiteral("No sales yet today"));
        QCOMPARE(labelText(page, "todayCount"), QStringLiteral("0 sales · tips 0 ETB"));
    }

    void spinnerOnlyWhileTheFirstLoadRuns() {
        // The delay holds the first load open long enough to look at the page while it runs.
        server_->on("GET", "/sales", FakeReply::json(200, QJsonArray{}).withDelay(200));
        // The fixture's open() returns only after the first load, so the page is built by hand
        // here. The fixture still owns it, and cleanup() destroys it.
        f_->page = std::make_unique<TodayPage>(*home_);
        TodayPage* page = f_->page.get();
        page->show();
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<QWidget*>("todayLoading")->isVisible());
        QVERIFY(!page->findChild<QWidget*>("todayList")->isVisible());
        // The answer can only arrive once events are processed, which happens first in wait(), so
        // a spy made this late misses nothing.
        QSignalSpy loaded(page, &TodayPage::loaded);
        QVERIFY(loaded.wait(5000));
        QVERIFY(!page->findChild<QWidget*>("todayLoading")->isVisible());
        QVERIFY(page->findChild<QWidget*>("todayList")->isVisible());
    }

    void asksForTheBusinessDaysExpenses_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("day");
        // One minute apart on the same calendar date, the two rows ask for different days, because
        // the business day turns at 04:00.
        QTest::newRow("03:59") << QDateTime(QDate(2025, 3, 2), QTime(3, 59)) << "2025-03-01";
        QTest::newRow("04:00") << QDateTime(QDate(2025, 3, 2), QTime(4, 0)) << "2025-03-02";
    }
    void asksForTheBusinessDaysExpenses() {
        QFETCH(QDateTime, now);
        QFETCH(QString, day);
        // The fixture has already set its own clock to the evening of 1 March, so this one has to
        // come after init() and before the page opens.
        TodayPage::setClock([now] { return now; });
        open();
        QCOMPARE(server_->count("GET", "/sales"), 1);
        const QList<test::RecordedRequest> asked = requestsTo("/expenses");
        QCOMPARE(asked.size(), 1);
        // A single day is asked for as a range whose start and end are the same date.
        QCOMPARE(asked[0].queryItems().queryItemValue("start"), day);
        QCOMPARE(asked[0].queryItems().queryItemValue("end"), day);
    }

    void aFailedExpenseCallKeepsTheNewSalesAndTheOldDrawer() {
        // The page builds its expense rows through this slot, so it has to be filled before the
        // page opens.
        screens().expenseRow = expenseRowStandIn();
        server_->on(
            "GET", "/expenses",
            FakeReply::json(
                200,
                expensesReply({QJsonObject{{"id", 7}, {"title", "Sugar"}, {"from_drawer", true}},
                               QJsonObject{{"id", 8}, {"title", "Rent"}, {"category", "rent"}}})));
        TodayPage* page = open();
        // Rent carries no from_drawer flag, so only Sugar gets a row.
        QCOMPARE(rowNames(page), QStringList{"Sugar"});

        // The second load gets one new sale but no expenses. The sales must be taken over at once,
        // while the drawer rows stay as the last good answer left them.
        server_->on("GET", "/sales", FakeReply::json(200, QJsonArray{sale("verified", 100)}));
        server_->on("GET", "/expenses", FakeReply::json(503, QJsonObject{{"detail", "Busy"}}));
        reload(page);
        QCOMPARE(page->sales().size(), 1);
        QCOMPARE(labelText(page, "todayTotal"), QStringLiteral("1 ETB"));
        QCOMPARE(rowNames(page), QStringList{"Sugar"});
        // The bar shows the "detail" of the server's reply, not a text of the page's own.
        QCOMPARE(barText(page), QStringLiteral("Busy"));
    }

    void aFailedSalesCallKeepsEverything() {
        TodayPage* page = open();
        server_->on("GET", "/sales", FakeReply::json(500, QJsonObject{{"detail", "Try later"}}));
        reload(page);
        // The three sales from init() are still held, and their cards are still drawn.
        QCOMPARE(page->sales().size(), 3);
        QCOMPARE(cards(page).size(), 3);
        QCOMPARE(barText(page), QStringLiteral("Try later"));
        // The expenses are not asked for a day whose sales did not come.
        QCOMPARE(server_->count("GET", "/expenses"), 1);
        // The loading state has to end on the failing path too.
        QVERIFY(!page->isLoading());
    }

    void aFirstLoadThatFailsStillEndsTheSpinner() {
        server_->on("GET", "/sales", FakeReply::dropped());
        // The page signals loaded for a failed load as well, otherwise open() would wait out its
        // ten seconds and return null.
        TodayPage* page = open();
        QVERIFY(page->findChild<QWidget*>("todayList")->isVisible());
        QCOMPARE(labelText(page, "todayNoSales"), QStringLiteral("No sales yet today"));
        QCOMPARE(barText(page),
                 QStringLiteral("Cannot reach the server. Check the internet connection."));
    }

    void closeDaySendsTheCount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("sent");
        // 0.125 birr is 12.5 santim, and the half goes up to 13.
        QTest::newRow("an eighth of a birr rounds up") << "0.125" << qint64(13);
        QTest::newRow("ten and a half") << "10.5" << qint64(1050);
        // Blanks at either end are dropped before the count is read.
        QTest::newRow("blanks around") << "  2500 " << qint64(250000);
        // Zero is a valid count, unlike an empty field, which anUnreadableCountKeepsTheDialog()
        // covers.
        QTest::newRow("nothing in the drawer") << "0" << qint64(0);
    }
    void closeDaySendsTheCount() {
        QFETCH(QString, typed);
        QFETCH(qint64, sent);
        // The reply is always 5000 santim short of what it expects, whatever was typed, so every
        // row ends in the same title. For "0" that is 5000 expected and 0 counted.
        server_->on("POST", "/cash-close",
                    FakeReply::json(200, QJsonObject{{"expected_santim", sent + 5000},
                                                     {"counted_santim", sent},
                                                     {"difference_santim", -5000}}));
        TodayPage* page = open();
        CloseDayDialog* ask = startClosing(page);
        ask->findChild<QLineEdit*>("closeDayCount")->setText(typed);
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayConfirm"), Qt::LeftButton);

        // The result dialog appears only after the reply, so from here on the request is certain
        // to be in the server's record.
        QDialog* result = waitForResult(page);
        QCOMPARE(server_->count("POST", "/cash-close"), 1);
        const QJsonObject body = requestsTo("/cash-close")[0].json().toObject();
        // The whole object is compared, so any further field in the body would fail the test.
        QCOMPARE(body, (QJsonObject{{"counted_santim", sent}}));
        QCOMPARE(labelText(result, "closeDayResultTitle"), QStringLiteral("Cash missing"));

        // The closing ends when the result is dismissed, not when the reply arrives, so the spy
        // can start this late.
        QSignalSpy ended(page, &TodayPage::closeDayEnded);
        QTest::mouseClick(result->findChild<QPushButton*>("closeDayResultOk"), Qt::LeftButton);
        // The signal may come during the click itself, and wait() would only notice a later one,
        // so the count is looked at first.
        QVERIFY(ended.count() == 1 || ended.wait(2000));
        // Closing the day does not reload it.
        QCOMPARE(server_->count("GET", "/sales"), 1);
    }

    void anUnreadableCountKeepsTheDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "two thousand";
        // A comma is refused, not skipped or taken as a decimal point, so 2,500 can become neither
        // 2500 nor 2.5 birr.
        QTest::newRow("a thousands comma") << "2,500";
        QTest::newRow("a sign") << "-20";
    }
    void anUnreadableCountKeepsTheDialog() {
        QFETCH(QString, typed);
        // An answer is ready from the start, so the zero requests counted below come from the
        // dialog holding the count back.
        server_->on("POST", "/cash-close",
                    FakeReply::json(200, QJsonObject{{"expected_santim", 250000},
                                                     {"counted_santim", 250000},
                                                     {"difference_santim", 0}}));
        TodayPage* page = open();
        CloseDayDialog* ask = startClosing(page);
        auto* field = ask->findChild<QLineEdit*>("closeDayCount");
        field->setText(typed);
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayConfirm"), Qt::LeftButton);
        QVERIFY(ask->isVisible());
        auto* error = ask->findChild<QLabel*>("closeDayError");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Cash amount is not a number"));
        // What was typed stays in the field, so it can be corrected.
        QCOMPARE(field->text(), typed);
        QCOMPARE(server_->count("POST", "/cash-close"), 0);

        // Corrected, it goes.
        field->clear();
        // The message is gone once a new count is in the field, before Confirm is pressed again.
        QTest::keyClicks(field, "2500");
        QVERIFY(!error->isVisible());
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayConfirm"), Qt::LeftButton);
        QDialog* result = waitForResult(page);
        QCOMPARE(labelText(result, "closeDayResultTitle"), QStringLiteral("Cash matches"));
        QCOMPARE(requestsTo("/cash-close")[0].json().toObject(),
                 (QJsonObject{{"counted_santim", 250000}}));
    }

    void cancelSendsNothing() {
        TodayPage* page = open();
        QSignalSpy ended(page, &TodayPage::closeDayEnded);
        CloseDayDialog* ask = startClosing(page);
        // The count is readable, so only the Cancel button keeps it from being sent.
        ask->findChild<QLineEdit*>("closeDayCount")->setText("100");
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayCancel"), Qt::LeftButton);
        // Cancelling ends the closing with the same signal as a finished one, just without a
        // result dialog.
        QVERIFY(ended.wait(2000));
        QCOMPARE(server_->count("POST", "/cash-close"), 0);
        QVERIFY(!page->findChild<CloseDayResultDialog*>());
    }

    void aRefusalIsShownAndNothingElse_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the server's words")
            << FakeReply::json(409, QJsonObject{{"detail", "The day is already closed"}})
            << "The day is already closed";
        // A reply that breaks off has no server text to show, so the app's own sentence for a lost
        // connection stands in.
        QTest::newRow("unreachable")
            << FakeReply::cutShort() << "Cannot reach the server. Check the internet connection.";
    }
    void aRefusalIsShownAndNothingElse() {
        QFETCH(FakeReply, reply);
        QFETCH(QString, shown);
        server_->on("POST", "/cash-close", reply);
        TodayPage* page = open();
        QSignalSpy ended(page, &TodayPage::closeDayEnded);
        CloseDayDialog* ask = startClosing(page);
        ask->findChild<QLineEdit*>("closeDayCount")->setText("1500");
        QTest::mouseClick(ask->findChild<QPushButton*>("closeDayConfirm"), Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QCOMPARE(barText(page), shown);
        QVERIFY(!page->findChild<CloseDayResultDialog*>());
        // A refused closing leaves the day's list as it was.
        QCOMPARE(page->sales().size(), 3);
    }

    void closeDayTwiceAtOnceOpensOneDialog() {
        TodayPage* page = open();
        startClosing(page);
        // click() triggers the button directly, so the second request reaches the page although
        // the dialog is already open.
        shownList(page)->findChild<QPushButton*>("todayCloseDay")->click();
        QCOMPARE(page->findChildren<CloseDayDialog*>().size(), 1);
    }

    void expenseControlsOnlyWithTheExpenseForm() {
        // No slot is filled here, and the fixture's destructor empties them after each test, so
        // the page has no expense form to offer.
        TodayPage* page = open();
        QVERIFY(!shownList(page)->findChild<QPushButton*>("todayCashOut"));
        QVERIFY(rowNames(page).isEmpty());
    }

    void theExpenseFormReloadsWhenItSaved_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cashier saved") << "cashier" << true;
        QTest::newRow("owner saved") << "owner" << true;
        QTest::newRow("nothing saved") << "cashier" << false;
    }
    void theExpenseFormReloadsWhenItSaved() {
        QFETCH(QString, role);
        QFETCH(bool, saved);
        home_->roleName = role;
        // Keeps the arguments of each call to the form slot, so both ways of opening it can be
        // compared.
        struct Opened {
            bool full;
            std::optional<QJsonObject> expense;
        };
        QList<Opened> opened;
        // The list is captured by reference, so the slot may be called only while this test runs.
        // It answers with the row's saved value, which decides whether the page reloads.
        screens().openExpenseForm = [&opened, saved](HomeContext&, bool full,
                                                     std::optional<QJsonObject> expense) {
            opened << Opened{full, std::move(expense)};
            return test::done(saved);
        };
        screens().expenseRow = expenseRowStandIn();
        server_->on(
            "GET", "/expenses",
            FakeReply::json(200, expensesReply({QJsonObject{
                                     {"id", 7}, {"title", "Sugar"}, {"from_drawer", true}}})));
        TodayPage* page = open();
        // The first load has already asked for the sales once, so the reload is measured from this
        // number.
        const int salesLoads = server_->count("GET", "/sales");

        QSignalSpy loaded(page, &TodayPage::loaded);
        shownList(page)->findChild<QPushButton*>("todayCashOut")->click();
        QCOMPARE(opened.size(), 1);
        // Cash out opens the till's short form for an owner too, and with no expense to start
        // from.
        QCOMPARE(opened[0].full, false);
        QVERIFY(!opened[0].expense);
        // Waiting makes sense only when a reload is due; without one the signal would not come.
        if (saved) QVERIFY(loaded.wait(5000));
        QCOMPARE(server_->count("GET", "/sales"), salesLoads + (saved ? 1 : 0));

        // After a saved expense the reload has built a new list, so the row is looked up afresh.
        shownList(page)->findChild<QPushButton*>("expenseRow")->click();
        QCOMPARE(opened.size(), 2);
        // An owner corrects an expense in the full form; a cashier in the till's own.
        QCOMPARE(opened[1].full, role == "owner");
        QCOMPARE(opened[1].expense.value_or(QJsonObject{}).value("id").toInt(), 7);
    }

private:
    // QVERIFY returns without a value when it fails, which a function returning a pointer does not
    // allow, so it sits in a lambda. The failure is recorded and the pointer is returned either
    // way.
    TodayPage* open() {
        TodayPage* page = f_->open(QSize(480, 800));
        [&] { QVERIFY(page); }();
        return page;
    }

    void reload(TodayPage* page) {
        // The spy is made before the click, so a load that ends quickly is not missed.
        QSignalSpy loaded(page, &TodayPage::loaded);
        shownList(page)->findChild<QAbstractButton*>("todayRefresh")->click();
        QVERIFY(loaded.wait(10000));
    }

    CloseDayDialog* startClosing(TodayPage* page) {
        shownList(page)->findChild<QPushButton*>("todayCloseDay")->click();
        // The dialog exists as soon as the click returns, so it is looked up once, and the retry
        // only waits for it to become visible.
        auto* ask = page->findChild<CloseDayDialog*>();
        [&] { QTRY_VERIFY(ask && ask->isVisible()); }();
        return ask;
    }

    QDialog* waitForResult(TodayPage* page) {
        QDialog* result = nullptr;
        [&] {
            // The result dialog is created only when the server has answered, so each retry looks
            // for it again.
            QTRY_VERIFY_WITH_TIMEOUT(
                (result = page->findChild<CloseDayResultDialog*>()) && result->isVisible(), 10000);
        }();
        return result;
    }

    // Matches on the path alone, whatever the method, and keeps the order of arrival, so index 0
    // is the first request.
    QList<test::RecordedRequest> requestsTo(const QString& path) const {
        QList<test::RecordedRequest> out;
        for (const test::RecordedRequest& r : server_->requests())
            if (r.path == path) out << r;
        return out;
    }

    // Stands in for the real expense row: a button with the expense's title that calls the page's
    // open callback when clicked. It is made without a parent, and the page takes it into its
    // list.
    static std::function<QWidget*(const QJsonObject&, std::function<void()>)> expenseRowStandIn() {
        return [](const QJsonObject& expense, std::function<void()> open) -> QWidget* {
            auto* row = new QPushButton(expense.value("title").toString());
            row->setObjectName("expenseRow");
            QObject::connect(row, &QPushButton::clicked, row, [open] { open(); });
            return row;
        };
    }

    static QStringList rowNames(TodayPage* page) {
        QStringList out;
        // Only the shown list counts, or a row could appear twice just after a reload.
        for (QPushButton* row : shownList(page)->findChildren<QPushButton*>("expenseRow"))
            out << row->text();
        return out;
    }

    std::unique_ptr<test::TodayFixture> f_;
    test::FakeServer* server_ = nullptr;
    test::PanelsHome* home_ = nullptr;
};

QTEST_MAIN(TodayPageTest)
#include "today_page_test.moc"
