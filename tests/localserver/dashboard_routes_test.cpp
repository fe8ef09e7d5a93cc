// The local server's owner figures: the dashboard's days in Ethiopian time, which sales count,
// this month's money, who works today, the alert counts and the set-up list; the staff
// analysis of a report's period; the demo's history and its top-up on a later start.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include "route_call.h"
#include "routes/dashboard.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// A fixed offset of 10,800 seconds with no daylight saving, so an Ethiopian day starts at 21:00
// UTC of the day before.
const QTimeZone kEat(3 * 3600);

// Thursday the 15th of May 2031, noon in Addis Ababa: far from the demo's own sales.
QDateTime at(int month, int day, int hour, int minute = 0) {
    // The zone is part of the value, so toSecsSinceEpoch() gives the true instant: at(5, 15, 0,
    // 30) is 21:30 UTC on the 14th, which a day counted in UTC would put on the wrong date.
    return QDateTime(QDate(2031, month, day), QTime(hour, minute), kEat);
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so a test
// starts on a newly started server and sets up its own rows. Sales, expenses and time off are
// written straight into the database, and the routes are then asked for the figures worked out
// from them.
class DashboardRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // A failed check here returns from init() at once, and Qt Test then skips the test body,
        // so the ids below are never used from a server that did not start.
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        // Tokens are issued on the test's clock, so they are good at its time.
        now_ = at(5, 15, 12).toSecsSinceEpoch();
        // The demo's monthly bills would add every month up to the test's years-later clock.
        server_->db().exec("UPDATE recurring_expenses SET active = 0");
        // The clock reads now_ through this at each call, so a test can move the server's time by
        // assigning now_, as theDemoHistoryAndItsTopUp() does.
        server_->setClock([this] { return now_; });
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        // Any cashier of the shop will do; MIN(id) makes the pick the same on each run.
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        yonas_ = personNamed("Yonas Bekele");
        meron_ = personNamed("Meron Haile");
        haircut_ = scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop_});
        shave_ = scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Shave'", {shop_});
    }
    void cleanup() { server_.stop(); }

    void onlyTheOwnerAsks_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("dashboard") << "/dashboard?days=7";
        QTest::newRow("reports") << "/reports?start=2031-05-01&end=2031-05-15";
    }
    void onlyTheOwnerAsks() {
        QFETCH(QString, path);
        // An empty QString is still a given token, so get() passes it on as it is; leaving the
        // argument out would use the owner's token instead.
        QCOMPARE(get(path, QString()).status, 401);
        QCOMPARE(get(path, cashier_).status, 403);
        QCOMPARE(get(path).status, 200);
    }

    // An accepted period is 7 or 30 days elsewhere in these tests, so 14 is a valid number but not
    // a valid choice. An empty days= is refused too, unlike a missing one, which means 7. The last
    // row spans 500 days.
    void badPeriodsAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("14 days") << "/dashboard?days=14";
        QTest::newRow("days as words") << "/dashboard?days=week";
        QTest::newRow("empty days") << "/dashboard?days=";
        QTest::newRow("start only") << "/reports?start=2031-05-01";
        QTest::newRow("a day of one digit") << "/reports?start=2031-05-1&end=2031-05-15";
        QTest::newRow("end before start") << "/reports?start=2031-05-15&end=2031-05-01";
        QTest::newRow("over a year") << "/reports?start=2030-01-01&end=2031-05-15";
    }
    void badPeriodsAreRefused() {
        QFETCH(QString, path);
        // The call carries the owner's token, so the 422 is about the period and not about who
        // asks.
        QCOMPARE(get(path).status, 422);
    }

    // Days run midnight to midnight in Ethiopia; only verified sales the owner did not void
    // count, and a sale's income leaves its tip out.
    void theDaysCountTheirVerifiedSales() {
        sale(yonas_, 10000, 0, "cash", at(5, 15, 0, 30));      // today, just after midnight
        // The paid sum includes the tip: 12,000 paid with a 2,000 tip is 10,000 of income.
        sale(meron_, 12000, 2000, "telebirr", at(5, 15, 10));  // today, with a tip
        // Paid and tip are equal, so the income is 0. It must add to today's tips but not to the
        // number of sales.
        sale(yonas_, 2000, 2000, "cash", at(5, 15, 11), "verified", "tip");  // a tip alone
        sale(yonas_, 7000, 0, "cash", at(5, 15, 9), "flagged");              // waits for review
        sale(yonas_, 6000, 0, "cash", at(5, 15, 9), "pending");  // waits for its payment
        const qint64 voided = sale(meron_, 9000, 0, "cash", at(5, 15, 9));
        // The status stays 'verified' and only the review changes, so a query that looked at the
        // status alone would still count these 9,000.
        server_->db().exec("UPDATE sales SET review = 'voided' WHERE id = ?", {voided});
        // One minute before midnight, the other edge of the day boundary: it belongs to yesterday
        // although today's first sale is only 31 minutes later.
        sale(meron_, 5000, 0, "cbe", at(5, 14, 23, 59));  // yesterday
        sale(yonas_, 4000, 0, "cash", at(5, 9, 18));      // the 7 days' first
        sale(meron_, 2000, 0, "cash", at(5, 13, 18, 30));
        sale(yonas_, 3000, 0, "cash", at(5, 8, 18));   // before the 7 days
        sale(yonas_, 8000, 0, "cash", at(4, 20, 10));  // last month
        expense(30000, "2031-05-03");
        expense(10000, "2031-04-10");

        const QJsonObject d = get("/dashboard?days=7").object();
        const QJsonArray days = d["days"].toArray();
        // Seven days ending today, both ends included: the 9th to the 15th. Days without a sale,
        // such as the 10th, keep their place in the list.
        QCOMPARE(days.size(), 7);
        QCOMPARE(days.first()["day"].toString(), QString("2031-05-09"));
        QCOMPARE(days.last()["day"].toString(), QString("2031-05-15"));
        qint64 sum = 0;
        qint64 count = 0;
        for (const QJsonValue& day : days) {
            sum += day["income_santim"].toInteger();
            count += day["sales"].toInteger();
        }
        // The period's totals are held against the sum of its days, so the headline and the chart
        // cannot drift apart.
        QCOMPARE(d["period_income_santim"].toInteger(), sum);
        QCOMPARE(sum, 10000 + 10000 + 5000 + 4000 + 2000);
        QCOMPARE(d["period_sales"].toInteger(), count);
        // The five are the two of today, yesterday's and those of the 9th and the 13th; the tip
        // alone is left out.
        QCOMPARE(count, 5);
        QCOMPARE(days.last()["income_santim"].toInteger(), 20000);
        QCOMPARE(d["today_income_santim"].toInteger(), 20000);
        QCOMPARE(d["today_sales"].toInteger(), 2);
        // 2,000 from the telebirr sale and 2,000 from the tip given alone.
        QCOMPARE(d["today_tips_santim"].toInteger(), 4000);
        QCOMPARE(d["yesterday_income_santim"].toInteger(), 5000);
        // The month starts on the 1st, not with the 7 days, so the 3,000 of the 8th joins the
        // 31,000, as the sixth sale.
        QCOMPARE(d["month_income_santim"].toInteger(), 34000);
        QCOMPARE(d["month_sales"].toInteger(), 6);
        // The default of -1 keeps a missing or null value from passing as hour 0, which is a real
        // hour here.
        QCOMPARE(d["busiest_hour"].toInt(-1), 18);  // two sales at 18:00, one each at 0, 10, 23
        // Tips are left out here too, so telebirr shows 10,000 of the 12,000 paid. sale() stores
        // 'scan' as the method for both telebirr and cbe, so the split between them rests on the
        // provider of the linked payment. Cash is 10,000 + 4,000 + 2,000.
        QCOMPARE(d["period_by_method_santim"].toObject(),
                 (QJsonObject{{"telebirr", 10000}, {"cbe", 5000}, {"cash", 16000}}));

        // What the owner keeps is what Profit & prices says of the same days.
        const QJsonObject month = d["money_month"].toObject();
        QCOMPARE(month["income_santim"].toInteger(), 34000);
        QCOMPARE(month["expenses_santim"].toInteger(), 30000);
        // The two sides fall back to different values, 0 and -1, so a field missing from both
        // replies fails the comparison instead of matching.
        QCOMPARE(month["profit_santim"].toInteger(), get("/profit?start=2031-05-01&end=2031-05-15")
                                                         .object()["net_profit_santim"]
                                                         .toInteger(-1));
        // sale() copies each item's cost onto its line, and the profit must take that off besides
        // the 30,000 of expenses.
        QVERIFY(month["profit_santim"].toInteger() < 34000 - 30000);  // the items cost something
        const QJsonObject previous = d["money_prev_month"].toObject();
        QCOMPARE(previous["income_santim"].toInteger(), 8000);
        QCOMPARE(previous["expenses_santim"].toInteger(), 10000);
        // The month before is compared as a whole, from the 1st to the 30th, not just up to the
        // same day of the month.
        QCOMPARE(previous["profit_santim"].toInteger(),
                 get("/profit?start=2031-04-01&end=2031-04-30")
                     .object()["net_profit_santim"]
                     .toInteger(1));
        // 8,000 of income less 10,000 of expenses is already -2,000 before the item's cost; a loss
        // must come out negative and not be cut off at zero.
        QVERIFY(previous["profit_santim"].toInteger() < 0);

        const QJsonArray staff = d["top_staff"].toArray();
        QCOMPARE(staff.size(), 2);
        QCOMPARE(staff[0]["name"].toString(), QString("Meron Haile"));  // 17,000 against 14,000
        QCOMPARE(staff[0]["sales_santim"].toInteger(), 17000);
        // Meron's three are 10,000 today, 5,000 yesterday and 2,000 on the 13th; her voided sale
        // adds neither money nor a cut.
        QCOMPARE(staff[0]["cuts"].toInteger(), 3);
        QCOMPARE(staff[0]["tips_santim"].toInteger(), 2000);
        QCOMPARE(staff[0]["employee_id"].toInteger(), meron_);
        QCOMPARE(staff[1]["tips_santim"].toInteger(), 2000);  // the tip alone counts as a tip
        QCOMPARE(d["top_services"].toArray()[0].toObject()["name"].toString(), QString("Haircut"));

        const QJsonObject month30 = get("/dashboard?days=30").object();
        QCOMPARE(month30["days"].toArray().size(), 30);
        // Fifteen days of April and fifteen of May. The sale of the 20th of April now falls
        // inside, as does the one of the 8th of May.
        QCOMPARE(month30["days"].toArray().first()["day"].toString(), QString("2031-04-16"));
        QCOMPARE(month30["period_income_santim"].toInteger(), 31000 + 3000 + 8000);
    }

    // Nothing is sold here, and the demo's own sales lie years before the test's clock, so the
    // period is truly empty.
    void aQuietWeekHasNoBusiestHour() {
        const QJsonObject d = get("/dashboard").object();  // 7 days when none are asked for
        QCOMPARE(d["days"].toArray().size(), 7);
        // Null and not 0, because 0 would mean the hour after midnight.
        QVERIFY(d["busiest_hour"].isNull());
        QCOMPARE(d["period_income_santim"].toInteger(), 0);
        QVERIFY(d["top_staff"].toArray().isEmpty());
        QVERIFY(d["top_services"].toArray().isEmpty());
        QCOMPARE(d["period_by_method_santim"].toObject(),
                 (QJsonObject{{"telebirr", 0}, {"cbe", 0}, {"cash", 0}}));
        QCOMPARE(d["vertical"].toString(), QString("barbershop"));
        // With -1 as the default, a key missing from the reply fails instead of reading as a count
        // of zero.
        for (const char* key : {"bookings_requested", "orders_new", "orders_open", "offers_pending",
                                "seller_requests", "bookings_today"})
            QCOMPARE(d[key].toInteger(-1), 0);
        // The demo's two asks for time off wait for the owner.
        QCOMPARE(d["staff_requests"].toInteger(-1), 2);
        // What customers owe is the credit book's own figure.
        QCOMPARE(d["credit_owed_santim"].toInteger(-1),
                 get("/credit").object()["owed_santim"].toInteger(-2));
    }

    // Weekly hours say who is in; time off and the weekly day off say who is away.
    void whoWorksTodayFollowsTheWeekAndTimeOff() {
        // Thursday: Dawit's weekly day off; Meron on leave this week.
        server_->db().exec(
            "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, created_at) "
            "VALUES (?, ?, '2031-05-14', '2031-05-16', 'leave', 'now')",
            {shop_, meron_});
        const QJsonObject d = get("/dashboard?days=7").object();
        QStringList working;
        for (const QJsonValue& p : d["working_today"].toArray()) {
            working << p["name"].toString();
            QVERIFY(!p["start"].toString().isEmpty() && !p["end"].toString().isEmpty());
        }
        // By the hour they start.
        QCOMPARE(working,
                 (QStringList{"Selam Tesfaye", "Yonas Bekele", "Samuel Girma", "Hanna Girma"}));
        // A map by name, so the order in which the absent are listed does not matter, unlike the
        // order of those working.
        QMap<QString, QString> away;
        for (const QJsonValue& p : d["away_today"].toArray())
            away.insert(p["name"].toString(), p["status"].toString());
        // The leave runs from the 14th to the 16th, so today is neither its first nor its last
        // day.
        QCOMPARE(away,
                 (QMap<QString, QString>{{"Dawit Alemu", "weekly_off"}, {"Meron Haile", "leave"}}));
    }

    void theSetUpListAndTheAlertCounts() {
        // The demo flags an item's price to check; the counts below start from none.
        server_->db().exec("UPDATE items SET needs_check = 0 WHERE shop_id = ?", {shop_});
        QJsonObject setup = get("/dashboard?days=7").object()["setup"].toObject();
        QCOMPARE(setup["services"].toInteger(), 12);
        QVERIFY(setup["staff"].toInteger() >= 5);
        QVERIFY(setup["accounts"].toInteger() >= 1);
        // The default is true, the opposite of what is expected, so a missing key fails the check.
        QCOMPARE(setup["sms_phone"].toBool(true), false);
        QCOMPARE(setup["tin"].toBool(true), false);
        QCOMPARE(setup["unchecked"].toInteger(), 0);

        server_->db().exec("UPDATE shops SET tin = '0012345678' WHERE id = ?", {shop_});
        server_->db().exec(
            "UPDATE items SET needs_check = 1 WHERE shop_id = ? AND id IN "
            "(SELECT id FROM items WHERE shop_id = ? ORDER BY id LIMIT 3)",
            {shop_, shop_});
        // This must be one of the three items flagged above for the count below to be 2, which
        // relies on the haircut being among the shop's three lowest item ids.
        server_->db().exec("UPDATE items SET active = 0 WHERE id = ?", {haircut_});
        const QJsonObject d = get("/dashboard?days=7").object();
        setup = d["setup"].toObject();
        QCOMPARE(setup["tin"].toBool(), true);
        // Switching the haircut off takes it out of the services: 12 less 1.
        QCOMPARE(setup["services"].toInteger(), 11);
        QCOMPARE(setup["unchecked"].toInteger(), 2);  // the haircut is off the till

        QCOMPARE(d["unassigned_payments"].toInteger(),
                 scalar("SELECT COUNT(*) FROM payments WHERE shop_id = ? AND status = 'waiting'",
                        {shop_}));
        QCOMPARE(d["to_review"].toInteger(), 1);  // the demo's short cash sale
        qint64 owed = 0;
        for (const QJsonValue& b : get("/tips/balances").array())
            owed += b["unpaid_santim"].toInteger();
        // Without this, the comparison below would also pass with 0 on both sides and prove
        // nothing.
        QVERIFY(owed > 0);
        QCOMPARE(d["tips_owed_santim"].toInteger(), owed);
    }

    // Each person of a period: rank, share, change against the period before, their best
    // day and hour, what they sold most, planned days and days away.
    void theStaffAnalysisOfAPeriod() {
        // The tip comes off first: 30,000 paid is 29,000 of income. This is the one sale of a
        // shave, so the haircut can lead his items with two.
        sale(yonas_, 30000, 1000, "cash", at(5, 10, 9), "verified", "sale", shave_);
        sale(yonas_, 15000, 0, "cash", at(5, 10, 15));
        sale(yonas_, 15000, 0, "telebirr", at(5, 12, 15, 30));
        sale(meron_, 15000, 0, "cash", at(5, 13, 11));
        // The report covers seven days, the 9th to the 15th, so the period before it is the seven
        // days from the 2nd to the 8th.
        sale(meron_, 10000, 0, "cash", at(5, 5, 11));  // the period before
        sale(yonas_, 20000, 0, "cash", at(5, 4, 11));
        // The sick leave starts before the period, so only the part inside it may count: two of
        // its four days.
        server_->db().exec(
            "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, created_at) "
            "VALUES (?, ?, '2031-05-07', '2031-05-10', 'sick', 'now')",
            {shop_, meron_});

        const Reply r = get("/reports?start=2031-05-09&end=2031-05-15");
        QCOMPARE(r.status, 200);
        QVERIFY(r.object().contains("message"));
        const QJsonArray list = r.object()["staff_analysis"].toArray();
        QVERIFY(list.size() >= 2);
        const QJsonObject first = list[0].toObject();
        QCOMPARE(first["rank"].toInt(), 1);
        QCOMPARE(first["name"].toString(), QString("Yonas Bekele"));
        // 29,000 + 15,000 + 15,000.
        QCOMPARE(first["income_santim"].toInteger(), 59000);
        QCOMPARE(first["sales"].toInteger(), 3);
        // 59,000 over 3 sales is 19,666.67, cut down to whole santim.
        QCOMPARE(first["avg_sale_santim"].toInteger(), 19666);
        // The 10th and the 12th. The 12th is his Monday off, so a sale on an unplanned day still
        // counts here, though not among the scheduled days below.
        QCOMPARE(first["days_with_sales"].toInteger(), 2);
        QCOMPARE(first["sales_per_day"].toDouble(), 1.5);
        QCOMPARE(first["tips_santim"].toInteger(), 1000);
        // The growth is 39,000 on a base of 20,000, which is 195 percent; the figure is the
        // change, not the ratio of the two.
        QCOMPARE(first["change_pct"].toInteger(), 195);  // 59,000 against 20,000
        QCOMPARE(first["share_pct"].toDouble(), 79.7);   // 59,000 of 74,000
        // The shave's 29,000 and the haircut's 15,000 on the same day beat the 15,000 of the 12th.
        QCOMPARE(first["best_day"].toObject(),
                 (QJsonObject{{"day", "2031-05-10"}, {"income_santim", 44000}}));
        // Sales at 15:00 and 15:30 on different days fall in the same hour, two against one at
        // 9:00.
        QCOMPARE(first["busiest_hour"].toInt(), 15);
        QCOMPARE(first["top_items"].toArray()[0].toObject(),
                 (QJsonObject{{"name", "Haircut"}, {"qty", 2}}));
        QCOMPARE(first["scheduled_days"].toInteger(), 6);  // his Monday off
        const QJsonObject second = list[1].toObject();
        QCOMPARE(second["name"].toString(), QString("Meron Haile"));
        // 15,000 against 10,000 in the period before.
        QCOMPARE(second["change_pct"].toInteger(), 50);
        QCOMPARE(second["share_pct"].toDouble(), 20.3);
        QCOMPARE(second["sick_days"].toInteger(), 2);       // the 9th and the 10th
        QCOMPARE(second["scheduled_days"].toInteger(), 4);  // less Tuesday and two sick days
        // Planned but without a sale: listed, at the end, with nothing to compare.
        const QJsonObject last = list.last().toObject();
        QCOMPARE(last["income_santim"].toInteger(), 0);
        // An income of nothing before leaves no base to divide by, so the change is null and not
        // 0, while the share of the total is a plain 0.
        QVERIFY(last["change_pct"].isNull());
        QVERIFY(last["best_day"].isNull());
        QVERIFY(last["busiest_hour"].isNull());
        QCOMPARE(last["share_pct"].toDouble(), 0.0);
    }

    // The demo starts with weeks of sales; a start days later fills the days in between.
    void theDemoHistoryAndItsTopUp() {
        // Read once and reused below, so all starts in this test count from the same instant,
        // however long the test runs.
        const qint64 realNow = QDateTime::currentSecsSinceEpoch();
        now_ = realNow;
        // The token from init() was issued at the clock's time in 2031, so the owner needs a new
        // one after the clock moves.
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        const QJsonObject d = get("/dashboard?days=30").object();
        int daysWithSales = 0;
        for (const QJsonValue& day : d["days"].toArray())
            if (day["income_santim"].toInteger() > 0) ++daysWithSales;
        // One of the thirty days may be without income.
        QVERIFY2(daysWithSales >= 29, qPrintable(QString::number(daysWithSales)));
        QCOMPARE(d["money_prev_month"].toObject()["income_santim"].toInteger() > 0, true);
        QStringList sick;
        for (const QJsonValue& p : d["away_today"].toArray())
            if (p["status"] == QJsonValue("sick")) sick << p["name"].toString();
        QCOMPARE(sick, QStringList{"Samuel Girma"});

        // The fixture's server is stopped first, because the next ones open with its options.
        server_.stop();
        auto options = server_.options();
        // The clock is fixed five days ahead and holds its own copy of the time, so both later
        // servers see the same moment.
        options.clock = [realNow] { return realNow + 5 * 24 * 3600; };
        zamo::local::LocalServer later(options);
        QString error;
        QVERIFY2(later.open(&error), qPrintable(error));
        const QDate today = zamo::local::ethiopianDayOf(realNow + 5 * 24 * 3600);
        // Back 4 to back 1 are the days after the first start and before the later one. The day of
        // the later start itself is not checked.
        for (int back = 1; back <= 4; ++back) {
            const QDate day = today.addDays(-back);
            // Each day runs from its own start up to, but not including, the start of the next, so
            // a sale at midnight counts for one day only.
            QVERIFY2(
                later.db()
                        .scalar("SELECT COUNT(*) FROM sales WHERE sold_at >= ? AND sold_at < ?",
                                {zamo::local::ethiopianDayStart(day),
                                 zamo::local::ethiopianDayStart(day.addDays(1))})
                        .toLongLong() > 0,
                qPrintable(day.toString()));
        }
        const qint64 count = later.db().scalar("SELECT COUNT(*) FROM sales").toLongLong();
        later.close();
        // A second start at the same moment finds no days left to fill, so the number of sales
        // must stay the same; a top-up that ran again would raise it.
        zamo::local::LocalServer again(options);
        QVERIFY2(again.open(&error), qPrintable(error));
        QCOMPARE(again.db().scalar("SELECT COUNT(*) FROM sales").toLongLong(), count);  // once
        again.close();
    }

