// Pictures of credit in both languages: the book, a ledger with a removed entry, giving on
// credit by items and by amount, the owner's above-the-limit question, money paid back, the
// customer page and its edit for the owner and a cashier; written when ZAMO_SCREENSHOT_DIR is
// set, and walked for what a screen reader meets.
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <QVariantAnimation>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/platform/url_opener.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/count_up_money.h"
#include "customers/screens/credit/credit_book_page.h"
#include "customers/screens/credit/credit_ledger_page.h"
#include "customers/screens/credit/credit_payment_page.h"
#include "customers/screens/credit/give_on_credit_page.h"
#include "customers/screens/customer/customer_detail_page.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/slow.h"

using namespace zamo;

namespace {

// Gives the moment at five past the hour, local time, as a UTC ISO string. Dates count back from
// today, so the pictures keep their "days ago" whenever they are taken, and a negative count
// reaches forward: at(-1, 10) is tomorrow at 10:05. On a machine three hours ahead of UTC, at(1,
// 17) is yesterday at 14:05 UTC.
QString at(int daysAgo, int hour) {
    return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, 5))
        .toUTC()
        .toString(Qt::ISODate);
}

// Each row shows a different state: over the limit, an ordinary debt, no phone and no last date,
// and a negative balance. The totals are set figures and are not added up from the rows, whose
// balances come to 93456 santim, so changing a row does not move the headline.
QJsonObject book() {
    return {
        {"owed_santim", 1284550},
        {"month_given_santim", 563400},
        {"month_collected_santim", 210000},
        {"customers",
         QJsonArray{QJsonObject{{"id", 2},
                                {"name", "Dawit Haile"},
                                {"phone", "+251922345678"},
                                {"balance_santim", 80000},
                                {"over_limit", true},
                                {"last_at", at(0, 9)}},
                    QJsonObject{{"id", 5},
                                {"name", "Almaz Bekele"},
                                {"phone", "+251911234567"},
                                {"balance_santim", 123456},
                                {"over_limit", false},
                                {"last_at", at(1, 17)}},
                    QJsonObject{{"id", 4}, {"name", "Samuel Tesfaye"}, {"balance_santim", 40000}},
                    QJsonObject{{"id", 6},
                                {"name", "Yonas Kebede"},
                                {"phone", "+251955678901"},
                                {"balance_santim", -150000},
                                {"last_at", at(6, 11)}}}}};
}

// The period's figures agree with each other: 35000 opening + 138456 taken - 50000 paid = 123456
// closing, which is also the balance now and Almaz's row in the book. Change one and the others
// must follow.
QJsonObject ledger() {
    const QJsonArray items{QJsonObject{{"name", "Shampoo"}, {"qty", 2}},
                           QJsonObject{{"name", "Beard trim"}, {"qty", 1}}};
    // The entries run from newest to oldest. Between them they cover a payment with its method, a
    // voided entry, a debt with only a note and one with items. A note can be text, a JSON null
    // (entry 3) or no key at all (entry 1), so the page meets all three.
    return {{"customer", QJsonObject{{"id", 5},
                                     {"name", "Almaz Bekele"},
                                     {"phone", "+251911234567"},
                                     {"credit_limit_santim", 200000}}},
            {"balance_now_santim", 123456},
            {"opening_santim", 35000},
            {"taken_santim", 138456},
            {"paid_santim", 50000},
            {"closing_santim", 123456},
            {"from", "2026-12-01"},
            {"to", "2026-12-31"},
            {"text", "Demo Barbershop\nBill for Almaz Bekele"},
            {"entries", QJsonArray{QJsonObject{{"id", 4},
                                               {"kind", "pay"},
                                               {"method", "telebirr"},
                                               {"amount_santim", 50000},
                                               {"items", QJsonArray{}},
                                               {"note", "half of it"},
                                               {"at", at(0, 10)}},
                                   QJsonObject{{"id", 3},
                                               {"kind", "take"},
                                               {"amount_santim", 45000},
                                               {"items", QJsonArray{}},
                                               {"note", QJsonValue()},
                                               {"at", at(2, 16)},
                                               {"void", true}},
                                   QJsonObject{{"id", 2},
                                               {"kind", "take"},
                                               {"amount_santim", 120000},
                                               {"items", QJsonArray{}},
                                               {"note", "Sugar and oil"},
                                               {"at", at(3, 12)}},
                                   QJsonObject{{"id", 1},
                                               {"kind", "take"},
                                               {"amount_santim", 38456},
                                               {"items", items},
                                               {"at", at(5, 9)}}}}};
}

