// The shop's items on the local server: who may read and write them, the store half's
// writes and refusals, and the joined record every item screen reads.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

// Covers both halves of an item: the store half under /store/items and the till half under
// /services, which are written by separate routes but stored in one items row. Requests go
// straight to the server's handler, and the database is read beside the replies wherever a refusal
// must leave it unchanged.
class ItemsRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row on a newly started server with the demo data, so a
    // row may change or delete items freely. The ids are read last, since both queries need the
    // shop that comes with the tokens.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        const zamo::test::DemoTokens tokens = zamo::test::demoTokens(server_);
        shop_ = tokens.shop;
        owner_ = tokens.owner;
        cashier_ = tokens.cashier;
        firstItem_ = server_->db()
                         .scalar("SELECT MIN(id) FROM items WHERE shop_id = ?", {shop_})
                         .toLongLong();
        // An item that exists but belongs to someone else, for showing that a valid id is not
        // enough to reach it.
        otherShopsItem_ = server_->db()
                              .scalar("SELECT MIN(id) FROM items WHERE shop_id <> ?", {shop_})
                              .toLongLong();
    }
    void cleanup() { server_.stop(); }

    void tokensRolesAndShops() {
        const QString path = QString("/store/items/%1").arg(firstItem_);
        QCOMPARE(call("GET", "/store/items", {}, {}).status, 401);
        // The body is a good one, so the missing token is the sole reason to refuse it; the same
        // holds for the cashier below.
        QCOMPARE(call("PATCH", path, {{"online", false}}, {}).status, 401);
        QCOMPARE(call("GET", "/store/items", {}, cashier_).status, 403);
        QCOMPARE(call("PATCH", path, {{"online", false}}, cashier_).status, 403);
        // Another shop's item is answered with 404, just like an id that is not a number, so the
        // reply does not tell the owner that the item exists.
        QCOMPARE(call("PATCH", QString("/store/items/%1").arg(otherShopsItem_), {{"online", false}},
                      owner_)
                     .status,
                 404);
        QCOMPARE(call("PATCH", "/store/items/abc", {{"online", false}}, owner_).status, 404);
    }

    // The demo items carry a store half: stock counted on some, one price to check.
    void theDemoStoreHalf() {
        const QJsonArray items = call("GET", "/store/items", {}, owner_).array();
        // Checked first because the lines below read entries 0 to 3 by position; the demo's order
        // is part of what is tested.
        QVERIFY(items.size() >= 4);
        QCOMPARE(items[0].toObject()["stock"].toInt(), 0);
        QCOMPARE(items[1].toObject()["stock"].toInt(), 2);
        QCOMPARE(items[2].toObject()["stock"].toInt(), 12);
        // Null means the stock is not counted, which is different from a counted stock of 0.
        QVERIFY(items[3].toObject()["stock"].isNull());
        int toCheck = 0;
        for (const QJsonValue& v : items) toCheck += v.toObject()["needs_check"].toBool() ? 1 : 0;
        QCOMPARE(toCheck, 1);
        const QJsonObject first = items[0].toObject();
        // Checks that the keys are present, whatever their value: a field without a value must
        // still be sent, as null, so that screens can rely on its name.
        for (const char* key : {"id", "name", "price_santim", "category", "online", "sale_mode",
                                "needs_check", "options", "specs", "photos"})
            QVERIFY2(first.contains(key), key);
    }

    void storeHalfWrites() {
        const QString path = QString("/store/items/%1").arg(firstItem_);
        // Sets the mark by hand so that the checked key in the request has something to clear,
        // whatever the demo gave this item.
        server_->db().exec("UPDATE items SET needs_check = 1 WHERE id = ?", {firstItem_});
        // One request carries text, numbers, a list and an object together, to show that all of
        // them are written by the same PATCH.
        Reply r =
            call("PATCH", path,
                 {{"online", false},
                  {"description", "  Soft and light  "},
                  {"stock", 7},
                  {"sale_mode", "offer"},
                  {"min_offer_santim", 15000},
                  {"checked", true},
                  {"origin", "ET"},
                  {"brand", ""},
                  {"options",
                   QJsonArray{QJsonObject{{"name", "Size"}, {"values", QJsonArray{"S", "M"}}}}},
                  {"specs", QJsonObject{{"amount", "250"}, {"unit", "ml"}}},
                  {"market_dept", "beauty"},
                  {"market_sub", "hair"}},
                 owner_);
        QCOMPARE(r.status, 200);
        QJsonObject item = r.object();
        QCOMPARE(item["online"].toBool(), false);
        // The spaces around the text are trimmed before it is stored.
        QCOMPARE(item["description"].toString(), QString("Soft and light"));
        QCOMPARE(item["stock"].toInt(), 7);
        QCOMPARE(item["sale_mode"].toString(), QString("offer"));
        QCOMPARE(item["min_offer_santim"].toInt(), 15000);
        // checked is an instruction and not a stored field: sending true clears needs_check, which
        // is what the item reports.
        QCOMPARE(item["needs_check"].toBool(), false);
        QCOMPARE(item["origin"].toString(), QString("ET"));
        // An empty text clears the field, and it comes back as null and not as "".
        QVERIFY(item["brand"].isNull());
        QCOMPARE(item["options"].toArray()[0].toObject()["name"].toString(), QString("Size"));
        QCOMPARE(item["specs"].toObject()["unit"].toString(), QString("ml"));
        QCOMPARE(item["market_sub"].toString(), QString("hair"));

        // −1 is "not counted" and comes back as null; 0 is no lowest offer; a key not sent
        // keeps its value.
        item = call("PATCH", path, {{"stock", -1}, {"min_offer_santim", 0}}, owner_).object();
        QVERIFY(item["stock"].isNull());
        QVERIFY(item["min_offer_santim"].isNull());
        QCOMPARE(item["market_sub"].toString(), QString("hair"));
        QCOMPARE(item["sale_mode"].toString(), QString("offer"));
        // checked false confirms nothing.
        server_->db().exec("UPDATE items SET needs_check = 1 WHERE id = ?", {firstItem_});
        // The mark was set again just before, as the first request had cleared it. It has to
        // survive, so the value of checked counts and not just its presence.
        item = call("PATCH", path, {{"checked", false}}, owner_).object();
        QCOMPARE(item["needs_check"].toBool(), true);
    }

    // Each row breaks one key and names it, so the test can check that the refusal points at that
    // key and not at another.
    void refusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("key");
        QTest::newRow("online as text") << QJsonObject{{"online", "yes"}} << "online";
        // -1 is a legal value with a meaning of its own, so -2 is the first whole number below the
        // range.
        QTest::newRow("stock below -1") << QJsonObject{{"stock", -2}} << "stock";
        QTest::newRow("stock fraction") << QJsonObject{{"stock", 1.5}} << "stock";
        // Numbers sent as text are refused and not converted, even when the text would parse.
        QTest::newRow("stock as text") << QJsonObject{{"stock", "12"}} << "stock";
        QTest::newRow("unknown sale mode") << QJsonObject{{"sale_mode", "swap"}} << "sale_mode";
        QTest::newRow("negative offer")
            << QJsonObject{{"min_offer_santim", -1}} << "min_offer_santim";
        QTest::newRow("options not a list") << QJsonObject{{"options", "S,M"}} << "options";
        QTest::newRow("specs not an object") << QJsonObject{{"specs", QJsonArray{}}} << "specs";
        QTest::newRow("brand a number") << QJsonObject{{"brand", 5}} << "brand";
        // One character more than a thousand, to land just past a round limit.
        QTest::newRow("long description")
            << QJsonObject{{"description", QString(1001, 'a')}} << "description";
    }
    void refusals() {
        QFETCH(QJsonObject, body);
        QFETCH(QString, key);
        // A refusal after a good key writes nothing of either.
        body.insert("online",
                    body.value("online").isUndefined() ? QJsonValue(false) : body.value("online"));
        // The body now has two keys, except in the first row, where online is itself the bad one
        // and is kept as it is.
        const Reply r = call("PATCH", QString("/store/items/%1").arg(firstItem_), body, owner_);
        QCOMPARE(r.status, 422);
        const QJsonObject entry = r.object()["detail"].toArray()[0].toObject();
        // The error has the shape of a list of entries, each with a loc path and a msg; the second
        // element of loc is the key at fault.
        QCOMPARE(entry["loc"].toArray()[1].toString(), key);
        QVERIFY(!entry["msg"].toString().isEmpty());
        // The demo item starts with online at 1. The body asked for false, so a server that wrote
        // keys one by one while checking them would leave 0 here.
        QCOMPARE(
            server_->db().scalar("SELECT online FROM items WHERE id = ?", {firstItem_}).toInt(), 1);
    }

    // The till half: a new item joins the end of /services and of the store categories; a
    // change keeps what it does not name; a deleted item leaves every list, its row stays.
    void servicesWrites() {
        Reply r = call("POST", "/services",
                       {{"name", "  Braids "},
                        {"price_santim", 125050},
                        {"category", "Styling"},
                        {"minutes", 45}},
                       owner_);
        QCOMPARE(r.status, 201);
        // toInteger reads the id as a 64-bit number, matching the qint64 used for ids elsewhere in
        // the test.
        const qint64 id = r.object()["id"].toInteger();
        QCOMPARE(r.object()["name"].toString(), QString("Braids"));
        QCOMPARE(r.object()["minutes"].toInt(), 45);
        // Read with the cashier's token: this role may list /services, although it is refused
        // /store/items and may not change anything here.
        QCOMPARE(call("GET", "/services", {}, cashier_).array().last().toObject()["id"].toInteger(),
                 id);
        QCOMPARE(call("GET", "/store-categories", {}, owner_).array().last().toString(),
                 QString("Styling"));
        const QString path = QString("/services/%1").arg(id);
        // An empty category clears it to null. Name and minutes are not sent and keep "Braids" and
        // 45.
        r = call("PATCH", path, {{"price_santim", 130000}, {"category", ""}, {"active", false}},
                 owner_);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object()["name"].toString(), QString("Braids"));
        QVERIFY(r.object()["category"].isNull());
        QCOMPARE(r.object()["active"].toBool(), false);
        QCOMPARE(r.object()["minutes"].toInt(), 45);

        // The cashier tries first, while the item still exists, so the 403 is about the role and
        // cannot be confused with the 404 of a deleted item.
        QCOMPARE(call("DELETE", path, {}, cashier_).status, 403);
        QCOMPARE(call("DELETE", path, {}, owner_).status, 204);
        // Looks for the id anywhere in a list, since both lists still hold the demo items. Being
        // used for /services and /store/items alike, it shows that one delete hides the item from
        // both halves.
        const auto listed = [this, id](const QString& list) {
            for (const QJsonValue& v : call("GET", list, {}, owner_).array())
                if (v.toObject()["id"].toInteger() == id) return true;
            return false;
        };
        QVERIFY(!listed("/services"));
        QVERIFY(!listed("/store/items"));
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM items WHERE id = ?", {id}).toInt(), 1);
        // A deleted item is not found for any later write, through either half, and deleting it
        // again is a 404 too. Its row is still in the table, as the count above shows, so the
        // routes have to look at more than the id.
        QCOMPARE(call("PATCH", path, {{"name", "Again"}}, owner_).status, 404);
        QCOMPARE(
            call("PATCH", QString("/store/items/%1").arg(id), {{"online", true}}, owner_).status,
            404);
        QCOMPARE(call("DELETE", path, {}, owner_).status, 404);
        QCOMPARE(call("DELETE", QString("/services/%1").arg(otherShopsItem_), {}, owner_).status,
                 404);
    }

    // The method picks the kind of check: POST rows leave out or spoil something a new item needs,
    // while PATCH rows send one bad key for an existing item.
    void serviceRefusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("key");
        QTest::newRow("no name") << "POST" << QJsonObject{{"price_santim", 100}} << "name";
        QTest::newRow("blank name")
            << "POST" << QJsonObject{{"name", "  "}, {"price_santim", 100}} << "name";
        QTest::newRow("no price") << "POST" << QJsonObject{{"name", "Tea"}} << "price_santim";
        QTest::newRow("zero price")
            << "POST" << QJsonObject{{"name", "Tea"}, {"price_santim", 0}} << "price_santim";
        QTest::newRow("price as text")
            << "POST" << QJsonObject{{"name", "Tea"}, {"price_santim", "100"}} << "price_santim";
        // Prices are whole santim, so 10.5 is refused and not rounded.
        QTest::newRow("fraction of a santim")
            << "PATCH" << QJsonObject{{"price_santim", 10.5}} << "price_santim";
        QTest::newRow("category a number") << "PATCH" << QJsonObject{{"category", 3}} << "category";
        QTest::newRow("no minutes") << "PATCH" << QJsonObject{{"minutes", 0}} << "minutes";
        QTest::newRow("active as text") << "PATCH" << QJsonObject{{"active", "no"}} << "active";
        QTest::newRow("empty name on change") << "PATCH" << QJsonObject{{"name", ""}} << "name";
    }
    void serviceRefusals() {
        QFETCH(QString, method);
        QFETCH(QJsonObject, body);
        QFETCH(QString, key);
        // A new item is posted to the collection, a change goes to the first demo item.
        const QString path =
            method == "POST" ? QString("/services") : QString("/services/%1").arg(firstItem_);
        // Counts the items of all shops, so a row added by a refused POST would show up whichever
        // shop it was given to.
        const int before = server_->db().scalar("SELECT COUNT(*) FROM items").toInt();
        const Reply r = call(method, path, body, owner_);
        QCOMPARE(r.status, 422);
        const QJsonObject entry = r.object()["detail"].toArray()[0].toObject();
        QCOMPARE(entry["loc"].toArray().last().toString(), key);
        QVERIFY(!entry["msg"].toString().isEmpty());
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM items").toInt(), before);
        // The same bad body from a cashier gives 403, so the role is judged before the content.
        QCOMPARE(call(method, path, body, cashier_).status, 403);
    }

    // A name the shop has is skipped, also within the one request, so a repeat after a lost
    // reply adds nothing; `check` marks the price to check; a bad entry adds nothing at all.
    void bulkAdd() {
        // Four entries, of which two are added. Line up and Spris are new; "haircut" matches the
        // demo's Haircut and "SPRIS" matches the entry before it, because names are compared
        // without regard to case. Their prices of 100 must not reach the items already there.
        const QJsonArray entries{
            QJsonObject{{"name", "Line up"},
                        {"price_santim", 5000},
                        {"check", true},
                        {"category", "Haircuts"}},
            QJsonObject{{"name", "Spris"},
                        {"price_santim", 4500},
                        {"category", "Drinks"},
                        {"description", "Coffee and tea"}},
            QJsonObject{{"name", "haircut"}, {"price_santim", 100}, {"category", "Haircuts"}},
            QJsonObject{{"name", "SPRIS"}, {"price_santim", 100}, {"category", "Drinks"}}};
        Reply r = call("POST", "/services/bulk", {{"services", entries}}, owner_);
        QCOMPARE(r.status, 201);
        QCOMPARE(r.array().size(), 2);
        const QJsonArray store = call("GET", "/store/items", {}, owner_).array();
        // New items join the end in the order they were sent, so Line up is the last but one and
        // Spris the last.
        const QJsonObject lineUp = store[store.size() - 2].toObject();
        QCOMPARE(lineUp["name"].toString(), QString("Line up"));
        QCOMPARE(lineUp["needs_check"].toBool(), true);
        QCOMPARE(store.last().toObject()["needs_check"].toBool(), false);
        QCOMPARE(store.last().toObject()["description"].toString(), QString("Coffee and tea"));
        QCOMPARE(call("GET", "/store-categories", {}, owner_).array().last().toString(),
                 QString("Drinks"));

        // The repeat is a success with an empty list and not an error, so a client that lost the
        // first reply can simply send the request again.
        r = call("POST", "/services/bulk", {{"services", entries}}, owner_);
        QCOMPARE(r.status, 201);
        QCOMPARE(r.array().size(), 0);

        // Here the first entry is good and the second has a price of 0. The count must not move,
        // so all entries have to pass before the first one is written.
        const int before = server_->db().scalar("SELECT COUNT(*) FROM items").toInt();
        r = call("POST", "/services/bulk",
                 {{"services", QJsonArray{QJsonObject{{"name", "Fine"}, {"price_santim", 100}},
                                          QJsonObject{{"name", "Free"}, {"price_santim", 0}}}}},
                 owner_);
        QCOMPARE(r.status, 422);
        // In a bulk refusal the third element of loc is the position of the bad entry, counted
        // from 0: "Free" is at 1.
        QCOMPARE(r.object()["detail"].toArray()[0].toObject()["loc"].toArray()[2].toInt(), 1);
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM items").toInt(), before);
        QCOMPARE(call("POST", "/services/bulk", {{"services", QJsonArray{}}}, cashier_).status,
                 403);
        QCOMPARE(call("POST", "/services/bulk", {{"services", "x"}}, owner_).status, 422);
    }

    void readyLists() {
        // Without a vertical in the request the server falls back to the shop's own, which is
        // barbershop for the demo.
        QJsonObject list = ready({});
        QCOMPARE(list["vertical"].toString(), QString("barbershop"));
        QCOMPARE(list["lists"].toArray().size(), 3);
        const QJsonArray categories = list["categories"].toArray();
        QVERIFY(!categories.isEmpty());
        // The demo barbershop has a haircut already; it has no line up.
        const QJsonArray haircuts = categories[0].toObject()["items"].toArray();
        QCOMPARE(haircuts[0].toObject()["name_en"].toString(), QString("Haircut"));
        QCOMPARE(haircuts[0].toObject()["have"].toBool(), true);
        // Entry 3 is the line up, which the demo shop lacks, so have is worked out for each entry
        // and not for the category.
        QCOMPARE(haircuts[3].toObject()["have"].toBool(), false);

        list = ready("supermarket");
        QCOMPARE(list["vertical"].toString(), QString("supermarket"));
        // Both flags gather over the whole list, so one fasting category and one item with
        // variants anywhere are enough.
        bool fasting = false, variants = false;
        for (const QJsonValue& c : list["categories"].toArray()) {
            fasting = fasting || c.toObject()["fasting"].toBool();
            for (const QJsonValue& item : c.toObject()["items"].toArray())
                variants = variants || !item.toObject()["variants"].toArray().isEmpty();
        }
        QVERIFY(fasting && variants);
        // A variant the shop has, under the name the list gives it.
        call("POST", "/services", {{"name", "Teff 5 kg"}, {"price_santim", 68000}}, owner_);
        // Asked for again, as have depends on the shop's items at the time of the request. Adding
        // "Teff 5 kg" marks the second size and not the first, so the match is on the item's name
        // together with its size.
        const QJsonArray teff = ready("supermarket")["categories"]
                                    .toArray()[0]
                                    .toObject()["items"]
                                    .toArray()[0]
                                    .toObject()["variants"]
                                    .toArray();
        QCOMPARE(teff[0].toObject()["have"].toBool(), false);
        QCOMPARE(teff[1].toObject()["have"].toBool(), true);

        // A vertical with no ready items gives an empty category list, which a screen can show as
        // it is.
        QVERIFY(ready("car_dealer")["categories"].toArray().isEmpty());
        // Built by hand because ready() sends the owner's token and returns the body alone, while
        // this check needs the cashier's token and the status.
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = "/catalog/ready";
        request.headers.append({"Authorization", ("Bearer " + cashier_).toUtf8()});
        QCOMPARE(server_->handle(request).status, 403);
    }

