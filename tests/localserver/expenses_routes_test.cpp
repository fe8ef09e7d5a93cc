// The local server's expense routes: who may record what, the refusals field by field, the
// amount of bought items, one expense for a repeated create, the period's money as the
// dashboard and Profit & prices give it, the till's expected cash, and the monthly bills.
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "routes/dashboard.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// Gives the yyyy-MM-dd form, such as 2026-06-03, which the tests use in query strings, in request
// bodies and when comparing a reply's day. An invalid date would give an empty string.
QString iso(QDate day) {
    return day.toString(Qt::ISODate);
}

// Keeps the year and month and puts the day at 1. Month steps are then exact: addMonths on a 31st
// would be cut back to the last day of a shorter month, while a 1st stays a 1st.
QDate firstOfMonth(QDate day) {
    return QDate(day.year(), day.month(), 1);
}

}  // namespace

// Tests share their members but not their progress: Qt Test runs init() before and cleanup() after
// each test function and each data row. Where a table's size matters, a test counts before and
// after its own step, so it doesn't depend on how many expenses the demo holds.
class ExpensesRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters. The server must be running before *server_ is used, and the shop's id is
    // a parameter of the queries for the owner, the cashier and the barber. If start() fails,
    // QVERIFY2 returns here and Qt Test doesn't run the test function.
    void init() {
        QVERIFY2(server_.start({.demo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        // MIN(id) gives one definite cashier when the shop has several. A staff token carries an
        // employee's id, whereas the owner's token above carries the shop's owner_id.
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        // The worker paid by the salary bill in monthlyBills. The id has to belong to this shop,
        // because a salary for a person who isn't in it is refused on employee_id.
        barber_ = scalar(
            "SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'barber' AND active = 1",
            {shop_});
        // Both days come from the server's clock but by different rules, so no test assumes they
        // are equal: today_ goes with the month's totals, billDay_ with the months a bill has to
        // fill.
        today_ = zamo::local::ethiopianDayOf(server_->now());  // the dashboard's days
        billDay_ = zamo::local::businessDayOf(QDateTime::fromSecsSinceEpoch(server_->now()));
    }
    void cleanup() { server_.stop(); }

    // The cashier column holds the status a cashier must get. The owner and a caller without a
    // token need no column, since each row expects the same of them. The ids in braces are filled
    // in later, because Qt Test builds this table before init() has started a server for the first
    // row.
    void whoMayDoWhat_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("cashier");
        // One body serves both the create and the change, so those two rows differ in whose
        // expense is touched and not in what is sent.
        const QJsonObject drawer{{"category", "supplies"},
                                 {"amount_santim", 500},
                                 {"paid_with", "drawer"},
                                 {"from_drawer", true}};
        // It goes to the same route as the drawer expense but isn't paid from the drawer, and that
        // turns the cashier's 200 into 403.
        QJsonObject rent{{"category", "rent"}, {"amount_santim", 500}, {"paid_with", "cash"}};
        QTest::newRow("cash from the till") << "POST"
                                            << "/expenses" << drawer << 200;
        QTest::newRow("rent paid otherwise") << "POST"
                                             << "/expenses" << rent << 403;
        QTest::newRow("a change to the owner's") << "PUT"
                                                 << "/expenses/{owners}" << drawer << 403;
        QTest::newRow("a removal of the owner's") << "DELETE"
                                                  << "/expenses/{owners}" << QJsonObject{} << 403;
        QTest::newRow("the monthly bills") << "GET"
                                           << "/expenses/recurring" << QJsonObject{} << 403;
        QTest::newRow("a bill's change")
            << "PATCH"
            << "/expenses/recurring/{bill}" << QJsonObject{{"active", false}} << 403;
        QTest::newRow("suggestions") << "GET"
                                     << "/expenses/suggest" << QJsonObject{} << 200;
    }
    void whoMayDoWhat() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, cashier);
        // Picks the newest expense that neither came out of the drawer nor belongs to a purchase,
        // which a cashier may not touch but the owner may change or remove. Paths without the mark
        // pass through unaltered. If there were no such row, MAX would give NULL, the path would
        // end in 0, and the owner's call would fail the test.
        path.replace("{owners}",
                     QString::number(scalar("SELECT MAX(id) FROM expenses WHERE shop_id = ? AND "
                                            "from_drawer = 0 AND purchase_id IS NULL",
                                            {shop_})));
        path.replace("{bill}",
                     QString::number(scalar(
                         "SELECT MIN(id) FROM recurring_expenses WHERE shop_id = ?", {shop_})));
        const QByteArray bytes = zamo::test::jsonBytes(body);
        // Nobody asks first, then the cashier, then the owner. The owner has to come last: the
        // owner's DELETE takes the row away, and a cashier asking after that would no longer be
        // asking about an existing expense.
        QCOMPARE(zamo::test::callRoute(*server_, method, path, bytes).status, 401);
        const int before = int(scalar("SELECT COUNT(*) FROM expenses", {}));
        QCOMPARE(zamo::test::callRoute(*server_, method, path, bytes, cashier_).status, cashier);
        // A 403 alone wouldn't show that nothing was written before the refusal, so the number of
        // rows is compared too. An allowed create adds a row, which is why a 200 skips this check.
        if (cashier != 200) QCOMPARE(int(scalar("SELECT COUNT(*) FROM expenses", {})), before);
        QVERIFY(zamo::test::callRoute(*server_, method, path, bytes, owner_).status < 300);
    }

    // Each row gives the fields to lay over a valid body and the one field the refusal must name.
    // The rest of the body has to stay valid, or another field could be named first.
    void refusalsNameTheirField_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("field");
        QTest::newRow("category") << QJsonObject{{"category", "fun"}} << "category";
        QTest::newRow("paid with") << QJsonObject{{"paid_with", "gold"}} << "paid_with";
        // A default QJsonValue is JSON null, so amount_santim is sent with null and not left out.
        QTest::newRow("no amount")
            << QJsonObject{{"amount_santim", QJsonValue()}} << "amount_santim";
        // Amounts are whole santim: 10.5 is refused, not rounded to 10 or 11.
        QTest::newRow("santim fraction") << QJsonObject{{"amount_santim", 10.5}} << "amount_santim";
        // A name of one blank counts as no name. For this row and the next two, the field expected
        // is the one inside the item and not "items".
        QTest::newRow("item without name")
            << QJsonObject{{"items", QJsonArray{QJsonObject{
                                         {"name", " "}, {"qty", 1}, {"unit_santim", 100}}}}}
            << "name";
        QTest::newRow("item of none")
            << QJsonObject{{"items", QJsonArray{QJsonObject{
                                         {"name", "Soap"}, {"qty", 0}, {"unit_santim", 100}}}}}
            << "qty";
        QTest::newRow("item for nothing")
            << QJsonObject{{"items", QJsonArray{QJsonObject{
                                         {"name", "Soap"}, {"qty", 1}, {"unit_santim", 0}}}}}
            << "unit_santim";
        // The text has the right form, but February has no 30th, so the day must be checked
        // against the calendar and not only for its pattern.
        QTest::newRow("day") << QJsonObject{{"day", "2026-02-30"}} << "day";
        // A salary needs a person. This row names none and the next names an id that isn't in the
        // shop; both must point to employee_id.
        QTest::newRow("salary for nobody") << QJsonObject{{"category", "salary"}} << "employee_id";
        QTest::newRow("someone else's person")
            << QJsonObject{{"category", "salary"}, {"employee_id", 999999}} << "employee_id";
        // Day 3 is a valid repeat day, so what is refused here is the repeat together with money
        // from the drawer.
        QTest::newRow("repeat from the till")
            << QJsonObject{{"paid_with", "drawer"}, {"repeat_monthly", true}, {"repeat_day", 3}}
            << "repeat_monthly";
        // Cash may repeat, which leaves the day as the only fault. Day 28 is accepted in
        // turningTheRepeatOffStopsTheBill, and it is the last day that every month has.
        QTest::newRow("day 29") << QJsonObject{{"repeat_monthly", true}, {"repeat_day", 29}}
                                << "repeat_day";
    }
    void refusalsNameTheirField() {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, field);
        QJsonObject body{{"category", "supplies"}, {"amount_santim", 1000}, {"paid_with", "cash"}};
        // Assigning by key replaces a field the body has and adds one it lacks: "no amount" turns
        // 1000 into null, while the item rows put their items beside the 1000.
        for (auto it = changes.begin(); it != changes.end(); ++it) body[it.key()] = it.value();
        const int before = int(scalar("SELECT COUNT(*) FROM expenses", {}));
        const Reply r = call("POST", "/expenses", body);
        QCOMPARE(r.status, 422);
        // The reply's detail is a list of errors, and the first one counts here. Its loc is a path
        // that ends in the field's name. If any part were missing, the Qt getters would give empty
        // values and the comparison below would fail.
        const QJsonObject first = r.object().value("detail").toArray().first().toObject();
        QCOMPARE(first.value("loc").toArray().last().toString(), field);
        QVERIFY(!first.value("msg").toString().isEmpty());
        QCOMPARE(int(scalar("SELECT COUNT(*) FROM expenses", {})), before);
    }

    // Each line is how many × the price of one, halves away from zero, added up.
    void boughtItemsMakeTheAmount() {
        // Sugar is 1.5 × 150000 = 225000. Salt is 0.5 × 101 = 50.5, a half that goes up to 51. The
        // amount_santim of 1 sent along must lose to the items' total of 225051.
        const Reply r =
            call("POST", "/expenses",
                 {{"category", "supplies"},
                  {"paid_with", "cash"},
                  {"day", iso(today_)},
                  {"items",
                   QJsonArray{QJsonObject{{"name", "Sugar"}, {"qty", 1.5}, {"unit_santim", 150000}},
                              QJsonObject{{"name", "Salt"}, {"qty", 0.5}, {"unit_santim", 101}}}},
                  {"amount_santim", 1}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value("amount_santim").toInteger(), 225000 + 51);
        QCOMPARE(r.object().value("items").toArray().size(), 2);
        QCOMPARE(r.object().value("paid_with").toString(), QString("cash"));
        QVERIFY(r.object().value("id").toInteger() > 0);

        // The suggestions are read after the purchase above, so its lines must lead the list,
        // Sugar before Salt as they were sent. The last price is the price of one, 150000, and not
        // the line's 225000.
        const QJsonObject s = call("GET", "/expenses/suggest").object();
        const QJsonObject sugar = s.value("items").toArray().first().toObject();
        QCOMPARE(sugar.value("name").toString(), QString("Sugar"));  // the newest purchase first
        QCOMPARE(sugar.value("last_unit_santim").toInteger(), 150000);
        QCOMPARE(sugar.value("category").toString(), QString("supplies"));
        QVERIFY(s.value("vendors").toArray().contains(QJsonValue("Merkato Beauty Supply")));
        // The count ignores case, so "Shampoo" and "shampoo" listed side by side would give 2 and
        // fail.
        int shampoos = 0;
        for (const QJsonValue& v : s.value("items").toArray())
            shampoos +=
                v.toObject().value("name").toString().compare("shampoo", Qt::CaseInsensitive) == 0;
        QCOMPARE(shampoos, 1);  // bought twice, suggested once, at its last price
    }

    // A lost reply sent again with its key is answered with the first reply; a new key records.
    void aRepeatedCreateRecordsOnce() {
        // The bytes are built once and sent three times. The key is then the only thing that
        // differs between the posts.
        const QByteArray body = zamo::test::jsonBytes(
            {{"category", "transport"}, {"amount_santim", 3000}, {"paid_with", "drawer"}});
        // The request is put together by hand because call() has no way to pass a header, and the
        // key travels as one. It returns the reply's body, from which the test reads the id.
        const auto post = [&](const QByteArray& key) {
            zamo::http::HttpRequest request;
            request.method = "POST";
            request.path = request.rawPath = "/expenses";
            request.body = body;
            request.headers = {{"Authorization", ("Bearer " + cashier_).toUtf8()},
                               {"Content-Type", "application/json"},
                               {"Idempotency-Key", key}};
            return QJsonDocument::fromJson(server_->handle(request).body).object();
        };
        const int before = int(scalar("SELECT COUNT(*) FROM expenses", {}));
        const QJsonObject first = post("aaaa0001");
        const QJsonObject again = post("aaaa0001");
        QCOMPARE(again.value("id"), first.value("id"));
        // The count is needed beside the ids, since two replies without an id would also compare
        // equal. Two posts with one key add one row; the third post has the same body but a new
        // key and adds another.
        QCOMPARE(int(scalar("SELECT COUNT(*) FROM expenses", {})), before + 1);
        QVERIFY(post("aaaa0002").value("id") != first.value("id"));
        QCOMPARE(int(scalar("SELECT COUNT(*) FROM expenses", {})), before + 2);
    }

    // The month's money is the one the dashboard shows and Profit & prices keeps.
    void theMonthsMoneyIsTheDashboards() {
        // Expenses and profit are asked for the first of the month up to today. The dashboard is
        // asked for 7 days, yet its money_month must still cover that same month.
        const QDate first = firstOfMonth(today_);
        const QJsonObject month =
            call("GET", "/expenses?start=" + iso(first) + "&end=" + iso(today_)).object();
        const QJsonObject money = month.value("money").toObject();
        const QJsonObject dashboard =
            call("GET", "/dashboard?days=7").object().value("money_month").toObject();
        const QJsonObject profit =
            call("GET", "/profit?start=" + iso(first) + "&end=" + iso(today_)).object();
        // QJsonObject compares by content, nested objects and arrays included, so one differing
        // figure anywhere in the money fails here.
        QCOMPARE(money, dashboard);
        QCOMPARE(profit.value("money").toObject(), money);
        QCOMPARE(money.value("profit_santim"), profit.value("net_profit_santim"));
        // Three views that agree could still share one wrong sum. The listed expenses are
        // therefore added up here, and both the total and the sum over the categories must equal
        // the result.
        qint64 listed = 0;
        for (const QJsonValue& v : month.value("items").toArray())
            listed += v.toObject().value("amount_santim").toInteger();
        QCOMPARE(money.value("expenses_santim").toInteger(), listed);
        qint64 byCategory = 0;
        const QJsonObject categories = money.value("expenses_by_category").toObject();
        for (auto it = categories.begin(); it != categories.end(); ++it)
            byCategory += it->toInteger();
        QCOMPARE(byCategory, listed);
        // JSON object keys carry no order, so the order comes as an array of its own. It must have
        // as many entries as there are categories.
        QCOMPARE(money.value("expenses_by_category_order").toArray().size(), categories.size());
        // The till sees its expenses, not the owner's money.
        QVERIFY(!call("GET", "/expenses?start=" + iso(first) + "&end=" + iso(today_), {}, cashier_)
                     .object()
                     .contains("money"));
    }

    // Closes the till, records one expense from the drawer and one from the owner's cash, and
    // closes again. Only the differences between the two closes are compared, so the demo's own
    // takings don't matter, and a counted sum of 0 is enough.
    void aDrawerExpenseLowersTheCashExpected() {
        const auto close = [&] {
            return call("POST", "/cash-close", {{"counted_santim", 0}}, cashier_).object();
        };
        const QJsonObject before = close();
        QCOMPARE(call("POST", "/expenses",
                      {{"category", "transport"}, {"amount_santim", 4250}, {"paid_with", "drawer"}},
                      cashier_)
                     .status,
                 200);
        // The owner's own cash is not the till's.
        QCOMPARE(call("POST", "/expenses",
                      {{"category", "transport"}, {"amount_santim", 999}, {"paid_with", "cash"}})
                     .status,
                 200);
        // The drawer's expenses must rise by 4250 and the expected cash fall by 4250, which is why
        // the second subtraction is turned round. Had the owner's 999 been counted, both would
        // differ by 5249.
        const QJsonObject after = close();
        QCOMPARE(after.value("drawer_expenses_santim").toInteger() -
                     before.value("drawer_expenses_santim").toInteger(),
                 4250);
        QCOMPARE(before.value("expected_santim").toInteger() -
                     after.value("expected_santim").toInteger(),
                 4250);
    }

    // An edit moves an expense to another day, a removal takes it away, and another shop's or
    // an id that is no whole number above 0 names nothing.
    void editsAndRemovals() {
        const qint64 id = call("POST", "/expenses",
                               {{"category", "rent"},
                                {"amount_santim", 100000},
                                {"paid_with", "bank"},
                                {"day", iso(today_)}})
                              .object()
                              .value("id")
                              .toInteger();
        const QString path = "/expenses/" + QString::number(id);
        // The change sends category, amount and payment again along with the new day and note.
        const Reply moved = call("PUT", path,
                                 {{"category", "rent"},
                                  {"amount_santim", 120000},
                                  {"paid_with", "bank"},
                                  {"day", iso(today_.addDays(-3))},
                                  {"note", "June rent"}});
        QCOMPARE(moved.status, 200);
        QCOMPARE(moved.object().value("day").toString(), iso(today_.addDays(-3)));
        // Reading a key that isn't there gives Undefined, which differs from JSON null. The reply
        // must therefore leave title out, not send it empty.
        QCOMPARE(moved.object().value("title"), QJsonValue(QJsonValue::Undefined));
        QCOMPARE(moved.object().value("note").toString(), QString("June rent"));
        // "1x" must not be read as 1, and 99999 is a proper number that no expense has. Each gets
        // the same 404 as an expense already removed.
        for (const QString bad : {"/expenses/0", "/expenses/-1", "/expenses/1x", "/expenses/99999"})
            QCOMPARE(call("DELETE", bad).status, 404);
        QCOMPARE(call("DELETE", path).status, 200);
        QCOMPARE(call("DELETE", path).status, 404);
        // Counted in the table itself, because a 404 would look the same if the row were only
        // hidden.
        QCOMPARE(scalar("SELECT COUNT(*) FROM expenses WHERE id = ?", {id}), qint64(0));
    }

    // A bill made of an expense adds the months after it when their day comes, once each;
    // a removed month stays away; a stopped bill adds no more.
    void monthlyBills() {
        // The bill starts two months back so that two later months are already due. With a
        // billDay_ of 15 June, the expense stands on 1 April and the bill has to add May and June.
        const QDate start = firstOfMonth(billDay_).addMonths(-2);
        const QJsonObject made = call("POST", "/expenses",
                                      {{"category", "salary"},
                                       {"amount_santim", 300000},
                                       {"paid_with", "telebirr"},
                                       {"employee_id", barber_},
                                       {"day", iso(start)},
                                       {"repeat_monthly", true},
                                       {"repeat_day", 1}})
                                     .object();
        QVERIFY(made.value("repeat_active").toBool());
        QVERIFY(!made.contains("recurring_id"));  // the expense itself was not added by the bill
        // Gives a month's salaries of exactly 300000 santim, the amount this test chose to tell
        // its own rows from other salaries. The month's end is the next month's first less one
        // day, which fits months of 28 to 31 days.
        const auto salariesOf = [&](QDate month) {
            QList<QJsonObject> out;
            const QString path =
                "/expenses?start=" + iso(month) + "&end=" + iso(month.addMonths(1).addDays(-1));
            for (const QJsonValue& v : call("GET", path).object().value("items").toArray())
                if (v.toObject().value("category") == QJsonValue("salary") &&
                    v.toObject().value("amount_santim").toInteger() == 300000)
                    out << v.toObject();
            return out;
        };
        const QDate last = firstOfMonth(billDay_).addMonths(-1);
        QCOMPARE(salariesOf(last).size(), 1);
        QCOMPARE(salariesOf(last).first().value("paid_with").toString(), QString("telebirr"));
        QVERIFY(salariesOf(last).first().contains("recurring_id"));
        // The current month is due on whatever day the test runs, because the bill falls on the
        // 1st and billDay_ can't be earlier than that.
        QCOMPARE(salariesOf(firstOfMonth(billDay_)).size(), 1);
        QCOMPARE(salariesOf(last).size(), 1);  // read again: nothing doubled

        const QString lastPath =
            "/expenses/" + QString::number(salariesOf(last).first().value("id").toInteger());
        // The removed row is one the bill added. Listing the month again must not bring it back,
        // so the bill has to know that it has already dealt with that month.
        QCOMPARE(call("DELETE", lastPath).status, 200);
        QCOMPARE(salariesOf(last).size(), 0);

        const QJsonArray bills = call("GET", "/expenses/recurring").array();
        QJsonObject bill;
        for (const QJsonValue& v : bills)
            if (v.toObject().value("category") == QJsonValue("salary")) bill = v.toObject();
        QCOMPARE(bill.value("day_of_month").toInt(), 1);
        QVERIFY(!bill.value("employee_name").toString().isEmpty());
        const QString billPath =
            "/expenses/recurring/" + QString::number(bill.value("id").toInteger());
        // The new day and amount are for months still to come, and the last check of this test
        // looks for both: 450 santim on the 10th.
        const Reply moved = call("PATCH", billPath, {{"day_of_month", 10}, {"amount_santim", 450}});
        QCOMPARE(moved.status, 200);
        QCOMPARE(moved.object().value("amount_santim").toInteger(), 450);
        // A bill's day has the same limit as an expense's repeat_day, so 29 gets 422. The next
        // line sends a valid change to an id that no bill has and gets 404.
        QCOMPARE(call("PATCH", billPath, {{"day_of_month", 29}}).status, 422);
        QCOMPARE(call("PATCH", "/expenses/recurring/999999", {{"active", false}}).status, 404);

        // A month on, the bill adds its next month; once stopped, nothing more.
        const qint64 now = server_->now();
        // The clock is fixed 40 days ahead, 3,456,000 seconds. That is enough from any day of the
        // month: even from the 1st of a month with 31 days it reaches the 10th of the next, the
        // bill's new day.
        server_->setClock([now] { return now + 40 * 24 * 3600; });
        // Issued again under the moved clock, since the token from init() dates from 40 days
        // earlier.
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        const QDate next = firstOfMonth(billDay_).addMonths(1);
        // The bill is stopped before any expenses are listed under the new clock. Listing them
        // first, with the bill still running, could find next month's salary already added.
        QCOMPARE(call("PATCH", billPath, {{"active", false}}).status, 200);
        QCOMPARE(salariesOf(next).size(), 0);
        QVERIFY(!call("GET", "/expenses/recurring").array().contains(bill));
        QCOMPARE(call("PATCH", billPath, {{"active", true}}).status, 200);
        // Picks rows by the bill they came from. salariesOf() would miss them, because it looks
        // for 300000 and the bill now stands at 450.
        const QList<QJsonObject> nextMonth = [&] {
            QList<QJsonObject> out;
            const QString path =
                "/expenses?start=" + iso(next) + "&end=" + iso(next.addMonths(1).addDays(-1));
            for (const QJsonValue& v : call("GET", path).object().value("items").toArray())
                if (v.toObject().value("recurring_id").toInteger() == bill.value("id").toInteger())
                    out << v.toObject();
            return out;
        }();
        QCOMPARE(nextMonth.size(), 1);
        QCOMPARE(nextMonth.first().value("amount_santim").toInteger(), 450);
        // next is the 1st, so nine days later is the 10th.
        QCOMPARE(nextMonth.first().value("day").toString(), iso(next.addDays(9)));
    }

    // Saving an expense with "Repeat every month" off stops the bill it keeps up to date.
    void turningTheRepeatOffStopsTheBill() {
        const QJsonObject made = call("POST", "/expenses",
                                      {{"category", "utilities"},
                                       {"amount_santim", 7000},
                                       {"paid_with", "cash"},
                                       {"day", iso(today_)},
                                       {"repeat_monthly", true},
                                       {"repeat_day", 28}})
                                     .object();
        const QString path = "/expenses/" + QString::number(made.value("id").toInteger());
        // Counted once the new bill exists, so stopping it must leave exactly one fewer in the
        // list.
        const int bills = call("GET", "/expenses/recurring").array().size();
        // The amount and payment stay as they were and no repeat_day is sent: repeat_monthly set
        // to false is enough to stop the bill.
        const Reply off = call("PUT", path,
                               {{"category", "utilities"},
                                {"amount_santim", 7000},
                                {"paid_with", "cash"},
                                {"repeat_monthly", false}});
        QCOMPARE(off.status, 200);
        QVERIFY(!off.object().value("repeat_active").toBool());
        QCOMPARE(call("GET", "/expenses/recurring").array().size(), bills - 1);
    }

private:
    // An empty token means the owner, so this helper can't ask as nobody; whoMayDoWhat uses
    // callRoute directly for that. A GET or DELETE goes out without a body, even if one is passed.
    Reply call(const QString& method, const QString& path, const QJsonObject& body = {},
               const QString& token = {}) {
        return zamo::test::callRoute(
            *server_, method, path,
            method == "GET" || method == "DELETE" ? QByteArray() : zamo::test::jsonBytes(body),
            token.isEmpty() ? owner_ : token);
    }
    // Reads one number. A NULL, which MAX and MIN give when no row matches, comes back as 0.
    qint64 scalar(const QString& sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    qint64 barber_ = 0;
    QString owner_;
    QString cashier_;
    QDate today_;
    QDate billDay_;  // bills are due by the till's business day
};

// Runs the tests under QCoreApplication, so no display is needed. The moc include below it belongs
// here because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(ExpensesRoutesTest)
#include "expenses_routes_test.moc"
