// The expense form and the month of expenses on screen against a scripted server: what a save
// sends and keeps when it fails, the key a repeated save carries, the edit's PUT and the
// removal's question, the month's requests, the filter and a bill's change. Each state is also
// rendered in both languages (as PNG files in ZAMO_SCREENSHOT_DIR when it is set).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "money/screens/expenses/expense_form_page.h"
#include "money/screens/expenses/expenses_month_page.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"

using namespace zamo;
using test::FakeReply;

namespace {

// A body that is not a JSON object parses to an empty object, so a missing field shows up as a
// default value in the comparisons rather than as a parse error.
QJsonObject bodyOf(const test::RecordedRequest& r) {
    return QJsonDocument::fromJson(r.body).object();
}

// Names are matched without regard to case and the first match wins. A missing header gives an
// empty array, so two missing headers would compare equal; a test comparing headers must first
// check that one is not empty.
QByteArray headerOf(const test::RecordedRequest& r, const QByteArray& name) {
    for (const auto& [key, value] : r.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// Names and prices are paired by index, so the two lists must stay the same length in both
// languages.
QJsonObject suggestReply(bool amharic) {
    QJsonArray items;
    const QStringList names = amharic ? QStringList{"ሻምፑ", "ፎጣ", "የፀጉር ጄል"}
                                      : QStringList{"Shampoo", "Towels", "Hair gel"};
    const qint64 prices[] = {14500, 4500, 9000};
    for (int i = 0; i < names.size(); ++i)
        items.append(QJsonObject{
            {"name", names[i]}, {"last_unit_santim", prices[i]}, {"category", "supplies"}});
    return {{"items", items}, {"vendors", QJsonArray{"Merkato Beauty Supply", "EEU"}}};
}

// The last person is inactive, so the form is served a list that mixes active and inactive staff.
QJsonArray staff(bool amharic) {
    return {
        QJsonObject{{"id", 4}, {"name", amharic ? "ዮናስ በቀለ" : "Yonas Bekele"}, {"active", true}},
        QJsonObject{{"id", 5}, {"name", amharic ? "መሮን ኃይሌ" : "Meron Haile"}, {"active", true}},
        QJsonObject{{"id", 6}, {"name", "Gone"}, {"active", false}}};
}

// Builds a month with two expenses on day 5 and one on day 1. The row counts and day totals
// checked in theMonthPage follow from exactly this layout, so adding an item here changes them.
QJsonObject monthReply(bool amharic, const QDate& month) {
    QJsonArray items;
    // Only days 1 and 5 are asked for. Both exist in every month, so the date is valid whichever
    // month is passed in.
    const auto day = [&](int d) {
        return QDate(month.year(), month.month(), d).toString(Qt::ISODate);
    };
    items.append(QJsonObject{
        {"id", 11},
        {"day", day(5)},
        {"category", "supplies"},
        {"amount_santim", 38000},
        {"paid_with", "telebirr"},
        {"vendor", amharic ? "መርካቶ" : "Merkato Beauty Supply"},
        {"items",
         QJsonArray{QJsonObject{{"name", "Shampoo"}, {"qty", 2}, {"unit_santim", 14500}}}}});
    items.append(QJsonObject{{"id", 12},
                             {"day", day(5)},
                             {"category", "transport"},
                             {"amount_santim", 6000},
                             {"paid_with", "drawer"},
                             {"from_drawer", true},
                             {"note", amharic ? "ታክሲ" : "Taxi"}});
    items.append(QJsonObject{{"id", 13},
                             {"day", day(1)},
                             {"category", "rent"},
                             {"amount_santim", 400000},
                             {"paid_with", "bank"},
                             {"note", amharic ? "የሱቅ ኪራይ" : "Shop rent"},
                             {"repeat_active", true},
                             {"recurring_id", 2}});
    // The sums are written by hand and must follow the items: 38000 + 6000 + 400000 = 444000 for
    // the expenses, split the same way by category. The margin is 690000 / 1456000, about 47.4
    // percent. The separate order array is there because a JSON object carries no order of its
    // own.
    return {
        {"money",
         QJsonObject{{"income_santim", 1456000},
                     {"credit_collected_santim", 0},
                     {"expenses_santim", 444000},
                     {"commission_santim", 0},
                     {"profit_santim", 690000},
                     {"margin_pct", 47.4},
                     {"expenses_by_category",
                      QJsonObject{{"rent", 400000}, {"supplies", 38000}, {"transport", 6000}}},
                     {"expenses_by_category_order", QJsonArray{"rent", "supplies", "transport"}}}},
        {"items", items}};
}

// The order matters: theMonthPage takes the second bill by position and expects its change to go
// to id 3. That bill has no title, so the list covers both a titled and an untitled one.
QJsonArray billsReply(bool amharic) {
    return {
        QJsonObject{{"id", 2},
                    {"category", "rent"},
                    {"title", amharic ? "የሱቅ ኪራይ" : "Shop rent"},
                    {"day_of_month", 1},
                    {"amount_santim", 400000}},
        QJsonObject{
            {"id", 3}, {"category", "utilities"}, {"day_of_month", 10}, {"amount_santim", 45000}}};
}

}  // namespace

// Every test runs against its own sandbox, server and navigator: init makes the first two,
// openForm or openMonth makes the navigator, and cleanup drops all three. Tests drive the widgets
// by object name and then read what the server recorded.
class ExpensesScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class. With transitions off, a pushed page does not have to be
    // waited for through an animation.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    // Runs before each test and each data row. The sandbox comes first so that signing in, which
    // needs the server, works on fresh settings. The language is set back to English because
    // pictures changes it and other tests look for English text.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::seconds(5));
        setAppLanguage("en");
        // These are defaults; a test can register the same route again to replace the reply, as
        // pictures does for Amharic.
        server_->on("GET", "/employees", FakeReply::json(200, staff(false)));
        server_->on("GET", "/expenses/suggest", FakeReply::json(200, suggestReply(false)));
    }
    // Widgets go first, while the server they talk to still exists, and the sandbox goes last.
    void cleanup() {
        nav_.reset();
        server_.reset();
        sandbox_.reset();
    }

