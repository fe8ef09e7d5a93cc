// The expense screens against the local server in-process: cash a cashier takes from the till
// is in Today's drawer list and lowers the cash expected at the close; the owner moves an
// expense to another day and removes one; a monthly bill stopped from the month page; and a
// create sent twice with its key records one expense.
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/shell/navigator.h"
#include "money/screens/expenses/expense_form_page.h"
#include "money/screens/expenses/expenses_month_page.h"
#include "routes/till.h"
#include "server/local_server.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/wait.h"
#include "till/today/today_figures.h"

using namespace zamo;

// Each test gets its own demo server and drives the real pages with clicks and keys. The outcome
// is then read from the API or straight from the database, so a form that only looks saved does
// not pass.
class ExpensesEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With page transitions off, a pushed page is in its place at once and can take the clicks the
    // tests send right after.
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    // The order matters: the sandbox and the in-memory secure store are in place before anything
    // signs in, and the tokens and the shop come from a server that is already running. A failed
    // start leaves init() at the check, before the sign-in.
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        QVERIFY2(server_.start({.demo = true, .listen = true}), qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(server_, {.attemptTimeout = std::chrono::milliseconds(5000)});
        tokens_ = test::demoTokens(server_);
        // Taken from the server's own rule for the business day, not from the calendar date, so
        // the days sent and looked up here agree with the server's.
        day_ = local::businessDayOf(QDateTime::currentDateTime());
    }
    // The pages go before the server they talk to, and the sandbox goes last.
    void cleanup() {
        nav_.reset();
        server_.stop();
        sandbox_.reset();
    }

    void cashFromTheTillLowersTheCashExpected() {
        test::setSignIn([this](SignInState& s) {
            s.token = tokens_.cashier;
            s.role = QStringLiteral("cashier");
        });
        // Measured as a difference, because the demo shop already has takings and expenses of its
        // own.
        const qint64 before = expected();
        bool done = false;
        const bool* saved = open(false, std::nullopt, &done);
        ExpenseFormPage* page = nav_->findChild<ExpenseFormPage*>();
        QTest::mouseClick(page->findChild<QAbstractButton*>("expenseCategory_transport"),
                          Qt::LeftButton);
        QTest::mouseClick(page->findChild<QAbstractButton*>("expenseModeTotal"), Qt::LeftButton);
        QTest::keyClicks(page->findChild<QLineEdit*>("expenseAmount"), "42.50");
        QTest::mouseClick(page->findChild<QPushButton*>("expenseSave"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY(*saved);
        // 42.50 typed is 4250 santim, and the expected cash must fall by exactly that.
        QCOMPARE(before - expected(), qint64(4250));
        const QString d = day_.toString(Qt::ISODate);
        const QJsonValue today = test::wait(api().apiGet("/expenses?start=" + d + "&end=" + d));
        bool listed = false;
        // The day may hold other expenses, so the loop looks for one that matches in both amount
        // and category instead of counting rows.
        for (const QJsonObject& e : drawerExpenses(today.toObject()))
            listed |= intOf(e, "amount_santim") == 4250 && textOf(e, "category") == "transport";
        QVERIFY(listed);
    }

    void theOwnerMovesAndRemovesAnExpense() {
        // The value is kept: an object read from a temporary value would point into freed data.
        const QJsonValue reply =
            test::wait(api().apiPost("/expenses", {{"category", "rent"},
                                                   {"amount_santim", 90000},
                                                   {"paid_with", "bank"},
                                                   {"day", day_.toString(Qt::ISODate)}}));
        const QJsonObject made = reply.toObject();
        const qint64 id = intOf(made, "id");
        bool done = false;
        const bool* saved = open(true, made, &done);
        ExpenseFormPage* page = nav_->findChild<ExpenseFormPage*>();
        QTest::mouseClick(page->findChild<QPushButton*>("expenseDate"), Qt::LeftButton);
        QDialog* picker = nullptr;
        // The dialog opens from the event loop, not inside the click, so the test polls until it
        // is visible.
        QTRY_VERIFY((picker = dialog()) != nullptr);
        picker->findChild<QCalendarWidget*>()->setSelectedDate(day_.addDays(-2));
        QTest::mouseClick(picker->findChild<QPushButton*>("expenseDateConfirm"), Qt::LeftButton);
        // The form must have taken the new day before Save is pressed, or the body would still
        // carry the old one.
        QTRY_COMPARE(page->state().date.date(), day_.addDays(-2));
        QTest::mouseClick(page->findChild<QPushButton*>("expenseSave"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY(*saved);
        QCOMPARE(server_->db().scalar("SELECT day FROM expenses WHERE id = ?", {id}).toString(),
                 day_.addDays(-2).toString(Qt::ISODate));

        nav_.reset();
        done = false;
        // `made` still has the day of creation. The second form is opened with the day the
        // database now holds.
        QJsonObject moved = made;
        moved.insert("day", day_.addDays(-2).toString(Qt::ISODate));
        saved = open(true, moved, &done);
        QTest::mouseClick(nav_->findChild<QAbstractButton*>("expenseRemove"), Qt::LeftButton);
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = dialog()) != nullptr);
        QTest::mouseClick(ask->findChild<QAbstractButton*>("confirmOk"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY(*saved);
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM expenses WHERE id = ?", {id}).toInt(),
                 0);
    }

    void aMonthlyBillIsStopped() {
        nav_ = std::make_unique<Navigator>();
        auto* month = new ExpensesMonthPage;
        nav_->push(month);
        nav_->show();
        // Loaded, with or without expenses of its own: early on the 1st the month has none yet.
        QTRY_VERIFY_WITH_TIMEOUT(month->findChild<QWidget*>("expensesListHeading") != nullptr,
                                 10000);
        const QJsonValue billsReply = test::wait(api().apiGet("/expenses/recurring"));
        const QJsonArray bills = billsReply.toArray();
        // The demo shop starts with two bills. The test stops one and expects one left, both in
        // the table and in the next reply.
        QCOMPARE(bills.size(), 2);
        month->editMonthlyBill(bills.first().toObject());
        QDialog* sheet = nullptr;
        QTRY_VERIFY((sheet = dialog()) != nullptr);
        QTest::mouseClick(sheet->findChild<QPushButton*>("expenseBillStop"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            server_->db()
                .scalar("SELECT COUNT(*) FROM recurring_expenses WHERE shop_id = ? AND active = 1",
                        {shop_})
                .toInt(),
            1, 10000);
        const QJsonValue after = test::wait(api().apiGet("/expenses/recurring"));
        QCOMPARE(after.toArray().size(), 1);
    }

    void oneKeyRecordsOnce() {
        const QByteArray key = newIdempotencyKey();
        // The amount 777 is the marker count() searches by, so the test relies on the demo data
        // having no expense of that amount.
        const QJsonObject body{
            {"category", "other"}, {"amount_santim", 777}, {"paid_with", "cash"}};
        const auto count = [this] {
            return server_->db()
                .scalar("SELECT COUNT(*) FROM expenses WHERE amount_santim = 777")
                .toInt();
        };
        const QJsonValue first = test::wait(postWithKey("/expenses", body, key));
        // Sent only after the first answer has arrived. The same key must bring back the id of the
        // first expense and add no row.
        const QJsonValue again = test::wait(postWithKey("/expenses", body, key));
        QCOMPARE(again.toObject().value("id"), first.toObject().value("id"));
        QCOMPARE(count(), 1);
    }

private:
    // The expected cash is read from the answer to a cash close with nothing counted. This is a
    // POST, not a plain read, so each call is a request to close.
    qint64 expected() {
        const QJsonValue reply = test::wait(api().apiPost("/cash-close", {{"counted_santim", 0}}));
        return intOf(reply.toObject(), "expected_santim");
    }
    // Opens the form above an empty page and returns at once, while the form is still up. The
    // result is valid only after *done turns true, and `done` must outlive the form. The pointer
    // itself stays good because answers_ holds the shared value.
    const bool* open(bool full, std::optional<QJsonObject> expense, bool* done) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(520, 1200);
        nav_->push(new QWidget);
        nav_->show();
        auto answer = std::make_shared<bool>(false);
        answers_ << answer;
        // The lambda captures nothing and takes all it needs as parameters. Those are copied into
        // the coroutine's frame, whereas captures would die with the temporary lambda at the first
        // suspension. The answer is written before *done, so a test that sees done can read it.
        [](Navigator* nav, bool full, std::optional<QJsonObject> expense,
           std::shared_ptr<bool> answer, bool* done) -> QCoro::Task<> {
            *answer = co_await openExpenseForm(nav->current(), full, std::move(expense));
            *done = true;
        }(nav_.get(), full, std::move(expense), answer, done);
        return answer.get();
    }
    // Looks among the top-level windows first, then inside the navigator, since a dialog may be
    // shown either way. Null means none is visible yet, which is why callers poll.
    QDialog* dialog() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
        for (QDialog* d : nav_->findChildren<QDialog*>())
            if (d->isVisible()) return d;
        return nullptr;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    test::DemoTokens tokens_;
    qint64 shop_ = 0;
    QDate day_;
    std::unique_ptr<Navigator> nav_;
    // Never cleared during the run, so a pointer from open() stays valid even when a test opens a
    // second form.
    QList<std::shared_ptr<bool>> answers_;
};

QTEST_MAIN(ExpensesEndToEndTest)
#include "expenses_end_to_end_test.moc"
