// The shop's items on the local server: who may read and write them, the store half's
// writes and refusals, and the joined record every item screen reads.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

class ItemsRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY2(server_.start({.demo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        const qint64 ownerId =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        owner_ = server_->issueToken("owner", ownerId, shop_, "owner");
        const qint64 cashierId =
            server_->db()
                .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                        {shop_})
                .toLongLong();
        cashier_ = server_->issueToken("staff", cashierId, shop_, "cashier");
        firstItem_ = server_->db()
                         .scalar("SELECT MIN(id) FROM items WHERE shop_id = ?", {shop_})
                         .toLongLong();
        otherShopsItem_ = server_->db()
                              .scalar("SELECT MIN(id) FROM items WHERE shop_id <> ?", {shop_})
                              .toLongLong();
    }
    void cleanup() { server_.stop(); }

    void tokensRolesAndShops() {
        const QString path = QString("/store/items/%1").arg(firstItem_);
        QCOMPARE(call("GET", "/store/items", {}, {}).status, 401);
        QCOMPARE(call("PATCH", path, {{"online", false}}, {}).status, 401);
        QCOMPARE(call("GET", "/store/items", {}, cashier_).status, 403);
        QCOMPARE(call("PATCH", path, {{"online", false}}, cashier_).status, 403);
        QCOMPARE(call("PATCH", QString("/store/items/%1").arg(otherShopsItem_), {{"online", false}},
                      owner_)
                     .status,
                 404);
        QCOMPARE(call("PATCH", "/store/items/abc", {{"online", false}}, owner_).status, 404);
    }

    // The demo items carry a store half: stock counted on some, one price to check.
    void theDemoStoreHalf() {
        const QJsonArray items = call("GET", "/store/items", {}, owner_).array();
        QVERIFY(items.size() >= 4);
        QCOMPARE(items[0].toObject()["stock"].toInt(), 0);
        QCOMPARE(items[1].toObject()["stock"].toInt(), 2);
        QCOMPARE(items[2].toObject()["stock"].toInt(), 12);
        QVERIFY(items[3].toObject()["stock"].isNull());
        int toCheck = 0;
        for (const QJsonValue& v : items) toCheck += v.toObject()["needs_check"].toBool() ? 1 : 0;
        QCOMPARE(toCheck, 1);
        const QJsonObject first = items[0].toObject();
        for (const char* key : {"id", "name", "price_santim", "category", "online", "sale_mode",
                                "needs_check", "options", "specs", "photos"})
            QVERIFY2(first.contains(key), key);
    }

    void storeHalfWrites() {
        const QString path = QString("/store/items/%1").arg(firstItem_);
        server_->db().exec("UPDATE items SET needs_check = 1 WHERE id = ?", {firstItem_});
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
        QCOMPARE(item["description"].toString(), QString("Soft and light"));
        QCOMPARE(item["stock"].toInt(), 7);
        QCOMPARE(item["sale_mode"].toString(), QString("offer"));
        QCOMPARE(item["min_offer_santim"].toInt(), 15000);
        QCOMPARE(item["needs_check"].toBool(), false);
        QCOMPARE(item["origin"].toString(), QString("ET"));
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
        item = call("PATCH", path, {{"checked", false}}, owner_).object();
        QCOMPARE(item["needs_check"].toBool(), true);
    }

    void refusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("key");
        QTest::newRow("online as text") << QJsonObject{{"online", "yes"}} << "online";
        QTest::newRow("stock below -1") << QJsonObject{{"stock", -2}} << "stock";
        QTest::newRow("stock fraction") << QJsonObject{{"stock", 1.5}} << "stock";
        QTest::newRow("stock as text") << QJsonObject{{"stock", "12"}} << "stock";
        QTest::newRow("unknown sale mode") << QJsonObject{{"sale_mode", "swap"}} << "sale_mode";
        QTest::newRow("negative offer")
            << QJsonObject{{"min_offer_santim", -1}} << "min_offer_santim";
        QTest::newRow("options not a list") << QJsonObject{{"options", "S,M"}} << "options";
        QTest::newRow("specs not an object") << QJsonObject{{"specs", QJsonArray{}}} << "specs";
        QTest::newRow("brand a number") << QJsonObject{{"brand", 5}} << "brand";
        QTest::newRow("long description")
            << QJsonObject{{"description", QString(1001, 'a')}} << "description";
    }
    void refusals() {
        QFETCH(QJsonObject, body);
        QFETCH(QString, key);
        // A refusal after a good key writes nothing of either.
        body.insert("online",
                    body.value("online").isUndefined() ? QJsonValue(false) : body.value("online"));
        const Reply r = call("PATCH", QString("/store/items/%1").arg(firstItem_), body, owner_);
        QCOMPARE(r.status, 422);
        const QJsonObject entry = r.object()["detail"].toArray()[0].toObject();
        QCOMPARE(entry["loc"].toArray()[1].toString(), key);
        QVERIFY(!entry["msg"].toString().isEmpty());
        QCOMPARE(
            server_->db().scalar("SELECT online FROM items WHERE id = ?", {firstItem_}).toInt(), 1);
    }

private:
    Reply call(const QString& method, const QString& path, const QJsonObject& body,
               const QString& token) {
        return zamo::test::callRoute(*server_, method, path,
                                     method == "GET" ? QByteArray() : zamo::test::jsonBytes(body),
                                     token);
    }

    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    qint64 firstItem_ = 0;
    qint64 otherShopsItem_ = 0;
    QString owner_;
    QString cashier_;
};

QTEST_MAIN(ItemsRoutesTest)
#include "items_routes_test.moc"
