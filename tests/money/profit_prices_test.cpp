// The rules of Profit & prices without a screen: the periods on a fixed day, the Prices
// filter, and what each sheet or dialog sends, or says instead of sending.
#include "money/profit_prices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "core/i18n/translate.h"

using namespace zamo;

namespace {

// A null cost means that none was entered, which the rules below treat differently from a cost of
// 0. The category is null too unless one is given.
QJsonObject item(qint64 id, const QJsonValue& cost, const QString& mode = "fixed",
                 const QJsonValue& category = {}) {
    return {{"id", id},
            {"name", QString("Item %1").arg(id)},
            {"cost_santim", cost},
            {"price_santim", 1000},
            {"price_mode", mode},
            {"category", category}};
}

// Gives an empty string for a body and also for a problem with no text, so an empty result alone
// does not prove that there is something to send.
QString problemOf(const BodyOrProblem& b) {
    const QString* p = std::get_if<QString>(&b);
    return p ? *p : QString();
}

// Wraps a problem as an object with the key "problem", so that one column of a data table can
// expect either outcome.
QJsonObject bodyOf(const BodyOrProblem& b) {
    const QJsonObject* o = std::get_if<QJsonObject>(&b);
    return o ? *o : QJsonObject{{"problem", problemOf(b)}};
}

}  // namespace

class ProfitPricesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The problems and messages are compared word for word, so the language is fixed before any of
    // them is made.
    void initTestCase() { setAppLanguage("en"); }

    void periods_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // In January the month before lies in the previous year, so the year has to step back as
        // well.
        QTest::newRow("last month in January")
            << "last_month" << QDate(2026, 1, 15) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
        // February has no 31st, so the day of the month can't simply be carried over; the range is
        // the whole month, which ends on the 28th in 2026.
        QTest::newRow("last month in March, a short February")
            << "last_month" << QDate(2026, 3, 31) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // On the first of the month the range is a single day, with both ends on today.
        QTest::newRow("month on 1 March")
            << "month" << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QDate(2026, 3, 1);
        QTest::newRow("today") << "today" << QDate(2026, 5, 9) << QDate(2026, 5, 9)
                               << QDate(2026, 5, 9);
        QTest::newRow("year") << "year" << QDate(2026, 5, 9) << QDate(2026, 1, 1)
                              << QDate(2026, 5, 9);
        // A key that isn't known falls back to the month up to today instead of giving an empty
        // range.
        QTest::newRow("unknown is the month")
            << "week" << QDate(2026, 5, 9) << QDate(2026, 5, 1) << QDate(2026, 5, 9);
    }
    void periods() {
        QFETCH(QString, key);
        QFETCH(QDate, today);
        // Both ends belong to the range, which is why "today" has the same day twice.
        const auto [first, last] = profitPeriodRange(key, today);
        QTEST(first, "first");
        QTEST(last, "last");
    }

    void purchasesWindow() {
        // The window opens on the first day of the month two months back, whatever today's day is:
        // 10 January gives 1 November, and both the last day of March and the first of May land on
        // a first.
        QCOMPARE(isoDay(purchasesWindowStart(QDate(2026, 1, 10))), QString("2025-11-01"));
        QCOMPARE(isoDay(purchasesWindowStart(QDate(2026, 3, 31))), QString("2026-01-01"));
        QCOMPARE(isoDay(purchasesWindowStart(QDate(2026, 5, 1))), QString("2026-03-01"));
        // Month and day are padded to two digits, but the year is written as it is.
        QCOMPARE(isoDay(QDate(987, 3, 5)), QString("987-03-05"));
    }

    void filters_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // The search and the filter must both hold. The search ignores case, so "tea" finds "Green
        // TEA", while "Tea" falls out because it is not below cost.
        QTest::newRow("below cost and tea") << "tea"
                                            << "below" << QStringList{"Green TEA"};
        // The space is part of the search, and no name contains "tea" followed by one.
        QTest::newRow("search is not trimmed") << "tea "
                                               << "all" << QStringList{};
        QTest::newRow("no cost") << ""
                                 << "no_cost" << QStringList{"Tea", "Coffee"};
        QTest::newRow("low") << ""
                             << "low" << QStringList{"Coffee"};
        QTest::newRow("anything else is all") << ""
                                              << "odd" << QStringList{"Tea", "Green TEA", "Coffee"};
    }
    void filters() {
        QFETCH(QString, search);
        QFETCH(QString, filter);
        // Flags left out count as false: Tea has no low_margin and Green TEA no no_cost, and
        // neither shows under that filter.
        const QList<QJsonObject> items{
            {{"name", "Tea"}, {"no_cost", true}, {"below_cost", false}},
            {{"name", "Green TEA"}, {"below_cost", true}},
            {{"name", "Coffee"}, {"no_cost", true}, {"low_margin", true}}};
        QStringList shown;
        for (const QJsonObject& i : items)
            if (priceItemMatchesFilter(i, search, filter)) shown << i.value("name").toString();
        QTEST(shown, "shown");
    }

    void runningCostsInTheCardsOrder() {
        // A QJsonObject keeps its keys sorted by name (fuel, other, rent, salary), so the expected
        // order can't come from the object. Known categories follow the card's order and unknown
        // ones such as fuel come after them.
        const QJsonObject costs{{"fuel", 1}, {"rent", 2}, {"other", 3}, {"salary", 4}};
        QCOMPARE(runningCostKeys(costs), (QStringList{"rent", "salary", "other", "fuel"}));
        QCOMPARE(runningCostLabel("fuel"), QString("fuel"));
        QCOMPARE(runningCostLabel("utilities"), QString("Electricity & water"));
    }

    void priceEditorBodies_data() {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QJsonObject>("body");
        // The pair differs in one thing, a stored cost of 50 ETB or none, because that decides
        // whether an emptied cost field has something to clear.
        const QJsonObject costed = item(7, 5000);
        const QJsonObject uncosted = item(7, QJsonValue());
        // Spaces alone count as an empty field. As the item had a cost, the body must say
        // clear_cost; leaving the cost out would not tell the server to remove it. The rate of 20
        // is not sent in fixed mode.
        QTest::newRow("cost cleared on an item that had one")
            << costed << "  "
            << "fixed"
            << "20"
            << "120"
            << QJsonObject{{"price_mode", "fixed"}, {"clear_cost", true}, {"price_santim", 12000}};
        // Nothing was stored, so there is nothing to clear and the body doesn't mention the cost.
        // The comma is read as a thousands separator: 1,200.50 ETB are 120050 santim.
        QTest::newRow("no cost on an item without one")
            << uncosted << ""
            << "fixed"
            << "20"
            << "1,200.50" << QJsonObject{{"price_mode", "fixed"}, {"price_santim", 120050}};
        QTest::newRow("letters in the cost are said, not dropped")
            << costed << "5o"
            << "fixed"
            << "20"
            << "120" << QJsonObject{{"problem", "The cost is not a number"}};
        // Rates travel in hundredths of a percent: 12.345% is 1234.5 and rounds up to 1235. The
        // 999 left in the price field is not sent, since in this mode the price follows from the
        // cost.
        QTest::newRow("markup sends the rate, not a price")
            << uncosted << "100"
            << "markup"
            << "12.345"
            << "999"
            << QJsonObject{
                   {"price_mode", "markup"}, {"cost_santim", 10000}, {"price_pct_bp", 1235}};
        // A price with a margin is cost / (1 - rate), which has no value at 100%, so it is
        // answered like a missing rate.
        QTest::newRow("margin of 100%")
            << costed << "100"
            << "margin"
            << "100"
            << "" << QJsonObject{{"problem", "Enter the cost and the %"}};
        QTest::newRow("markup without a cost")
            << uncosted << ""
            << "markup"
            << "20"
            << "" << QJsonObject{{"problem", "Enter the cost and the %"}};
        // A cost of 0 counts as entered, so the problem is not the cost. The price it leads to is
        // 0 plus 20% of 0, and a price of 0 is refused as it is in fixed mode.
        QTest::newRow("markup on a cost of 0") << costed << "0"
                                               << "markup"
                                               << "20"
                                               << "" << QJsonObject{{"problem", "Enter the price"}};
        QTest::newRow("a fixed price of 0") << costed << "50"
                                            << "fixed"
                                            << ""
                                            << "0" << QJsonObject{{"problem", "Enter the price"}};
        // A rate that can't be read gets a message of its own, different from the one for a rate
        // or cost that is missing or out of range.
        QTest::newRow("a rate that does not read")
            << costed << "50"
            << "markup"
            << "x"
            << "" << QJsonObject{{"problem", "The % is not a number"}};
    }
    void priceEditorBodies() {
        QFETCH(QJsonObject, item);
        QFETCH(QString, cost);
        QFETCH(QString, mode);
        QFETCH(QString, rate);
        QFETCH(QString, price);
        // The form takes cost, rate, price, mode, which is not the order of the columns. All four
        // are strings, so a swap would still compile.
        const PriceEditorForm form{cost, rate, price, mode};
        QTEST(bodyOf(priceEditorBody(item, form, TaxPriceSettings{})), "body");
    }

    void editorStartsFromTheItem() {
        // Money is shown with two decimals or none (1250 gives 12.50, 1200 gives 12), while a
        // percent drops its trailing zero (1250 gives 12.5).
        const PriceEditorForm form = priceEditorFormOf({{"cost_santim", 1250},
                                                        {"price_santim", 1200},
                                                        {"price_pct_bp", 1250},
                                                        {"price_mode", "margin"}});
        QCOMPARE(form.costText, QString("12.50"));
        QCOMPARE(form.priceText, QString("12"));
        QCOMPARE(form.rateText, QString("12.5"));
        QCOMPARE(form.mode, QString("margin"));
        // What the item lacks gets a starting value: fixed mode and a rate of 20. A null cost
        // leaves the field empty, so it isn't taken for a cost of 0.
        const PriceEditorForm bare =
            priceEditorFormOf({{"cost_santim", QJsonValue()}, {"price_santim", 5}});
        QCOMPARE(bare.costText, QString());
        QCOMPARE(bare.rateText, QString("20"));
        QCOMPARE(bare.mode, QString("fixed"));
    }

    void bulkBodies() {
        // The four items cover a cost, no cost, a cost of 0, and no cost inside a category that
        // also has a costed item.
        const QList<QJsonObject> items{item(1, 100, "fixed", "Drinks"), item(2, QJsonValue()),
                                       item(3, 0, "markup", "Bread"),
                                       item(4, QJsonValue(), "fixed", "Drinks")};
        // Each category is listed once and in alphabetical order; item 2 has none and adds no
        // entry.
        QCOMPARE(bulkCategories(items), (QStringList{"Bread", "Drinks"}));
        BulkRepriceForm form;
        // A new form means a 20% markup on all categories. The body then lists the ids that have a
        // cost: 1, and 3 whose cost is 0, but not 2 and 4.
        QCOMPARE(bodyOf(bulkRepriceBody(form, items)),
                 (QJsonObject{
                     {"price_mode", "markup"}, {"price_pct_bp", 2000}, {"ids", QJsonArray{1, 3}}}));
        form.category = "Drinks";
        form.mode = "margin";
        form.rateText = "12.5%";
        // With a category chosen its name is sent in place of ids, although item 4 in it has no
        // cost. A percent sign typed after the rate is accepted.
        QCOMPARE(bodyOf(bulkRepriceBody(form, items)),
                 (QJsonObject{
                     {"price_mode", "margin"}, {"price_pct_bp", 1250}, {"category", "Drinks"}}));
        form.rateText = "100";
        QCOMPARE(problemOf(bulkRepriceBody(form, items)), QString("A margin must be below 100%"));
        form.rateText = "abc";
        QCOMPARE(problemOf(bulkRepriceBody(form, items)), QString("The % is not a number"));
        form.rateText = "";
        // An empty rate yields a problem without a text: nothing is sent and nothing is said. The
        // variant itself is checked because problemOf() would give the same empty string for a
        // body.
        QVERIFY(std::holds_alternative<QString>(bulkRepriceBody(form, items)));
        QCOMPARE(problemOf(bulkRepriceBody(form, items)), QString());
        const BulkRepriceForm all;
        // No item in the list has a cost, so there would be no ids to send, and the user is told
        // what to do first.
        QCOMPARE(problemOf(bulkRepriceBody(all, {item(2, QJsonValue())})),
                 QString("Enter what your items cost first."));
        // Both numbers are lengths of the lists of ids, 5 and 2. When none was skipped, that half
        // of the sentence is left out.
        QCOMPARE(bulkRepriceResultText({{"updated", QJsonArray{1, 2, 3, 4, 5}},
                                        {"skipped_no_cost", QJsonArray{6, 7}}}),
                 QString("5 prices updated · 2 skipped: no cost yet"));
        QCOMPARE(bulkRepriceResultText(
                     {{"updated", QJsonArray{1, 2, 3}}, {"skipped_no_cost", QJsonArray{}}}),
                 QString("3 prices updated"));
    }

    void purchaseBodies() {
        StockBoughtForm form;
        QCOMPARE(problemOf(purchaseBody(form)),
                 QString("Choose the item and enter how many and the price of one."));
        form.item = item(9, 100, "fixed");
        form.qtyText = "3";
        form.unitText = "12.50";
        form.extraText = "10";
        // 3 × 12.50 + 10 ETB is 47.50 ETB, or 4750 santim. With the extra field empty it counts as
        // 0, which leaves 3750.
        QCOMPARE(*stockBoughtTotal(form), 4750);
        form.extraText = "";
        QCOMPARE(*stockBoughtTotal(form), 3750);
        form.qtyText = "1.5";
        form.unitText = "0.33";
        // 1.5 × 33 santim is 49.5 and rounds up to 50.
        QCOMPARE(*stockBoughtTotal(form), 50);
        // The comma is no decimal sign here: it is dropped as a thousands separator, so "1,5"
        // reads as 15, and 15 × 100 santim is 1500.
        form.qtyText = "1,5";
        form.unitText = "1";
        QCOMPARE(*stockBoughtTotal(form), 1500);

        // The expense off still sends the way chosen; a fixed item never re-prices.
        form.qtyText = "1.005";
        form.unitText = "1";
        form.recordExpense = false;
        form.paidWith = "telebirr";
        form.supplierText = "  ";
        QVERIFY(!repriceOffered(form));
        const QJsonObject body = bodyOf(purchaseBody(form));
        QCOMPARE(body.value("paid_with").toString(), QString("telebirr"));
        // The default passed to toBool() is true, so a key missing from the body would fail these
        // checks; both choices have to be sent as false.
        QCOMPARE(body.value("record_expense").toBool(true), false);
        QCOMPARE(body.value("reprice").toBool(true), false);
        // Spaces alone count as no supplier. A missing key would be undefined and not null, so
        // this also proves that the key is sent.
        QVERIFY(body.value("supplier").isNull());
        // The number travels in its shortest form, the digits typed.
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact).contains("\"qty\":1.005"),
                 true);
        // 1.005 × 100 santim is 100.5 and must become 101. As a plain double product it comes out
        // slightly below 100.5 and would round to 100, so the total can't be worked out that way.
        QCOMPARE(*stockBoughtTotal(form), 101);

        // The same item in markup mode has a price that depends on its cost, so a new price is
        // offered, and the form's starting choice is to accept it.
        form.item = item(9, 100, "markup");
        QVERIFY(repriceOffered(form));
        QCOMPARE(bodyOf(purchaseBody(form)).value("reprice").toBool(), true);
        // A quantity of 0 gets the same text as an empty form, and a negative one is refused too.
        form.qtyText = "0";
        QCOMPARE(problemOf(purchaseBody(form)),
                 QString("Choose the item and enter how many and the price of one."));
        form.qtyText = "-2";
        QVERIFY(!problemOf(purchaseBody(form)).isEmpty());
        form.qtyText = "2";
        // An extra cost that can't be read stops the purchase; it must not count as 0 the way an
        // empty field does.
        form.extraText = "ten";
        QCOMPARE(problemOf(purchaseBody(form)), QString("Transport is not a number"));
    }

    void purchaseMessages_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("text");
        const QJsonObject after{{"name", "Oil"}, {"cost_santim", 1200}, {"price_santim", 1500}};
        // The cost before and after are compared: 1000 and 1200 santim differ, so both are shown
        // with an arrow, and the new price of 15 ETB follows because repriced is true.
        QTest::newRow("a new cost, re-priced")
            << QJsonObject{{"item", after}, {"cost_before_santim", 1000}, {"repriced", true}}
            << "Saved. Cost of Oil: 10 ETB → 12 ETB · New price 15 ETB";
        QTest::newRow("a new cost")
            << QJsonObject{{"item", after}, {"cost_before_santim", 1000}, {"repriced", false}}
            << "Saved. Cost of Oil: 10 ETB → 12 ETB";
        // When the cost did not change there is no arrow, and the new price is left out as well,
        // even though the reply says repriced.
        QTest::newRow("the same cost")
            << QJsonObject{{"item", after}, {"cost_before_santim", 1200}, {"repriced", true}}
            << "Saved. Cost of Oil: 12 ETB";
        // A null cost before means there was none, so the text gives the new cost alone and not a
        // change from 0.
        QTest::newRow("no cost before")
            << QJsonObject{{"item", after}, {"cost_before_santim", QJsonValue()}}
            << "Saved. Cost of Oil: 12 ETB";
    }
    void purchaseMessages() {
        QFETCH(QJsonObject, reply);
        QTEST(purchaseSavedText(reply), "text");
    }

    void purchaseLines() {
        // The quantity 2.0 is written without decimals, and an extra of 0 and a null supplier
        // leave no empty parts or separators in the line.
        QCOMPARE(purchaseLine({{"day", "2026-05-02"},
                               {"qty", 2.0},
                               {"unit_cost_santim", 1250},
                               {"extra_santim", 0},
                               {"supplier", QJsonValue()}}),
                 QString("2026-05-02 · 2 × 12.50 ETB"));
        // The extra cost belongs to the whole purchase, so it stands after the product and is not
        // multiplied by the quantity.
        QCOMPARE(purchaseLine({{"day", "2026-05-02"},
                               {"qty", 1.5},
                               {"unit_cost_santim", 100},
                               {"extra_santim", 500},
                               {"supplier", "Merkato"}}),
                 QString("2026-05-02 · 1.5 × 1 ETB + 5 ETB · Merkato"));
    }

    void settingsBodies_data() {
        QTest::addColumn<QString>("tot");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<QJsonObject>("body");
        // Builds the expected body from hundredths of a percent and santim; VAT is false here
        // because every row's form has it off.
        const auto sent = [](qint64 tot, qint64 step, qint64 warning) {
            return QJsonObject{{"vat_registered", false},
                               {"tot_bp", tot},
                               {"price_round_santim", step},
                               {"min_margin_bp", warning}};
        };
        // The two empty fields mean different things: no turnover tax is 0, but no warning falls
        // back to 10%, sent as 1000.
        QTest::newRow("empty: no TOT, warning 10%") << ""
                                                    << "" << qint64(100) << sent(0, 100, 1000);
        QTest::newRow("2") << "2"
                           << "15" << qint64(500) << sent(200, 500, 1500);
        QTest::newRow("2.5%") << "2.5%"
                              << "10" << qint64(100) << sent(250, 100, 1000);
        // The step is sent as the form holds it, even when the dialog shows another one for it, so
        // opening and saving doesn't change a stored step.
        QTest::newRow("a stored step of 200 goes back unchanged")
            << ""
            << "10" << qint64(200) << sent(0, 200, 1000);
        QTest::newRow("abc is said")
            << "abc"
            << "10" << qint64(100) << QJsonObject{{"problem", "The turnover tax is not a number"}};
        // The tax has to stay below 100%; this value reads well as a number, so it gets a
        // different message from "abc".
        QTest::newRow("TOT of 100%")
            << "100"
            << "10" << qint64(100) << QJsonObject{{"problem", "Turnover tax must be below 100%"}};
        QTest::newRow("a warning that does not read")
            << ""
            << "ten" << qint64(100) << QJsonObject{{"problem", "The warning is not a number"}};
    }
    void settingsBodies() {
        QFETCH(QString, tot);
        QFETCH(QString, warning);
        QFETCH(qint64, step);
        // The form takes VAT, tax, step, warning, while the table lists the warning before the
        // step.
        const TaxSettingsForm form{false, tot, step, warning};
        QTEST(bodyOf(taxSettingsBody(form)), "body");
    }

    void settingsDialogStartsFromTheSettings() {
        const TaxSettingsForm form = taxSettingsFormOf({true, 0, 200, 1250});
        // A tax of 0 starts as an empty field, which taxSettingsBody() turns back into 0, so the
        // value survives an unchanged save.
        QCOMPARE(form.totText, QString());
        QCOMPARE(form.warningText, QString("12.5"));
        // A step of 200 is shown as 100, but the form itself keeps 200, and that is what gets
        // sent. 500 is shown as it is.
        QCOMPARE(shownRoundingStep(form.step), 100);
        QCOMPARE(shownRoundingStep(500), 500);
        QCOMPARE(taxSettingsFormOf({false, 250, 100, 1000}).totText, QString("2.5"));
    }

    void exportPaths_data() {
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("a path") << QJsonValue("/files/abc") << "/files/abc";
        // Starting with a slash is not enough: in a URL two slashes introduce a host name, so this
        // would lead away from the shop's server.
        QTest::newRow("another host") << QJsonValue("//evil.example/x") << "";
        QTest::newRow("a whole address") << QJsonValue("https://evil.example/x") << "";
        QTest::newRow("a file") << QJsonValue("file:///etc/passwd") << "";
        QTest::newRow("none") << QJsonValue() << "";
    }
    void exportPaths() {
        QFETCH(QJsonValue, url);
        // A refused url gives no value at all, which becomes the empty string that the table
        // expects; a null url is handled the same way.
        QTEST(exportPath({{"url", url}}).value_or(QString()), "path");
    }
};

// These rules need no widgets and no server, so a main without a GUI will do.
QTEST_GUILESS_MAIN(ProfitPricesTest)
#include "profit_prices_test.moc"