// Three of the four are active. The waits for exactly three items in pictures() rest on that: "Old
// item" has to be left out, and another active service here means changing those counts too.
QJsonArray services() {
    return {
        QJsonObject{{"id", 1}, {"name", "Shampoo"}, {"price_santim", 15000}, {"active", true}},
        QJsonObject{{"id", 2}, {"name", "Beard trim"}, {"price_santim", 8000}, {"active", true}},
        QJsonObject{{"id", 3}, {"name", "Hair wash"}, {"price_santim", 5000}, {"active", true}},
        QJsonObject{{"id", 4}, {"name", "Old item"}, {"price_santim", 100}, {"active", false}}};
}

// The credit limit has an odd 50 santim, 2,000.50 birr, unlike the even 2,000 in the ledger's
// reply. The booking lies tomorrow, and the second visit has neither employee nor amount, so the
// page is also drawn with those keys absent.
QJsonObject customer() {
    return {{"id", 5},
            {"name", "Almaz Bekele"},
            {"phone", "+251911234567"},
            {"note", "Likes a low fade"},
            {"visits", 14},
            {"spent_santim", 452000},
            {"balance_santim", 123456},
            {"credit_limit_santim", 200050},
            {"blocked", false},
            {"no_shows", 2},
            {"every_days", 12},
            {"favourite_items", QJsonArray{"Shampoo", "Skin fade"}},
            {"favourite_staff", QJsonObject{{"name", "Meron Haile"}}},
            {"bookings",
             QJsonArray{QJsonObject{{"start", at(-1, 10)},
                                    {"employee_name", "Meron Haile"},
                                    {"services", QJsonArray{QJsonObject{{"name", "Skin fade"}}}}}}},
            {"history",
             QJsonArray{QJsonObject{{"items", QJsonArray{"Skin fade", "Shampoo"}},
                                    {"at", at(3, 15)},
                                    {"employee", "Meron Haile"},
                                    {"paid_santim", 33000}},
                        QJsonObject{{"items", QJsonArray{"Beard trim"}}, {"at", at(15, 11)}}}}};
}

// Finds a visible top-level dialog by object name, and an empty name accepts whichever visible
// dialog comes first. It gives null when there is none, so callers can poll it with QTRY_VERIFY
// while the dialog is still on its way.
QDialog* openDialogNamed(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w);
            d && d->isVisible() && (name.isEmpty() || d->objectName() == name))
            return d;
    return nullptr;
}

}  // namespace

