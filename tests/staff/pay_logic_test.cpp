// The pay statements' period and rows, and the person's sales: orders, status chips, times,
// lines and the tip correction's texts and typed amounts.
#include <QJsonArray>
#include <QTest>

#include "core/i18n/translate.h"
#include "money/dashboard_figures.h"
#include "staff/pay/pay_statements.h"
#include "staff/pay/staff_sales.h"

using namespace zamo;

namespace {

// The hour defaults to noon, so a case that names just a date stays clear of midnight; the case
// for a month's last day passes 23 to reach its late edge.
QDateTime at(int y, int m, int d, int h = 12) {
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Builds a server statement in which just the rate, advances and salary vary.
// commission_due_santim stays at 40000 whatever is passed, so the sum adds up with advances of
// 50000 (90000 − 50000 = 40000); for other advances, compare the row keys and not the amounts.
QJsonObject statement(qint64 pct, qint64 advances, qint64 salary) {
    return {{"employee_id", 4},
            {"name", "Yonas"},
            {"sales", 3},
            {"commission_pct", pct},
            {"commission_santim", 90000},
            {"advances_santim", advances},
            {"commission_due_santim", 40000},
            {"salary_paid_santim", salary},
            {"tips_santim", 1500},
            {"tips_unpaid_total_santim", 2500}};
}

// Folds the key and the minus flag into one word, so a case checks order, presence and sign
// together: an advance taken off commission reads "advances-", one that is merely listed reads
// "advances".
QStringList keysOf(const QList<StatementRow>& rows) {
    QStringList out;
    for (const StatementRow& r : rows) out << r.key + (r.minus ? "-" : "");
    return out;
}

QJsonObject sale(qint64 id, const QString& at, qint64 bill, qint64 tip) {
    return {{"id", id}, {"created_at", at}, {"bill_santim", bill}, {"tip_santim", tip}};
}

// Reduces sales to their ids, so that an order can be compared as a short list of numbers.
QList<qint64> idsOf(const QList<QJsonObject>& sales) {
    QList<qint64> out;
    for (const QJsonObject& s : sales) out << s.value("id").toInteger();
    return out;
}

}  // namespace

// Covers the pure functions behind the pay pages, with no window or server: the time is passed in
// and replies are built by hand. Qt Test pairs a slot with the one of the same name ending in
// _data and runs it once per row; the names given to QFETCH must match the columns added there.
class PayLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots. The expected texts below are English, so the language is
    // fixed here instead of being left to the machine's setting.
    void initTestCase() { setAppLanguage("en"); }

    // The expected ends are the earlier of the month's last day and today. With today at 9 May
    // 2026, April ends on the 30th and May on the 9th. The forward column is true just where the
    // month lies before the current one.
    void periods_data() {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("forward");
        QTest::newRow("current month ends today")
            << QDate(2026, 5, 1) << at(2026, 5, 9) << "/payroll?start=2026-05-01&end=2026-05-09"
            << false;
        QTest::newRow("an earlier month runs to its last day")
            << QDate(2026, 4, 1) << at(2026, 5, 9) << "/payroll?start=2026-04-01&end=2026-04-30"
            << true;
        QTest::newRow("February of a leap year")
            << QDate(2028, 2, 1) << at(2028, 3, 1) << "/payroll?start=2028-02-01&end=2028-02-29"
            << true;
        // At 23:00 on 31 May the month's last day and today coincide; the month still counts as
        // the current one, so there is no step forward yet.
        QTest::newRow("the last day itself is still the month")
            << QDate(2026, 5, 1) << at(2026, 5, 31, 23)
            << "/payroll?start=2026-05-01&end=2026-05-31" << false;
        // For a month that has not begun, the end stays at today and so falls before the start:
        // June gives 2026-06-01 to 2026-05-09.
        QTest::newRow("a later month ends today")
            << QDate(2026, 6, 1) << at(2026, 5, 9) << "/payroll?start=2026-06-01&end=2026-05-09"
            << false;
    }
    void periods() {
        QFETCH(QDate, month);
        QFETCH(QDateTime, now);
        QFETCH(QString, path);
        QFETCH(bool, forward);
        QCOMPARE(payrollPath(month, now), path);
        QCOMPARE(canStepPayMonthForward(month, now), forward);
    }

