// Pictures of the sale form in Amharic and English (PNG files in ZAMO_SCREENSHOT_DIR when it
// is set): a sale from a booking paid in cash, a tip, a receipt checked, a receipt typed, the
// receipt dialog, the refused sales, and the cashier's shell with the till's own tabs. Each
// walks what a screen reader meets and checks every Amharic letter has a glyph.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "panels_home.h"
#include "shop_records.h"
#include "support/screenshot.h"
#include "till/screens/registration.h"
#include "till/screens/sale/growing_text_field.h"
#include "till/screens/sale/receipt_dialog.h"
#include "till/screens/sale/refused_sales_dialog.h"
#include "till/screens/sale/sale_form_page.h"
#include "till/screens/today/today_page.h"
#include "till_fixture.h"

using namespace zamo;
using test::FakeReply;
using test::item;
using test::person;

namespace {

// The record texts one language's pictures show. The staff and items are kept as JSON in the shape
// the server sends, so the same objects can feed the fake home in open() and the fake /employees
// and /services replies in the shell test.
struct Words {
    QList<QJsonObject> staff;
    QList<QJsonObject> items;
    QString customer;
    QString payer;
    QString refusedLabel;
    QString refusedError;
};

// Any language but "am" gets the English set. Ids and prices must stay the same in both sets,
// because the tests name people and items by id: the booking asks for items 10 and 11, and the tip
// clicks tipPerson-2 in either language.
Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{person(1, "ሐና"), person(2, "ሰላም ተስፋዬ"), person(3, "ዮናስ")},
                {item(10, "የወንድ ፀጉር ቆረጣ", 15000, "ፀጉር"), item(11, "ጺም", 5000, "ፀጉር"),
                 item(20, "ሻምፑ", 25000, "ዕቃ")},
                "አልማዝ በቀለ",
                "ከበደ ታደሰ",
                "09:05 · ሐና · 150 ብር",
                "ይህ ደረሰኝ አስቀድሞ ጥቅም ላይ ውሏል"};
    return {{person(1, "Hanna"), person(2, "Selam Tesfaye"), person(3, "Yonas")},
            {item(10, "Men's haircut", 15000, "Hair"), item(11, "Beard", 5000, "Hair"),
             item(20, "Shampoo", 25000, "Goods")},
            "Almaz Bekele",
            "Kebede Tadesse",
            "09:05 · Hanna · 150 ETB",
            "This receipt was already used"};
}

// Collects the texts that come from records and not from translations, to go with a picture. The
// payer is left out, since just one test shows a payer and adds the name itself.
QStringList dataOf(const Words& w) {
    QStringList out{w.customer, w.refusedLabel, w.refusedError};
    for (const QJsonObject& o : w.staff + w.items) out << o.value("name").toString();
    return out;
}

}  // namespace

class SaleScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme apply to the whole process, so they are loaded once, before the first window
    // exists. With transitions off, no picture can catch the navigator halfway through an
    // animation.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    // Qt Test runs init() and cleanup() around every data row, so the Amharic and the English run
    // each get their own fixture, and replies set up for one do not reach the other.
    void init() { f_ = std::make_unique<test::TillFixture>(); }
    // The order matters: the page was built on a reference to the home, so it goes first, and the
    // fixture with the fake server goes last. Resetting a pointer that a test never filled does
    // nothing. The table behind screens() is global and must be emptied, or the hooks and tabs one
    // test sets would still be there in the next.
    void cleanup() {
        nav_.reset();
        page_.reset();
        home_.reset();
        screens() = Screens{};
        f_.reset();
        setAppLanguage("am");
    }

    void saleFromABooking_data() { languages(); }
    void saleFromABooking() {
        QFETCH(QString, language);
        const Words w = open(language);
        // Stands in for the customer picker and answers at once that nobody was picked, so no
        // second screen can open over the form.
        screens().pickCustomer = [](HomeContext&,
                                    QString) -> QCoro::Task<std::optional<QJsonObject>> {
            co_return std::nullopt;
        };
        // The booking is put in the home before make() builds the page, so that the form can start
        // from it. It names person 2 and items 10 and 11, whose prices add up to 15000 + 5000 =
        // 20000.
        home_->prefill =
            QJsonObject{{"id", 40},
                        {"start", "2025-03-07T10:00:00"},
                        {"customer_id", 7},
                        {"name", w.customer},
                        {"employee_id", 2},
                        {"services", QJsonArray{QJsonObject{{"id", 10}}, QJsonObject{{"id", 11}}}}};
        make();
        QTest::keyClicks(page_->findChild<QLineEdit*>("cashField"), "250");
        shoot("till-sale-form-" + language, w);
    }

    void tipOnly_data() { languages(); }
    void tipOnly() {
        QFETCH(QString, language);
        const Words w = open(language);
        make();
        page_->setTipOnly(true);
        // Buttons are found by object name, which holds the person's id, because the visible name
        // changes with the language.
        QTest::mouseClick(page_->findChild<QAbstractButton*>("tipPerson-2"), Qt::LeftButton);
        QTest::keyClicks(page_->findChild<QLineEdit*>("cashField"), "50");
        shoot("till-sale-tip-" + language, w);
    }

    void receiptChecked_data() { languages(); }
    void receiptChecked() {
        QFETCH(QString, language);
        const Words w = open(language);
        // The reply has to be in place before previewReceipt() runs. Its amount of 20000 differs
        // from the 15000 of the one booked item, and its warning reuses refusedError, so that text
        // is already in dataOf().
        f_->server->on("POST", "/scan/preview",
                       FakeReply::json(200, QJsonObject{{"status", "waiting_sms"},
                                                        {"amount_santim", 20000},
                                                        {"payer_name", w.payer},
                                                        {"reference", "CHK4F2A91"},
                                                        {"provider", "telebirr"},
                                                        {"warnings", QJsonArray{w.refusedError}}}));
        home_->prefill = QJsonObject{{"id", 41},
                                     {"start", "2025-03-07T10:00:00"},
                                     {"employee_id", 1},
                                     {"services", QJsonArray{QJsonObject{{"id", 10}}}}};
        make();
        page_->setMethod(PayMethod::Type);
        // Waits for the whole check to finish, so the later switch to the QR method and the
        // picture both come after the reply.
        test::wait(
            page_->previewReceipt("https://transactioninfo.ethiotelecom.et/receipt/CHK4F2A91"));
        page_->setMethod(PayMethod::Qr);
        // A list handed to shoot() replaces its default and is not added to it, so this one starts
        // from dataOf() and then gains the payer and the receipt line.
        QStringList data = dataOf(w);
        data << w.payer << "Telebirr · CHK4F2A91";
        shoot("till-sale-receipt-" + language, w, data);
    }

    void receiptTyped_data() { languages(); }
    void receiptTyped() {
        QFETCH(QString, language);
        const Words w = open(language);
        make();
        page_->setMethod(PayMethod::Type);
        QTest::keyClicks(page_->findChild<GrowingTextField*>("typedField"), "FT24051ABCDE");
        shoot("till-sale-typed-" + language, w);
    }

    void receiptDialog_data() { languages(); }
    void receiptDialog() {
        QFETCH(QString, language);
        // Called for the language alone; this dialog is given no records, so the returned words
        // are not needed.
        open(language);
        QWidget host;
        host.resize(700, 500);
        host.show();
        // The dialog is a local declared after its parent, so it is destroyed first and takes
        // itself off the host. In the other order the host would try to delete an object that
        // lives on the stack.
        ReceiptDialog dialog(&host);
        // Opened with show() and not exec(), which would block here until somebody closed the
        // dialog.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(test::missingGlyphs(&dialog), QString());
        test::saveShot(&dialog, "till-receipt-dialog-" + language);
    }

    void refusedSales_data() { languages(); }
    void refusedSales() {
        QFETCH(QString, language);
        const Words w = open(language);
        QWidget host;
        host.resize(700, 500);
        host.show();
        // The two entries have the same label and error and differ just in their third value, so
        // the picture shows that equal texts still make two rows.
        RefusedSalesDialog dialog({{w.refusedLabel, w.refusedError, "till-1"},
                                   {w.refusedLabel, w.refusedError, "till-2"}},
                                  &host);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(test::missingGlyphs(&dialog), QString());
        test::saveShot(&dialog, "till-refused-sales-" + language, dataOf(w));
    }

    // The cashier's shell as the app builds it: the till's New sale and Today tabs.
    void shellWithTheTill_data() { languages(); }
    // Uses the real OwnerHome in place of the fake home. It loads its data over the network layer,
    // so the replies are set up before it is pushed. They are grouped by shape: empty lists, empty
    // objects, a latest id of 0, and an object holding an empty list.
    void shellWithTheTill() {
        QFETCH(QString, language);
        const Words w = open(language);
        for (const char* path : {"/inbox", "/accounts/unknown", "/sales"})
            f_->server->on("GET", path, FakeReply::json(200, QJsonArray{}));
        for (const char* path :
             {"/inbox/hints", "/support/status", "/app/version", "/notices/count"})
            f_->server->on("GET", path, FakeReply::json(200, QJsonObject{}));
        for (const char* path : {"/bookings/latest", "/orders/latest"})
            f_->server->on("GET", path, FakeReply::json(200, QJsonObject{{"latest_id", 0}}));
        f_->server->on("GET", "/expenses",
                       FakeReply::json(200, QJsonObject{{"items", QJsonArray{}}}));
        f_->server->on(
            "GET", "/shop",
            FakeReply::json(200,
                            QJsonObject{{"id", 5}, {"name", "Zamo"}, {"vertical", "barbershop"}}));
        QJsonArray staff, items;
        // The loop works on copies, so the role and active fields go to the server's reply and the
        // words stay as they were for dataOf().
        for (QJsonObject p : w.staff) {
            p.insert("role", "barber");
            p.insert("active", true);
            staff << p;
        }
        for (QJsonObject i : w.items) {
            i.insert("active", true);
            items << i;
        }
        f_->server->on("GET", "/employees", FakeReply::json(200, staff));
        f_->server->on("GET", "/services", FakeReply::json(200, items));
        // Must run in every row, because cleanup() empties the table of screens after each one.
        registerTillScreens();

        nav_ = std::make_unique<Navigator>();
        nav_->resize(1100, 900);
        auto* home = new OwnerHome;
        // wait() counts just the signals that arrive while it waits. Nothing that runs the event
        // loop may therefore be put between the push and the wait, or the load could finish
        // unnoticed and the test would time out.
        QSignalSpy loaded(&home->events(), &HomeEvents::shopDataChanged);
        nav_->push(home);
        nav_->show();
        QVERIFY(loaded.wait(5000));
        home->openSection(AppSection::NewSale);
        QTRY_VERIFY(home->findChild<SaleFormPage*>());
        QCoreApplication::processEvents();
        QCOMPARE(test::missingGlyphs(nav_.get()), QString());
        QStringList data = dataOf(w);
        data << "Zamo";
        test::saveShot(nav_.get(), "till-shell-new-sale-" + language, data);
        QTest::mouseClick(home->findChild<QAbstractButton*>("tab-today"), Qt::LeftButton);
        TodayPage* today = nullptr;
        // The page is looked up again on every retry, as it may not exist right after the click.
        // The assignment comes first in the condition, so isLoading() is never called on a null
        // pointer.
        QTRY_VERIFY((today = home->findChild<TodayPage*>()) && !today->isLoading());
        QCoreApplication::processEvents();
        test::saveShot(nav_.get(), "till-shell-today-" + language, data);
    }

