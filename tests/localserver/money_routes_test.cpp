// The local server's profit routes: the owner's alone; costs and prices made as the app makes
// them; a period's lines that add up from the costs of the moment of each sale; purchases
// that move the cost, stock and expenses and whose delete takes them back; real export files
// behind links that only the token opens.
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "money/price_math.h"
#include "route_call.h"
#include "routes/dashboard.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// Gives the day as yyyy-MM-dd, the form the routes take in their queries and the day columns hold.
// In that form the order of the text is the order of the dates, so SQL can compare days with >=.
QString isoDay(QDate day) {
    return day.toString(Qt::ISODate);
}

}  // namespace

// The tests talk to the server through calls in the same process, mostly as the owner through
// call(), and look into its database with scalar() to see what a route really stored. Money is in
// whole santim and rates are in basis points, where 10000 is 100%.
class MoneyRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, and cleanup() after each,
    // so a row may change prices or stock without a later one seeing it. The shop must be found
    // first, since the tokens and item ids are all looked up by it.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        owner_ = server_->issueToken(
            "owner", scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}), shop_, "owner");
        cashier_ = server_->issueToken(
            "staff",
            scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'", {shop_}),
            shop_, "cashier");
        haircut_ = itemNamed("Haircut");
        oil_ = itemNamed("Hair oil");
    }
    void cleanup() { server_.stop(); }

    // Without a start the list is the last 90 days; an older purchase needs its start.
    void purchasesWithoutAStartAreTheLast90Days() {
        // Writes the row straight into the table, so it can carry any past day and touches neither
        // the item's stock nor the expenses.
        const auto purchaseOn = [&](int daysAgo) {
            return server_->db().insert(
                "INSERT INTO purchases (shop_id, service_id, name, day, qty, unit_cost_santim, "
                "total_santim, paid_with, record_expense, stock_added, created_at) "
                "VALUES (?, ?, 'Hair oil', ?, '1', 100, 100, 'cash', 0, 1, ?)",
                {shop_, oil_, isoDay(QDate::currentDate().addDays(-daysAgo)),
                 QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
        };
        // The two days on either side of the limit: today counts as one of the 90, so 89 days ago
        // is the last day inside and 90 days ago the first outside.
        const qint64 recent = purchaseOn(89);
        const qint64 old = purchaseOn(90);
        const auto listed = [&](const QString& path) {
            QList<qint64> ids;
            for (const QJsonValue& v : call("GET", path).array()) ids << v["id"].toInteger();
            return ids;
        };
        // The old purchase is missing here but present once the start is given, which shows that
        // the period left it out and not something in the row itself.
        QVERIFY(listed("/purchases").contains(recent));
        QVERIFY(!listed("/purchases").contains(old));
        QVERIFY(
            listed("/purchases?start=" + isoDay(QDate::currentDate().addDays(-90))).contains(old));
    }

    // Qt Test calls the data function before init(), when the item ids are still 0. The rows
    // therefore hold the marks {haircut} and {purchase}, and the test puts the real ids in. Each
    // body is one the owner may send, so a refusal can only come from who is asking.
    void everyRouteIsTheOwners_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        const QString month = "?start=" + isoDay(QDate::currentDate().addDays(-30)) +
                              "&end=" + isoDay(QDate::currentDate());
        QTest::newRow("price list") << "GET"
                                    << "/profit/items" << QJsonObject{};
        QTest::newRow("one price") << "PATCH"
                                   << "/profit/items/{haircut}"
                                   << QJsonObject{{"price_mode", "fixed"}, {"price_santim", 100}};
        QTest::newRow("many prices")
            << "POST"
            << "/profit/items/bulk"
            << QJsonObject{
                   {"price_mode", "markup"}, {"price_pct_bp", 100}, {"category", "Haircuts"}};
        QTest::newRow("settings") << "PATCH"
                                  << "/profit/settings" << QJsonObject{{"tot_bp", 300}};
        QTest::newRow("profit") << "GET"
                                << "/profit" + month << QJsonObject{};
        QTest::newRow("export") << "POST"
                                << "/profit/link"
                                << QJsonObject{{"start", isoDay(QDate::currentDate())},
                                               {"end", isoDay(QDate::currentDate())},
                                               {"kind", "csv"}};
        QTest::newRow("purchases") << "GET"
                                   << "/purchases" << QJsonObject{};
        QTest::newRow("buy stock")
            << "POST"
            << "/purchases"
            << QJsonObject{{"service_id", "{haircut}"}, {"qty", 1}, {"unit_cost_santim", 100}};
        QTest::newRow("delete a purchase") << "DELETE"
                                           << "/purchases/{purchase}" << QJsonObject{};
    }
    // The two refused calls come first and must leave state() as it was. The owner's call comes
    // last because it may change the data, and its success proves that the request itself was
    // good.
    void everyRouteIsTheOwners() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        path.replace("{haircut}", QString::number(haircut_));
        // The DELETE row needs the demo shop to have a purchase already; its lowest id is taken.
        path.replace(
            "{purchase}",
            QString::number(scalar("SELECT MIN(id) FROM purchases WHERE shop_id = ?", {shop_})));
        // The mark in the body is a JSON string, which replacing text in the path doesn't reach,
        // and the route wants a number there.
        if (body.value("service_id") == QJsonValue("{haircut}")) body["service_id"] = haircut_;
        const QString before = state();
        const QByteArray bytes = zamo::test::jsonBytes(body);
        // No token at all is 401; a real token with the wrong role, below, is 403.
        QCOMPARE(zamo::test::callRoute(*server_, method, path, bytes).status, 401);
        const Reply cashier = zamo::test::callRoute(*server_, method, path, bytes, cashier_);
        QCOMPARE(cashier.status, 403);
        QCOMPARE(state(), before);
        QVERIFY(zamo::test::callRoute(*server_, method, path, bytes, owner_).status < 300);
    }

    // Every time the demo's history gives the app is one it can read, on every day of it.
    void demoHistoryTimesParse() {
        const QDate today = QDate::currentDate();
        // Counts the times really checked. Without it the test would also pass on days with no
        // sales or on records with no times.
        int seen = 0;
        for (int daysAgo = 1; daysAgo <= 90; ++daysAgo) {
            const Reply day = zamo::test::callRoute(
                *server_, "GET", "/sales?day=" + isoDay(today.addDays(-daysAgo)), {}, owner_);
            QCOMPARE(day.status, 200);
            for (const QJsonValue& sale : day.array()) {
                const QJsonObject record = sale.toObject();
                for (auto it = record.begin(); it != record.end(); ++it) {
                    // Picks out the times by the end of their key, so a new time field is checked
                    // without a change here. A time that is null is passed over.
                    if (!it.key().endsWith("_at") || !it.value().isString()) continue;
                    const QString text = it.value().toString();
                    QVERIFY2(QDateTime::fromString(text, Qt::ISODate).isValid(),
                             qPrintable(it.key() + ": " + text));
                    ++seen;
                }
            }
        }
        QVERIFY(seen > 90);
    }

    // The card's lines add up exactly in every period, and a purchase's expense is not a
    // running cost (it is the cost of the items when they sell).
    void profitLinesAddUp_data() {
        // Zero days back makes a period of a single day, and 95 begins before the ninety days of
        // history.
        QTest::addColumn<int>("daysBack");
        QTest::newRow("today") << 0;
        QTest::newRow("a month") << 30;
        QTest::newRow("the demo's ninety days") << 95;
    }
    void profitLinesAddUp() {
        QFETCH(int, daysBack);
        const QDate today = QDate::currentDate();
        const QJsonObject p = profit(today.addDays(-daysBack), today);
        // With no sales, the sums below could hold as 0 = 0 and prove nothing.
        QVERIFY(p.value("sales_santim").toInteger() > 0);
        // Sales of items without a known cost are taken out as a line of their own, so they don't
        // count as pure profit. The comparison is exact: a line rounded apart from the others
        // would break it by a santim.
        QCOMPARE(p.value("sales_santim").toInteger() - p.value("vat_santim").toInteger() -
                     p.value("tot_santim").toInteger() -
                     p.value("sales_without_cost_santim").toInteger() -
                     p.value("cost_of_items_santim").toInteger(),
                 p.value("gross_profit_santim").toInteger());
        qint64 running = 0;
        const QJsonObject costs = p.value("running_costs").toObject();
        // Adds up whatever kinds of cost the reply holds, without naming them, so a new kind is
        // counted too.
        for (auto it = costs.begin(); it != costs.end(); ++it) running += it->toInteger();
        QCOMPARE(p.value("gross_profit_santim").toInteger() - running -
                     p.value("commission_santim").toInteger(),
                 p.value("net_profit_santim").toInteger());
        // Expenses tied to a purchase are left out, as their money is already in the cost of the
        // items. The query has no last day because each tested period ends today.
        QCOMPARE(running,
                 scalar("SELECT COALESCE(SUM(amount_santim), 0) FROM expenses WHERE shop_id = ? "
                        "AND purchase_id IS NULL AND day >= ?",
                        {shop_, isoDay(today.addDays(-daysBack))}));
        // The demo pays 2 % turnover tax on all its sales.
        QCOMPARE(p.value("tot_santim").toInteger(),
                 zamo::splitPrice(p.value("sales_santim").toInteger(), {}, {false, 200}).tot);
        // The items listed must account for everything sold, with none dropped from the list or
        // counted twice.
        qint64 qty = 0;
        for (const QJsonValue& item : p.value("items").toArray())
            qty += item.toObject().value("qty").toInteger();
        QCOMPARE(qty, p.value("items_sold").toInteger());
    }

    // A sale keeps the cost its item had when it was sold.
    void aSaleKeepsTheCostOfItsMoment() {
        // Set before the first reading, so that both readings of the profit are made with the same
        // rate.
        QVERIFY(call("PATCH", "/profit/settings", {{"tot_bp", 0}}).status == 200);
        // The shop's day in Ethiopia, which the profit counts.
        const QDate today = zamo::local::ethiopianDayOf(server_->now());
        // The demo may already have sales today, so the test compares the difference between two
        // readings and not the totals.
        const QJsonObject before = profit(today, today);
        const qint64 barber = scalar(
            "SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'barber' AND active = 1",
            {shop_});
        // Sent with the cashier's token, since call() would send it as the owner.
        const Reply sale = zamo::test::callRoute(
            *server_, "POST", "/sales",
            zamo::test::jsonBytes(
                {{"employee_id", barber},
                 {"lines", QJsonArray{QJsonObject{{"service_id", haircut_}, {"qty", 2}}}},
                 {"method", "cash"},
                 {"client_ref", "till-money-1"}}),
            cashier_);
        QCOMPARE(sale.status, 200);
        // The price stays at 15000 and only the cost moves, after the sale is already stored.
        QVERIFY(call("PATCH", "/profit/items/" + QString::number(haircut_),
                     {{"price_mode", "fixed"}, {"price_santim", 15000}, {"cost_santim", 1}})
                    .status == 200);
        const QJsonObject after = profit(today, today);
        // Two haircuts at the demo's cost of 9000 make 18000. If the profit read the item's
        // present cost of 1, the sale would add only 2, and haircuts sold earlier today would
        // change as well.
        QCOMPARE(after.value("cost_of_items_santim").toInteger() -
                     before.value("cost_of_items_santim").toInteger(),
                 2 * 9000);
        QCOMPARE(after.value("sales_santim").toInteger() - before.value("sales_santim").toInteger(),
                 2 * 15000);
    }

    // The first two rows share a cost of 10000 and a rate of 20% to show the difference between
    // the modes. Markup adds 20% of the cost: 12000 before taxes. Margin makes the gain 20% of the
    // price: 10000 / 0.8 = 12500 before taxes. The taxes and the rounding then give 14100 and
    // 14700.
    void pricesAreMadeAsTheAppMakesThem_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("price");
        QTest::newRow("markup with VAT and TOT")
            << QJsonObject{{"price_mode", "markup"}, {"price_pct_bp", 2000}, {"cost_santim", 10000}}
            << 200 << qint64(14100);
        QTest::newRow("margin") << QJsonObject{{"price_mode", "margin"},
                                               {"price_pct_bp", 2000},
                                               {"cost_santim", 10000}}
                                << 200 << qint64(14700);
        // A fixed price is stored as typed, so 777 isn't rounded to a step, and it needs no cost.
        QTest::newRow("fixed, the cost cleared")
            << QJsonObject{{"price_mode", "fixed"}, {"price_santim", 777}, {"clear_cost", true}}
            << 200 << qint64(777);
        // The cost would have to be divided by 1 - 1, so no price gives this margin.
        QTest::newRow("margin of 100%") << QJsonObject{{"price_mode", "margin"},
                                                       {"price_pct_bp", 10000},
                                                       {"cost_santim", 10000}}
                                        << 422 << qint64(0);
        // The item has a cost in the demo, but the same request clears it, so the check must look
        // at the cost as it would be afterwards.
        QTest::newRow("markup without a cost")
            << QJsonObject{{"price_mode", "markup"}, {"price_pct_bp", 2000}, {"clear_cost", true}}
            << 422 << qint64(0);
        QTest::newRow("price 0") << QJsonObject{{"price_mode", "fixed"}, {"price_santim", 0}} << 422
                                 << qint64(0);
        QTest::newRow("a cost with a fraction")
            << QJsonObject{{"price_mode", "fixed"}, {"price_santim", 100}, {"cost_santim", 2.5}}
            << 422 << qint64(0);
        QTest::newRow("another mode") << QJsonObject{{"price_mode", "auction"}} << 422 << qint64(0);
    }
    void pricesAreMadeAsTheAppMakesThem() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // The settings are changed before state() is read; otherwise that change would look like
        // one made by a refused price.
        QVERIFY(
            call("PATCH", "/profit/settings", {{"vat_registered", true}, {"tot_bp", 200}}).status ==
            200);
        const QString before = state();
        const Reply r = call("PATCH", "/profit/items/" + QString::number(haircut_), body);
        QCOMPARE(r.status, status);
        if (status != 200) {
            QVERIFY(r.json.toObject().value("detail").isArray());
            QCOMPARE(state(), before);
            return;
        }
        // The reply and the stored row are both compared with the row's price, so a route that
        // only reports the new price fails.
        QTEST(r.object().value("price_santim").toInteger(), "price");
        QTEST(scalar("SELECT price_santim FROM items WHERE id = ?", {haircut_}), "price");
    }

    // Reprices by category and then by ids. An item without a cost is skipped and named in the
    // reply, while a rate or an id that can't be used refuses the whole call.
    void manyPricesAtOnce() {
        const Reply r =
            call("POST", "/profit/items/bulk",
                 {{"price_mode", "markup"}, {"price_pct_bp", 5000}, {"category", "Care products"}});
        QCOMPARE(r.status, 200);
        // Hair brush has no cost.
        QCOMPARE(r.object().value("skipped_no_cost").toArray(),
                 QJsonArray{itemNamed("Hair brush")});
        QCOMPARE(r.object().value("updated").toArray().size(), 3);
        // Hair oil costs 17000, so a markup of 50% makes 25500 before the 2% turnover tax; the
        // shop isn't registered for VAT. The star needs a price to be there, which a markup on a
        // known cost gives.
        QCOMPARE(scalar("SELECT price_santim FROM items WHERE id = ?", {oil_}),
                 *zamo::priceFromCost(17000, "markup", 5000, {false, 200}));
        QCOMPARE(
            call("POST", "/profit/items/bulk",
                 {{"price_mode", "margin"}, {"price_pct_bp", 10000}, {"ids", QJsonArray{oil_}}})
                .status,
            422);
        // An id sent as text is refused, not read as the number it spells.
        QCOMPARE(call("POST", "/profit/items/bulk",
                      {{"price_mode", "markup"}, {"price_pct_bp", 100}, {"ids", QJsonArray{"1"}}})
                     .status,
                 422);
    }

    // Each refused row breaks one rule: a rate must stay below 100%, a rounding step can't be 0, a
    // yes or no must be a JSON boolean, and a rate must be whole basis points.
    void settingsAreChecked_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("all four") << QJsonObject{{"vat_registered", true},
                                                 {"tot_bp", 250},
                                                 {"price_round_santim", 200},
                                                 {"min_margin_bp", 1500}}
                                  << 200;
        QTest::newRow("TOT of 100%") << QJsonObject{{"tot_bp", 10000}} << 422;
        QTest::newRow("a step of 0") << QJsonObject{{"price_round_santim", 0}} << 422;
        QTest::newRow("VAT as text") << QJsonObject{{"vat_registered", "true"}} << 422;
        QTest::newRow("TOT 2.5") << QJsonObject{{"tot_bp", 2.5}} << 422;
    }
    void settingsAreChecked() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        const QJsonObject before =
            call("GET", "/profit/items").object().value("settings").toObject();
        QCOMPARE(call("PATCH", "/profit/settings", body).status, status);
        // Starts from the old settings and lays only the sent keys over them. So a key that wasn't
        // sent must keep its value, and a refused request must change nothing.
        QJsonObject expected = before;
        if (status == 200)
            for (auto it = body.begin(); it != body.end(); ++it) expected.insert(it.key(), *it);
        QCOMPARE(call("GET", "/profit/items").object().value("settings").toObject(), expected);
    }

    // The stock total from the quantity's digits; the delete takes back the stock and the
    // expense and leaves the cost.
    void aPurchaseAndItsDelete() {
        // A stock of NULL is read as 0, so the sums below have a number to start from.
        const qint64 stockBefore =
            scalar("SELECT COALESCE(stock, 0) FROM items WHERE id = ?", {oil_});
        // 1.005 x 100 is 100.5, which rounds up to 101. As a double, 1.005 is a little less than
        // that, and a plain product would round down to 100; this quantity tells the two ways
        // apart.
        const Reply r = call("POST", "/purchases",
                             {{"service_id", oil_},
                              {"qty", 1.005},
                              {"unit_cost_santim", 100},
                              {"extra_santim", 0},
                              {"supplier", "  Merkato  "},
                              {"record_expense", true},
                              {"paid_with", "drawer"},
                              {"reprice", true}});
        QCOMPARE(r.status, 200);
        const QJsonObject purchase = r.object().value("purchase").toObject();
        QCOMPARE(purchase.value("total_santim").toInteger(), 101);
        QCOMPARE(purchase.value("supplier").toString(), QString("Merkato"));
        // The cost from before the purchase is reported, and the item takes the price just paid,
        // 100, as its new cost.
        QCOMPARE(r.object().value("cost_before_santim").toInteger(), 17000);
        QCOMPARE(r.object().value("item").toObject().value("cost_santim").toInteger(), 100);
        QVERIFY(r.object().value("repriced").toBool());
        // The request names no rate, so the item's own 40% markup is used again on the new cost:
        // 100 becomes 140 before the turnover tax.
        QCOMPARE(r.object().value("item").toObject().value("price_santim").toInteger(),
                 *zamo::priceFromCost(100, "markup", 4000, {false, 200}));
        const qint64 id = purchase.value("id").toInteger();
        // The quantity was 1.005 but the stock goes up by 1, and the delete below must take back
        // that same 1.
        QCOMPARE(scalar("SELECT stock FROM items WHERE id = ?", {oil_}), stockBefore + 1);
        // The expense is the rounded total of 101 and points to its purchase, which is how the
        // delete finds it. Paying from the drawer sets from_drawer.
        QCOMPARE(
            scalar("SELECT amount_santim FROM expenses WHERE purchase_id = ? AND from_drawer = 1",
                   {id}),
            101);
        bool listed = false;
        // The request gave no day, and the purchase must still be in the list that starts today.
        for (const QJsonValue& v :
             call("GET", "/purchases?start=" + isoDay(QDate::currentDate())).array())
            listed = listed || v.toObject().value("id").toInteger() == id;
        QVERIFY(listed);

        QCOMPARE(call("DELETE", "/purchases/" + QString::number(id)).status, 200);
        QCOMPARE(scalar("SELECT stock FROM items WHERE id = ?", {oil_}), stockBefore);
        QCOMPARE(scalar("SELECT COUNT(*) FROM expenses WHERE purchase_id = ?", {id}), 0);
        // The cost stays at 100 and doesn't go back to 17000.
        QCOMPARE(scalar("SELECT cost_santim FROM items WHERE id = ?", {oil_}), 100);
        // A second delete finds nothing, so the stock can't be taken back twice.
        QCOMPARE(call("DELETE", "/purchases/" + QString::number(id)).status, 404);
    }

    // Each row is laid over a good purchase and spoils one field, and names the field the error
    // must point to.
    void badPurchasesAreRefused_data() {
        QTest::addColumn<QJsonObject>("patch");
        QTest::addColumn<QString>("field");
        QTest::newRow("no item") << QJsonObject{{"service_id", 999999}} << "service_id";
        QTest::newRow("quantity 0") << QJsonObject{{"qty", 0}} << "qty";
        QTest::newRow("quantity as text") << QJsonObject{{"qty", "2"}} << "qty";
        QTest::newRow("a negative price")
            << QJsonObject{{"unit_cost_santim", -1}} << "unit_cost_santim";
        QTest::newRow("another way of paying") << QJsonObject{{"paid_with", "gold"}} << "paid_with";
    }
    void badPurchasesAreRefused() {
        QFETCH(QJsonObject, patch);
        QJsonObject body{{"service_id", oil_}, {"qty", 2}, {"unit_cost_santim", 100}};
        // insert() replaces a key that is there and adds one that isn't, such as paid_with.
        for (auto it = patch.begin(); it != patch.end(); ++it) body.insert(it.key(), *it);
        const QString before = state();
        const Reply r = call("POST", "/purchases", body);
        QCOMPARE(r.status, 422);
        // The second entry of the first error's loc names the field. A missing step in this chain
        // gives an empty text and not a crash, so a reply of another shape fails the comparison.
        QTEST(r.json.toObject()
                  .value("detail")
                  .toArray()
                  .at(0)
                  .toObject()
                  .value("loc")
                  .toArray()
                  .at(1)
                  .toString(),
              "field");
        QCOMPARE(state(), before);
    }

    // Real files, whose net profit is the card's; the link opens only with its token and only
    // for a while.
    void exportsRealFiles() {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        const QJsonObject p = profit(first, today);
        // English is asked for because the test looks for the line by its English label.
        const Reply csvLink = call(
            "POST", "/profit/link",
            {{"start", isoDay(first)}, {"end", isoDay(today)}, {"kind", "csv"}, {"lang", "en"}});
        QCOMPARE(csvLink.status, 200);
        const QString url = csvLink.object().value("url").toString();
        QVERIFY2(url.startsWith("/files/"), qPrintable(url));
        const zamo::http::HttpResponse csv = file(url);
        QCOMPARE(csv.status, 200);
        QVERIFY(csv.header("Content-Type").startsWith("text/csv"));
        const QString text = QString::fromUtf8(csv.body);
        // The line end is part of the search, so the figure must match to its last digit and not
        // just begin the same way.
        QVERIFY(text.contains("Net profit," +
                              zamo::formatSantimPlain(p.value("net_profit_santim").toInteger()) +
                              "\r\n"));

        const Reply xlsxLink = call(
            "POST", "/profit/link",
            {{"start", isoDay(first)}, {"end", isoDay(today)}, {"kind", "xlsx"}, {"lang", "am"}});
        QCOMPARE(xlsxLink.status, 200);
        const zamo::http::HttpResponse xlsx = file(xlsxLink.object().value("url").toString());
        QCOMPARE(xlsx.status, 200);
        QVERIFY(xlsx.body.startsWith("PK\x03\x04"));  // a zip, as every .xlsx is
        QVERIFY(xlsx.header("Content-Disposition").contains(".xlsx"));

        // A token that no link was given and a path that leaves /files both get the same plain
        // 404.
        QCOMPARE(file("/files/" + QString(64, 'a')).status, 404);
        QCOMPARE(file("/files/../zamo.sqlite").status, 404);
        const qint64 now = server_->now();
        // Holds the server's clock at 16 minutes (960 seconds) ahead. The link that opened above
        // must now be gone, though its file was made by the same server.
        server_->setClock([now] { return now + 16 * 60; });
        QCOMPARE(file(url).status, 404);
        // Takes the moved clock away before the calls that follow.
        server_->setClock({});

        // The end is the last day of the month before, so it comes before the start on whichever
        // day the test runs, the first of a month included.
        QCOMPARE(
            call("POST", "/profit/link",
                 {{"start", isoDay(today)}, {"end", isoDay(first.addDays(-1))}, {"kind", "csv"}})
                .status,
            422);
        QCOMPARE(call("POST", "/profit/link",
                      {{"start", isoDay(first)}, {"end", isoDay(today)}, {"kind", "pdf"}})
                     .status,
                 422);
        QCOMPARE(call("GET", "/profit?start=2026-13-01&end=2026-12-31").status, 422);
    }

