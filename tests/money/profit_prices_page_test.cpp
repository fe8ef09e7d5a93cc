// Profit & prices on screen against a scripted server: the card's lines by the shop's
// settings, the loss in red, how many alerts and items show, the no-cost card's way to the
// Prices tab, the Prices filter, a tab whose first load failed, and the editor's panel by mode.
#include "money/screens/profit_prices_page.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/app_fonts.h"
#include "core/ui/choice_chips.h"
#include "core/ui/input_guard.h"
#include "core/ui/theme_label.h"
#include "money/profit_prices_state.h"
#include "money/screens/price_editor_sheet.h"
#include "money/screens/price_list_view.h"
#include "money/screens/stock_bought_sheet.h"
#include "money_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// The rebuilt tabs leave their old content to be deleted later; only the live one counts.
template <class T>
QList<T*> live(QWidget* root, const QString& name) {
    // Posting with a null receiver delivers the pending deletes of all objects, not just those
    // under root, before the search starts. Without it a tab rebuilt twice could report two of the
    // same label, and the counts below would be wrong. Widget pointers kept from an earlier call
    // may be gone after the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root->findChildren<T*>(name);
}

// Reads the first match. A missing label and an empty one both give an empty string, so comparing
// with a text also proves that the label exists.
QString textOf(QWidget* root, const QString& name) {
    const auto labels = live<ThemeLabel>(root, name);
    return labels.isEmpty() ? QString() : labels.first()->text();
}

// Calls make with 0 to n-1, so a test can single out one row by its index, as the alerts test does
// with row 0.
QJsonArray entries(int n, const std::function<QJsonObject(int)>& make) {
    QJsonArray out;
    for (int i = 0; i < n; ++i) out.append(make(i));
    return out;
}

}  // namespace

class ProfitPricesPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once, before the first test; the fonts and the theme then hold for the
    // whole application.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        installInputGuard();  // as the app does at start
    }
    // Runs before each test and, where a test has a data table, before each row, so no scripted
    // reply or recorded request carries over.
    void init() { fx_ = std::make_unique<test::MoneyFixture>(); }
    void cleanup() {
        // The page goes first, so that the fixture it was opened against is still there while its
        // widgets and state are taken down.
        page_.reset();
        fx_.reset();
    }

    void taxLinesFollowTheSettings_data() {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<bool>("tot");
        QTest::newRow("neither") << QJsonObject{} << false << false;
        // A rate of 0 counts the same as no rate at all, although the reply does hold a TOT
        // amount.
        QTest::newRow("TOT 0 hides a TOT amount") << QJsonObject{{"tot_bp", 0}} << false << false;
        QTest::newRow("VAT and TOT")
            << QJsonObject{{"vat_registered", true}, {"tot_bp", 200}} << true << true;
    }
    void taxLinesFollowTheSettings() {
        QFETCH(QJsonObject, settings);
        // The 6000 santim of TOT are in the reply for every row, so a hidden line can only come
        // from the settings.
        fx_->answer(test::priceList({}, settings), test::profitReply({{"tot_santim", 6000}}));
        open(0);
        QTEST(!live<ThemeLabel>(page_.get(), "profitVat").isEmpty(), "vat");
        QTEST(!live<ThemeLabel>(page_.get(), "profitTot").isEmpty(), "tot");
        // The minus of a cost line is the character U+2212 with a space after it, while the loss
        // headline in the next test has a plain hyphen; the two are not interchangeable in a
        // comparison.
        QCOMPARE(textOf(page_.get(), "profitCostOfItems"), QString("− 1,000 ETB"));
        // A category outside the table shows as its key.
        QCOMPARE(textOf(page_.get(), "profitRunning-fuelLabel"), QString("fuel"));
    }

    void aLossIsRed() {
        // 100 santim make 1 ETB, so -2500 has to read as -25 ETB. Both the headline and the net
        // line further down take the colour.
        fx_->answer(test::priceList({}), test::profitReply({{"net_profit_santim", -2500}}));
        open(0);
        const auto headline = live<ThemeLabel>(page_.get(), "profitNetHeadline");
        QCOMPARE(headline.value(0)->currentColor(), QColor(0xC0392B));
        QCOMPARE(live<ThemeLabel>(page_.get(), "profitNet").value(0)->currentColor(),
                 QColor(0xC0392B));
        QCOMPARE(headline.value(0)->text(), QString("-25 ETB"));
    }

    // The reply is longer than what the page shows: 10 low margins become 8 lines and 50 items
    // become 40 cards, while the 3 items below cost all fit.
    void alertsAndItemsAreCut() {
        const QJsonObject alerts{
            {"no_cost", 0},
            {"below_cost", entries(3,
                                   [](int i) {
                                       return QJsonObject{{"name", QString("B%1").arg(i)},
                                                          {"price_santim", 100},
                                                          {"cost_santim", 200}};
                                   })},
            {"low_margin", entries(10, [](int i) {
                 // The first entry has a null margin and must read as a dash; a null turned into a
                 // number would show as 0%, which is a different statement.
                 return QJsonObject{{"name", QString("L%1").arg(i)},
                                    {"margin_pct", i == 0 ? QJsonValue() : QJsonValue(2.5)}};
             })}};
        const QJsonArray items = entries(50, [](int i) {
            // In item 0 both units sold lack a cost (qty 2, no_cost_qty 2), so its card says so
            // and ignores the 300 santim of profit in the reply. Item 1 has no such units and
            // shows them as 3 ETB.
            return QJsonObject{{"name", QString("I%1").arg(i)}, {"qty", 2},
                               {"sales_santim", 1000},          {"no_cost_qty", i == 0 ? 2 : 0},
                               {"profit_santim", 300},          {"margin_pct", 30}};
        });
        // The count of items without a cost is 0 here, so the 700 santim of sales are the sole
        // reason for the card checked further down.
        fx_->answer(test::priceList({}), test::profitReply({{"alerts", alerts},
                                                            {"items", items},
                                                            {"sales_without_cost_santim", 700}}));
        open(0);
        QCOMPARE(live<ThemeLabel>(page_.get(), "lowProfitLine").size(), 8);
        QCOMPARE(live<ThemeLabel>(page_.get(), "lowProfitLine").value(0)->text(),
                 QString("• L0: –"));
        QCOMPARE(live<ThemeLabel>(page_.get(), "belowCostLine").size(), 3);
        QCOMPARE(live<ThemeLabel>(page_.get(), "belowCostLine").value(0)->text(),
                 QString("• B0: 1 ETB · cost 2 ETB"));
        QCOMPARE(live<AppCard>(page_.get(), "itemProfitCard").size(), 40);
        QCOMPARE(live<ThemeLabel>(page_.get(), "itemProfitAmount").value(0)->text(),
                 QString("No cost"));
        QCOMPARE(live<ThemeLabel>(page_.get(), "itemProfitAmount").value(1)->text(),
                 QString("3 ETB"));

        // Sales without a cost show the card even with no item counted, and it leads to the
        // Prices tab with its chip chosen.
        QCOMPARE(
            textOf(page_.get(), "noCostCardText"),
            QString(
                "0 items have no cost yet, so their profit is not counted. Tap to add their costs."));
        // The checks after the click don't wait, so the change of tab and of filter has to be
        // complete when the click handler returns.
        QTest::mouseClick(live<AppCard>(page_.get(), "noCostCard").value(0), Qt::LeftButton);
        QCOMPARE(page_->currentTab(), 1);
        QCOMPARE(page_->state().filter(), QString("no_cost"));
        // Both chips are checked because the choice is exclusive: choosing one has to release the
        // other.
        QVERIFY(page_->findChild<ChoiceChip*>("pricesFilter-no_cost")->isChecked());
        QVERIFY(!page_->findChild<ChoiceChip*>("pricesFilter-all")->isChecked());
    }

    void pricesFilterAndSearch() {
        // The four items separate the two conditions: Green tea meets both, Black TEA only the
        // search, Bread only the filter, and Sugar neither.
        const QJsonArray items{
            test::priceItem(1, "Green tea", 500, 400, "fixed",
                            {{"below_cost", true}, {"profit_santim", -100}}),
            test::priceItem(2, "Black TEA", 500, 900, "markup",
                            {{"price_pct_bp", 2000}, {"profit_santim", 400}}),
            test::priceItem(3, "Bread", 500, 300, "fixed", {{"below_cost", true}}),
            test::priceItem(4, "Sugar", QJsonValue(), 300)};
        // The alerts carry a plain number for items without a cost but a list of ids for the
        // others, so the chip's 2 is the length of [1, 3]. Those are also the items flagged
        // below_cost, which keeps the chip and the filtered list in step.
        fx_->answer(
            test::priceList(
                items, {},
                {{"no_cost", 1}, {"below_cost", QJsonArray{1, 3}}, {"low_margin", QJsonArray{}}}),
            test::profitReply());
        open(1);
        auto* list = page_->findChild<PriceListView*>("priceList");
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(page_->findChild<ChoiceChip*>("pricesFilter-below")->text(),
                 QString("Below cost (2)"));
        QCOMPARE(page_->findChild<ChoiceChip*>("pricesFilter-no_cost")->text(),
                 QString("No cost (1)"));
        QTest::mouseClick(page_->findChild<ChoiceChip*>("pricesFilter-below"), Qt::LeftButton);
        // The search narrows what the chip left: items 1 and 3 are below cost, and of these only
        // Green tea contains the typed text.
        QTest::keyClicks(page_->findChild<QLineEdit*>("pricesSearch"), "tea");
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(priceCardTexts(list->priceModel().itemAt(0)).name, QString("Green tea"));
        // The keys are added to what is already there, so the search is now "teax" and matches
        // nothing.
        QTest::keyClicks(page_->findChild<QLineEdit*>("pricesSearch"), "x");
        QCOMPARE(list->model()->rowCount(), 0);
        QVERIFY(page_->findChild<QWidget*>("pricesEmpty")->isVisibleTo(page_.get()));

        // The card's texts are made from the item alone, without the list. 500 santim give 5 ETB,
        // and 2000 hundredths of a percent give 20%.
        const PriceCardTexts markup = priceCardTexts(items.at(1).toObject());
        QCOMPARE(markup.costLine, QString("Cost 5 ETB · Markup 20%"));
        const PriceCardTexts none = priceCardTexts(items.at(3).toObject());
        QCOMPARE(none.costLine, QString("Cost not set"));
        // Without a cost there is no profit to state, so the line stays empty instead of showing
        // the full price as profit.
        QVERIFY(none.profitLine.isEmpty());
    }

    void aFailedFirstLoadOffersTryAgain() {
        fx_->answer(test::priceList({}), test::profitReply());
        // This has to come after answer(), which scripts the same path with a good reply; the
        // later script is the one in force.
        fx_->server->on("GET", "/profit", FakeReply::json(500, QJsonObject{{"detail", "Down"}}));
        open(0);
        auto retry = live<QPushButton>(page_.get(), "profitLoadingRetry");
        QCOMPARE(retry.size(), 1);
        // The good reply is scripted before the click, since the click itself starts the new
        // request.
        fx_->answer(test::priceList({}), test::profitReply());
        QTest::mouseClick(retry.value(0), Qt::LeftButton);
        // The load runs through the event loop, so the headline is polled for; live() is called
        // afresh on each try because the content is rebuilt meanwhile.
        QTRY_VERIFY(!live<ThemeLabel>(page_.get(), "profitNetHeadline").isEmpty());
    }

    void editorPanelFollowsTheMode() {
        ProfitPricesState state;
        TaxPriceSettings settings;
        settings.vatRegistered = true;
        // The item has a price of 115 ETB and no cost. The price includes VAT, so the 15 ETB
        // inside it is 15% of the 100 ETB that remain.
        PriceEditorSheet sheet(state, test::priceItem(5, "Tea", QJsonValue(), 11500), settings);
        sheet.show();
        // Asks whether the widget would show inside the sheet, which doesn't depend on the state
        // of the sheet's own window.
        const auto shown = [&](const char* name) {
            return sheet.findChild<QWidget*>(name)->isVisibleTo(&sheet);
        };
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorCustomerPays")->text(),
                 QString("115 ETB"));
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorVat")->text(),
                 QString("VAT inside: 15 ETB"));
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorEarn")->text(),
                 QString("Add the cost to see your profit."));
        QVERIFY(shown("priceEditorPrice"));
        QVERIFY(!shown("priceEditorRate"));
        // Markup without a cost: no price, the panel asks for both.
        QTest::mouseClick(sheet.findChild<QAbstractButton*>("priceEditorMarkup"), Qt::LeftButton);
        // A markup price is worked out, so its field gives way to the rate; with no cost there is
        // nothing to work it out from.
        QVERIFY(!shown("priceEditorPrice"));
        QVERIFY(shown("priceEditorRate"));
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorPanelEmpty")->text(),
                 QString("Enter the cost and the %"));
        QVERIFY(!shown("priceEditorCustomerPays"));
        // The rate still has its starting 20, so a cost of 100 gives 120 before VAT and 138 with
        // 15% added. The earning is 120 - 100 = 20, and its share is taken of the price before
        // VAT: 20 / 120 = 16.7%.
        QTest::keyClicks(sheet.findChild<QLineEdit*>("priceEditorCost"), "100");
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorCustomerPays")->text(),
                 QString("138 ETB"));
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorEarn")->text(),
                 QString("You earn 20 ETB on each one (16.7% of the price)"));
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorHelp")->text(),
                 QString("Markup: adds a % of the cost. 20% on 100 birr = 120 birr."));
        QTest::mouseClick(sheet.findChild<QAbstractButton*>("priceEditorMargin"), Qt::LeftButton);
        QLineEdit* rate = sheet.findChild<QLineEdit*>("priceEditorRate");
        // Typed keys join the text already in the field, so without clearing it the rate would not
        // be 100.
        rate->clear();
        // A margin is a share of the price, so the price is cost / (1 - rate). At 100% that
        // divides by zero, and the panel asks for the values again instead of showing a price.
        QTest::keyClicks(rate, "100");
        QCOMPARE(sheet.findChild<ThemeLabel*>("priceEditorPanelEmpty")->text(),
                 QString("Enter the cost and the %"));
        QVERIFY(shown("priceEditorPanelEmpty"));
    }

    // On a short window the sheet stays inside it and its Save is reached by scrolling.
    void stockBoughtFitsASmallWindow() {
        QWidget window;
        window.resize(480, 420);
        window.show();
        ProfitPricesState state;
        // The sheet is a child of window yet lives on the stack, so it must be declared after it:
        // it is then destroyed first and leaves the parent's child list. In the other order the
        // window would delete an object it did not allocate.
        StockBoughtSheet sheet(
            state,
            {test::priceItem(1, "Pomade", 5000, 9000), test::priceItem(2, "Powder", 3000, 6000),
             test::priceItem(3, "Polish", 2000, 4000)},
            TaxPriceSettings{}, &window);
        sheet.open();
        // All three names begin with these letters, so the list of choices opens with every item
        // in it and takes up height in the sheet.
        QTest::keyClicks(sheet.findChild<QLineEdit*>("stockBoughtItem"), "Po");
        QVERIFY(sheet.findChild<QWidget*>("stockBoughtChoices")->isVisible());
        QVERIFY2(sheet.height() <= window.height(), qPrintable(QString::number(sheet.height())));
        auto* scroll = sheet.findChild<QScrollArea*>("stockBoughtTitleScroll");
        QVERIFY(scroll);
        // A range above 0 proves that the content is taller than the view. Were it to fit, the
        // check on Save below would say nothing about scrolling.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QWidget* save = sheet.findChild<QWidget*>("stockBoughtSave");
        scroll->ensureWidgetVisible(save);
        // Save's corner is translated into the sheet's coordinates after the scroll, and the whole
        // button, not just its corner, has to lie inside.
        const QRect onSheet(save->mapTo(&sheet, QPoint(0, 0)), save->size());
        QVERIFY(sheet.rect().contains(onSheet));
    }

private:
    // Makes the page on the given tab (0 is profit, 1 is Prices) and returns when its first loads
    // have ended. The replies must be scripted before this is called.
    void open(int tab) {
        page_ = std::make_unique<ProfitPricesPage>(tab);
        // The day is fixed before the page is shown and before the event loop turns, so the
        // periods don't depend on the date of the run.
        page_->state().setToday([] { return QDate(2026, 1, 10); });
        page_->resize(900, 1400);
        page_->show();
        QTRY_VERIFY(page_->state().profit() || page_->state().profitFailed());
        QTRY_VERIFY(page_->state().items() || page_->state().itemsFailed());
        // Profit and items may end in failure, but purchases have no such way out here: a test
        // that scripts them to fail would wait in vain.
        QTRY_VERIFY(page_->state().purchases());
    }

    // Declared before the page so that, even without cleanup(), the page would be destroyed first.
    std::unique_ptr<test::MoneyFixture> fx_;
    std::unique_ptr<ProfitPricesPage> page_;
};

// Widgets need a full QApplication, which this main creates. The moc file is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ProfitPricesPageTest)
#include "profit_prices_page_test.moc"
