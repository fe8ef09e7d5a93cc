// The reports' periods on a fake clock (the 04:00 day, Monday weeks, the main calendar's year,
// month options cut at today, labels) and the texts worked out from a report and a tax report.
#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

#include "core/i18n/translate.h"
#include "money/reports/report_figures.h"
#include "money/reports/report_period.h"
#include "support/fresh_device.h"

using namespace zamo;

namespace {

// Builds a local time with no zone given. The minutes default to 0, so a row names them only where
// they decide the day, as 03:59 does.
QDateTime at(int y, int m, int d, int h, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The clock returns the same moment at each call, because the lambda holds its own copy of it. The
// range can then depend only on the row's time and not on when the test runs.
ReportPeriod periodAt(const QDateTime& now) {
    return ReportPeriod([now] { return now; });
}

// The dates stay ISO text, as in a server reply, so the parsing in ReportPeriod is tested too.
QJsonObject month(int n, const char* start, const char* end) {
    return {{"month", n}, {"start", start}, {"end", end}, {"title", "M"}};
}

}  // namespace

// Each slot ending in _data fills a table, and the slot with the same name runs once per row of
// it. init() runs before each of those runs as well, so no row sees the settings or the language
// of another.
class ReportLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        sandbox_ = test::freshDevice();
        // The expected labels below are English. fiscalYears() switches to Amharic, and this line
        // brings the next test back.
        setAppLanguage("en");
    }

    void fixedRanges_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The business day begins at 04:00. One minute before it on 10 March the day is still 9
        // March, so "today" starts and ends on the 9th.
        QTest::newRow("03:59 is still yesterday")
            << at(2026, 3, 10, 3, 59) << "today" << QDate(2026, 3, 9) << QDate(2026, 3, 9);
        QTest::newRow("04:00 is the new day")
            << at(2026, 3, 10, 4, 0) << "today" << QDate(2026, 3, 10) << QDate(2026, 3, 10);
        // 03:00 on 10 March belongs to the 9th, so yesterday is the 8th: two calendar dates back
        // from what the clock shows.
        QTest::newRow("yesterday before 04:00")
            << at(2026, 3, 10, 3, 0) << "yesterday" << QDate(2026, 3, 8) << QDate(2026, 3, 8);
        // A week runs from Monday to today and not to the coming Sunday, so on Monday it is one
        // day long.
        QTest::newRow("Monday morning")
            << at(2026, 3, 9, 10) << "week" << QDate(2026, 3, 9) << QDate(2026, 3, 9);
        // At 02:00 on Monday the 9th the business day is still Sunday the 8th. The week is
        // therefore the full one before, 2 to 8 March.
        QTest::newRow("Monday 02:00 is last week")
            << at(2026, 3, 9, 2) << "week" << QDate(2026, 3, 2) << QDate(2026, 3, 8);
        QTest::newRow("Sunday") << at(2026, 3, 15, 12) << "week" << QDate(2026, 3, 9)
                                << QDate(2026, 3, 15);
        // With no months set, "year" falls back to 1 January. The business day is 31 December 2025
        // at that hour, which gives the whole of 2025.
        QTest::newRow("1 January 02:00, no months")
            << at(2026, 1, 1, 2) << "year" << QDate(2025, 1, 1) << QDate(2025, 12, 31);
    }
    void fixedRanges() {
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        ReportPeriod p = periodAt(now);
        p.pick(key);
        QCOMPARE(p.key(), key);
        QCOMPARE(p.start(), start);
        QCOMPARE(p.end(), end);
    }

    void yearFollowsTheMainCalendar() {
        ReportPeriod p = periodAt(at(2026, 3, 10, 12));
        // A month 1 given as text does not count; the first whole month 1 does.
        p.setMonths({QJsonObject{{"month", "1"}, {"start", "2025-01-01"}},
                     month(13, "2025-09-06", "2025-09-10"), month(1, "2025-09-11", "2025-10-10"),
                     month(1, "2024-09-11", "2024-10-10")});
        // The choice passes over the text "1" and month 13 and takes the entry that starts on
        // 2025-09-11. The 2024 entry comes later in the list and is not reached, so the order
        // newest first matters. The end is today.
        p.pick("year");
        QCOMPARE(p.start(), QDate(2025, 9, 11));
        QCOMPARE(p.end(), QDate(2026, 3, 10));
    }

    void startsAsThisWeekAndKeepsItsDays() {
        QDateTime now = at(2026, 3, 9, 3);  // Monday before 04:00: last week
        // This clock is captured by reference, unlike the one of periodAt(), so changing `now`
        // below moves the time for a period that already exists.
        ReportPeriod p([&now] { return now; });
        QCOMPARE(p.key(), QString("week"));
        QCOMPARE(p.start(), QDate(2026, 3, 2));
        now = at(2026, 3, 9, 5);
        // Read again after 04:00: the days stay until another option is taken.
        QCOMPARE(p.start(), QDate(2026, 3, 2));
        QCOMPARE(p.end(), QDate(2026, 3, 8));
        // Picking the key that is already chosen still works the days out anew, and so the week
        // moves on to the one that starts on the 9th.
        p.pick("week");
        QCOMPARE(p.start(), QDate(2026, 3, 9));
    }

    void monthOptions_data() {
        QTest::addColumn<QJsonObject>("m");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The month lasts until 31 March but today is the 10th, so the range stops there. The past
        // month below keeps its own end.
        QTest::newRow("running month ends today")
            << month(3, "2026-03-01", "2026-03-31") << QDate(2026, 3, 1) << QDate(2026, 3, 10);
        QTest::newRow("past month to its last day")
            << month(2, "2026-02-01", "2026-02-28") << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    }
    void monthOptions() {
        QFETCH(QJsonObject, m);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        ReportPeriod p = periodAt(at(2026, 3, 10, 12));
        QVERIFY(p.pickMonth(m));
        // The key carries the month's first day, for example "m:2026-03-01", which tells it apart
        // from the fixed keys and from other months.
        QCOMPARE(p.key(), "m:" + m.value("start").toString());
        QCOMPARE(p.start(), start);
        QCOMPARE(p.end(), end);
        // A custom key keeps its range when a fixed range is asked for it.
        p.pickCustom(QDate(2026, 1, 9), QDate(2026, 1, 5));
        QCOMPARE(p.key(), QString("custom"));
        // The two days were given in reverse, 9 January before 5 January, and come back in order.
        QCOMPARE(p.rangeOf("custom"), std::pair(QDate(2026, 1, 5), QDate(2026, 1, 9)));
        // A start that is no date is refused with false, and the custom choice made before stays
        // in place.
        QVERIFY(!p.pickMonth(QJsonObject{{"month", 1}, {"start", "soon"}}));
        QCOMPARE(p.key(), QString("custom"));
    }

    void labels_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("label");
        QTest::newRow("one day") << QDate(2026, 3, 5) << QDate(2026, 3, 5) << "5/3";
        QTest::newRow("a week") << QDate(2026, 3, 2) << QDate(2026, 3, 8) << "2/3 – 8/3  2026";
        // The year is written once, at the end, and is that of the last day: 29 December 2025 to 4
        // January 2026 shows 2026.
        QTest::newRow("across a year end")
            << QDate(2025, 12, 29) << QDate(2026, 1, 4) << "29/12 – 4/1  2026";
    }
    void labels() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, label);
        QCOMPARE(reportRangeLabel(start, end), label);
    }

    void incomeChange_data() {
        QTest::addColumn<QJsonObject>("report");
        QTest::addColumn<QString>("text");  // empty: none
        // An undefined `previous` leaves the key out altogether. That is a different case from an
        // empty object, which has the key but no income in it.
        const auto r = [](qint64 income, QJsonValue previous) {
            QJsonObject o{{"income_santim", income}};
            if (!previous.isUndefined()) o.insert("previous", previous);
            return o;
        };
        // (150000 - 120000) / 120000 is 0.25, hence +25%. The sign is written for growth as well,
        // and an equal income gives +0%.
        QTest::newRow("up") << r(150000, QJsonObject{{"income_santim", 120000}})
                            << "+25% vs previous period";
        QTest::newRow("down") << r(90000, QJsonObject{{"income_santim", 120000}})
                              << "-25% vs previous period";
        QTest::newRow("equal") << r(120000, QJsonObject{{"income_santim", 120000}})
                               << "+0% vs previous period";
        // (100 - 300) / 300 is -66.67%, which is rounded to the nearest whole number and not cut
        // to -66.
        QTest::newRow("rounded") << r(100, QJsonObject{{"income_santim", 300}})
                                 << "-67% vs previous period";
        // There is no percentage of a base of 0, so no text is given. A missing previous period or
        // a missing income in it ends the same way.
        QTest::newRow("previous 0") << r(100, QJsonObject{{"income_santim", 0}}) << "";
        QTest::newRow("no previous") << r(100, QJsonValue::Undefined) << "";
        QTest::newRow("previous without income") << r(100, QJsonObject{}) << "";
    }
    void incomeChange() {
        QFETCH(QJsonObject, report);
        QFETCH(QString, text);
        QCOMPARE(reportIncomeChange(report).value_or(QString()), text);
    }

    void average_data() {
        QTest::addColumn<qint64>("income");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // 1000050 santim over 4 sales is 250012.5 santim, or 2500.125 birr, of which the whole
        // birr are shown.
        QTest::newRow("cut to whole birr") << qint64(1000050) << qint64(4) << "2,500 ETB";
        // The count is the divisor, so 0 gives a dash even though there is income.
        QTest::newRow("no sales") << qint64(5000) << qint64(0) << "—";
    }
    void average() {
        QFETCH(qint64, income);
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(averageSaleText({{"income_santim", income}, {"sales_count", count}}), text);
    }

    void notCounted() {
        // One count above 0 is enough for the line to appear, and the counts that are 0 are then
        // written out too.
        QCOMPARE(
            notCountedText({{"pending", 1}, {"flagged", 0}, {"unassigned_payments", 0}})
                .value_or(QString()),
            QString("Not counted yet: 1 waiting for SMS, 0 flagged, 0 payments not assigned."));
        QVERIFY(!notCountedText({{"pending", 0}, {"flagged", 0}, {"unassigned_payments", 0}}));
        QVERIFY(!reportMessage({}));
        // A message of spaces alone counts as no message.
        QVERIFY(!reportMessage({{"message", "  "}}));
        QCOMPARE(reportMessage({{"message", "Sales: 3"}}).value_or(QString()), QString("Sales: 3"));
    }

    void fiscalYears() {
        const QJsonObject r{{"fiscal_year", 2018}, {"years", QJsonArray{2016, 2017, 2017, 2015}}};
        // The report's own year, 2018, is missing from `years` and is added. The double 2017 is
        // dropped and the list runs from newest to oldest.
        QCOMPARE(fiscalYearOptions(r), (QList<int>{2018, 2017, 2016, 2015}));
        // A fiscal year is named after the year it ends in: 2016 starts in Hamle 2015.
        QCOMPARE(fiscalYearLabel(2016), QString("2016 E.C. (Hamle 2015 to Sene 2016)"));
        setAppLanguage("am");
        QVERIFY(fiscalYearLabel(2017).contains("2017"));
        QVERIFY(fiscalYearLabel(2017).contains("2016"));
        QVERIFY(!fiscalYearLabel(2017).contains("Hamle"));
    }

    void tinAndVat() {
        // The result is text, because a number would lose the two leading zeros.
        QCOMPARE(tinDigits("001-234 5678"), QString("0012345678"));
        QCOMPARE(tinDigits(""), QString(""));
        QCOMPARE(tinDigits("١٢3"), QString("3"));  // other scripts' digits are not 0 to 9
        // A missing figure and a null one both mean no VAT line.
        QVERIFY(!vatLine({{"income_santim", 100}}));
        QVERIFY(!vatLine({{"vat_santim", QJsonValue()}}));
        // The figure comes from the reply as it is: 1500000 santim is 15,000 birr. The 15/115 is
        // only part of the wording.
        QCOMPARE(vatLine({{"vat_santim", 1500000}}).value_or(QString()),
                 QString("VAT included in sales (15/115): 15,000 ETB"));
        QVERIFY(!waitingLine({{"waiting", 0}}));
        QCOMPARE(
            waitingLine({{"waiting", 3}}).value_or(QString()),
            QString(
                "3 sales still wait for their payment or are flagged: they are not counted yet."));
    }

    void monthsShown() {
        // The first month has no "future" key at all and is still shown. Only the one where it is
        // true is left out.
        const QJsonObject r{{"months", QJsonArray{QJsonObject{{"name", "Hamle"}},
                                                  QJsonObject{{"name", 11}, {"future", false}},
                                                  QJsonObject{{"name", "Tir"}, {"future", true}}}}};
        const QList<QJsonObject> shown = shownTaxMonths(r);
        QCOMPARE(shown.size(), 2);
        // A name sent as the number 11 is turned into text.
        QCOMPARE(taxMonthName(shown[1]), QString("11"));
    }

private:
    // Held as a member so that the sandbox lasts through the test and not just through init().
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// Runs on a QCoreApplication, without a display, so no test in this class may create a widget.
QTEST_GUILESS_MAIN(ReportLogicTest)
#include "report_logic_test.moc"