    // A failed save keeps every input and sends the same key again; the good one closes true.
    void aSaveThatFailsKeepsTheFormAndItsKey() {
        server_->onSequence("POST", "/expenses",
                            {FakeReply::json(500, QJsonObject{{"detail", "Try later"}}),
                             FakeReply::json(200, QJsonObject{{"id", 9}})});
        // Two flags are needed because a false answer alone could not tell a form closed without
        // saving from one that is still open.
        bool answer = false;
        bool finished = false;
        openForm(false, std::nullopt, &answer, &finished);
        ExpenseFormPage* page = formPage();
        QTRY_VERIFY(!page->state().suggestions.isEmpty());
        QTest::mouseClick(nav_->findChild<QAbstractButton*>("expenseCategory_transport"),
                          Qt::LeftButton);
        QTest::mouseClick(nav_->findChild<QAbstractButton*>("expenseModeTotal"), Qt::LeftButton);
        auto* amount = page->findChild<QLineEdit*>("expenseAmount");
        QTest::keyClicks(amount, "1,250");
        QTest::keyClicks(page->findChild<QLineEdit*>("expenseNote"), "taxi to merkato");
        auto* save = page->findChild<QPushButton*>("expenseSave");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(sent("POST", "/expenses").size(), 1);
        // The request is recorded before its reply has been handled, so this waits until the
        // button can be used again. A click on a disabled button would be lost and the second POST
        // would never come.
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(amount->text(), QString("1,250"));
        QVERIFY(!finished);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(finished);
        QVERIFY(answer);
        const auto posts = sent("POST", "/expenses");
        QCOMPARE(posts.size(), 2);
        // Checked before the comparison below, which would also pass if neither request carried
        // the header.
        QVERIFY(!headerOf(posts[0], "Idempotency-Key").isEmpty());
        QCOMPARE(headerOf(posts[1], "Idempotency-Key"), headerOf(posts[0], "Idempotency-Key"));
        const QJsonObject body = bodyOf(posts[1]);
        // The comma in "1,250" separates thousands and the amount is sent in santim, 100 to the
        // birr: 1250 x 100 = 125000. The note typed in lower case arrives with a capital first
        // letter.
        QCOMPARE(body.value("amount_santim").toInteger(), 125000);
        QCOMPARE(body.value("note").toString(), QString("Taxi to merkato"));
        QCOMPARE(body.value("paid_with").toString(), QString("drawer"));
        // With full set to false and no day chosen, the body leaves the day out altogether.
        QVERIFY(!body.contains("day"));
    }

