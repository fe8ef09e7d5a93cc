// Renders the payments inbox in Amharic and English for a person to look at (as PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), against a scripted server: an owner's inbox with an
// account question and hints, a cashier's, an empty one, the payment-to-sale sheet, the
// not-a-sale sheet and list, and the shop phone's pairing sheet. Each picture also passes the
// accessibility walk and the glyph check.
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "addis_ababa_time.h"
#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "panels_home.h"
#include "shop_records.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"
#include "till/screens/inbox/connect_shop_phone_sheet.h"
#include "till/screens/inbox/not_sale_sheet.h"
#include "till/screens/inbox/payment_to_sale_sheet.h"
#include "till/screens/inbox/payments_inbox.h"

using namespace zamo;
using test::FakeReply;

namespace {

// What the payers, staff and items are called, in the language of the screen.
struct Words {
    // Read by position: 0 to 2 pay in payments(), 3 and 4 appear in the not-a-sale list.
    QStringList payers;
    QStringList staff;
    QStringList items;
};

// Any language but "am" gets the English words. Both sets need the same lengths and order, since
// the tests index them without a check.
Words wordsFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{"ሣራ በቀለ", "አቤል ግርማ", "ሙሉጌታ አሰፋ", "ኢትዮ አቅርቦት", "ቤተሰብ"},
                {"ዮናስ በቀለ", "መሮን ኃይሌ"},
                {"ፀጉር ቆረጣ", "ጺም ማስተካከል", "ፀጉር እጥበት", "የልጆች ፀጉር ቆረጣ"}};
    return {{"Sara Bekele", "Abel Girma", "Mulugeta Assefa", "Ethio Supplies", "Family"},
            {"Yonas Bekele", "Meron Haile"},
            {"Haircut", "Beard trim", "Hair wash", "Kids haircut"}};
}

// The order matters: paymentToSale() takes [0], notSaleSheet() takes [1], and hints() refers to
// ids 12 and 13. Against the fixed clock of 12:00 the first came 30 seconds ago. The third time
// ends in Z, so it is UTC: 06:05 there is 09:05 in Addis Ababa.
QJsonArray payments(const Words& w) {
    auto p = [](int id, const char* provider, qint64 amount, const QString& payer, const char* at) {
        return QJsonObject{{"id", id},
                           {"provider", provider},
                           {"amount_santim", amount},
                           {"payer_name", payer},
                           {"received_at", at}};
    };
    return {p(11, "telebirr", 15000, w.payers[0], "2025-03-07T11:59:30"),
            p(12, "cbe", 27000, w.payers[1], "2025-03-07T11:35:00"),
            p(13, "telebirr", 52050, w.payers[2], "2025-03-07T06:05:00Z")};
}

// Keyed by payment id written as text. Payment 11 has no entry, so the picture also holds a card
// without hints, and the order hint's 52050 santim equals the amount of payment 13.
QJsonObject hints(const Words& w) {
    return {{"12",
             QJsonArray{
                 QJsonObject{{"kind", "customer"}, {"name", w.payers[1]}, {"visits", 6}},
                 QJsonObject{{"kind", "credit"}, {"name", w.payers[1]}, {"amount_santim", 80000}}}},
            {"13",
             QJsonArray{QJsonObject{{"kind", "order"},
                                    {"code", "A17"},
                                    {"name", w.payers[2]},
                                    {"order_id", 4},
                                    {"amount_santim", 52050}},
                        QJsonObject{
                            {"kind", "courier"}, {"name", w.staff[1]}, {"amount_santim", 30000}}}}};
}

}  // namespace

