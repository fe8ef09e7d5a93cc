// The local server's reports: one period's figures that agree with the dashboard and Profit &
// prices, what is not counted yet and the summary; the months of the three calendars; the
// tax report of an Ethiopian fiscal year with the shop's TIN and VAT; and real PDF and Excel
// files read back (pdftotext, unzip) behind links that expire.
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "core/calendar/calendar_dates.h"
#include "core/i18n/money_format.h"
#include "route_call.h"
#include "routes/dashboard.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/sales_figures.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// A fixed offset of 10,800 seconds keeps the tests independent of the time zone of the machine
// they run on.
const QTimeZone kEat(3 * 3600);

// Thursday the 15th of May 2031 in Addis Ababa: Ginbot 7, 2023 E.C., far from the demo's sales.
QDateTime at(int month, int day, int hour, int minute = 0) {
    // For example, at(5, 14, 10) is 10:00 on 2031-05-14 in Addis Ababa, which is 07:00 UTC.
    return QDateTime(QDate(2031, month, day), QTime(hour, minute), kEat);
}

QString isoDay(QDate day) {
    return day.toString(Qt::ISODate);
}

// What a tool prints from a file, or what went wrong.
QString toolOutput(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A program that is not installed also ends here, because waitForFinished() returns false when
    // the process never started. The text then shows up in the message of the failed check.
    if (!p.waitForFinished(60000)) return QStringLiteral("<%1 did not finish>").arg(program);
    // Standard error is not read, so a tool that only complains there gives an empty text and the
    // caller's contains() checks fail.
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Each test gets its own server on a copy of the demo data. Most then call onTestClock() to move
// to May 2031, add sales and expenses straight to the database with sale() and expense(), and ask
// the routes for figures that can be worked out by hand. Amounts are in santim, 100 to the birr.
class ReportsRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        // The tests look up these two employees and the Haircut item by name, so the demo data has
        // to keep those names.
        yonas_ =
            scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Yonas Bekele'", {shop_});
        meron_ =
            scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Meron Haile'", {shop_});
        haircut_ = scalar("SELECT id FROM items WHERE shop_id = ? AND name = 'Haircut'", {shop_});
    }
    void cleanup() { server_.stop(); }

    // The demo's days as each screen asks for them: the three routes count the same sales.
    void reportsDashboardAndProfitAgree() {
        const QDate today = zamo::local::ethiopianDayOf(server_->now());
        // The latest day with sales before today is used, as today may still be empty or
        // unfinished. It has to lie within the dashboard's seven days, or shown stays empty and
        // the comparisons below fail.
        const QDate busy = zamo::local::ethiopianDayOf(
            scalar("SELECT MAX(sold_at) FROM sales WHERE shop_id = ? AND sold_at < ?",
                   {shop_, zamo::local::ethiopianDayStart(today)}));
        const QString day = isoDay(busy);
        const QJsonObject report = get("/reports?start=" + day + "&end=" + day).object();
        const QJsonObject dashboard = get("/dashboard?days=7").object();
        const QJsonObject profit = get("/profit?start=" + day + "&end=" + day).object();
        QVERIFY(report["sales_count"].toInteger() > 0);
        QJsonObject shown;
        for (const QJsonValue& d : dashboard["days"].toArray())
            if (d["day"].toString() == day) shown = d.toObject();
        // The default of -1 on the right keeps two missing fields from passing as equal: the left
        // side would give 0 and the right side -1.
        QCOMPARE(report["income_santim"].toInteger(), shown["income_santim"].toInteger(-1));
        QCOMPARE(report["sales_count"].toInteger(), shown["sales"].toInteger(-1));
        QCOMPARE(report["sales_count"].toInteger(), profit["sales_count"].toInteger(-1));
        QCOMPARE(report["money"].toObject()["profit_santim"].toInteger(),
                 profit["net_profit_santim"].toInteger(-1));
        // The total of tips has to equal what the staff rows add up to, so no tip is lost or
        // counted for two people.
        qint64 staffTips = 0;
        for (const QJsonValue& p : report["staff_analysis"].toArray())
            staffTips += p["tips_santim"].toInteger();
        QCOMPARE(report["tips_total_santim"].toInteger(), staffTips);

        // The dashboard's seven days and their money by method.
        const QString from = isoDay(today.addDays(-6));
        const QString to = isoDay(today);
        const QJsonObject week = get("/reports?start=" + from + "&end=" + to).object();
        QCOMPARE(week["income_santim"].toInteger(),
                 dashboard["period_income_santim"].toInteger(-1));
        QCOMPARE(week["sales_count"].toInteger(), dashboard["period_sales"].toInteger(-1));
        QCOMPARE(week["by_method_santim"].toObject(),
                 dashboard["period_by_method_santim"].toObject());
        // The items' own sums must add up to the sales figure that the profit route gives for the
        // same week.
        qint64 items = 0;
        for (const QJsonValue& v : week["services"].toArray()) items += v["santim"].toInteger();
        QCOMPARE(
            items,
            get("/profit?start=" + from + "&end=" + to).object()["sales_santim"].toInteger(-1));
    }

    // The line sums are added up in C++ from the raw lines; they are what SQL's grouping of the
    // same lines gives, the largest name of an item and the lines without a cost included.
    void lineSumsAreSqlsGrouping() {
        onTestClock();
        const qint64 a = sale(yonas_, 10000, 0, "cash", at(5, 14, 10));
        const qint64 b = sale(meron_, 20000, 0, "telebirr", at(5, 15, 11));
        // This line now has no cost and a longer name. "Haircut ✂" sorts after "Haircut", so it is
        // what MAX(name) must pick for Yonas's haircuts.
        server_->db().exec(
            "UPDATE sale_lines SET name = 'Haircut ✂', cost_santim = NULL "
            "WHERE sale_id = ?",
            {a});
        // A second line for the same item in Meron's sale, to be merged into one group with the
        // first. It adds a quantity of 3, 3 × 3000 = 9000 santim and a cost of 3 × 1200 = 3600.
        // The sale's own totals are left as they were, since only lines are compared here.
        server_->db().exec(
            "INSERT INTO sale_lines (sale_id, position, service_id, name, price_santim, qty, "
            "cost_santim) VALUES (?, 2, ?, 'Haircut', 3000, 3, 1200)",
            {b, haircut_});
        // Starting in 2020 takes in the demo's own sales beside the two added above.
        const QDate first(2020, 1, 1);
        const QDate last(2031, 5, 15);
        const auto span = zamo::local::SalesSpan::ofDays(shop_, first, last);
        const QList<zamo::local::LineSum> sums = zamo::local::saleLineSums(server_->db(), span);
        const QList<zamo::local::Row> sql = server_->db().all(
            "SELECT s.employee_id AS e, l.service_id AS item, MAX(l.name) AS name, "
            "SUM(l.qty) AS qty, SUM(l.qty * l.price_santim) AS santim, "
            "SUM(CASE WHEN l.cost_santim IS NULL THEN l.qty ELSE 0 END) AS no_cost_qty, "
            "SUM(CASE WHEN l.cost_santim IS NULL THEN l.qty * l.price_santim ELSE 0 END) "
            "AS no_cost_santim, SUM(COALESCE(l.cost_santim, 0) * l.qty) AS cost "
            "FROM sales s JOIN sale_lines l ON l.sale_id = s.id WHERE " +
                span.where() + " AND s.kind = 'sale' GROUP BY e, l.service_id",
            span.values());
        // The two added sales can make at most two groups, one for each employee's haircuts. More
        // than two means the demo's lines are being compared as well.
        QVERIFY(sql.size() > 2);
        QCOMPARE(sums.size(), sql.size());
        bool renamed = false;
        // Sums and rows are paired by position, so saleLineSums() has to give its groups in the
        // order of the query's rows, not just the same groups.
        for (qsizetype i = 0; i < sums.size(); ++i) {
            const zamo::local::LineSum& s = sums[i];
            const zamo::local::Row& r = sql[i];
            QCOMPARE(s.person, r["e"].toLongLong());
            QCOMPARE(s.item.toLongLong(), r["item"].toLongLong());
            QCOMPARE(s.name, r["name"].toString());
            QCOMPARE(s.qty, r["qty"].toLongLong());
            QCOMPARE(s.santim, r["santim"].toLongLong());
            QCOMPARE(s.noCostQty, r["no_cost_qty"].toLongLong());
            QCOMPARE(s.noCostSantim, r["no_cost_santim"].toLongLong());
            QCOMPARE(s.cost, r["cost"].toLongLong());
            renamed = renamed || s.name == u"Haircut ✂";
        }
        // Without this the loop could pass on data where the renamed line never took part.
        QVERIFY(renamed);
    }

    void onlyTheOwnerAsks_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("report") << "GET"
                                << "/reports?start=2031-05-01&end=2031-05-15";
        QTest::newRow("tax report") << "GET"
                                    << "/tax-report?lang=en";
        QTest::newRow("report file") << "POST"
                                     << "/export/link";
        QTest::newRow("tax file") << "POST"
                                  << "/tax-report/link";
        QTest::newRow("tax details") << "PATCH"
                                     << "/shop";
    }
    void onlyTheOwnerAsks() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        // One body serves all the rows: kind is for the file links and tin for the shop's details.
        const QByteArray body = zamo::test::jsonBytes({{"kind", "xlsx"}, {"tin", "1"}});
        // No token gives 401. A cashier's valid token gives 403, since these routes are for the
        // owner.
        QCOMPARE(zamo::test::callRoute(*server_, method, path, body, {}).status, 401);
        QCOMPARE(zamo::test::callRoute(*server_, method, path, body, cashier_).status, 403);
    }

    // One period on the test's clock: the previous period of the same length, what waits,
    // the items and the summary in the asked language.
    void aPeriodsFigures() {
        onTestClock();
        // The 10,000 paid includes the tip of 1,000, so this sale brings an income of 9,000.
        sale(yonas_, 10000, 1000, "cash", at(5, 14, 10));
        sale(meron_, 20000, 0, "telebirr", at(5, 15, 11));
        sale(meron_, 5000, 0, "cbe", at(5, 13, 11));  // the period before
        // Flagged and pending sales are counted under their own headings and stay out of income,
        // sales and items.
        sale(yonas_, 7000, 0, "cash", at(5, 15, 9), "flagged");
        sale(yonas_, 6000, 0, "cash", at(5, 14, 9), "pending");
        sale(yonas_, 4000, 0, "cash", at(5, 12, 9), "pending");  // before the period

        const QJsonObject r = get("/reports?start=2031-05-14&end=2031-05-15").object();
        // 9,000 from Yonas and 20,000 from Meron. With the flagged 7,000 or the pending 6,000 the
        // sum would be higher.
        QCOMPARE(r["income_santim"].toInteger(), 29000);
        // The period has two days, so the one before it is the 12th and 13th of May. It holds the
        // verified 5,000, and the pending 4,000 is left out there too.
        QCOMPARE(r["previous"].toObject()["income_santim"].toInteger(), 5000);
        QCOMPARE(r["previous"].toObject()["start"].toString(), QString("2031-05-12"));
        QCOMPARE(r["sales_count"].toInteger(), 2);
        QCOMPARE(r["tips_total_santim"].toInteger(), 1000);
        // Cash is shown without its tip, and a method with no sales is still listed with 0.
        QCOMPARE(r["by_method_santim"].toObject(),
                 (QJsonObject{{"telebirr", 20000}, {"cbe", 0}, {"cash", 9000}}));
        // One and not two: the pending sale of the 12th lies before the period.
        QCOMPARE(r["pending"].toInteger(), 1);
        QCOMPARE(r["flagged"].toInteger(), 1);
        const QJsonArray items = r["services"].toArray();
        // sale() always sells a haircut, so the two verified sales fall into one item with a
        // quantity of 2.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]["qty"].toInteger(), 2);
        QCOMPARE(items[0]["santim"].toInteger(), 29000);
        // Meron's 20,000 puts her ahead of Yonas with 9,000.
        QCOMPARE(r["staff_analysis"].toArray().first()["name"].toString(), QString("Meron Haile"));
        const QStringList lines = r["message"].toString().split('\n');
        QCOMPARE(lines.value(0), QString("Demo Barbershop, 2031-05-14 – 2031-05-15"));
        // The message is in birr: 29,000 santim are 290 ETB. The request named no language and the
        // answer is in English.
        QCOMPARE(lines.value(1), QString("Sales: 2 sales, 290 ETB"));
        QCOMPARE(lines.value(2), QString("Tips: 10 ETB"));
    }

    void calendarMonths_data() {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("second");
        // With the clock on 2031-05-15 the list begins with the month that holds that day and goes
        // backwards, so the second row is the month before.
        QTest::newRow("gregorian") << "gregorian"
                                   << QJsonObject{{"month", 5},
                                                  {"start", "2031-05-01"},
                                                  {"end", "2031-05-31"},
                                                  {"title", "May 2031"}}
                                   << QJsonObject{{"month", 4},
                                                  {"start", "2031-04-01"},
                                                  {"end", "2031-04-30"},
                                                  {"title", "Apr 2031"}};
        // Ginbot 2023 began on the 9th of May; Miyazya had 30 days.
        QTest::newRow("ethiopian") << "ethiopian"
                                   << QJsonObject{{"month", 9},
                                                  {"start", "2031-05-09"},
                                                  {"end", "2031-06-07"},
                                                  {"title", "Ginbot 2023"}}
                                   << QJsonObject{{"month", 8},
                                                  {"start", "2031-04-09"},
                                                  {"end", "2031-05-08"},
                                                  {"title", "Miyazya 2023"}};
    }
    void calendarMonths() {
        QFETCH(QString, calendar);
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, second);
        onTestClock();
        const QJsonArray months =
            get("/calendar/months?calendar=" + calendar + "&count=13&lang=en").array();
        QCOMPARE(months.size(), 13);
        // Only the keys named in the data row are compared, so the route may return further fields
        // without failing the test.
        for (const auto& [got, want] :
             {std::pair{months[0].toObject(), first}, std::pair{months[1].toObject(), second}})
            for (const QString& key : want.keys()) QCOMPARE(got[key], want[key]);
        QCOMPARE(months[0]["approximate"].toBool(), false);
        // An unknown calendar and a count of zero are refused rather than answered with a default
        // or an empty list.
        QCOMPARE(get("/calendar/months?calendar=julian").status, 422);
        QCOMPARE(get("/calendar/months?calendar=gregorian&count=0").status, 422);
    }

    void calendarConversions() {
        using zamo::CalendarDay;
        // Days are written as year, month, day. An Ethiopian year has twelve months of 30 days and
        // a thirteenth, Pagume, of five or six. The sixth day moves the next new year from the
        // 11th to the 12th of September, as in the second case.
        const struct {
            QDate day;
            CalendarDay ethiopian;
        } cases[] = {
            {QDate(2025, 9, 11), {2018, 1, 1}},   // new year
            {QDate(2023, 9, 12), {2016, 1, 1}},   // after a year with a sixth Pagume
            {QDate(2026, 1, 7), {2018, 4, 29}},   // Christmas, Tahsas 29
            {QDate(2027, 9, 11), {2019, 13, 6}},  // the sixth day of Pagume
        };
        for (const auto& c : cases) {
            // Each pair is checked in both directions, so an error in one conversion cannot be
            // hidden by the same error in the other.
            QCOMPARE(zamo::toEthiopian(c.day), c.ethiopian);
            QCOMPARE(zamo::fromEthiopian(c.ethiopian[0], c.ethiopian[1], c.ethiopian[2]), c.day);
        }
        // The arithmetic Islamic calendar: 1 Ramadan 1447 on the 18th of February 2026; its
        // 1 Muharram 1446 is the 8th of July 2024, a day after the sighted one.
        QCOMPARE(zamo::toIslamic(QDate(2026, 2, 18)), (CalendarDay{1447, 9, 1}));
        // The day before 1 Ramadan is the 29th and not the 30th, which pins down the length of the
        // eighth month.
        QCOMPARE(zamo::toIslamic(QDate(2026, 2, 17)), (CalendarDay{1447, 8, 29}));
        QCOMPARE(zamo::fromIslamic(1446, 1, 1), QDate(2024, 7, 8));
        onTestClock();
        const QJsonObject islamic =
            get("/calendar/months?calendar=islamic&count=1&lang=am").array()[0].toObject();
        // Computed Islamic dates can differ from the sighted ones, so the month is marked
        // approximate and its title says so. The other two calendars give false in
        // calendarMonths().
        QVERIFY(islamic["approximate"].toBool());
        QVERIFY(islamic["title"].toString().startsWith("≈ "));
    }

    // The fiscal year Hamle 2022 to Sene 2023; months not begun are marked; VAT shows once the
    // shop is registered; the TIN is digits.
    void theTaxReport() {
        onTestClock();
        // The clock stands on 2031-05-15, inside the fiscal year that ends on 2031-07-07. The
        // second sale, on 2031-07-20, lies past that end. It must not show until the clock is
        // moved further down.
        sale(yonas_, 230000, 0, "cash", at(5, 14, 10));         // Ginbot 2023
        sale(meron_, 115000, 5000, "telebirr", at(7, 20, 10));  // Hamle 2022: 2031-07-20
        expense(30000, "2031-05-12");

        QJsonObject r = get("/tax-report?lang=en").object();
        QCOMPARE(r["fiscal_year"].toInt(), 2023);
        QCOMPARE(r["start"].toString(), QString("2030-07-08"));
        QCOMPARE(r["end"].toString(), QString("2031-07-07"));
        QVERIFY(r["years"].toArray().contains(2023));
        const QJsonArray months = r["months"].toArray();
        // Pagume counts as a month of its own, so there are thirteen. The list begins with Hamle,
        // Nehase and Pagume of 2022, and the year in the names changes at Meskerem, index 3.
        // Ginbot 2023 is therefore index 11.
        QCOMPARE(months.size(), 13);
        QCOMPARE(months[0]["name"].toString(), QString("Hamle 2022"));
        QCOMPARE(months[12]["name"].toString(), QString("Sene 2023"));
        QCOMPARE(months[11]["name"].toString(), QString("Ginbot 2023"));
        QCOMPARE(months[11]["income_santim"].toInteger(), 230000);
        QCOMPARE(months[11]["expenses_santim"].toInteger(), 30000);
        // 230,000 of income less the expense of 30,000, which is dated the 12th of May and so
        // falls in Ginbot, begun on the 9th.
        QCOMPARE(months[11]["net_santim"].toInteger(), 200000);
        QVERIFY(!months[11]["future"].toBool());
        // Sene begins on the 8th of June, after the clock's day.
        QVERIFY(months[12]["future"].toBool());
        QCOMPARE(r["total"].toObject()["income_santim"].toInteger(), 230000);
        // An unregistered shop gets null here and not 0.
        QVERIFY(r["total"].toObject()["vat_santim"].isNull());
        QCOMPARE(r["level"].toString(), QString("under"));
        QVERIFY(r["tin"].isNull());

        // Refused in turn: a character that is not a digit, 21 digits, and a text where a boolean
        // is expected.
        QCOMPARE(patch({{"tin", "001-234"}}).status, 422);
        QCOMPARE(patch({{"tin", QString(21, '1')}}).status, 422);
        QCOMPARE(patch({{"vat_registered", "yes"}}).status, 422);
        QCOMPARE(patch({{"tin", "0012345678"}, {"vat_registered", true}}).status, 200);
        r = get("/tax-report?lang=am&year=2023").object();
        // The TIN is kept as text, so its leading zeros survive.
        QCOMPARE(r["tin"].toString(), QString("0012345678"));
        QVERIFY(r["vat_registered"].toBool());
        // The VAT is taken as already contained in the income: of every 115 santim, 15 are tax.
        QCOMPARE(r["total"].toObject()["vat_santim"].toInteger(), 30000);  // 230,000 × 15/115
        QCOMPARE(r["months"].toArray()[0].toObject()["name"].toString(), QString("ሐምሌ 2022"));
        // An empty TIN is accepted and clears the stored one to null.
        QCOMPARE(patch({{"tin", ""}}).status, 200);
        QVERIFY(get("/tax-report?lang=en").object()["tin"].isNull());

        // The next fiscal year begins with Hamle.
        QCOMPARE(get("/tax-report?lang=en&year=2024").status, 422);
        // Past the 8th of July the report without a year moves on to 2024 by itself.
        onTestClock(at(7, 20, 12));
        r = get("/tax-report?lang=en").object();
        QCOMPARE(r["fiscal_year"].toInt(), 2024);
        // The July sale now counts in Hamle, the first month: 115,000 paid less the tip of 5,000.
        QCOMPARE(r["months"].toArray()[0].toObject()["income_santim"].toInteger(), 110000);
        QCOMPARE(get("/tax-report?lang=en&year=abc").status, 422);
    }

    void filesHoldTheFigures_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << "en"
                                 << "Report";
        QTest::newRow("Amharic") << "am"
                                 << "ሪፖርት";
    }
    void filesHoldTheFigures() {
        QFETCH(QString, lang);
        QFETCH(QString, heading);
        onTestClock();
        // 1,234.56 birr, an amount with santim, so a file that rounds to whole birr would fail.
        sale(yonas_, 123456, 0, "cash", at(5, 14, 10));
        const QJsonObject period{{"start", "2031-05-14"}, {"end", "2031-05-15"}, {"lang", lang}};
        QJsonObject body = period;
        body["kind"] = "pdf";
        const Reply pdfLink = post("/export/link", body);
        QCOMPARE(pdfLink.status, 200);
        const QString url = pdfLink.object()["url"].toString();
        // The link is opened without a token, so the address alone gives access to the file until
        // it expires.
        const zamo::http::HttpResponse pdf = file(url);
        QCOMPARE(pdf.status, 200);
        QVERIFY(pdf.header("Content-Type").startsWith("application/pdf"));
        const QString text = pdfText(pdf.body);
        QVERIFY2(text.contains(heading), qPrintable(text.left(400)));
        // The expected text comes from formatAmount(), so the test follows the app's own way of
        // writing amounts.
        QVERIFY2(text.contains(zamo::formatAmount(123456)), qPrintable(text.left(400)));
        QVERIFY(text.contains("Yonas Bekele"));

        body["kind"] = "xlsx";
        const Reply xlsxLink = post("/export/link", body);
        QCOMPARE(xlsxLink.status, 200);
        // The first entry holds the workbook's texts and the second the cells of its first sheet,
        // so headings are looked for in one and amounts in the other.
        const QStringList book = xlsxText(file(xlsxLink.object()["url"].toString()).body);
        QVERIFY2(book.value(0).contains(heading), qPrintable(book.value(0).left(400)));
        // The amount is a numeric cell in birr and not a formatted text, so a spreadsheet can
        // calculate with it.
        QVERIFY(book.value(1).contains("<v>1234.56</v>"));  // the income on the summary sheet

        body["kind"] = "csv";
        QCOMPARE(post("/export/link", body).status, 422);
        // A link lasts 15 minutes.
        now_ += 16 * 60;
        // The server's clock reads now_ at every call, so adding sixteen minutes ages the link
        // without any waiting. The same address gave 200 above.
        QCOMPARE(file(url).status, 404);
    }

    void taxFilesHoldTheYear() {
        onTestClock();
        sale(yonas_, 230000, 0, "cash", at(5, 14, 10));
        const Reply link =
            post("/tax-report/link", {{"year", 2023}, {"kind", "pdf"}, {"lang", "am"}});
        QCOMPARE(link.status, 200);
        const QString text = pdfText(file(link.object()["url"].toString()).body);
        QVERIFY2(text.contains("የግብር ሪፖርት"), qPrintable(text.left(800)));
        // The month names in the file follow the language asked for: this is Ginbot, which the
        // English workbook below spells in Latin letters.
        QVERIFY(text.contains("ግንቦት 2023"));
        QVERIFY2(text.contains(zamo::formatAmount(230000)), qPrintable(text.left(1500)));
        const Reply book =
            post("/tax-report/link", {{"year", 2023}, {"kind", "xlsx"}, {"lang", "en"}});
        QCOMPARE(book.status, 200);
        const QStringList sheets = xlsxText(file(book.object()["url"].toString()).body);
        QVERIFY(sheets.value(0).contains("Ginbot 2023"));
        // 230,000 santim are 2,300 birr, and a whole amount is written without decimals.
        QVERIFY(sheets.value(1).contains("<v>2300</v>"));
        // Years are Ethiopian here. 2031 would be a year far ahead of the current 2023, so no link
        // is made for it.
        QCOMPARE(post("/tax-report/link", {{"year", 2031}, {"kind", "pdf"}}).status, 422);
    }

