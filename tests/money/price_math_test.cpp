// The price and tax arithmetic: the worked examples, the exact reading of typed text and the
// edges where floating point or an overflow would give a wrong price.
#include "money/price_math.h"

#include <QJsonDocument>
#include <QTest>

using zamo::TaxPriceSettings;

namespace {

using OptInt = std::optional<qint64>;

// The default step of 100 santim rounds to whole birr. minMarginBp is left at the struct's
// default, as these calculations are not given a value for it.
TaxPriceSettings settingsOf(bool vat, qint64 tot, qint64 step = 100) {
    TaxPriceSettings s;
    s.vatRegistered = vat;
    s.totBp = tot;
    s.priceRoundSantim = step;
    return s;
}

}  // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace. It lets OptInt travel through the QVariant-based test columns.
Q_DECLARE_METATYPE(OptInt)

class PriceMathTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The price includes 15% VAT for a registered shop, and `net` is what remains after taking it
    // out. TOT is worked out on the full price and lowers the profit but not `net`. Profit is net
    // less TOT less cost, and the margin is that profit as a share of net.
    void splitsPrices_data() {
        QTest::addColumn<bool>("vat");
        QTest::addColumn<qint64>("tot");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<OptInt>("cost");
        QTest::addColumn<qint64>("net");
        QTest::addColumn<qint64>("vatPart");
        QTest::addColumn<qint64>("totPart");
        QTest::addColumn<OptInt>("profit");
        QTest::addColumn<QString>("margin");
        const OptInt none;
        // 11500 / 1.15 = 10000 net, leaving 1500 VAT; 10000 - 8000 = 2000 profit, 20% of net and
        // not of the price.
        QTest::newRow("vat, 20%") << true << 0LL << 11500LL << OptInt(8000) << 10000LL << 1500LL
                                  << 0LL << OptInt(2000) << "20%";
        QTest::newRow("tot 2%") << false << 200LL << 10000LL << OptInt(7000) << 10000LL << 0LL
                                << 200LL << OptInt(2800) << "28%";
        QTest::newRow("vat, 16.7%") << true << 0LL << 13800LL << OptInt(10000) << 12000LL << 1800LL
                                    << 0LL << OptInt(2000) << "16.7%";
        // 14100 / 1.15 = 12260.9, rounded to 12261. TOT is 2% of 14100 = 282, not of the net.
        // Profit is 12261 - 282 - 10000 = 1979, and 1979 / 12261 gives 16.1%.
        QTest::newRow("vat and tot") << true << 200LL << 14100LL << OptInt(10000) << 12261LL
                                     << 1839LL << 282LL << OptInt(1979) << "16.1%";
        QTest::newRow("loss") << false << 0LL << 10000LL << OptInt(12000) << 10000LL << 0LL << 0LL
                              << OptInt(-2000) << "-20%";
        // 4 / 1.15 = 3.48 rounds to 3 and VAT is the remaining 1, so the two parts add up to the
        // price. An unknown cost gives no profit and a dash for the margin.
        QTest::newRow("no cost") << true << 0LL << 4LL << none << 3LL << 1LL << 0LL << none << "–";
        // With a net of 0 the margin would be a division by zero, so it is a dash, while the loss
        // of 500 is still reported.
        QTest::newRow("price 0") << true << 0LL << 0LL << OptInt(500) << 0LL << 0LL << 0LL
                                 << OptInt(-500) << "–";
        // 3 / 1.15 = 2.61 rounds back up to 3, which leaves nothing for VAT.
        QTest::newRow("3 santim, no vat in it")
            << true << 0LL << 3LL << none << 3LL << 0LL << 0LL << none << "–";
        // A cost of 0 is a known cost, unlike none: the whole 10000 is profit and the margin is
        // 100%.
        QTest::newRow("negative tot counts as none")
            << false << -50LL << 10000LL << OptInt(0) << 10000LL << 0LL << 0LL << OptInt(10000)
            << "100%";
        QTest::newRow("-3.5%") << false << 0LL << 10000LL << OptInt(10350) << 10000LL << 0LL << 0LL
                               << OptInt(-350) << "-3.5%";
    }
    void splitsPrices() {
        QFETCH(bool, vat);
        QFETCH(qint64, tot);
        QFETCH(qint64, price);
        QFETCH(OptInt, cost);
        const zamo::PriceBreakdown b = zamo::splitPrice(price, cost, settingsOf(vat, tot));
        QTEST(b.net, "net");
        QTEST(b.vat, "vatPart");
        QTEST(b.tot, "totPart");
        QTEST(b.profit, "profit");
        // Compared as text, so this row data covers the rounding to tenths and formatMarginPct()
        // in one go.
        QTEST(zamo::formatMarginPct(b.marginTenths), "margin");
    }

    // Markup multiplies the cost by 1 + rate, margin divides it by 1 - rate. VAT then multiplies
    // by 1.15, TOT divides by 1 - TOT, and the result is rounded up to the step. An input that
    // allows no price gives none.
    void makesPricesFromCosts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<OptInt>("rate");
        QTest::addColumn<OptInt>("cost");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<qint64>("tot");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<OptInt>("price");
        const OptInt none;
        QTest::newRow("markup 20%")
            << "markup" << OptInt(2000) << OptInt(10000) << false << 0LL << 100LL << OptInt(12000);
        // 10000 / 0.8 = 12500, where the same 20% as a markup gives 12000.
        QTest::newRow("margin 20%")
            << "margin" << OptInt(2000) << OptInt(10000) << false << 0LL << 100LL << OptInt(12500);
        QTest::newRow("markup with vat")
            << "markup" << OptInt(2000) << OptInt(10000) << true << 0LL << 100LL << OptInt(13800);
        // 10000 × 1.2 × 1.15 = 13800, and 13800 / 0.98 = 14081.6, which goes up to the next whole
        // birr, 14100.
        QTest::newRow("markup with vat and tot")
            << "markup" << OptInt(2000) << OptInt(10000) << true << 200LL << 100LL << OptInt(14100);
        // 10050 × 1.1 = 11055, rounded up to the next multiple of 50. The two rows after it show
        // that a step of 0 or less counts as 1 and leaves 11055 alone.
        QTest::newRow("step 50") << "markup" << OptInt(1000) << OptInt(10050) << false << 0LL
                                 << 50LL << OptInt(11100);
        QTest::newRow("step 0 is 1")
            << "markup" << OptInt(1000) << OptInt(10050) << false << 0LL << 0LL << OptInt(11055);
        QTest::newRow("step -5 is 1")
            << "markup" << OptInt(1000) << OptInt(10050) << false << 0LL << -5LL << OptInt(11055);
        // 582 × 1.1 = 640.2, and 640.2 / 0.97 is exactly 660. A floating-point result a hair above
        // 660 would be rounded up to 661, so the steps have to be carried as whole numbers and
        // rounded once at the end.
        QTest::newRow("660, not 661")
            << "markup" << OptInt(1000) << OptInt(582) << false << 300LL << 1LL << OptInt(660);
        // Rounding up must not push a price already on the step to the next one, 12100.
        QTest::newRow("exact multiple stays")
            << "markup" << OptInt(2000) << OptInt(10000) << false << 0LL << 100LL << OptInt(12000);
        // The divisor 1 - rate is 0 here. One basis point less, in the next row, still works:
        // 10000 / 0.0001 = 100000000.
        QTest::newRow("margin 100%")
            << "margin" << OptInt(10000) << OptInt(10000) << false << 0LL << 100LL << none;
        QTest::newRow("margin 99.99%") << "margin" << OptInt(9999) << OptInt(10000) << false << 0LL
                                       << 1LL << OptInt(100000000);
        // A fixed price is typed by the owner, so none is derived even though a rate and a cost
        // are present.
        QTest::newRow("fixed") << "fixed" << OptInt(2000) << OptInt(10000) << false << 0LL << 100LL
                               << none;
        QTest::newRow("no cost") << "markup" << OptInt(2000) << none << false << 0LL << 100LL
                                 << none;
        QTest::newRow("no rate") << "markup" << none << OptInt(100) << false << 0LL << 100LL
                                 << none;
        QTest::newRow("tot 99.99%")
            << "markup" << OptInt(0) << OptInt(100) << false << 9999LL << 1LL << OptInt(1000000);
        // TOT of 100% would leave nothing of the price and make the divisor 0, so there is no
        // price. At 99.99% the row above still gets 100 / 0.0001 = 1000000.
        QTest::newRow("tot 100%") << "markup" << OptInt(0) << OptInt(100) << false << 10000LL << 1LL
                                  << none;
        // Dividing by 0.0001 twice would take the price far beyond qint64, so the answer is none
        // and not a wrapped number.
        QTest::newRow("cost that overflows")
            << "margin" << OptInt(9999) << OptInt(std::numeric_limits<qint64>::max() / 2) << true
            << 9999LL << 100LL << none;
        // A known cost of 0 gives a price of 0, where an unknown cost gives none.
        QTest::newRow("cost 0") << "markup" << OptInt(2000) << OptInt(0) << false << 0LL << 100LL
                                << OptInt(0);
    }
    void makesPricesFromCosts() {
        QFETCH(QString, mode);
        QFETCH(OptInt, rate);
        QFETCH(OptInt, cost);
        QFETCH(bool, vat);
        QFETCH(qint64, tot);
        QFETCH(qint64, step);
        QTEST(zamo::priceFromCost(cost, mode, rate, settingsOf(vat, tot, step)), "price");
    }

    // Basis points and santim are both hundredths, so plain digits read the same in both columns.
    // The readers differ in what they allow around the digits: a percent sign is refused as money,
    // and the comma of "1,250.50" is refused as a percentage.
    void readsTypedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptInt>("percentBp");
        QTest::addColumn<OptInt>("santim");
        const OptInt none;
        QTest::newRow("12.5") << "12.5" << OptInt(1250) << OptInt(1250);
        QTest::newRow("12.5%") << "12.5%" << OptInt(1250) << none;
        QTest::newRow("spaces") << "  12.5 " << OptInt(1250) << OptInt(1250);
        QTest::newRow("0") << "0" << OptInt(0) << OptInt(0);
        // The double nearest to 1.005 lies just below it, so multiplying by 100 and rounding would
        // give 100. Reading the digits themselves and rounding half up gives 101; 2.675 in the
        // next row is the same case.
        QTest::newRow("1.005") << "1.005" << OptInt(101) << OptInt(101);
        QTest::newRow("2.675") << "2.675" << OptInt(268) << OptInt(268);
        // 12.5 is an exact tie: it goes up to 13, not to the even 12.
        QTest::newRow("0.125") << "0.125" << OptInt(13) << OptInt(13);
        QTest::newRow("12.345%") << "12.345%" << OptInt(1235) << none;
        QTest::newRow("thousands") << "1,250.50" << none << OptInt(125050);
        QTest::newRow("-1") << "-1" << none << none;
        QTest::newRow("abc") << "abc" << none << none;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("inf") << "inf" << none << none;
        QTest::newRow("1e999") << "1e999" << none << none;
        // Twenty nines exceed the qint64 limit of about 9.2 × 10^18 even before the conversion to
        // hundredths.
        QTest::newRow("too long to hold") << "99999999999999999999" << none << none;
    }
    void readsTypedText() {
        QFETCH(QString, text);
        QTEST(zamo::parsePercentBp(text), "percentBp");
        QTEST(zamo::parseMoneySantim(text), "santim");
    }

    // Santim show two decimals or none at all, while basis points drop trailing zeros one by one:
    // 1250 is "12.50" as money and "12.5" as a percentage.
    void writesPlainFigures() {
        QCOMPARE(zamo::formatSantimPlain(1250), "12.50");
        QCOMPARE(zamo::formatSantimPlain(1200), "12");
        QCOMPARE(zamo::formatSantimPlain(5), "0.05");
        // In C++ both the quotient and the remainder of -1250 / 100 are negative, so the sign has
        // to be written once and the digits taken without it.
        QCOMPARE(zamo::formatSantimPlain(-1250), "-12.50");
        QCOMPARE(zamo::formatBpPlain(1250), "12.5");
        QCOMPARE(zamo::formatBpPlain(1000), "10");
        QCOMPARE(zamo::formatBpPlain(5), "0.05");
        QCOMPARE(zamo::formatBpPlain(1235), "12.35");
        // The whole part of -0.5 is 0, which carries no sign of its own; the minus must come from
        // the full value.
        QCOMPARE(zamo::formatMarginPct(-5), "-0.5%");
        QCOMPARE(zamo::formatMarginPct(zamo::marginTenthsOf(QJsonValue(16.66))), "16.7%");
        QCOMPARE(zamo::formatMarginPct(zamo::marginTenthsOf(QJsonValue())), "–");
    }

    // Missing or null numbers take the defaults: TOT 0, step 100, warning 1000. The VAT flag
    // counts as set only for a JSON true. A number of the wrong kind makes the whole object
    // unreadable, so no price is calculated from a guessed rate.
    void readsSettings_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<qint64>("tot");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("warning");
        QTest::newRow("empty") << QByteArray("{}") << true << false << 0LL << 100LL << 1000LL;
        QTest::newRow("nulls") << QByteArray(R"({"tot_bp":null,"price_round_santim":null})") << true
                               << false << 0LL << 100LL << 1000LL;
        QTest::newRow("vat as text") << QByteArray(R"({"vat_registered":"true"})") << true << false
                                     << 0LL << 100LL << 1000LL;
        // 1 is not a JSON boolean, so VAT stays off, yet the settings remain readable; a wrong
        // type in tot_bp or min_margin_bp is treated more strictly below.
        QTest::newRow("vat as 1") << QByteArray(R"({"vat_registered":1})") << true << false << 0LL
                                  << 100LL << 1000LL;
        QTest::newRow("all set")
            << QByteArray(
                   R"({"vat_registered":true,"tot_bp":200,"price_round_santim":50,"min_margin_bp":1500})")
            << true << true << 200LL << 50LL << 1500LL;
        // The zeros after `false` are fillers: readsSettings() returns before comparing them.
        QTest::newRow("2.5 is malformed")
            << QByteArray(R"({"tot_bp":2.5})") << false << false << 0LL << 0LL << 0LL;
        QTest::newRow("text is malformed")
            << QByteArray(R"({"min_margin_bp":"10"})") << false << false << 0LL << 0LL << 0LL;
    }
    void readsSettings() {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const auto s = zamo::readTaxPriceSettings(QJsonDocument::fromJson(json).object());
        QCOMPARE(s.has_value(), readable);
        if (!s) return;
        QTEST(s->vatRegistered, "vat");
        QTEST(s->totBp, "tot");
        QTEST(s->priceRoundSantim, "step");
        QTEST(s->minMarginBp, "warning");
    }

    // A quantity is kept as its decimal digits, so multiplying by a unit price rounds once, half
    // up: 1.005 × 100 = 100.5 gives 101 and 1.5 × 33 = 49.5 gives 50. Unreadable rows carry
    // fillers in the last three columns.
    void readsQuantitiesFromTheirDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<qint64>("total");
        QTest::newRow("1.005 × 1 birr") << "1.005" << true << "1.005" << 100LL << 101LL;
        // The comma is taken as a thousands mark and dropped, not read as a decimal point: "1,5"
        // is 15, and 15 × 100 = 1500.
        QTest::newRow("comma dropped") << "1,5" << true << "15" << 100LL << 1500LL;
        QTest::newRow("1.5 × 0.33") << "1.5" << true << "1.5" << 33LL << 50LL;
        QTest::newRow("3 × 12.50") << "3" << true << "3" << 1250LL << 3750LL;
        QTest::newRow("trailing zeros") << "2.500" << true << "2.5" << 100LL << 250LL;
        QTest::newRow("letters") << "2x" << false << "" << 0LL << 0LL;
        QTest::newRow("sign") << "-1" << false << "" << 0LL << 0LL;
        QTest::newRow("empty") << " " << false << "" << 0LL << 0LL;
        // A double cannot tell this value from 1, so it would not survive being sent as a JSON
        // number.
        QTest::newRow("too many digits") << "1.0000000000000001" << false << "" << 0LL << 0LL;
    }
    void readsQuantitiesFromTheirDigits() {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(qint64, unit);
        const auto qty = zamo::parseQuantity(text);
        QCOMPARE(qty.has_value(), readable);
        if (!qty) return;
        QTEST(qty->text(), "shortest");
        // quantityTimes() can return nothing; -1 stands in for that, and as no row expects -1 the
        // comparison then fails.
        QTEST(zamo::quantityTimes(*qty, unit).value_or(-1), "total");
        // What travels as a JSON number reads back to the same digits.
        const auto back = zamo::quantityOf(QJsonValue(qty->text().toDouble()));
        QVERIFY(back);
        QCOMPARE(back->text(), qty->text());
    }
};

// No widget is used here, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(PriceMathTest)
#include "price_math_test.moc"