    // An edit is a PUT of its id; Remove asks first, with the bill's line, and Cancel sends
    // nothing.
    void anEditPutsAndARemovalAsks() {
        // Serves both as the expense opened for editing and as the reply to the PUT. Its active
        // repeat is what the repeat_monthly check at the end relies on.
        const QJsonObject stored{{"id", 13},
                                 {"category", "rent"},
                                 {"amount_santim", 400000},
                                 {"day", QDate::currentDate().toString(Qt::ISODate)},
                                 {"paid_with", "bank"},
                                 {"recurring_id", 2},
                                 {"repeat_active", true}};
        server_->on("PUT", "/expenses/13", FakeReply::json(200, stored));
        server_->on("DELETE", "/expenses/13", FakeReply::json(200, QJsonObject{}));
        bool answer = false;
        bool finished = false;
        openForm(true, stored, &answer, &finished);
        ExpenseFormPage* page = formPage();
        auto* remove = nav_->findChild<QAbstractButton*>("expenseRemove");
        QTest::mouseClick(remove, Qt::LeftButton);
        QDialog* ask = nullptr;
        // The assignment sits inside the macro so that the search is repeated on each poll until
        // the dialog is visible.
        QTRY_VERIFY((ask = findDialog()) != nullptr);
        QVERIFY(test::shownTexts(ask).size() > 0);
        bool mentionsBill = false;
        // The sentence may be in any of the dialog's texts, so one match is enough. It is compared
        // in English, the language set by init.
        for (const auto& t : test::shownTexts(ask))
            mentionsBill |= t.text.contains("Only this month is removed.");
        QVERIFY(mentionsBill);
        shotBoth(ask, "expense-remove-dialog");
        QTest::mouseClick(ask->findChild<QAbstractButton*>("confirmCancel"), Qt::LeftButton);
        // Waiting for the dialog to disappear first means the answer has been taken before the
        // absence of a DELETE is checked.
        QTRY_VERIFY(!findDialog());
        QVERIFY(sent("DELETE", "/expenses/13").isEmpty());

        QTest::mouseClick(page->findChild<QPushButton*>("expenseSave"), Qt::LeftButton);
        QTRY_VERIFY(finished);
        QVERIFY(answer);
        // Nothing was changed in the form, so the body must carry the stored amount and repeat
        // back unaltered.
        const QJsonObject body = bodyOf(sent("PUT", "/expenses/13").first());
        QCOMPARE(body.value("repeat_monthly").toBool(), true);
        QCOMPARE(body.value("amount_santim").toInteger(), 400000);
    }