private:
    // Sets the server's time and issues the owner a new token under that time. cashier_ keeps the
    // token from init(). The clock refers to now_ and does not copy it, so a test can let time
    // pass by changing now_ afterwards.
    void onTestClock(const QDateTime& moment = at(5, 15, 12)) {
        now_ = moment.toSecsSinceEpoch();
        server_->setClock([this] { return now_; });
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
    }
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    Reply get(const QString& path) {
        return zamo::test::callRoute(*server_, "GET", path, {}, owner_);
    }
    Reply post(const QString& path, const QJsonObject& body) {
        return zamo::test::callRoute(*server_, "POST", path, zamo::test::jsonBytes(body), owner_);
    }
    Reply patch(const QJsonObject& body) {
        return zamo::test::callRoute(*server_, "PATCH", "/shop", zamo::test::jsonBytes(body),
                                     owner_);
    }
    // Goes straight to the server's handler with no token, as a browser opening a link would.
    zamo::http::HttpResponse file(const QString& path) {
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = path;
        return server_->handle(request);
    }
    // The directory and the file in it are removed when this returns. That is early enough,
    // because toolOutput() waits for the program to end.
    QString pdfText(const QByteArray& bytes) {
        QTemporaryDir dir;
        const QString path = dir.filePath("file.pdf");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        // Closing writes out what is still buffered, so pdftotext reads the whole file.
        f.close();
        // The final "-" sends the text to standard output, where toolOutput() reads it.
        return toolOutput("pdftotext", {"-layout", path, "-"});
    }
    // The workbook's shared texts, then its first sheet.
    QStringList xlsxText(const QByteArray& bytes) {
        QTemporaryDir dir;
        const QString path = dir.filePath("file.xlsx");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        f.close();
        // A workbook is a zip archive, and -p prints one of its members to standard output without
        // unpacking it to disk.
        return {toolOutput("unzip", {"-p", path, "xl/sharedStrings.xml"}),
                toolOutput("unzip", {"-p", path, "xl/worksheets/sheet1.xml"})};
    }
    // Adds a sale of one haircut and returns its id. paid includes the tip: with 10,000 paid and a
    // tip of 1,000 the bill and the line are 9,000.
    qint64 sale(qint64 employee, qint64 paid, qint64 tip, const char* method, const QDateTime& when,
                const char* status = "verified") {
        QVariant payment;
        // A sale paid through a provider needs its payment row first, as the sale refers to it by
        // id. The provider is kept on that row, while the sale's own method is just "scan". For
        // cash, payment stays an empty value.
        if (QByteArray(method) != "cash")
            payment = server_->db().insert(
                "INSERT INTO payments (shop_id, provider, amount_santim, payer_name, status, "
                "received_at) VALUES (?, ?, ?, 'Test', 'matched', 'now')",
                {shop_, method, paid});
        // The counter gives each sale its own client_ref, and sold_at is in seconds since 1970,
        // the unit now_ uses.
        const qint64 id = server_->db().insert(
            "INSERT INTO sales (shop_id, client_ref, employee_id, kind, method, status, "
            "bill_santim, paid_santim, tip_santim, payment_id, sold_at, created_at, received_at, "
            "reply) VALUES (?, ?, ?, 'sale', ?, ?, ?, ?, ?, ?, ?, 'now', 'now', '{}')",
            {shop_, QString("test-%1").arg(++refs_), employee,
             QByteArray(method) == "cash" ? "cash" : "scan", status, paid - tip, paid, tip, payment,
             when.toSecsSinceEpoch()});
        // The name and cost are copied from the item, but the price is the bill, so the line
        // always adds up to the sale's income whatever the item normally costs.
        server_->db().exec(
            "INSERT INTO sale_lines (sale_id, position, service_id, name, price_santim, qty, "
            "cost_santim) SELECT ?, 1, id, name, ?, 1, cost_santim FROM items WHERE id = ?",
            {id, paid - tip, haircut_});
        return id;
    }
    // The day is a plain date text such as 2031-05-12, with no time or zone to convert.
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
    // Seconds since 1970. It has an effect once onTestClock() has made the server read it.
    qint64 now_ = 0;
    int refs_ = 0;
};

// A GUI application: the PDF files are painted.
QTEST_MAIN(ReportsRoutesTest)
#include "reports_routes_test.moc"
