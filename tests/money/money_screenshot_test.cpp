// Pictures of Profit & prices in both languages: the three tabs, the price editor, "One % for
// many items", "Stock bought" and the tax settings, written when ZAMO_SCREENSHOT_DIR is set.
#include <QLineEdit>
#include <QTest>

#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "money/profit_prices_state.h"
#include "money/screens/bulk_reprice_dialog.h"
#include "money/screens/price_editor_sheet.h"
#include "money/screens/profit_prices_page.h"
#include "money/screens/stock_bought_sheet.h"
#include "money/screens/tax_settings_dialog.h"
#include "money_fixture.h"
#include "support/screenshot.h"

using namespace zamo;

namespace {

QJsonArray shopItems() {
    return {
        test::priceItem(1, "Haircut", 9000, 15000, "fixed",
                        {{"profit_santim", 5700}, {"margin_pct", 38.8}, {"category", "Haircuts"}}),
        test::priceItem(2, "Skin fade", 13000, 18600, "markup",
                        {{"price_pct_bp", 4000}, {"profit_santim", 5228}, {"margin_pct", 28.1}}),
        test::priceItem(3, "Beard trim", 6400, 7000, "fixed",
                        {{"profit_santim", 460}, {"margin_pct", 6.6}, {"low_margin", true}}),
        test::priceItem(4, "Beard dye", 16000, 15050, "fixed",
                        {{"profit_santim", -1251}, {"margin_pct", -8.3}, {"below_cost", true}}),
        test::priceItem(5, "Hair wash", QJsonValue(), 5000),
        test::priceItem(6, "Pomade", 19000, 29900, "margin",
                        {{"price_pct_bp", 3500},
                         {"profit_santim", 10302},
                         {"margin_pct", 34.5},
                         {"category", "Care products"}})};
}

// Keys left out here keep profitReply()'s defaults, such as sales_count 12. running_costs is
// replaced as a whole, not merged, so the default fuel line is gone; its three amounts add up to
// 2445000, and 3280000 gross less that gives the 835000 net. Hair wash sold 30 pieces, 30 of them
// without a cost, hence profit 0 and a null margin.
QJsonObject shopProfit() {
    return test::profitReply(
        {{"sales_without_cost_santim", 120000},
         {"running_costs",
          QJsonObject{{"rent", 600000}, {"salary", 1800000}, {"utilities", 45000}}},
         {"net_profit_santim", 835000},
         {"sales_santim", 5200000},
         {"tot_santim", 104000},
         {"cost_of_items_santim", 2496000},
         {"gross_profit_santim", 3280000},
         {"alerts", QJsonObject{{"no_cost", 3},
                                {"below_cost", QJsonArray{QJsonObject{{"name", "Beard dye"},
                                                                      {"price_santim", 15050},
                                                                      {"cost_santim", 16000}}}},
                                {"low_margin", QJsonArray{QJsonObject{{"name", "Beard trim"},
                                                                      {"margin_pct", 6.6}}}}}},
         {"items", QJsonArray{QJsonObject{{"name", "Haircut"},
                                          {"qty", 120},
                                          {"sales_santim", 1800000},
                                          {"no_cost_qty", 0},
                                          {"profit_santim", 684000},
                                          {"margin_pct", 38.8}},
                              QJsonObject{{"name", "Hair wash"},
                                          {"qty", 30},
                                          {"sales_santim", 150000},
                                          {"no_cost_qty", 30},
                                          {"profit_santim", 0},
                                          {"margin_pct", QJsonValue()}}}}});
}

// Totals are quantity times unit cost plus the extra: 12 × 14500 + 1000 = 175000 and 6 × 18500 +
// 600 = 111600. The null supplier shows how a row looks without one.
QJsonArray shopPurchases() {
    return {QJsonObject{{"id", 1},
                        {"name", "Shampoo"},
                        {"day", "2026-01-07"},
                        {"qty", 12},
                        {"unit_cost_santim", 14500},
                        {"extra_santim", 1000},
                        {"supplier", QJsonValue()},
                        {"total_santim", 175000}},
            QJsonObject{{"id", 2},
                        {"name", "Pomade"},
                        {"day", "2026-01-01"},
                        {"qty", 6},
                        {"unit_cost_santim", 18500},
                        {"extra_santim", 600},
                        {"supplier", "Merkato Beauty Supply"},
                        {"total_santim", 111600}}};
}

}  // namespace

