// The customers list against a scripted server: the first load, the views and the search with
// its wait, the two empty texts, the rows of the away view with their SMS button, and a new
// customer from the list.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/json_fields.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/shell/home/shop_data.h"
#include "core/theme/theme_controller.h"
#include "core/ui/choice_chips.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customer_rows.h"
#include "customers/screens/people/customers_page.h"
#include "customers_fixture.h"
#include "support/fire_timer.h"

using namespace zamo;
using test::customer;
using test::FakeReply;

// Drives the real page and checks both ends of it: what it shows, and the exact requests the
// scripted server recorded. Every test, and every data row, gets its own server, so request counts
// start from zero.
class PeopleCustomersPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyAppTheme(); }
    void init() {
        // The fixture signs in and sets the server's address before a page can ask for anything.
        f_ = std::make_unique<test::CustomersFixture>();
        home_ = std::make_unique<test::CustomersHome>();
    }
    void cleanup() {
        // Same order as in the other tests here: what uses the server goes first, then the server.
        home_.reset();
        f_.reset();
    }

    void viewsAndSearch() {
        f_->server->on("GET", "/customers",
                       FakeReply::json(200, QJsonArray{customer(1, "Abebe", "0911", 3)}));
        CustomersPage page(*home_, {});
        QSignalSpy loaded(&page, &CustomersPage::loadEnded);
        QVERIFY(loaded.wait());
        // The q parameter is sent even when nothing is typed. The comparison is on the raw query,
        // so the order of the parameters counts too.
        QCOMPARE(f_->server->requests().last().query, QStringLiteral("view=all&q="));
        QCOMPARE(page.customers().size(), 1);
        // The view chips are found by object name, "customersView-" followed by the view's code.
        test::click(page.findChild<QAbstractButton*>("customersView-away"));
        QVERIFY(loaded.wait());
        QCOMPARE(page.view(), QStringLiteral("away"));
        QCOMPARE(f_->server->requests().last().query, QStringLiteral("view=away&q="));
        // Three keystrokes, but they share one timer; the request waits until it runs out.
        QTest::keyClicks(page.searchField(), "+25");
        QVERIFY(page.searchDebounce().isActive());
        const int before = f_->server->requests().size();
        // Fires the timer by hand instead of sitting out its delay. The count taken just before
        // shows that this sends exactly one request.
        QVERIFY(test::fireTimer(page.searchDebounce()));
        QVERIFY(loaded.wait());
        QCOMPARE(f_->server->requests().size(), before + 1);
        // The plus must travel as %2B, because a bare plus in a query is commonly read as a space
        // and the phone search would miss.
        QCOMPARE(f_->server->requests().last().query, QStringLiteral("view=away&q=%2B25"));
    }

    void emptyTexts_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("all, nothing typed")
            << "all"
            << ""
            << "No customers yet. Add them here, or pick them when you save a sale.";
        // Blanks count as a search when the text is chosen, although they are trimmed away from
        // the request. Hence "Nobody here" with an empty q.
        QTest::newRow("all, only blanks") << "all"
                                          << "   "
                                          << "Nobody here";
        QTest::newRow("regulars") << "regular"
                                  << ""
                                  << "Nobody here";
    }
    void emptyTexts() {
        QFETCH(QString, view);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        f_->server->on("GET", "/customers", FakeReply::json(200, QJsonArray{}));
        CustomersPage page(*home_, {});
        page.show();
        QSignalSpy loaded(&page, &CustomersPage::loadEnded);
        QVERIFY(loaded.wait());
        // View and text are both set before the awaited load, so its request carries the two
        // together.
        page.setView(view);
        page.searchField()->setText(typed);
        // Loading directly avoids waiting for the timer that the typed text may have started.
        test::wait(page.loadCustomers());
        QCOMPARE(page.emptyText(), text);
        // A child counts as visible only when its window is shown, which is why this test calls
        // show() on the page.
        QVERIFY(page.findChild<QWidget*>("customersEmpty")->isVisible());
        // Holds for the row of three blanks as well, since the search is trimmed before it is
        // sent.
        QCOMPARE(f_->server->requests().last().query, "view=" + view + "&q=");
    }

    // In the away view a customer with a phone has the button; it opens the messaging app.
    void awayRowsSendTheMissYouSms() {
        // The phone has a space and a hyphen on purpose: the row must show it as stored, while the
        // SMS address must drop both.
        QJsonObject away = customer(1, "Abebe Kebede", "+251 911-22", 4);
        away["days_away"] = 45;
        const QJsonObject noPhone = customer(2, "Sara", QJsonValue(), 2);
        // Both views get this same reply. Sara has no days_away and still keeps her row, so the
        // test can look at a row without the button.
        f_->server->on("GET", "/customers", FakeReply::json(200, QJsonArray{away, noPhone}));
        auto opener = std::make_unique<FakeUrlOpener>();
        // Ownership moves to the platform on the next line; this plain pointer stays usable for as
        // long as the platform keeps that opener.
        FakeUrlOpener* urls = opener.get();
        platform::setUrlOpener(std::move(opener));
        setCurrentShopName("Demo Barbershop");
        CustomersPage page(*home_, {});
        page.resize(600, 700);
        page.show();
        QSignalSpy loaded(&page, &CustomersPage::loadEnded);
        QVERIFY(loaded.wait());
        page.setView("away");
        // The first wait ended the "all" load; this one is for the load that setView() starts.
        QVERIFY(loaded.wait());
        CustomerRowsView* list = page.list();
        QVERIFY(list->rows().hasSmsButton(0));
        QVERIFY(!list->rows().hasSmsButton(1));
        // A screen reader gets name, subtitle and button in one text, because the button is part
        // of the row and not a widget of its own.
        QCOMPARE(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral(
                     "Abebe Kebede, +251 911-22 · 4 visits · last came 45 days ago, Send SMS"));
        // By keyboard: Right moves onto the button, Enter sends.
        list->setFocus();
        // Right acts on the current row, so row 0 has to be made current first.
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Right);
        QVERIFY(list->smsButtonFocused());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(urls->opened.size(), 1);
        const QUrl sms = urls->opened.first();
        QCOMPARE(sms.scheme(), QStringLiteral("sms"));
        // "+251 911-22" becomes "+25191122": the plus stays, the space and the hyphen go.
        QCOMPARE(sms.path(), QStringLiteral("+25191122"));
        // The body is percent-encoded inside the link and must be decoded fully to compare. It
        // greets with the first word of the name only, "Abebe" from "Abebe Kebede".
        QCOMPARE(
            QUrlQuery(sms).queryItemValue("body", QUrl::FullyDecoded),
            QStringLiteral("Hello Abebe, we miss you at Demo Barbershop! Come and see us soon. 🙏"));
    }

    void newCustomerReloads() {
        f_->server->on("GET", "/customers", FakeReply::json(200, QJsonArray{}));
        f_->server->on("POST", "/customers", FakeReply::json(200, customer(9, "Hana")));
        CustomersPage page(*home_, {});
        page.show();
        QSignalSpy loaded(&page, &CustomersPage::loadEnded);
        QVERIFY(loaded.wait());
        // Runs up to the open dialog and then pauses there, so the test can fill it in before
        // waiting for the rest.
        auto adding = page.newCustomerFromList();
        auto* dialog = test::openDialog<NewCustomerDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->nameField()->text().isEmpty());
        dialog->nameField()->setText("Hana");
        dialog->accept();
        // Lets the creation and the reload after it finish; counting requests earlier could miss
        // the second GET.
        test::wait(std::move(adding));
        QCOMPARE(f_->requestsTo("POST", "/customers").size(), 1);
        // One GET for opening and one after the creation. The scripted list stays empty, so the
        // reload shows in the count and not in the rows.
        QCOMPARE(f_->requestsTo("GET", "/customers").size(), 2);
    }

private:
    std::unique_ptr<test::CustomersFixture> f_;
    std::unique_ptr<test::CustomersHome> home_;
};

QTEST_MAIN(PeopleCustomersPageTest)
#include "people_customers_page_test.moc"