private:
    QJsonObject ready(const QString& vertical) {
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = "/catalog/ready";
        // An empty vertical sends no query at all, which is how the test asks for the shop's
        // default.
        if (!vertical.isEmpty()) {
            // Put in without percent-encoding, which works for plain names like car_dealer; a
            // value with spaces or an ampersand would need it.
            request.rawQuery = "vertical=" + vertical;
            request.query = zamo::http::decodeQuery(request.rawQuery);
        }
        request.headers.append({"Authorization", ("Bearer " + owner_).toUtf8()});
        const auto response = server_->handle(request);
        return QJsonDocument::fromJson(response.body).object();
    }

    // The body is dropped for GET, so those requests reach the server with no content instead of
    // an empty JSON object. An empty token stands for a caller who is not signed in.
    Reply call(const QString& method, const QString& path, const QJsonObject& body,
               const QString& token) {
        return zamo::test::callRoute(*server_, method, path,
                                     method == "GET" ? QByteArray() : zamo::test::jsonBytes(body),
                                     token);
    }

    zamo::test::LocalServerFixture server_;
    // The ids and tokens below belong to the server started last: init fills them anew each time,
    // and they mean nothing after cleanup has stopped it.
    qint64 shop_ = 0;
    qint64 firstItem_ = 0;
    qint64 otherShopsItem_ = 0;
    QString owner_;
    QString cashier_;
};

QTEST_MAIN(ItemsRoutesTest)
#include "items_routes_test.moc"