// Qt Test calls init() and cleanup() around each data row, so a picture does not build on the
// replies or the sign-in of the one before.
class InboxScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useAddisAbabaTime();
        loadAppFonts();
        applyAppTheme();
        // A fixed noon on the day of the payments keeps the time texts the same on whatever day
        // the pictures are made.
        PaymentsInbox::setClock([] { return QDateTime(QDate(2025, 3, 7), QTime(12, 0)); });
    }
    // The server must exist before signInOwner(), which is given it. The sign-in starts as an
    // owner's; inbox() changes it where its row asks for a cashier.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        test::signInOwner(*server_, std::chrono::milliseconds(2000));
    }
    // Takes down in the reverse of the order of creation, so the home goes while server and
    // sandbox are still there. Resetting an empty home_ does nothing, so notSaleList(), which
    // makes none, needs no case of its own.
    void cleanup() {
        home_.reset();
        server_.reset();
        sandbox_.reset();
    }

    void inbox_data() { cases(); }
    void inbox() {
        QFETCH(QString, language);
        QFETCH(QString, role);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // The role has to change in two places: in the sign-in state here, and in the home through
        // open(role). Both happen before the inbox is built and refreshed.
        if (role == "cashier") test::setSignIn([](SignInState& s) { s.role = "cashier"; });
        server_->on("GET", "/inbox", FakeReply::json(200, payments(w)));
        server_->on("GET", "/inbox/hints", FakeReply::json(200, hints(w)));
        server_->on(
            "GET", "/accounts/unknown",
            FakeReply::json(200, QJsonArray{QJsonObject{
                                     {"last4", "5521"}, {"count", 2}, {"total_santim", 45000}}}));
        auto inbox = open(role);
        // The name must end in a dash and the language, as shot() reads the language back from it.
        shot(inbox.get(), "inbox-" + role + "-" + language);
    }

    void emptyInbox_data() { languages(); }
    void emptyInbox() {
        QFETCH(QString, language);
        setAppLanguage(language);
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        server_->on("GET", "/accounts/unknown", FakeReply::json(200, QJsonArray{}));
        auto inbox = open("owner");
        shot(inbox.get(), "inbox-empty-" + language);
    }

    void paymentToSale_data() { languages(); }
    void paymentToSale() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        home_ = std::make_unique<test::PanelsHome>();
        home_->widget()->resize(720, 900);
        // The payment is 15000 santim and the first item costs the same. The sheet is a local
        // given the home's widget, so it ends with this function, before cleanup() resets home_
        // and the widget with it.
        PaymentToSaleSheet sheet(
            payments(w)[0].toObject(),
            staffMembersOf({test::person(1, w.staff[0]), test::person(2, w.staff[1])}),
            catalogItemsOf({test::item(40, w.items[0], 15000, w.items[0]),
                            test::item(41, w.items[1], 7000, w.items[1]),
                            test::item(42, w.items[2], 5000, w.items[0]),
                            test::item(43, w.items[3], 10000, w.items[0])}),
            home_->widget());
        sheet.show();
        QCoreApplication::processEvents();
        shot(&sheet, "payment-to-sale-" + language);
    }

    void notSaleSheet_data() { languages(); }
    void notSaleSheet() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        home_ = std::make_unique<test::PanelsHome>();
        home_->widget()->resize(720, 900);
        NotSaleSheet sheet(payments(w)[1].toObject(), home_->widget());
        sheet.show();
        QCoreApplication::processEvents();
        shot(&sheet, "not-sale-sheet-" + language);
    }

    void notSaleList_data() { languages(); }
    void notSaleList() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // Three payments with three statuses, the first with a note. QJsonValue() is sent as JSON
        // null, not left out. The ignored payment comes from payers[4], the name that also stands
        // in "always".
        server_->on(
            "GET", "/inbox/not-sales",
            FakeReply::json(
                200,
                QJsonObject{{"always", QJsonArray{w.payers[4]}},
                            {"payments",
                             QJsonArray{QJsonObject{{"id", 21},
                                                    {"amount_santim", 80000},
                                                    {"payer_name", w.payers[3]},
                                                    {"received_at", "2025-03-06T15:40:12Z"},
                                                    {"note", language == "am" ? "የተመለሱ ፎጣዎች"
                                                                              : "Returned towels"},
                                                    {"status", "dismissed"}},
                                        QJsonObject{{"id", 22},
                                                    {"amount_santim", 30000},
                                                    {"payer_name", w.staff[1]},
                                                    {"received_at", "2025-03-06T10:02:00Z"},
                                                    {"note", QJsonValue()},
                                                    {"status", "courier"}},
                                        QJsonObject{{"id", 23},
                                                    {"amount_santim", 45000},
                                                    {"payer_name", w.payers[4]},
                                                    {"received_at", "2025-03-05T08:00:00Z"},
                                                    {"note", QJsonValue()},
                                                    {"status", "ignored"}}}}}));
        NotSaleListPage page;
        page.resize(720, 700);
        page.show();
        // The page asks for its list by itself, and the reply is handled once events run inside
        // wait(), so a spy made after show() is still in time.
        QSignalSpy loaded(&page, &NotSaleListPage::loaded);
        QVERIFY(loaded.wait(5000));
        QCoreApplication::processEvents();
        shot(&page, "not-sale-list-" + language);
    }

    void pairing_data() { languages(); }
    void pairing() {
        QFETCH(QString, language);
        setAppLanguage(language);
        home_ = std::make_unique<test::PanelsHome>();
        home_->widget()->resize(720, 900);
        // The address inside the link is percent-encoded so that its colon and slashes stay part
        // of one query value. The code is given twice, in the link and by itself, and the two must
        // agree.
        ConnectShopPhoneSheet sheet(
            QUrl("zamosms://connect?url=https%3A%2F%2Fapi.zamo.et&code=482913"), "482913",
            home_->widget());
        sheet.show();
        QCoreApplication::processEvents();
        shot(&sheet, "pairing-" + language);
    }

private:
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    // Values go into a row in the order of the addColumn() calls, language before role, although
    // the row's name puts the role first, as in "owner am". Two languages times two roles make
    // four pictures.
    static void cases() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("role");
        for (const char* language : {"am", "en"})
            for (const char* role : {"owner", "cashier"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(role, language))) << language << role;
    }

    // Returns once payments and hints are both in, so a picture is not taken half filled. The
    // inbox is built on *home_ and must be gone before home_ is reset; as a local of the test it
    // is, because cleanup() runs later.
    std::unique_ptr<PaymentsInbox> open(const QString& role) {
        home_ = std::make_unique<test::PanelsHome>();
        home_->roleName = role;
        auto inbox = std::make_unique<PaymentsInbox>(*home_);
        inbox->resize(720, 900);
        inbox->show();
        test::wait(inbox->refresh());
        test::wait(home_->inbox().pollInboxHints());
        QCoreApplication::processEvents();
        return inbox;
    }

    // section() takes what follows the last dash, so "inbox-owner-am" gives "am". A failed check
    // returns from shot() before saving, so a picture with a missing glyph is not written.
    void shot(QWidget* widget, const QString& name) {
        QVERIFY(widget);
        const Words w = wordsFor(name.section(u'-', -1));
        QCOMPARE(test::missingGlyphs(widget), QString());
        test::saveShot(widget, name, w.payers + w.staff + w.items);
    }

    // Declared in the order of creation, so that destruction, which runs backwards, also takes the
    // home first and the sandbox last.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
    std::unique_ptr<test::PanelsHome> home_;
};

QTEST_MAIN(InboxScreenshotTest)
#include "inbox_screenshot_test.moc"