    // The month asks for itself and the month before, filters by a category's row, and sends a
    // bill's new day and amount.
    void theMonthPage() {
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // One reply serves both months, since the route is registered by path and the dates travel
        // in the query.
        server_->on("GET", "/expenses", FakeReply::json(200, monthReply(false, first)));
        server_->on("GET", "/expenses/recurring", FakeReply::json(200, billsReply(false)));
        server_->on("PATCH", "/expenses/recurring/3", FakeReply::json(200, QJsonObject{}));
        openMonth();
        // The day list is null until the page has its data, so it must be waited for before its
        // rows are read.
        QTRY_VERIFY(month_->dayList() != nullptr);
        const auto gets = sent("GET", "/expenses");
        QCOMPARE(gets.size(), 2);
        // The current month is asked for first, then the one before. The last day is found by
        // stepping back from the first of the next month, which copes with any month length: for a
        // March it gives 03-01 to 03-31, then 02-01 to 02-28 or 02-29.
        QCOMPARE(gets[0].query, "start=" + first.toString(Qt::ISODate) +
                                    "&end=" + first.addMonths(1).addDays(-1).toString(Qt::ISODate));
        QCOMPARE(gets[1].query, "start=" + first.addMonths(-1).toString(Qt::ISODate) +
                                    "&end=" + first.addDays(-1).toString(Qt::ISODate));
        QVERIFY(!month_->findChild<QAbstractButton*>("expensesMonthForward")->isEnabled());
        // Two day rows plus three expense rows.
        QCOMPARE(month_->dayList()->rows().size(), 5);

        QTest::mouseClick(month_->findChild<QAbstractButton*>("expensesCategory_supplies"),
                          Qt::LeftButton);
        QTRY_COMPARE(month_->categoryFilter(), std::optional<QString>("supplies"));
        // One day row and one expense remain. The day's total is recounted for the filter: 38000,
        // not the 44000 that day 5 holds with the taxi included.
        QCOMPARE(month_->dayList()->rows().size(), 2);
        QCOMPARE(month_->dayList()->rows().first().dayTotal, qint64(38000));

        month_->editMonthlyBill(billsReply(false).at(1).toObject());
        QDialog* sheet = nullptr;
        QTRY_VERIFY((sheet = findDialog()) != nullptr);
        auto* amount = sheet->findChild<QLineEdit*>("expenseBillAmount");
        // The field shows birr: 45000 santim reads as "450". In the other direction "4.5" is sent
        // as 450 santim.
        QCOMPARE(amount->text(), QString("450"));
        amount->setText("4.5");
        // The list counts from zero, so index 9 is day 10.
        sheet->findChild<QComboBox*>("expenseBillDay")->setCurrentIndex(9);
        QTest::mouseClick(sheet->findChild<QPushButton*>("expenseBillSave"), Qt::LeftButton);
        QTRY_COMPARE(sent("PATCH", "/expenses/recurring/3").size(), 1);
        // The whole object is compared, so an extra field in the request would fail as well as a
        // missing one.
        QCOMPARE(bodyOf(sent("PATCH", "/expenses/recurring/3").first()),
                 (QJsonObject{{"day_of_month", 10}, {"amount_santim", 450}}));
        QTRY_COMPARE(sent("GET", "/expenses/recurring").size(), 2);  // reloaded
    }

    // Each row runs pictures once, with init and cleanup around it, so the languages share no
    // state.
    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        // Set before any page is built, and the replies are registered again to match, so labels
        // and data are in the same language.
        setAppLanguage(language);
        const bool am = language == "am";
        server_->on("GET", "/employees", FakeReply::json(200, staff(am)));
        server_->on("GET", "/expenses/suggest", FakeReply::json(200, suggestReply(am)));

        // No result pointers are passed because these forms are never saved; they end when the
        // navigator is destroyed.
        openForm(true, std::nullopt, nullptr, nullptr, QSize(520, 1500));
        ExpenseFormPage* items = formPage();
        QTRY_VERIFY(!items->state().suggestions.isEmpty());
        auto* name = items->findChild<QLineEdit*>("expenseLineName");
        name->setText(am ? "ሻምፑ" : "Shampoo");
        // setText emits textChanged but not textEdited, so the signal is sent by hand to make the
        // form treat the name as typed by the user.
        Q_EMIT name->textEdited(name->text());
        auto* qty = items->findChild<QLineEdit*>("expenseLineQuantity");
        // Selecting the existing text first makes the typed quantity replace it instead of being
        // added to it.
        qty->selectAll();
        QTest::keyClicks(qty, "1,5");
        QTest::keyClicks(items->findChild<QLineEdit*>("expenseLinePrice"), "1,500");
        QTest::mouseClick(items->findChild<QAbstractButton*>("expensePaid_telebirr"),
                          Qt::LeftButton);
        items->findChild<QAbstractButton*>("expenseRepeat")->click();
        // The comma is read by what follows it: "1,5" is one and a half, while "1,500" is fifteen
        // hundred. So 1.5 x 150000 santim = 225000.
        QCOMPARE(expenseFormTotal(items->state()), qint64(225000));
        test::saveShot(nav_.get(), "expense-form-items-" + language);

        QTest::mouseClick(nav_->findChild<QAbstractButton*>("expenseCategory_salary"),
                          Qt::LeftButton);
        QTest::mouseClick(nav_->findChild<QAbstractButton*>("expenseModeTotal"), Qt::LeftButton);
        // Lets pending layout and paint events run, so the picture shows the form after the switch
        // to a total.
        QCoreApplication::processEvents();
        test::saveShot(nav_.get(), "expense-form-total-" + language);
        nav_.reset();

