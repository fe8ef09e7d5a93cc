// Pictures of the till's sale builder and payment bar in Amharic and English (PNG files in
// ZAMO_SCREENSHOT_DIR when it is set): a shop of many staff with a cart, chips and search, a
// shop of one with suggestions from a paid amount, a shop without items, and the bar in its
// states. Each checks that the fonts have a glyph for every Amharic letter shown.
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "shop_records.h"
#include "support/screenshot.h"
#include "support/settings_sandbox.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/sale/sale_builder_panel.h"

using namespace zamo;
using test::item;
using test::person;

namespace {

// Names as the shop typed them, in the language of the screen; one long item name.
struct Shop {
    // Staff records as raw JSON, decoded with staffMembersOf where a panel is built.
    QList<QJsonObject> staff;
    QList<QJsonObject> items;
};

// Any language but "am" gets the English shop. Both shops use the same ids, prices and order, so
// one cart such as {10, 1}, {22, 2} means the same items in either language; a change to one list
// must be made in the other.
Shop shopFor(const QString& language) {
    if (language == QLatin1String("am"))
        return {{person(1, "ሐና"), person(2, "ሰላም ተስፋዬ"), person(3, "መሰረት ገብረሚካኤል አለማየሁ"),
                 person(4, "ዮናስ")},
                {item(10, "የወንድ ፀጉር ቆረጣ", 15000, "ፀጉር"), item(11, "ጺም", 5000, "ፀጉር"),
                 item(12, "የልጆች ፀጉር ቆረጣ ከመታጠብ እና ከማድረቅ ጋር በልዩ ዘይት", 10000, "ፀጉር"),
                 item(20, "ሻምፑ", 25000, "ዕቃ"), item(21, "ማበጠሪያ", 3050, "ዕቃ"),
                 item(22, "ቡና", 2500, "መጠጥ"), item(23, "ሻይ", 1500, "መጠጥ"),
                 item(24, "ውሃ", 1500, "መጠጥ"), item(25, "ለስላሳ", 3000, "መጠጥ")}};
    return {{person(1, "Hanna"), person(2, "Selam Tesfaye"),
             person(3, "Meseret Gebremichael Alemayehu"), person(4, "Yonas")},
            {item(10, "Men's haircut", 15000, "Hair"), item(11, "Beard", 5000, "Hair"),
             item(12, "Children's haircut with wash, blow-dry and a special oil", 10000, "Hair"),
             item(20, "Shampoo", 25000, "Goods"), item(21, "Comb", 3050, "Goods"),
             item(22, "Coffee", 2500, "Drinks"), item(23, "Tea", 1500, "Drinks"),
             item(24, "Water", 1500, "Drinks"), item(25, "Soft drink", 3000, "Drinks")}};
}

// Staff names first, then item names. The tests pass these to saveShot along with the picture, the
// whole shop's names even where the panel was given fewer items.
QStringList namesOf(const Shop& shop) {
    QStringList out;
    for (const QJsonObject& o : shop.staff + shop.items) out << o.value("name").toString();
    return out;
}

}  // namespace