    // A step lands on the first of the month, whatever day it starts from. From 31 March one step
    // back is 1 February, where plain month arithmetic would stop at 28 February; the other two
    // cases cross the year's end in both directions.
    void monthSteps() {
        QCOMPARE(payMonthStep(QDate(2026, 1, 1), -1), QDate(2025, 12, 1));
        QCOMPARE(payMonthStep(QDate(2025, 12, 1), 1), QDate(2026, 1, 1));
        QCOMPARE(payMonthStep(QDate(2026, 3, 31), -1), QDate(2026, 2, 1));
    }

    // The send path carries the same period as the statement's own load, here a whole past month.
    void sendPath() {
        QCOMPARE(sendPayStatementPath(statement(0, 0, 0), QDate(2026, 4, 1), at(2026, 5, 9)),
                 QString("/payroll/4/send?start=2026-04-01&end=2026-04-30"));
        // An employee id has to be a positive whole JSON number. Zero, a negative, a fraction and
        // even the text "4" give no path at all, so no request can be built from them.
        for (const QJsonValue& bad :
             {QJsonValue(0), QJsonValue(-3), QJsonValue(2.5), QJsonValue("4")}) {
            QJsonObject s = statement(0, 0, 0);
            s["employee_id"] = bad;
            QVERIFY(!sendPayStatementPath(s, QDate(2026, 4, 1), at(2026, 5, 9)));
        }
    }

    // The rate decides whether the commission block appears, not the amount: each statement here
    // holds a commission of 90000, yet those with a rate of 0 show no commission, due or divider
    // row. Advances and salary rows drop out when their amount is 0, while both tips rows stay in
    // each case.
    void rows_data() {
        QTest::addColumn<QJsonObject>("statement");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("commission and advances")
            << statement(30, 50000, 0)
            << QStringList{"commission", "advances-", "due", "divider", "tips", "tips_unpaid"};
        QTest::newRow("commission without advances")
            << statement(30, 0, 0)
            << QStringList{"commission", "due", "divider", "tips", "tips_unpaid"};
        // Without commission there is nothing to take the advance off, so its row loses the minus
        // and there is no due row.
        QTest::newRow("salaried with an advance")
            << statement(0, 50000, 600000)
            << QStringList{"salary", "advances", "tips", "tips_unpaid"};
        QTest::newRow("nothing but tips")
            << statement(0, 0, 0) << QStringList{"tips", "tips_unpaid"};
        // Salary stands below the divider, outside the commission sum, so it does not look like
        // part of what is due.
        QTest::newRow("commission and salary")
            << statement(10, 0, 100000)
            << QStringList{"commission", "due", "divider", "salary", "tips", "tips_unpaid"};
    }
    void rows() {
        QFETCH(QJsonObject, statement);
        QFETCH(QStringList, keys);
        QCOMPARE(keysOf(statementRows(statement)), keys);
    }

    // The indexes follow the order checked in rows(): commission, advances, due. The minus in the
    // amount text is the typographic sign and not a hyphen, and 50000 santim read as 500 ETB, at
    // 100 santim to the birr.
    void rowTexts() {
        const QList<StatementRow> rows = statementRows(statement(30, 50000, 0));
        QCOMPARE(rows[0].label, QString("Commission (30%)"));
        QVERIFY(rows[1].minus);
        QCOMPARE(statementAmountText(rows[1]), QString("− 500 ETB"));
        QCOMPARE(rows[2].kind, StatementRow::Kind::Strong);
        QCOMPARE(rows[2].santim, 40000);
        // One is the singular; zero takes the plural like 12.
        QCOMPARE(salesCountText(1), QString("1 sale"));
        QCOMPARE(salesCountText(0), QString("0 sales"));
        QCOMPARE(salesCountText(12), QString("12 sales"));
    }

    void sortOrders_data() {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<qint64>>("ids");
        // Times decide here: sale 3 is from 10:05 on 9 May, sale 1 from 09:30 the same day and
        // sale 2 from the evening before.
        QTest::newRow("newest") << "new" << QList<qint64>{3, 1, 2};
        QTest::newRow("oldest") << "old" << QList<qint64>{2, 1, 3};
        // Bill and tip together: 2 has 100 + 900.
        QTest::newRow("highest") << "high" << QList<qint64>{2, 3, 1};
        // The totals are 300, 1000 and 600 for sales 1, 2 and 3. By the bill alone, sale 2 would
        // come first for another reason, its bill of 100, and sale 1 second, which is not what is
        // expected here: 1, 3, 2.
        QTest::newRow("lowest") << "low" << QList<qint64>{1, 3, 2};
        // A sort word that is not known leaves the list as it came, so nothing is lost or
        // shuffled.
        QTest::newRow("unknown keeps the reply's order") << "other" << QList<qint64>{1, 2, 3};
    }
    void sortOrders() {
        QFETCH(QString, sort);
        QFETCH(QList<qint64>, ids);
        const QList<QJsonObject> sales{sale(1, "2026-05-09T09:30:00+03:00", 300, 0),
                                       sale(2, "2026-05-08T18:00:00+03:00", 100, 900),
                                       sale(3, "2026-05-09T10:05:00+03:00", 500, 100)};
        QCOMPARE(idsOf(sortedSales(sales, sort)), ids);
    }

