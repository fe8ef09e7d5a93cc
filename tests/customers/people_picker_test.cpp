// Finding a customer: the rules of the picker's texts and requests, then the picker against a
// scripted server: the first search, the wait after keystrokes and its end at a close, the
// first 60 matches, a failed search, choosing a row, and adding a customer from the search.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/json_fields.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "customers/people/customer_rules.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customer_rows.h"
#include "customers_fixture.h"
#include "support/fire_timer.h"

using namespace zamo;
using test::customer;
using test::FakeReply;

namespace {

// Ids start at 1 and follow the order of the list, so the entry at index 59 has id 60.
QJsonArray customers(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) out.append(customer(i, QStringLiteral("Customer %1").arg(i)));
    return out;
}

// Gives an empty string both when the page has no message bar host and when no bar is showing, so
// a test can compare the result without checking for null.
QString barText(QWidget* page) {
    MessageBarHost* host = MessageBarHost::existing(page);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

}  // namespace

// The first tests call the rule functions directly, with no page involved. The later ones open the
// picker over a parent widget and follow it from the typed text through the request to the picked
// customer, checking the recorded requests along the way.
class PeoplePickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyAppTheme(); }
    void init() {
        f_ = std::make_unique<test::CustomersFixture>();
        // A default answer of two customers, since every picker searches when it opens. Tests that
        // need another answer script the route again.
        f_->server->on("GET", "/customers", FakeReply::json(200, customers(2)));
        parent_ = std::make_unique<QWidget>();
        parent_->resize(800, 700);
        parent_->show();
    }
    void cleanup() {
        // Pickers and dialogs are children of this widget, so they are gone before the server is.
        parent_.reset();
        f_.reset();
    }

    void phoneOrName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("phone");
        QTest::newRow("ten digits in groups") << "0911 22 33 44" << true;
        QTest::newRow("international with hyphens") << "+251-911-223344" << true;
        // Six digits are the least that count as a phone; the row below, with five, is taken as a
        // name.
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("five digits") << "12345" << false;
        // The plus is allowed but is not counted as a digit, so this has three.
        QTest::newRow("plus and three digits") << "+123" << false;
        QTest::newRow("a name") << "Abebe" << false;
        // Has six digits, 0, 9, 1, 1, 2 and 2, yet the one letter makes it a name.
        QTest::newRow("digits and a letter") << "0911 22a" << false;
        QTest::newRow("Amharic name") << "አበበ" << false;
    }
    void phoneOrName() {
        QFETCH(QString, typed);
        QFETCH(bool, phone);
        QCOMPARE(looksLikePhone(typed), phone);
        // The blanks added around the text must be trimmed, while those inside, as in "0911 22 33
        // 44", stay. Exactly one of the two fields is filled and the other is left empty.
        const CustomerPrefill prefill = customerPrefillFor(QStringLiteral("  ") + typed + u' ');
        QCOMPARE(prefill.phone, phone ? typed : QString());
        QCOMPARE(prefill.name, phone ? QString() : typed);
    }

    void texts_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("listAll");
        QTest::addColumn<QString>("listAway");
        // One visit makes 1 × 15000 santim spent, shown as 150 ETB in the "all" view only. The
        // null phone leaves no leading separator, and the word is "visit" in the singular.
        QJsonObject once = customer(1, "Abebe", QJsonValue(), 1);
        QTest::newRow("one visit, no phone") << once << "1 visit"
                                             << "1 visit · 150 ETB"
                                             << "1 visit";
        // With nothing spent the amount is left out and not shown as 0 ETB. The null days_away
        // leaves the away text without its last part.
        QJsonObject never = customer(2, "Sara", "+251911", 0);
        QTest::newRow("no visit yet") << never << "+251911 · 0 visits"
                                      << "+251911 · 0 visits"
                                      << "+251911 · 0 visits";
        // 12550 santim owed reads 125.50 ETB, and 3 × 15000 spent reads 450 ETB: the decimals
        // appear only when they are needed. The debt is shown in the picker, the amount spent in
        // the list.
        QJsonObject owing = customer(3, "Hana", "0911", 3, 12550);
        owing["days_away"] = 41;
        QTest::newRow("owes and away") << owing << "0911 · 3 visits · owes 125.50 ETB"
                                       << "0911 · 3 visits · 450 ETB"
                                       << "0911 · 3 visits · last came 41 days ago";
    }
    // One record goes through both functions, which shows that the text depends on the place and
    // the view, not on the data alone.
    void texts() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, picker);
        QFETCH(QString, listAll);
        QFETCH(QString, listAway);
        QCOMPARE(pickerRowSubtitle(record), picker);
        QCOMPARE(customerRowSubtitle(record, "all"), listAll);
        QCOMPARE(customerRowSubtitle(record, "away"), listAway);
    }

    void addRowAndEmptyTexts() {
        // Text that is blank after trimming gets the plain label, so the row does not offer to add
        // an empty name.
        QCOMPARE(addCustomerRowText(""), QStringLiteral("New customer"));
        QCOMPARE(addCustomerRowText("   "), QStringLiteral("New customer"));
        QCOMPARE(addCustomerRowText(" Abebe K "), QStringLiteral("Add “Abebe K”"));
        // Decided on the search as typed: blanks are a search, though q goes out empty.
        QCOMPARE(
            customersEmptyText("all", ""),
            QStringLiteral("No customers yet. Add them here, or pick them when you save a sale."));
        QCOMPARE(customersEmptyText("all", "  "), QStringLiteral("Nobody here"));
        QCOMPARE(customersEmptyText("regular", ""), QStringLiteral("Nobody here"));
        // The same two blanks that gave "Nobody here" above are trimmed out of the request.
        QCOMPARE(customersListPath("all", "  "), QStringLiteral("/customers?view=all&q="));
    }

    void searchEncoding_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query");
        // Outer blanks are trimmed, the inner one becomes %20 and the plus becomes %2B.
        QTest::newRow("plus of a phone") << " +251 911 "
                                         << "q=%2B251%20911";
        // Left as they are, & would start a new parameter and # would cut the rest off as a
        // fragment.
        QTest::newRow("ampersand and hash") << "a&b#c=d"
                                            << "q=a%26b%23c%3Dd";
        // Each letter is three bytes in UTF-8 and every byte is escaped, so two letters give six
        // escapes.
        QTest::newRow("Amharic") << "አበ"
                                 << "q=%E1%8A%A0%E1%89%A0";
        QTest::newRow("empty") << ""
                               << "q=";
    }
    void searchEncoding() {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        // Checks the text of the path first; the request below then checks that it survives being
        // sent and read back.
        QCOMPARE(customerSearchPath(typed), "/customers?" + query);
        // What the server reads is what was typed, trimmed.
        test::wait(api().apiGet(customerSearchPath(typed)));
        QCOMPARE(f_->server->requests().last().queryItems().queryItemValue("q", QUrl::FullyDecoded),
                 typed.trimmed());
        // The list's path carries the same encoded search, placed after the view.
        QCOMPARE(customersListPath("away", typed), "/customers?view=away&" + query);
    }

    void newCustomerBodyKeepsTheEmptyName() {
        // The name is sent even when empty, leaving the refusal to the server, while a blank phone
        // or note is left out of the body altogether.
        QCOMPARE(newCustomerBody("  ", "", " "), (QJsonObject{{"name", ""}}));
        QCOMPARE(newCustomerBody(" Abebe ", " 0911 ", " low fade "),
                 (QJsonObject{{"name", "Abebe"}, {"phone", "0911"}, {"note", "low fade"}}));
    }

    void greetings() {
        // Leading blanks must not make the first word empty, or the greeting would have no name in
        // it.
        QCOMPARE(firstWord("  Abebe Kebede "), QStringLiteral("Abebe"));
        QCOMPARE(firstWord(""), QString());
        QCOMPARE(
            missYouText("Abebe Kebede", "Demo Barbershop"),
            QStringLiteral("Hello Abebe, we miss you at Demo Barbershop! Come and see us soon. 🙏"));
    }

    // Opening searches at once with nothing typed; the spinner goes with the first answer.
    void opensWithOneSearch() {
        CustomerPickerPage page({}, parent_.get());
        QSignalSpy ended(&page, &CustomerPickerPage::searchEnded);
        // Holds before the event loop has run, so the page is loading from the moment it is built.
        QVERIFY(page.isLoading());
        QVERIFY(ended.wait());
        QCOMPARE(f_->requestsTo("GET", "/customers").size(), 1);
        QCOMPARE(f_->server->requests().last().query, QStringLiteral("q="));
        QVERIFY(!page.isLoading());
        QCOMPARE(page.results().size(), 2);
        QCOMPARE(page.windowTitle(), QStringLiteral("Customer"));
        // Built after the request count above has been checked, because this second picker starts
        // a search of its own.
        CustomerPickerPage titled("Who is taking on credit?", parent_.get());
        QCOMPARE(titled.windowTitle(), QStringLiteral("Who is taking on credit?"));
    }

    void keystrokesWaitAndCloseCancels() {
        CustomerPickerPage page({}, parent_.get());
        QSignalSpy ended(&page, &CustomerPickerPage::searchEnded);
        QVERIFY(ended.wait());
        QTest::keyClicks(page.searchField(), "abe");
        // The add row follows each keystroke at once; only the request waits for the timer.
        QCOMPARE(page.addRow()->text(), QStringLiteral("Add “abe”"));
        QVERIFY(page.searchDebounce().isActive());
        QCOMPARE(page.searchDebounce().interval(), 300);
        // Still the one from opening: three keystrokes have sent nothing yet.
        QCOMPARE(f_->requestsTo("GET", "/customers").size(), 1);
        QVERIFY(test::fireTimer(page.searchDebounce()));
        QVERIFY(ended.wait());
        const auto sent = f_->requestsTo("GET", "/customers");
        QCOMPARE(sent.size(), 2);
        // The three letters go out as one search, not as "a", "ab" and "abe".
        QCOMPARE(sent.last().query, QStringLiteral("q=abe"));

        QTest::keyClicks(page.searchField(), "b");
        QVERIFY(page.searchDebounce().isActive());
        // Closing must stop the timer; if it kept running, a closed picker would still send a
        // search.
        page.reject();
        QVERIFY(!page.searchDebounce().isActive());
        // The "b" typed before the close was not sent.
        QCOMPARE(f_->requestsTo("GET", "/customers").size(), 2);
    }

    void showsTheFirstSixty() {
        // Ten more than the picker keeps, so the cut shows.
        f_->server->on("GET", "/customers", FakeReply::json(200, customers(70)));
        CustomerPickerPage page({}, parent_.get());
        QSignalSpy ended(&page, &CustomerPickerPage::searchEnded);
        QVERIFY(ended.wait());
        QCOMPARE(page.results().size(), 60);
        // First and last id together show that the server's order is kept and that the cut is made
        // at the end.
        QCOMPARE(intOf(page.results().first(), "id"), 1);
        QCOMPARE(intOf(page.results().last(), "id"), 60);
    }

    void failedSearchKeepsTheRows() {
        CustomerPickerPage page({}, parent_.get());
        page.show();
        QSignalSpy ended(&page, &CustomerPickerPage::searchEnded);
        QVERIFY(ended.wait());
        // Changed only after the first search has filled the rows, as there must be something to
        // keep.
        f_->server->on("GET", "/customers",
                       FakeReply::json(500, QJsonObject{{"detail", "Search is down"}}));
        // Searches directly, without the wait after typing.
        test::wait(page.searchCustomers());
        QCOMPARE(page.results().size(), 2);
        // The message is the server's own detail text, and the two rows from before are still
        // there.
        QCOMPARE(barText(&page), QStringLiteral("Search is down"));
    }

    void pressingARowPicksIt() {
        // The picker is open as soon as this returns, while its result is still pending; it has to
        // be waited for only after the test has acted.
        auto picking = pickCustomerOver(parent_.get());
        auto* page = test::openDialog<CustomerPickerPage>();
        QVERIFY(page);
        QSignalSpy ended(page, &CustomerPickerPage::searchEnded);
        // The rows come with the first answer, so before this there is nothing to click.
        QVERIFY(ended.wait());
        CustomerRowsView* list = page->list();
        // The click goes to the viewport because an item view takes its mouse events there, and
        // visualRect() gives positions in the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        const std::optional<QJsonObject> chosen = test::wait(std::move(picking));
        QVERIFY(chosen);
        // Index 1 is the second row, which has id 2.
        QCOMPARE(intOf(*chosen, "id"), 2);
    }

    void dismissingPicksNothing() {
        auto picking = pickCustomerOver(parent_.get());
        auto* page = test::openDialog<CustomerPickerPage>();
        QVERIFY(page);
        page->reject();
        // Closing the picker ends the wait with an empty result, which callers must tell apart
        // from a customer.
        QVERIFY(!test::wait(std::move(picking)));
    }

    // The add row fills what was typed in as the phone or the name; saving creates the
    // customer once and picks them.
    void addingFromTheSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::newRow("a phone") << "0911 22 33 44"
                                 << ""
                                 << "0911 22 33 44";
        QTest::newRow("a name") << "Abebe"
                                << "Abebe"
                                << "";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "";
    }
    void addingFromTheSearch() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        // The same record is returned for every row, whatever was typed, so the picked customer
        // can be told apart from the text of the dialog.
        const QJsonObject made = customer(77, "Abebe", "0911223344");
        f_->server->on("POST", "/customers", FakeReply::json(200, made));
        auto picking = pickCustomerOver(parent_.get());
        auto* page = test::openDialog<CustomerPickerPage>();
        QVERIFY(page);
        page->searchField()->setText(typed);
        // Clicked right after typing, with no search waited for: the dialog is filled from the
        // search field and not from results.
        page->addRow()->click();
        auto* dialog = test::openDialog<NewCustomerDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("New customer"));
        QCOMPARE(dialog->nameField()->text(), name);
        QCOMPARE(dialog->phoneField()->text(), phone);
        QVERIFY(dialog->noteField()->text().isEmpty());
        test::click(dialog->findChild<QPushButton*>("newCustomerConfirm"));
        // A single wait covers the creation, the close of the picker and the result.
        const std::optional<QJsonObject> chosen = test::wait(std::move(picking));
        // What is picked is the server's record, with its id 77, and not the text that was
        // entered.
        QCOMPARE(chosen, std::optional<QJsonObject>(made));
        const auto posts = f_->requestsTo("POST", "/customers");
        QCOMPARE(posts.size(), 1);
        // The expected body always has a name, empty for the phone row, and a phone only when
        // there is one.
        QJsonObject body{{"name", name}};
        if (!phone.isEmpty()) body["phone"] = phone;
        QCOMPARE(posts.first().json().toObject(), body);
        // The creation carries a key, so that a repeated send can be recognised as the same
        // request. Only its length is checked, as the test has no fixed value to compare with.
        QCOMPARE(posts.first().header("Idempotency-Key").size(), 32);
    }

    // A refusal is shown; the picker stays with its search and nothing is picked.
    void refusedCreationKeepsThePicker() {
        f_->server->on("POST", "/customers",
                       FakeReply::json(422, QJsonObject{{"detail", "Enter the customer's name"}}));
        CustomerPickerPage page({}, parent_.get());
        page.show();
        // Two blanks leave both fields of the dialog empty, so accepting it sends an empty name.
        page.searchField()->setText("  ");
        auto adding = page.newCustomerPrefill();
        auto* dialog = test::openDialog<NewCustomerDialog>();
        QVERIFY(dialog);
        dialog->accept();
        // The wait ends although the creation failed: the refusal is handled inside and shown in
        // the bar.
        test::wait(std::move(adding));
        QVERIFY(!page.chosen());
        QVERIFY(page.isVisible());
        // The blanks are kept exactly as typed; trimming applies to what is sent, not to the
        // field.
        QCOMPARE(page.searchField()->text(), QStringLiteral("  "));
        QCOMPARE(barText(&page), QStringLiteral("Enter the customer's name"));
        QCOMPARE(f_->requestsTo("POST", "/customers").first().json().toObject(),
                 (QJsonObject{{"name", ""}}));
    }

private:
    // Declared before parent_, so the server is also destroyed last when the test object itself
    // goes away.
    std::unique_ptr<test::CustomersFixture> f_;
    std::unique_ptr<QWidget> parent_;
};

QTEST_MAIN(PeoplePickerTest)
#include "people_picker_test.moc"
