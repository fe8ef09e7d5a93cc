// The day's figures that Today draws from the server's lists: what counts toward the total,
// which date the day's expenses are asked for, which expenses are the drawer's, and what the
// close-day reply reads as.
#include "till/today/today_figures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "addis_ababa_time.h"
#include "core/i18n/translate.h"

using namespace zamo;

namespace {

// Amounts are in santim, 100 to the birr, so a paid amount of 15000 reads as 150 ETB.
QJsonObject sale(const char* status, qint64 paid, qint64 tip = 0) {
    return {{"status", status}, {"paid_santim", paid}, {"tip_santim", tip}};
}

}  // namespace

// Qt Test runs a slot once for each row of the _data slot that shares its name. The figures are
// plain functions, so no widget and no server is set up.
class TodayFiguresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The business day rows build their times in local time, so the zone has to be fixed before
    // the first of them.
    void initTestCase() { test::useAddisAbabaTime(); }
    // Runs before every test and every row, which undoes the Amharic that countLineInAmharic()
    // leaves set.
    void init() { setAppLanguage("en"); }

    void onlyVerifiedSalesCount_data() {
        QTest::addColumn<QList<QJsonObject>>("sales");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("tips");
        QTest::addColumn<QString>("line");
        QTest::newRow("no sales") << QList<QJsonObject>{} << qint64(0) << qint64(0)
                                  << "0 sales · tips 0 ETB";
        QTest::newRow("one verified reads singular")
            << QList<QJsonObject>{sale("verified", 15000, 500)} << qint64(15000) << qint64(500)
            << "1 sale · tips 5 ETB";
        // Only the two verified sales add up: 15000 + 2550 = 17550. The tips of 1000 and 300 on
        // the other two stay out as well.
        QTest::newRow("pending and flagged are listed, not counted")
            << QList<QJsonObject>{sale("verified", 15000, 500), sale("pending", 20000, 1000),
                                  sale("flagged", 9000, 300), sale("verified", 2550)}
            << qint64(17550) << qint64(500) << "2 sales · tips 5 ETB";
        // The status is matched exactly, case included, so "Verified" with a capital counts no
        // more than "blocked" does.
        QTest::newRow("an unknown verdict is not money yet")
            << QList<QJsonObject>{sale("blocked", 5000), sale("Verified", 100)} << qint64(0)
            << qint64(0) << "0 sales · tips 0 ETB";
        // A verified sale without amounts adds 0 to the sums but still adds 1 to the number of
        // sales, so the line says two.
        QTest::newRow("missing amounts count as nothing")
            << QList<QJsonObject>{QJsonObject{{"status", "verified"}}, sale("verified", 1, 1)}
            << qint64(1) << qint64(1) << "2 sales · tips 0.01 ETB";
        // 123456789 + 1 = 123456790 santim, summed without rounding. The 5 santim of tips keep
        // their leading zero as 0.05.
        QTest::newRow("thousands and santim")
            << QList<QJsonObject>{sale("verified", 123456789, 5), sale("verified", 1)}
            << qint64(123456790) << qint64(5) << "2 sales · tips 0.05 ETB";
    }
    void onlyVerifiedSalesCount() {
        QFETCH(QList<QJsonObject>, sales);
        QFETCH(qint64, total);
        QFETCH(qint64, tips);
        QFETCH(QString, line);
        const TodayFigures f = todayFigures(sales);
        QCOMPARE(f.totalSantim, total);
        QCOMPARE(f.tipsSantim, tips);
        QCOMPARE(todayCountLine(f), line);
    }

    void countLineInAmharic() {
        setAppLanguage("am");
        // The fields are total, tips and count, in that order. The total does not show in this
        // line, and the noun stays the same for 1 and for 3.
        QCOMPARE(todayCountLine({15000, 500, 1}), QStringLiteral("1 ሽያጭ · ጉርሻ 5 ብር"));
        QCOMPARE(todayCountLine({0, 0, 3}), QStringLiteral("3 ሽያጭ · ጉርሻ 0 ብር"));
    }

    void businessDayEndsAtFour_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("day");
        const QDate d(2025, 3, 2);
        // The day turns at 04:00 local time, so the last second before that still belongs to the
        // date before.
        QTest::newRow("03:59 is still yesterday")
            << QDateTime(d, QTime(3, 59, 59)) << d.addDays(-1);
        QTest::newRow("04:00 is today") << QDateTime(d, QTime(4, 0)) << d;
        QTest::newRow("midnight") << QDateTime(d, QTime(0, 0)) << d.addDays(-1);
        QTest::newRow("late evening") << QDateTime(d, QTime(23, 59)) << d;
        // Stepping back a day from 1 January has to change the month and the year too.
        QTest::newRow("across the year")
            << QDateTime(QDate(2025, 1, 1), QTime(2, 0)) << QDate(2024, 12, 31);
        // 00:30 UTC is 03:30 in Addis Ababa: still the day before.
        QTest::newRow("a clock in UTC is read in local time")
            << QDateTime(d, QTime(0, 30), Qt::UTC) << d.addDays(-1);
    }
    void businessDayEndsAtFour() {
        QFETCH(QDateTime, now);
        QFETCH(QDate, day);
        QCOMPARE(businessDay(now), day);
    }

    // Only a JSON true marks a drawer expense. Id 3 has no flag and id 4 has the string "true", so
    // both are left out, and the rest keep the server's order. A reply without "items" gives an
    // empty list.
    void drawerExpensesOnly() {
        const QJsonObject reply{
            {"items", QJsonArray{QJsonObject{{"id", 1}, {"from_drawer", true}},
                                 QJsonObject{{"id", 2}, {"from_drawer", false}},
                                 QJsonObject{{"id", 3}, {"category", "rent"}},
                                 QJsonObject{{"id", 4}, {"from_drawer", "true"}},
                                 QJsonObject{{"id", 5}, {"from_drawer", true}}}}};
        QList<int> ids;
        for (const QJsonObject& e : drawerExpenses(reply)) ids << e.value("id").toInt();
        QCOMPARE(ids, (QList<int>{1, 5}));
        QVERIFY(drawerExpenses(QJsonObject{}).isEmpty());
    }

    void closeDayResultReads_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("matches, only the three lines")
            << QJsonObject{{"expected_santim", 150000},
                           {"counted_santim", 150000},
                           {"difference_santim", 0}}
            << "Cash matches"
            << "Expected 1,500 ETB\nCounted 1,500 ETB\nDifference 0 ETB";
        // Drawer expenses and credit sent as 0 add no lines, so the body is the same three lines
        // as when they are absent. 145000 - 150000 = -5000, shown as -50 ETB.
        QTest::newRow("missing shows the minus")
            << QJsonObject{{"expected_santim", 150000},
                           {"counted_santim", 145000},
                           {"difference_santim", -5000},
                           {"drawer_expenses_santim", 0},
                           {"credit_cash_santim", 0}}
            << "Cash missing"
            << "Expected 1,500 ETB\nCounted 1,450 ETB\nDifference -50 ETB";
        // The numbers agree with each other: 140000 cash sales + 10000 credit - 30000 from the
        // drawer = 120000 expected, and 120050 counted leaves 50 over. Credit comes first, then
        // the sales and drawer pair, then the usual three lines, with a blank line between the
        // groups.
        QTest::newRow("extra, with credit and the drawer")
            << QJsonObject{{"expected_santim", 120000},       {"counted_santim", 120050},
                           {"difference_santim", 50},         {"cash_sales_santim", 140000},
                           {"drawer_expenses_santim", 30000}, {"credit_cash_santim", 10000}}
            << "Extra cash"
            << "ብድር paid back in cash 100 ETB\n\nCash sales 1,400 ETB\nTaken from the till "
               "300 ETB\n\nExpected 1,200 ETB\nCounted 1,200.50 ETB\nDifference 0.50 ETB";
        // Without drawer expenses the cash sales amount is ignored, even though the reply carries
        // it.
        QTest::newRow("cash sales are read only with drawer expenses")
            << QJsonObject{{"expected_santim", 100},
                           {"counted_santim", 100},
                           {"difference_santim", 0},
                           {"cash_sales_santim", 100}}
            << "Cash matches"
            << "Expected 1 ETB\nCounted 1 ETB\nDifference 0 ETB";
    }
    void closeDayResultReads() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, title);
        QFETCH(QString, body);
        const CloseDayResult r = closeDayResult(reply);
        QCOMPARE(r.title, title);
        QCOMPARE(r.body, body);
    }
};

// The GUI-less main is enough because nothing here creates a widget.
QTEST_GUILESS_MAIN(TodayFiguresTest)
#include "today_figures_test.moc"