private:
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    qint64 personNamed(const char* name) {
        return scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?", {shop_, name});
    }
    // Leaving the token out means the owner asks. An optional is used because an empty string has
    // its own meaning, a call without a token.
    Reply get(const QString& pathAndQuery, const std::optional<QString>& token = std::nullopt) {
        return zamo::test::callRoute(*server_, "GET", pathAndQuery, {}, token.value_or(owner_));
    }
    // A sale of one item (a haircut unless told), paid and tipped as given.
    qint64 sale(qint64 employee, qint64 paid, qint64 tip, const char* method, const QDateTime& when,
                const char* status = "verified", const char* kind = "sale", qint64 item = 0) {
        // Stays a null value for cash, so the sale's payment_id is NULL; the other methods get a
        // matched payment of the full sum, tip included.
        QVariant payment;
        if (QByteArray(method) != "cash")
            payment = server_->db().insert(
                "INSERT INTO payments (shop_id, provider, amount_santim, payer_name, status, "
                "received_at) VALUES (?, ?, ?, 'Test', 'matched', 'now')",
                {shop_, method, paid});
        // The bill is the paid sum less the tip. The client_ref takes the next number from refs_,
        // so no two sales of a run share one.
        const qint64 id = server_->db().insert(
            "INSERT INTO sales (shop_id, client_ref, employee_id, kind, method, status, "
            "bill_santim, paid_santim, tip_santim, payment_id, sold_at, created_at, received_at, "
            "reply) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'now', 'now', '{}')",
            {shop_, QString("test-%1").arg(++refs_), employee, kind,
             QByteArray(method) == "cash" ? "cash" : "scan", status, paid - tip, paid, tip, payment,
             when.toSecsSinceEpoch()});
        // A tip alone sells no item and gets no line. For a sale, the name and cost come from the
        // item, but the price is what was paid less the tip, so tests can choose sums freely
        // without changing the item.
        if (QByteArray(kind) == "sale")
            server_->db().exec(
                "INSERT INTO sale_lines (sale_id, position, service_id, name, price_santim, qty, "
                "cost_santim) SELECT ?, 1, id, name, ?, 1, cost_santim FROM items WHERE id = ?",
                {id, paid - tip, item ? item : haircut_});
        return id;
    }
    // The day is stored as plain date text, so an expense belongs to a calendar day and needs no
    // time zone.
    void expense(qint64 santim, const char* day) {
        server_->db().insert(
            "INSERT INTO expenses (shop_id, category, amount_santim, day, created_at) "
            "VALUES (?, 'other', ?, ?, 'now')",
            {shop_, santim, day});
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    QString owner_;
    QString cashier_;
    qint64 yonas_ = 0;
    qint64 meron_ = 0;
    qint64 haircut_ = 0;
    qint64 shave_ = 0;
    // Seconds since the epoch; the server's clock reads it, so a change takes effect at the next
    // call.
    qint64 now_ = 0;
    // Not reset by init(): one test object serves the whole run, so the numbers go on from test to
    // test.
    int refs_ = 0;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file must be included
// after the class because a class with Q_OBJECT is declared in a source file here, not in a
// header.
QTEST_GUILESS_MAIN(DashboardRoutesTest)
#include "dashboard_routes_test.moc"
