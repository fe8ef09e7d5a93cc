// The dashboard's arithmetic and texts: the change against yesterday, the average, the money
// card's ratio and change, the alerts and the set-up list, the bars and their labels, money by
// type, the away statuses, the staff card's roundings and a reply that is not whole.
#include "money/dashboard_figures.h"

#include <QJsonArray>
#include <QTest>

#include "core/i18n/translate.h"
#include "support/fresh_device.h"

using namespace zamo;

// Checks the functions that turn a dashboard reply into figures and texts, without a window or a
// server. In the table tests a _data slot fills rows and the slot of the same name runs once for
// each row, with sentinel values such as -1 or an empty text for a result that should be missing.
// reply() supplies a complete reply that single tests patch, for the alerts and for the check of
// the reply's shape. The macro makes Tone known to the meta-type system, which a table column of
// that type needs.
Q_DECLARE_METATYPE(zamo::Tone)

namespace {

// A complete reply with its sums and counts at 0 and the set-up done. The patch works on top-level
// keys: a value in it replaces the whole one here, so a patched setup is not merged with the
// default, and keys missing here, such as orders_new, are added. The single day is needed because
// an empty days list is refused as not whole.
QJsonObject reply(const QJsonObject& patch = {}) {
    QJsonObject r{
        {"days",
         QJsonArray{QJsonObject{{"day", "2026-05-04"}, {"income_santim", 0}, {"sales", 0}}}},
        {"period_income_santim", 0},
        {"period_sales", 0},
        {"month_income_santim", 0},
        {"month_sales", 0},
        {"unassigned_payments", 0},
        {"to_review", 0},
        {"tips_owed_santim", 0},
        {"today_income_santim", 0},
        {"yesterday_income_santim", 0},
        {"today_sales", 0},
        {"today_tips_santim", 0},
        {"period_by_method_santim", QJsonObject{}},
        {"top_staff", QJsonArray{}},
        {"top_services", QJsonArray{}},
        {"working_today", QJsonArray{}},
        {"away_today", QJsonArray{}},
        {"setup",
         QJsonObject{{"services", 1}, {"staff", 1}, {"accounts", 1}, {"sms_phone", true}}}};
    for (auto it = patch.begin(); it != patch.end(); ++it) r.insert(it.key(), *it);
    return r;
}

}  // namespace

class DashboardFiguresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // English is set again before each test, since theBars leaves the app in Amharic.
    void init() {
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
    }

    // The percentage is the difference over yesterday's income, so there is no chip when yesterday
    // is 0. An equal day counts as up and shows +0%.
    void theChipAgainstYesterday_data() {
        QTest::addColumn<qint64>("today");
        QTest::addColumn<qint64>("yesterday");
        QTest::addColumn<QString>("text");  // empty: no chip
        QTest::addColumn<bool>("up");
        QTest::newRow("nothing yesterday") << qint64(5000) << qint64(0) << "" << true;
        QTest::newRow("equal") << qint64(700) << qint64(700) << "+0% vs yesterday" << true;
        QTest::newRow("nothing today") << qint64(0) << qint64(500) << "-100% vs yesterday" << false;
        // 5 on 1000 is 0.5%, shown as +1%; the next row's -0.5% becomes -1%, so halves round away
        // from zero on both sides.
        QTest::newRow("half up") << qint64(1005) << qint64(1000) << "+1% vs yesterday" << true;
        QTest::newRow("half down") << qint64(995) << qint64(1000) << "-1% vs yesterday" << false;
        QTest::newRow("doubled") << qint64(2000) << qint64(1000) << "+100% vs yesterday" << true;
    }
    void theChipAgainstYesterday() {
        QFETCH(qint64, today);
        QFETCH(qint64, yesterday);
        QFETCH(QString, text);
        QFETCH(bool, up);
        const auto chip = yesterdayChip(today, yesterday);
        QCOMPARE(chip.has_value(), !text.isEmpty());
        if (!chip) return;
        QCOMPARE(chip->text, text);
        QCOMPARE(chip->up, up);
    }

    void theAverageAndTheGreeting() {
        QCOMPARE(todayAverageText(1234567, 3), QString("4,115 ETB"));  // 411,522 cut to birr
        QCOMPARE(todayAverageText(50000, 0), QString("—"));
        QCOMPARE(greetingLine("Good evening", "Abebe Kebede"), QString("Good evening, Abebe"));
        QCOMPARE(greetingLine("Good evening", ""), QString("Good evening"));
        // The name is cut at its first space. With a leading space nothing stands before it, so
        // the greeting goes without a name, like the empty name above.
        QCOMPARE(greetingLine("Good evening", " Abebe"), QString("Good evening"));
    }

    // pct and change use values no real result can have: with amounts of 0 or more a share is not
    // negative and spending cannot fall by more than 100%, so -1 and -1000 can stand for a missing
    // value.
    void theMoneyCard_data() {
        QTest::addColumn<qint64>("in");
        QTest::addColumn<qint64>("out");
        QTest::addColumn<qint64>("commission");
        QTest::addColumn<qint64>("previous");  // -1: none
        QTest::addColumn<int>("permille");
        QTest::addColumn<bool>("red");
        QTest::addColumn<qint64>("pct");     // -1: no money in
        QTest::addColumn<qint64>("change");  // -1000: no tag
        // Out went from 40000 to 50000: 10000 / 40000 is +25%. The spent share is 50000 / 100000,
        // 500 per mille or 50%.
        QTest::newRow("a quarter more out")
            << qint64(100000) << qint64(50000) << qint64(5000) << qint64(40000) << 500 << false
            << qint64(50) << qint64(25);
        QTest::newRow("exactly 0.9") << qint64(100000) << qint64(90000) << qint64(0) << qint64(-1)
                                     << 900 << true << qint64(90) << qint64(-1000);
        // 89.999% is cut to 899 per mille but rounded to 90 percent. The row is not red although
        // the percentage says 90, so red cannot be decided from the rounded figure.
        QTest::newRow("a santim below 0.9")
            << qint64(100000) << qint64(89999) << qint64(0) << qint64(-1) << 899 << false
            << qint64(90) << qint64(-1000);
        QTest::newRow("more out than in")
            << qint64(100000) << qint64(150000) << qint64(0) << qint64(-1) << 1000 << true
            << qint64(100) << qint64(-1000);
        QTest::newRow("nothing in or out") << qint64(0) << qint64(0) << qint64(0) << qint64(-1) << 0
                                           << false << qint64(-1) << qint64(-1000);
        // With nothing in there is no share to divide out, yet a single santim out gives the full
        // 1000 per mille and red.
        QTest::newRow("out with nothing in") << qint64(0) << qint64(1) << qint64(0) << qint64(-1)
                                             << 1000 << true << qint64(-1) << qint64(-1000);
        // 29999 against 30000 is -0.003%, which rounds to 0: a tag with no change, unlike the
        // missing tag when last month was 0.
        QTest::newRow("a little less than last month")
            << qint64(100000) << qint64(29999) << qint64(0) << qint64(30000) << 299 << false
            << qint64(30) << qint64(0);
        QTest::newRow("a third more") << qint64(100) << qint64(4) << qint64(0) << qint64(3) << 40
                                      << false << qint64(4) << qint64(33);
        QTest::newRow("nothing last month") << qint64(100) << qint64(4) << qint64(0) << qint64(0)
                                            << 40 << false << qint64(4) << qint64(-1000);
    }
    void theMoneyCard() {
        QFETCH(qint64, in);
        QFETCH(qint64, out);
        QFETCH(qint64, commission);
        QFETCH(qint64, previous);
        QFETCH(int, permille);
        QFETCH(bool, red);
        QFETCH(qint64, pct);
        QFETCH(qint64, change);
        // The commission is taken out of expenses because moneyMonthFigures adds the two: in the
        // first row 45000 + 5000 is the 50000 expected.
        const QJsonObject summary{{"income_santim", in},
                                  {"expenses_santim", out - commission},
                                  {"commission_santim", commission},
                                  {"profit_santim", in - out}};
        const MoneyMonthFigures f = moneyMonthFigures(
            summary, previous < 0 ? std::nullopt : std::optional<qint64>(previous));
        QCOMPARE(f.moneyIn, in);  // credit collected absent counts 0
        QCOMPARE(f.moneyOut, out);
        QCOMPARE(f.spentPermille, permille);
        QCOMPARE(f.spentRed, red);
        // With nothing in, both sides are -1, so spentPct is compared only in rows where money
        // came in.
        QCOMPARE(in != 0 ? f.spentPct.value_or(-2) : qint64(-1), pct);
        QCOMPARE(f.changePct.value_or(-1000), change);
        QCOMPARE(f.keep, in - out);
    }

    void creditCollectedIsMoneyIn() {
        // 1000 + 500 makes the 1500 in. keep is the reply's profit as it stands: -2000 does not
        // follow from the 1500, as the summary names no spending.
        const MoneyMonthFigures f = moneyMonthFigures(
            {{"income_santim", 1000}, {"credit_collected_santim", 500}, {"profit_santim", -2000}},
            std::nullopt);
        QCOMPARE(f.moneyIn, 1500);
        QCOMPARE(f.keep, -2000);
        QCOMPARE(signedNumber(0), QString("+0"));
        QCOMPARE(signedNumber(-7), QString("-7"));
    }

    void theAlerts_data() {
        QTest::addColumn<QJsonObject>("counts");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all 0") << QJsonObject{} << QStringList{};
        // orders_open 5 would call for a hand-over alert of its own, but a count of new orders
        // above 0 takes its place.
        QTest::newRow("new orders hide the hand-over")
            << QJsonObject{{"orders_new", 2}, {"orders_open", 5}}
            << QStringList{"2 new online orders"};
        QTest::newRow("hand-over without new orders")
            << QJsonObject{{"orders_new", 0}, {"orders_open", 1}}
            << QStringList{"1 online order to hand over"};
        QTest::newRow("tips owed") << QJsonObject{{"tips_owed_santim", 150000}}
                                   << QStringList{"1,500 ETB tips to pay out"};
        // The alerts come in a fixed order, whatever the order of the keys, and a count of 1 takes
        // the singular. 2500 santim reads 25 ETB.
        QTest::newRow("in order, one and many")
            << QJsonObject{{"credit_owed_santim", 2500},
                           {"unassigned_payments", 1},
                           {"to_review", 3},
                           {"staff_requests", 1},
                           {"bookings_today", 4}}
            << QStringList{"1 payment waiting to be assigned", "3 sales need your review",
                           "1 time-off request to answer", "4 bookings today",
                           "Customers owe you 25 ETB (ብድር)"};
    }
    void theAlerts() {
        QFETCH(QJsonObject, counts);
        QFETCH(QStringList, texts);
        QStringList shown;
        for (const DashboardAlert& a : dashboardAlerts(reply(counts))) shown << a.text;
        QCOMPARE(shown, texts);
    }

    void theSetUpList_data() {
        QTest::addColumn<QJsonObject>("setup");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("lastText");
        const QJsonObject all{{"services", 3}, {"staff", 2}, {"accounts", 1}, {"sms_phone", true}};
        QTest::newRow("without tin") << all << 4 << 4 << "Connect the shop phone (My Zamo SMS)";
        QJsonObject tinOpen = all;
        // The step exists only when the key does: false adds a fifth, open step, while a setup
        // without tin has four.
        tinOpen["tin"] = false;
        QTest::newRow("tin not given") << tinOpen << 4 << 5 << "Add your TIN";
        QJsonObject unchecked = all;
        unchecked["unchecked"] = 3;
        QTest::newRow("items to check") << unchecked << 4 << 5 << "Check the price of 3 items";
        // Missing counts leave their steps open and a null unchecked adds none, so the list is 0
        // of 4.
        QTest::newRow("a new business") << QJsonObject{{"unchecked", QJsonValue()}} << 0 << 4
                                        << "Connect the shop phone (My Zamo SMS)";
    }
    void theSetUpList() {
        QFETCH(QJsonObject, setup);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, lastText);
        const QList<SetupStep> steps = setupSteps(setup, "services");
        QCOMPARE(int(steps.size()), total);
        QCOMPARE(int(std::count_if(steps.begin(), steps.end(),
                                   [](const SetupStep& s) { return s.done; })),
                 done);
        QCOMPARE(steps.last().text, lastText);
        QCOMPARE(steps.first().text, QString("Add your services and prices"));
    }

    void theBars() {
        QCOMPARE(barHeight(0, 0), 4);  // no division by a best day of 0
        QCOMPARE(barHeight(500, 0), 4);
        QCOMPARE(barHeight(0, 900), 4);
        QCOMPARE(barHeight(900, 900), 120);
        // 62 lies halfway between 4 and 120: the 4 is a floor to which the income's share of the
        // other 116 is added, 4 + 116 × 450 / 900.
        QCOMPARE(barHeight(450, 900), 62);
        QList<ChartDay> days;
        for (int i = 0; i < 30; ++i) days << ChartDay{QDate(2026, 4, 5).addDays(i), 0, 0};
        QList<int> labelled;
        // Every fifth bar has a label, counted so that the last, index 29, gets one. Index 4 is 9
        // April, which gives the 9 below.
        for (int i = 0; i < 30; ++i)
            if (!barLabel(days[i], i, 30, false).isEmpty()) labelled << i;
        QCOMPARE(labelled, (QList<int>{4, 9, 14, 19, 24, 29}));
        QCOMPARE(barLabel(days[4], 4, 30, false), QString("9"));
        QCOMPARE(barLabel(days[0], 0, 30, true), QString("Sun"));  // the 30 old bars in 7-day style
        QCOMPARE(pickedDayText(ChartDay{QDate(2026, 3, 5), 150000, 1}),
                 QString("Thu 5/3 · 1,500 ETB · 1 sale"));
        setAppLanguage("am");
        QCOMPARE(weekdayShortName(QDate(2026, 3, 2)), QStringLiteral("ሰኞ"));  // not through tr
    }

    void theTilesAndMoneyByType() {
        QCOMPARE(hourText(0), QString("00:00"));
        QCOMPARE(hourText(9), QString("09:00"));
        QCOMPARE(hourText(std::nullopt), QString("—"));
        QCOMPARE(salesCountText(1), QString("1 sale"));
        QCOMPARE(salesCountText(0), QString("0 sales"));
        QList<MethodShare> even = moneyByType({{"telebirr", 1}, {"cbe", 1}, {"cash", 1}});
        for (const MethodShare& m : even) QCOMPARE(m.pct.value_or(-1), 33);
        const QList<MethodShare> none = moneyByType({});
        QCOMPARE(none.size(), 3);  // always all three
        for (const MethodShare& m : none) QVERIFY(!m.pct);
        // The order is fixed and telebirr counts as 0 when absent, so index 1 is cbe: 1 of 3 is
        // 33%.
        QCOMPARE(moneyByType({{"cash", 2}, {"cbe", 1}})[1].pct.value_or(-1), 33);
        QCOMPARE(permilleOf(5, 0), 0);  // the first person sold nothing: every bar empty
        QCOMPARE(permilleOf(15, 10), 1000);
    }

    void awayStatuses_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Tone>("tone");
        QTest::newRow("sick") << "sick"
                              << "Sick" << Tone::Danger;
        QTest::newRow("leave") << "leave"
                               << "On leave" << Tone::Leave;
        QTest::newRow("off") << "off"
                             << "Day off" << Tone::Warning;
        QTest::newRow("weekly") << "weekly_off"
                                << "Weekly day off" << Tone::Muted;
        QTest::newRow("working") << ""
                                 << "Working" << Tone::Accent;
        // Not "Working": a status this app does not know is shown as the server wrote it.
        QTest::newRow("unknown") << "training"
                                 << "training" << Tone::Muted;
    }
    void awayStatuses() {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(Tone, tone);
        const AwayStatus s = awayStatus(status);
        QCOMPARE(s.text, text);
        QCOMPARE(s.tone, tone);
    }

    void theStaffCardsRoundings() {
        // averageToBirr gives santim rounded to a whole birr, so 12350 goes up to 12400, where
        // todayAverageText cuts.
        QCOMPARE(averageToBirr(12345), 12300);
        QCOMPARE(averageToBirr(12350), 12400);
        QCOMPARE(wholePercent(12.5), 13);
        QCOMPARE(wholePercent(-4.5), -5);
        QCOMPARE(wholePercent(150), 150);
        QCOMPARE(dayMonthText(QDate(2026, 12, 31)), QString("31/12"));
        QCOMPARE(dayMonthText(QDate(2027, 1, 1)), QString("1/1"));
        // -2.5 becomes -3; plain integer division would give -2.
        QCOMPARE(roundedQuotient(-5, 2), -3);
        QCOMPARE(roundedQuotient(5, 2), 3);
    }

    void aReplyThatIsNotWhole_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("whole");
        // The optional keys, such as money_month and busiest_hour, are absent from reply() and it
        // still counts as whole.
        QTest::newRow("whole") << QJsonValue(reply()) << true;
        QTest::newRow("a list") << QJsonValue(QJsonArray{}) << false;
        QTest::newRow("null") << QJsonValue() << false;
        QJsonObject noSetup = reply();
        noSetup.remove("setup");
        QTest::newRow("no setup") << QJsonValue(noSetup) << false;
        QTest::newRow("no days") << QJsonValue(reply({{"days", QJsonArray{}}})) << false;
        QTest::newRow("a count as text") << QJsonValue(reply({{"to_review", "3"}})) << false;
        QTest::newRow("staff as a map")
            << QJsonValue(reply({{"top_staff", QJsonObject{}}})) << false;
    }
    void aReplyThatIsNotWhole() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, whole);
        QCOMPARE(isDashboardReply(value), whole);
    }

private:
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// QTEST_MAIN supplies main and the application; the moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(DashboardFiguresTest)
#include "dashboard_figures_test.moc"