        openForm(false, std::nullopt, nullptr, nullptr, QSize(520, 1000));
        QTRY_VERIFY(!formPage()->state().suggestions.isEmpty());
        test::saveShot(nav_.get(), "expense-form-till-" + language);
        nav_.reset();

        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        server_->on("GET", "/expenses", FakeReply::json(200, monthReply(am, first)));
        server_->on("GET", "/expenses/recurring", FakeReply::json(200, billsReply(am)));
        openMonth(QSize(600, 1700));
        QTRY_VERIFY(month_->dayList() != nullptr);
        month_->setCategoryFilter(QString("rent"));
        QCoreApplication::processEvents();
        test::saveShot(nav_.get(), "expenses-month-filtered-" + language);
        nav_.reset();

        // Replaces the filled month registered above. Empty money and items lead to the empty
        // state, which is waited for by its own widget.
        server_->on(
            "GET", "/expenses",
            FakeReply::json(200, QJsonObject{{"money", QJsonObject{}}, {"items", QJsonArray{}}}));
        server_->on("GET", "/expenses/recurring", FakeReply::json(200, QJsonArray{}));
        openMonth(QSize(600, 900));
        QTRY_VERIFY(month_->findChild<QWidget*>("expensesEmpty") != nullptr);
        test::saveShot(nav_.get(), "expenses-month-empty-" + language);
    }

private:
    // Returns once the form is on screen, not when it closes. The outcome arrives later through
    // the two pointers, either of which may be null. They are written when the form closes, so
    // what they point to must live until then.
    void openForm(bool full, std::optional<QJsonObject> expense, bool* answer, bool* finished,
                  QSize size = QSize(520, 1200)) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(size);
        // The form is opened from the navigator's current page, so there has to be a plain page
        // under it first.
        nav_->push(new QWidget);
        nav_->show();
        // The lambda captures nothing and takes everything as parameters. Parameters are copied
        // into the coroutine's frame, whereas captures would belong to the lambda object, which is
        // gone at the end of this statement while the coroutine is still waiting.
        [](Navigator* nav, bool full, std::optional<QJsonObject> expense, bool* answer,
           bool* finished) -> QCoro::Task<> {
            const bool saved = co_await openExpenseForm(nav->current(), full, std::move(expense));
            if (answer) *answer = saved;
            if (finished) *finished = true;
        }(nav_.get(), full, std::move(expense), answer, finished);
        // On a timeout the macro returns from this function without a value, so the function has
        // to stay void.
        QTRY_VERIFY(formPage() != nullptr);
    }
    // Returns copies in the order the server recorded them. The path must match exactly and
    // excludes the query, so "/expenses" does not pick up "/expenses/recurring".
    QList<test::RecordedRequest> sent(const QString& method, const QString& path) const {
        QList<test::RecordedRequest> out;
        for (const test::RecordedRequest& r : server_->requests())
            if (r.method == method && r.path == path) out << r;
        return out;
    }
    // Null when there is no navigator or no form in it yet, which lets callers poll it.
    ExpenseFormPage* formPage() const {
        return nav_ ? nav_->findChild<ExpenseFormPage*>() : nullptr;
    }
    // Only shows the page. Callers wait for whatever they need, since a filled month and an empty
    // one finish loading with different widgets.
    void openMonth(QSize size = QSize(600, 1400)) {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(size);
        month_ = new ExpensesMonthPage;
        nav_->push(month_);
        nav_->show();
    }
    // Looks among the top-level windows first, then inside the navigator, so either kind of dialog
    // is found. Hidden ones are skipped, so a dialog that has closed but is not yet deleted counts
    // as gone.
    QDialog* findDialog() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
        if (!nav_) return nullptr;
        for (QDialog* d : nav_->findChildren<QDialog*>())
            if (d->isVisible()) return d;
        return nullptr;
    }
    // Saves one picture, in the language currently set, and adds that language to the file name.
    void shotBoth(QWidget* w, const QString& name) {
        test::saveShot(w, name + "-" + appLanguage());
    }

    // Members are destroyed in reverse order, so the navigator would go before the server and the
    // sandbox here too, as in cleanup.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
    // A guarded pointer, which becomes null when the page is destroyed along with the navigator
    // that holds it.
    QPointer<ExpensesMonthPage> month_;
};

// Supplies main with an application object for the widgets. The moc include after it is needed
// because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(ExpensesScreensTest)
#include "expenses_screens_test.moc"