private:
    // Reads one number. A NULL comes out as 0, for example MIN(id) over no rows, so a missing
    // employee shows up as id 0 and not as an error here.
    qint64 scalar(const char* sql, const QVariantList& values) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    qint64 itemNamed(const char* name) {
        return scalar("SELECT id FROM items WHERE shop_id = ? AND name = ?",
                      {shop_, QString(name)});
    }
    // Always sends the owner's token. An empty body goes out as no bytes at all, not as {}.
    Reply call(const QString& method, const QString& path, const QJsonObject& body = {}) {
        return zamo::test::callRoute(*server_, method, path,
                                     body.isEmpty() ? QByteArray() : zamo::test::jsonBytes(body),
                                     owner_);
    }
    QJsonObject profit(QDate first, QDate last) {
        const Reply r = call("GET", "/profit?start=" + isoDay(first) + "&end=" + isoDay(last));
        // QCOMPARE leaves its function with a bare return when it fails, which a function
        // returning a value can't have, so it sits in a lambda. The failure is still recorded, but
        // the code goes on and returns whatever the reply held.
        [&] { QCOMPARE(r.status, 200); }();
        return r.object();
    }
    // Sends no user token, because the link alone must open the file, and gives back the whole
    // response so that its headers and raw bytes can be checked.
    zamo::http::HttpResponse file(const QString& path) {
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = path;
        return server_->handle(request);
    }
    // Everything these routes may change, in one text to compare.
    QString state() {
        // In SQL, joining text with a NULL gives NULL, and group_concat leaves such rows out, so
        // an item without a cost or stock would vanish; the '-' keeps it in and tells it from 0.
        // Purchases and export files are only counted, so a change inside one of them doesn't
        // show.
        QStringList parts;
        for (const char* sql :
             {"SELECT group_concat(price_santim || ':' || COALESCE(cost_santim, '-') || ':' || "
              "price_mode || ':' || COALESCE(stock, '-')) FROM items",
              "SELECT vat_registered || tot_bp || price_round_santim || min_margin_bp FROM shops",
              "SELECT COUNT(*) FROM purchases", "SELECT COUNT(*), SUM(amount_santim) FROM expenses",
              "SELECT COUNT(*) FROM export_files"}) {
            // The queries with COUNT or group_concat give a row even on empty tables, and the one
            // on shops has the demo shop, so there is a row to read.
            const auto row = server_->db().one(sql);
            for (const QVariant& v : *row) parts << v.toString();
        }
        return parts.join('|');
    }

    zamo::test::LocalServerFixture server_;
    // The ids stay 0 until init() looks them up, so a data function must not use them.
    qint64 shop_ = 0;
    qint64 haircut_ = 0;
    qint64 oil_ = 0;
    QString owner_;
    QString cashier_;
};

// Runs the tests without a GUI, so they need no display.
QTEST_GUILESS_MAIN(MoneyRoutesTest)
#include "money_routes_test.moc"