    // Sales 1 and 2 are equal in both time and amount, and their order between themselves is left
    // open: the test compares them as a set. What it fixes is the place of sale 3, first by time
    // (11:00) and last by amount (100 against 300).
    void tiesStayTogether() {
        const QList<QJsonObject> sales{sale(1, "2026-05-09T09:30:00", 300, 0),
                                       sale(2, "2026-05-09T09:30:00", 300, 0),
                                       sale(3, "2026-05-09T11:00:00", 100, 0)};
        const QList<qint64> byTime = idsOf(sortedSales(sales, "new"));
        QCOMPARE(byTime.first(), 3);
        QCOMPARE(QSet<qint64>(byTime.begin() + 1, byTime.end()), (QSet<qint64>{1, 2}));
        const QList<qint64> byAmount = idsOf(sortedSales(sales, "high"));
        QCOMPARE(byAmount.last(), 3);
    }

    // The status is looked at before the method: a flagged or void cash sale shows its status, and
    // "Cash" appears just for a verified one. Verified sales by the two other methods share one
    // text.
    void statusChips_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("cash") << "verified"
                              << "cash"
                              << "Cash" << int(Tone::Accent);
        QTest::newRow("telebirr proven") << "verified"
                                         << "telebirr"
                                         << "Paid · proven" << int(Tone::Accent);
        QTest::newRow("cbe proven") << "verified"
                                    << "cbe"
                                    << "Paid · proven" << int(Tone::Accent);
        QTest::newRow("pending") << "pending"
                                 << "telebirr"
                                 << "Waiting for the payment SMS" << int(Tone::Warning);
        QTest::newRow("flagged") << "flagged"
                                 << "cash"
                                 << "Check this payment" << int(Tone::Danger);
        QTest::newRow("void") << "void"
                              << "cash"
                              << "Cancelled" << int(Tone::Muted);
        // A status the client does not know is shown as it is, in the muted tone, so a new word
        // from the server still reaches the screen.
        QTest::newRow("another word") << "refunded"
                                      << "cash"
                                      << "refunded" << int(Tone::Muted);
    }
    void statusChips() {
        QFETCH(QString, status);
        QFETCH(QString, method);
        QFETCH(QString, text);
        QFETCH(int, tone);
        const SaleStatusChip chip = saleStatusChip({{"status", status}, {"method", method}});
        QCOMPARE(chip.text, text);
        // The tone is compared as an int, since the table carries it as one.
        QCOMPARE(int(chip.tone), tone);
    }

    // A one-day list shows the time alone, because the day is the same throughout; longer periods
    // put day and month in front, without leading zeros, so 5 January is 5/1.
    void times_data() {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << "2026-01-05T09:30:00+03:00" << 1 << "09:30";
        QTest::newRow("7 days") << "2026-01-05T09:30:00+03:00" << 7 << "5/1 09:30";
        QTest::newRow("30 days, two-digit day and month")
            << "2026-12-25T18:07:00Z" << 30 << "25/12 18:07";
        // The clock digits are taken as the server wrote them. Converting this one to the
        // machine's zone would move 23:59 and make the result depend on where the test runs.
        QTest::newRow("the zone is not applied") << "2026-01-05T23:59:00-05:00" << 1 << "23:59";
        QTest::newRow("unreadable") << "yesterday" << 7 << "";
    }
    void times() {
        QFETCH(QString, createdAt);
        QFETCH(int, days);
        QFETCH(QString, text);
        QCOMPARE(personSaleTimeText(createdAt, days), text);
    }

    // A quantity of 1 is left out and a larger one is written after the name. In the second line
    // of the proven total, a count of zero drops its part, and with both at zero the text is empty
    // instead of "0 waiting".
    void linesAndProven() {
        const QJsonObject sold{
            {"kind", "sale"},
            {"lines", QJsonArray{QJsonObject{{"name", "Haircut"}, {"qty", 1}},
                                 QJsonObject{{"name", "Beard trim"}, {"qty", 2}}}}};
        QCOMPARE(saleLinesText(sold), QString("Haircut, Beard trim ×2"));
        QCOMPARE(saleLinesText({{"kind", "tip"}, {"lines", QJsonArray{}}}), QString("Tip only"));
        QCOMPARE(provenSecondLine({{"waiting", 0}, {"flagged", 0}}), QString());
        QCOMPARE(provenSecondLine({{"waiting", 2}, {"flagged", 0}}), QString("2 waiting"));
        QCOMPARE(provenSecondLine({{"waiting", 2}, {"flagged", 1}}),
                 QString("2 waiting · 1 to check"));
    }

    // The limit in the text is paid minus bill, held at zero: 21050 − 20000 leaves 1050 santim,
    // while 20000 − 20500 is negative and reads as 0 ETB. A cash sale has no such limit, so its
    // row needs no paid or bill amount.
    void tipDialog_data() {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("cash") << QJsonObject{{"method", "cash"}, {"tip_santim", 5000}}
                              << "Cash: what the customer paid changes with the tip."
                              << "50";
        QTest::newRow("paid above the bill, exact birr and santim")
            << QJsonObject{{"method", "telebirr"},
                           {"paid_santim", 21050},
                           {"bill_santim", 20000},
                           {"tip_santim", 1050}}
            << "Paid 210.50 ETB for a bill of 200 ETB: the tip can be at most 10.50 ETB."
            << "10.5";
        QTest::newRow("paid below the bill leaves no room")
            << QJsonObject{{"method", "cbe"},
                           {"paid_santim", 20000},
                           {"bill_santim", 20500},
                           {"tip_santim", 0}}
            << "Paid 200 ETB for a bill of 205 ETB: the tip can be at most 0 ETB."
            << "0";
    }
    void tipDialog() {
        QFETCH(QJsonObject, sale);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(tipDialogText(sale), text);
        // The field drops the trailing zero that the sentence above it keeps: 1050 santim are 10.5
        // in the field and 10.50 ETB in the text.
        QCOMPARE(tipFieldText(sale.value("tip_santim").toInteger()), field);
        // Saved unchanged, the field gives back the tip to the santim.
        QCOMPARE(typedTipSantim(field), sale.value("tip_santim").toInteger());
    }

    // Blanks and the thousands comma are ignored, so " 1,200.5 " becomes 120050 santim. Zero is a
    // valid amount, a tip taken back, and must stay distinct from input that gives no amount.
    void typedTips_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("santim");  // -1: nothing is sent
        QTest::newRow("whole birr") << "50" << qint64(5000);
        QTest::newRow("thousands comma and blanks") << " 1,200.5 " << qint64(120050);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-5" << qint64(-1);
        QTest::newRow("not a number") << "fifty" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void typedTips() {
        QFETCH(QString, typed);
        QFETCH(qint64, santim);
        const auto got = typedTipSantim(typed);
        // Negative amounts are refused, so -1 can stand for "no amount" without clashing with a
        // real result.
        QCOMPARE(got.value_or(-1), santim);
    }

    // Two conditions must hold together: the sale is not void, and the flag passed as the second
    // argument is true. A pending sale still qualifies.
    void editableTips() {
        QVERIFY(tipEditable({{"status", "verified"}}, true));
        QVERIFY(tipEditable({{"status", "pending"}}, true));
        QVERIFY(!tipEditable({{"status", "void"}}, true));
        QVERIFY(!tipEditable({{"status", "verified"}}, false));
        // The reason is trimmed before it goes into the body.
        QCOMPARE(tipCorrectionBody(1000, "  Gave change back "),
                 (QJsonObject{{"tip_santim", 1000}, {"reason", "Gave change back"}}));
        QCOMPARE(tipCorrectionPath({{"id", 12}}), std::optional<QString>("/sales/12/tip"));
        // As with the statements, an id of 0 or an id given as text yields no path.
        QVERIFY(!tipCorrectionPath({{"id", 0}}));
        QCOMPARE(staffSalesPath({{"id", 4}}, 30), std::optional<QString>("/staff/4/sales?days=30"));
        QVERIFY(!staffSalesPath({{"id", "4"}}, 1));
    }
};

// Supplies main() and the application object. Q_OBJECT stands in a .cpp file here, so the
// generated .moc has to be included after the class.
QTEST_MAIN(PayLogicTest)
#include "pay_logic_test.moc"