// Qt Test runs init() and cleanup() around each data row, so the two languages get a server and a
// session of their own.
class MoneyScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme are set once for the process, before the first widget is made, so both
    // languages are drawn alike.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    void init() { fx_ = std::make_unique<test::MoneyFixture>(); }
    void cleanup() { fx_.reset(); }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void pictures() {
        QFETCH(QString, language);
        // Has to follow init(), because the MoneyFixture constructor sets English.
        setAppLanguage(language);
        // The replies go in before the page exists: nothing below starts a load by hand, the test
        // just waits for the page's own. tot_bp 200 matches the 2% used in shopItems().
        fx_->answer(
            test::priceList(
                shopItems(), {{"tot_bp", 200}},
                {{"no_cost", 1}, {"below_cost", QJsonArray{4}}, {"low_margin", QJsonArray{3}}}),
            shopProfit(), shopPurchases());
        // The sheets below are stack objects with this page as their parent. Being declared later
        // they are destroyed first and leave the page's child list, so the page does not delete
        // them a second time.
        ProfitPricesPage page(0);
        page.resize(900, 1500);
        page.show();
        // The three loads finish separately. Waiting for all of them keeps a half-filled tab out
        // of the pictures and makes the later dereferences of items() valid.
        QTRY_VERIFY(page.state().profit() && page.state().items() && page.state().purchases());
        // Widgets handed to deleteLater() while the replies came in may still be children of the
        // page; this removes them before the first picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString suffix = QStringLiteral("-") + language;
        test::saveShot(&page, "profit-tab" + suffix);
        page.setCurrentTab(1);
        test::saveShot(&page, "prices-tab" + suffix);
        page.setCurrentTab(2);
        test::saveShot(&page, "purchases-tab" + suffix);

        TaxPriceSettings settings;
        // Same rate as the price list's settings, so the sheets calculate with the tax the tabs
        // show. The other fields keep the struct's defaults.
        settings.totBp = 200;
        // Index 1 is Skin fade, a markup item with a stored rate of 4000, so the editor has a
        // cost, a mode and a rate to show.
        PriceEditorSheet editor(page.state(), shopItems().at(1).toObject(), settings, &page);
        editor.show();
        test::saveShot(&editor, "price-editor" + suffix);
        BulkRepriceDialog bulk(*page.state().items(), &page);
        bulk.show();
        test::saveShot(&bulk, "bulk-reprice" + suffix);
        StockBoughtSheet stock(page.state(), *page.state().items(), settings, &page);
        stock.show();
        // keyClicks() sends real key presses, which make QLineEdit emit textEdited; setText() does
        // not. Pomade is the one item in the list with "po" in its name.
        QTest::keyClicks(stock.findChild<QLineEdit*>("stockBoughtItem"), "po");
        // setText() replaces whatever the field holds, where typed keys would be added to it. With
        // the unit price below, the purchase comes to 3 × 12.50 = 37.50.
        stock.findChild<QLineEdit*>("stockBoughtQty")->setText("3");
        QTest::keyClicks(stock.findChild<QLineEdit*>("stockBoughtUnit"), "12.50");
        test::saveShot(&stock, "stock-bought" + suffix);
        TaxSettingsDialog tax(settings, &page);
        tax.show();
        test::saveShot(&tax, "tax-settings" + suffix);
        // The language is global to the process. If a check above fails, this line is skipped, but
        // the next MoneyFixture sets English again.
        setAppLanguage("en");
    }

private:
    std::unique_ptr<test::MoneyFixture> fx_;
};

QTEST_MAIN(MoneyScreenshotTest)
#include "money_screenshot_test.moc"