// One test, run once per language. The pages load from a fake server holding the replies above,
// and each is photographed only after its data has arrived.
class CreditScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any widget exists, so fonts and theme are already in place when the first
    // page lays itself out.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // Qt Test calls this before each data row, so the "am" run starts with its own sandbox, server
    // and stores and takes nothing over from "en".
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        platform::setUrlOpener(std::make_unique<FakeUrlOpener>());
        api().attemptTimeout = test::slow(std::chrono::milliseconds(2000));
        // The server must exist by now, because its address is known only from the running object.
        api().setBaseUrl(server_->baseUrl());
        api().connectTill(5, false);
        server_->on("GET", "/credit", test::FakeReply::json(200, book()));
        // The 5 in this path and in the customer's is the id given to the pages below; another id
        // there would find no reply here.
        server_->on("GET", "/credit/5", test::FakeReply::json(200, ledger()));
        server_->on("GET", "/customers/5", test::FakeReply::json(200, customer()));
        server_->on("GET", "/shop",
                    test::FakeReply::json(200, QJsonObject{{"name", "Demo Barbershop"}}));
        server_->on("GET", "/employees", test::FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/services", test::FakeReply::json(200, services()));
    }
    // The language is global to the process, so it is set back to English here, also after a row
    // that failed halfway.
    void cleanup() {
        server_.reset();
        sandbox_.reset();
        setAppLanguage("en");
    }

    // The code serves twice: it is passed to setAppLanguage and ends the picture's name, as in
    // "credit-book-am".
    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        setAppLanguage(language);
        signIn("owner");
        const QString suffix = QStringLiteral("-") + language;
        // Texts that stay the same in both languages, mostly names and notes from the replies
        // above. They go along with each picture; a new name in a fixture that shows on a page
        // belongs here too.
        QStringList data{"Dawit Haile", "Almaz Bekele",  "Samuel Tesfaye", "Yonas Kebede",
                         "Shampoo",     "Beard trim",    "Hair wash",      "Skin fade",
                         "Meron Haile", "Sugar and oil", "half of it",     "Likes a low fade",
                         "Telebirr"};

        CreditBookPage bookPage(nullptr);
        bookPage.resize(420, 820);
        bookPage.show();
        QTRY_VERIFY(bookPage.book().has_value());
        // Carries out pending deleteLater calls at once, so that widgets the page has discarded
        // are neither found by findChild nor caught in the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The owed total as it stands once it has counted up.
        QTRY_VERIFY(bookPage.findChild<CountUpMoney*>("creditOwed") != nullptr);
        auto* owed = bookPage.findChild<CountUpMoney*>("creditOwed");
        // Jumping to the end of the animation makes the picture independent of the timer;
        // otherwise the shot could catch a figure partway.
        owed->animation()->setCurrentTime(owed->animation()->totalDuration());
        test::saveShot(&bookPage, "credit-book" + suffix, data);

        // This page stays open as the parent of the forms and the question that follow, so it has
        // to outlive them.
        CreditLedgerPage ledgerPage(nullptr, 5, "Almaz Bekele");
        ledgerPage.resize(420, 1100);
        ledgerPage.show();
        QTRY_VERIFY(ledgerPage.ledger().has_value());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::saveShot(&ledgerPage, "credit-ledger" + suffix, data);

        // Lives on the stack and also has a parent. That works because locals are destroyed in
        // reverse order: the form goes before ledgerPage, which would otherwise delete a stack
        // object as its child.
        GiveOnCreditPage byItems(5, "Almaz Bekele", &ledgerPage);
        byItems.show();
        // The items come from the /services reply, so stepping has to wait until they are there.
        QTRY_COMPARE(byItems.take().items().size(), 3);
        // Two steps on one item and one on another, so the picture shows two different quantities.
        byItems.step(1, 1);
        byItems.step(1, 1);
        byItems.step(2, 1);
        QCoreApplication::processEvents();
        test::saveShot(&byItems, "give-on-credit-items" + suffix, data);

        GiveOnCreditPage byAmount(5, "Almaz Bekele", &ledgerPage);
        byAmount.show();
        QTRY_COMPARE(byAmount.take().items().size(), 3);
        // The amount is typed in whole birr, unlike the santim in the replies. "Cement" is added
        // to the known texts for this shot alone, since it appears nowhere else.
        byAmount.findChild<QLineEdit*>("giveOnCreditAmount")->setText("250");
        byAmount.findChild<QLineEdit*>("giveOnCreditNote")->setText("Cement");
        QCoreApplication::processEvents();
        test::saveShot(&byAmount, "give-on-credit-amount" + suffix, data + QStringList{"Cement"});

        // The sentence is handed over ready made and stays English in the Amharic run too. That is
        // why the same words are added to the known texts below; the two copies must match to the
        // letter.
        auto question = aboveLimitDialog(
            &ledgerPage, "Almaz Bekele would owe 2,480 ETB, above the limit of 2,000 ETB.");
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogNamed({})) != nullptr);
        test::saveShot(
            dialog, "above-limit" + suffix,
            data + QStringList{"Almaz Bekele would owe 2,480 ETB, above the limit of 2,000 ETB."});
        // Closes the question before the next pictures, so that no visible dialog is left over
        // from it.
        dialog->reject();

        // Opens with the same 123456 santim the ledger gives as the balance now, so the two
        // pictures tell one story.
        CreditPaymentPage paid(5, 123456, &ledgerPage);
        paid.show();
        paid.setMethod("telebirr");
        test::saveShot(&paid, "paid-back" + suffix, data);

        CustomerDetailPage page(nullptr, 5, false);
        page.resize(420, 1200);
        page.show();
        QTRY_VERIFY(page.customer().has_value());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::saveShot(&page, "customer-page" + suffix, data);

        // The role is switched before the editor opens, on the page already loaded, so the two
        // pictures differ by who is signed in and not by the data.
        for (const QString role : {"owner", "cashier"}) {
            signIn(role);
            auto edit = page.saveCustomer();
            QDialog* editor = nullptr;
            QTRY_VERIFY((editor = openDialogNamed("editCustomerDialog")) != nullptr);
            test::saveShot(editor, "edit-customer-" + role + suffix,
                           data + QStringList{"+251911234567", "2000"});
            // Rejecting lets saveCustomer run to its end. Waiting for that keeps the first
            // editor's task from overlapping the second's, or from still running when the page is
            // destroyed.
            editor->reject();
            QTRY_VERIFY(edit.isReady());
        }
    }

private:
    // The token is a fixed word; the role is the only thing that changes between calls.
    void signIn(const QString& role) {
        api().signInOnline({.token = QStringLiteral("t"), .role = role});
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it for
// the slots to be found and linked.
QTEST_MAIN(CreditScreenshotTest)
#include "credit_screenshot_test.moc"