// Each test builds a panel in the row's language, puts it on a page, checks the glyphs and then
// takes the picture. The glyph check returns on failure, so a row with a missing glyph takes none.
class PanelsScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // QtTest runs this after each row, so an "en" row doesn't leave its language to the next.
    void cleanup() { setAppLanguage("am"); }

    void builder_data() { languages(); }
    void builder() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Shop shop = shopFor(language);
        // The cart holds item 10 once and item 22 twice: 15000 + 2 × 2500 = 20000 santim. The
        // panel has no parent here; the layout in frame() gives it to the page, which deletes it
        // at the end of the test.
        auto* panel = new SaleBuilderPanel({staffMembersOf(shop.staff),
                                            catalogItemsOf(shop.items),
                                            {},
                                            2,
                                            Cart{{10, 1}, {22, 2}},
                                            {}},
                                           {true, {}, [](const QJsonObject&) {}});
        QWidget page;
        frame(page, panel, 560);
        QCOMPARE(test::missingGlyphs(&page), QString());
        test::saveShot(&page, "till-builder-" + language, namesOf(shop));
    }

    void builderOfOne_data() { languages(); }
    void builderOfOne() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Shop shop = shopFor(language);
        // One person, the first six items (ids 10, 11, 12, 20, 21 and 22) and a paid amount of
        // 5000, which is exactly the price of item 11.
        auto* panel = new SaleBuilderPanel({staffMembersOf({shop.staff.first()}),
                                            catalogItemsOf(shop.items.mid(0, 6)),
                                            5000,
                                            {},
                                            {},
                                            {}},
                                           {true, {}, [](const QJsonObject&) {}});
        QWidget page;
        frame(page, panel, 380);
        QCOMPARE(test::missingGlyphs(&page), QString());
        test::saveShot(&page, "till-builder-one-" + language, namesOf(shop));
    }

    void builderWithoutItems_data() { languages(); }
    void builderWithoutItems() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Shop shop = shopFor(language);
        // The full staff with an empty catalogue, and neither a cart nor a paid amount.
        auto* panel =
            new SaleBuilderPanel({staffMembersOf(shop.staff), {}, {}, {}, {}, {}}, {false, {}, {}});
        QWidget page;
        frame(page, panel, 420);
        QCOMPARE(test::missingGlyphs(&page), QString());
        test::saveShot(&page, "till-builder-empty-" + language, namesOf(shop));
    }

    void paymentBar_data() { languages(); }
    void paymentBar() {
        QFETCH(QString, language);
        setAppLanguage(language);
        QWidget page;
        // The bars go edge to edge, so this page has its own layout without margins instead of the
        // one from frame().
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        // The layout makes the page the owner of each bar, so the raw pointer needs no delete.
        const auto add = [&](PaymentAmountInputs in) {
            auto* bar = new PaymentAmountPanel;
            bar->setInputs(std::move(in));
            column->addWidget(bar);
        };
        // Bill first, then the money paid: 15050 is 50 santim over 15000. The next two bars are 50
        // santim short and exact.
        add({[] {}, 15000, 15050, zamo::tr("Save sale"), [] {}, {}});
        add({[] {}, 15000, 14950, zamo::tr("Save sale"), [] {}, {}});
        add({[] {}, 15000, 15000, zamo::tr("Save sale"), [] {}, {}});
        // No bill at all: with 0 due, the whole 2500 is tip, as the note under it says.
        add({{},
             0,
             2500,
             zamo::tr("Save tip"),
             [] {},
             zamo::tr("All of this money is the tip for the person you choose.")});
        // The bar during a save: no amount paid and no callbacks, only the label.
        add({{}, 15000, {}, zamo::tr("Saving…"), {}, {}});
        page.resize(420, page.sizeHint().height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(test::missingGlyphs(&page), QString());
        test::saveShot(&page, "till-payment-bar-" + language);
    }

private:
    // Rows shared by the _data slots. It stands outside the slots section, so QtTest doesn't run
    // it as a test.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    // The panel on a page of the app's colour at the given width, as tall as it needs.
    static void frame(QWidget& page, QWidget* panel, int width) {
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, pageColor());
        page.setPalette(palette);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(panel);
        // The 32 makes up for the two side margins of 16, so a width of 560 gives a page of 592
        // and a panel of exactly 560. The height of 600 is provisional.
        page.resize(width + 32, 600);
        page.show();
        // A failure here returns from frame() alone; the row is marked failed, but the calling
        // test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        // The height is asked for after the page has been shown and its events handled, when the
        // contents have been laid out at their final width.
        page.resize(width + 32, page.sizeHint().height());
        QCoreApplication::processEvents();
    }

    // A member, so it exists before initTestCase and lasts through every row.
    test::SettingsSandbox sandbox_;
};

QTEST_MAIN(PanelsScreenshotTest)
#include "panels_screenshot_test.moc"
