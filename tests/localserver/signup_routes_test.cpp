// The local server's answers to a business coming into being and to the shop's place: the list
// of places in both languages, the stored location and its address line on /shop.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

class SignupRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY2(server_.start({.demo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        const qint64 ownerId =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        owner_ = server_->issueToken("owner", ownerId, shop_, "owner");
    }
    void cleanup() { server_.stop(); }

    void placesListCitiesAndSubcitiesInBothLanguages() {
        const Reply r = zamo::test::callRoute(*server_, "GET", "/public/places");
        QCOMPARE(r.status, 200);
        const QJsonArray cities = r.object()["cities"].toArray();
        QVERIFY(cities.size() > 1);
        QCOMPARE(cities[0]["key"].toString(), QString("addis_ababa"));
        for (const QJsonValue& c : cities) {
            QVERIFY(!c["en"].toString().isEmpty());
            QVERIFY(!c["am"].toString().isEmpty());
        }
        const QJsonObject subs = r.object()["subcities"].toObject();
        QVERIFY(subs["addis_ababa"].toArray().size() >= 10);
        QVERIFY(!subs.contains("adama"));
    }

    void shopCarriesItsLocationAndLine_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QJsonValue>("line");
        const QJsonObject full{{"city", "addis_ababa"},   {"subcity", "bole"},
                               {"area", "Megenagna"},     {"woreda", "08"},
                               {"landmark", "Edna Mall"}, {"lat", 9.02}};
        QTest::newRow("en") << QByteArray("en") << full
                            << QJsonValue(
                                   "Megenagna, Woreda 08, Bole, Addis Ababa, near Edna Mall");
        QTest::newRow("am") << QByteArray("am") << full
                            << QJsonValue("Megenagna፣ ወረዳ 08፣ ቦሌ፣ አዲስ አበባ፣ Edna Mall አጠገብ");
        QTest::newRow("a typed city as typed")
            << QByteArray("en") << QJsonObject{{"city", "Debre Birhan"}}
            << QJsonValue("Debre Birhan");
        QTest::newRow("none stored")
            << QByteArray("en") << QJsonObject{} << QJsonValue(QJsonValue::Null);
    }
    void shopCarriesItsLocationAndLine() {
        QFETCH(QByteArray, language);
        QFETCH(QJsonObject, stored);
        QFETCH(QJsonValue, line);
        const QVariant column = stored.isEmpty()
                                    ? QVariant()
                                    : QVariant(QString::fromUtf8(QJsonDocument(stored).toJson()));
        server_->db().exec("UPDATE shops SET location = ? WHERE id = ?", {column, shop_});
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = "/shop";
        request.headers.append({"Authorization", ("Bearer " + owner_).toUtf8()});
        request.headers.append({"Accept-Language", language});
        const auto response = server_->handle(request);
        QCOMPARE(response.status, 200);
        const QJsonObject shop = QJsonDocument::fromJson(response.body).object();
        QCOMPARE(shop["location_line"], line);
        if (stored.isEmpty())
            QVERIFY(shop["location"].isNull());
        else
            QCOMPARE(shop["location"].toObject(), stored);
    }

private:
    zamo::test::LocalServerFixture server_;
    qint64 shop_ = 0;
    QString owner_;
};

QTEST_GUILESS_MAIN(SignupRoutesTest)
#include "signup_routes_test.moc"