private:
    // The value serves twice: as the language to switch to and as the ending of the picture's file
    // name, which keeps the two runs from overwriting each other.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    // The first step of each test. It sets the language before anything is built, and stops short
    // of making the page so that a test can still add a prefill or a reply before it calls make().
    Words open(const QString& language) {
        setAppLanguage(language);
        const Words w = wordsFor(language);
        home_ = std::make_unique<test::PanelsHome>(w.staff);
        home_->setServices(w.items);
        return w;
    }

    // Builds the form on the home from open(), so open() must have run. The last processEvents()
    // lets pending layout and paint work finish before a test starts typing.
    void make() {
        page_ = std::make_unique<SaleFormPage>(*home_);
        page_->resize(560, 1100);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        QCoreApplication::processEvents();
    }

    // Leave data empty to get the usual record texts. The glyph check comes before saving: a
    // letter without a glyph fails the row and returns, so no picture is written for it.
    void shoot(const QString& name, const Words& w, QStringList data = {}) {
        QCoreApplication::processEvents();
        if (data.isEmpty()) data = dataOf(w);
        QCOMPARE(test::missingGlyphs(page_.get()), QString());
        test::saveShot(page_.get(), name, data);
    }

    // Members are destroyed in reverse order, so even without cleanup() the navigator and page
    // would go before the home, and the home before the fixture.
    std::unique_ptr<test::TillFixture> f_;
    std::unique_ptr<test::PanelsHome> home_;
    std::unique_ptr<SaleFormPage> page_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(SaleScreenshotTest)
#include "sale_screenshot_test.moc"
