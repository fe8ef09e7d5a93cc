// The shop's payment QR codes on the local server: who may read and change them, a picture
// stored under a name of the server's and served under /photos/, fields saved without
// touching the picture, Remove, and pictures the server refuses.
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// Tiny pictures that decode, as the server checks every upload does.
QByteArray tinyPicture(const char* format, QRgb colour) {
    // RGB32 has no alpha channel, so the same image can be written in either format.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save(). It writes into bytes, which is declared
    // first and so outlives it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
QByteArray png() {
    return tinyPicture("PNG", 0xff2080c0);
}
QByteArray jpeg() {
    return tinyPicture("JPEG", 0xffc08020);
}

}  // namespace

// init() starts a server on a copy of the demo data and issues an owner's and a cashier's token.
// The slots then go through call() or put() for the JSON routes and through rawGet() or photo()
// for picture addresses, which are fetched with no token.
class PayQrRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        const qint64 shop = zamo::local::demoShopId(*server_);
        const qint64 ownerId =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong();
        owner_ = server_->issueToken("owner", ownerId, shop, "owner");
        // MIN(id) settles on one cashier when the shop has several.
        const qint64 cashierId =
            server_->db()
                .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                        {shop})
                .toLongLong();
        cashier_ = server_->issueToken("staff", cashierId, shop, "cashier");
    }
    void cleanup() { server_.stop(); }

    void tokensAndRoles() {
        // An empty token is an unknown caller and gets 401. The cashier below is known but not
        // allowed to write, which is 403.
        QCOMPARE(call("GET", "/shop/pay-qr", {}, {}).status, 401);
        QCOMPARE(call("PUT", "/shop/pay-qr", {{"kind", "cbe"}}, {}).status, 401);
        // The cashier's till shows the codes to customers but cannot change them.
        QCOMPARE(call("GET", "/shop/pay-qr", {}, cashier_).status, 200);
        // The owner sends this same body in pictureFieldsRemoveAndSave and gets 200, so the role
        // alone decides here.
        QCOMPARE(call("PUT", "/shop/pay-qr", {{"kind", "cbe"}, {"remove", true}}, cashier_).status,
                 403);
    }

    void theDemoShopHasATelebirrCode() {
        const QJsonObject codes = call("GET", "/shop/pay-qr", {}, cashier_).object();
        // The demo has no cbe entry. refusals() relies on this: a cbe entry found there could only
        // come from the refused request.
        QVERIFY(!codes.contains("cbe"));
        const QJsonObject telebirr = codes["telebirr"].toObject();
        QVERIFY(!telebirr["number"].toString().isEmpty());
        // These eight bytes open every PNG file. photo() gives empty bytes for any status but 200,
        // so a missing picture fails here too.
        QVERIFY(photo(telebirr["photo_url"].toString()).startsWith("\x89PNG\r\n\x1a\n"));
    }

    void pictureFieldsRemoveAndSave() {
        QJsonObject codes = put({{"kind", "cbe"},
                                 {"number", "  1000123456789 "},
                                 {"name", "Abebe"},
                                 {"image_base64", QString::fromLatin1(jpeg().toBase64())},
                                 {"remove", false}});
        QJsonObject cbe = codes["cbe"].toObject();
        // The spaces around the number are trimmed before it is stored.
        QCOMPARE(cbe["number"].toString(), QString("1000123456789"));
        const QString firstUrl = cbe["photo_url"].toString();
        QVERIFY(firstUrl.startsWith("/photos/") && firstUrl.endsWith(".jpg"));
        // jpeg() encodes the same pixels again, so equal bytes mean the upload is served back
        // unchanged.
        QCOMPARE(photo(firstUrl), jpeg());

        // Save alone leaves the stored picture as it was.
        codes = put({{"kind", "cbe"}, {"number", ""}, {"name", "Abebe G."}, {"remove", false}});
        cbe = codes["cbe"].toObject();
        QCOMPARE(cbe["photo_url"].toString(), firstUrl);
        // An empty number is stored as null, while the absent image_base64 leaves the picture
        // alone.
        QVERIFY(cbe["number"].isNull());
        QCOMPARE(cbe["name"].toString(), QString("Abebe G."));

        // A new picture replaces the old file.
        codes = put({{"kind", "cbe"},
                     {"image_base64", QString::fromLatin1(png().toBase64())},
                     {"remove", false}});
        const QString secondUrl = codes["cbe"].toObject()["photo_url"].toString();
        // The replacement gets a new name, and its ending follows the new format.
        QVERIFY(secondUrl != firstUrl && secondUrl.endsWith(".png"));
        QCOMPARE(rawGet(firstUrl).status, 404);

        // Remove takes the provider away with its picture; the other one stays.
        codes = put({{"kind", "cbe"}, {"remove", true}});
        QVERIFY(!codes.contains("cbe"));
        QVERIFY(codes.contains("telebirr"));
        QCOMPARE(rawGet(secondUrl).status, 404);
    }

    void refusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("unknown provider") << QJsonObject{{"kind", "bank"}, {"remove", false}};
        // Valid base64, but the six bytes are just the start of a GIF, with no image to decode.
        QTest::newRow("not a picture")
            << QJsonObject{{"kind", "cbe"},
                           {"image_base64", QString::fromLatin1(QByteArray("GIF89a").toBase64())}};
        QTest::newRow("not base64") << QJsonObject{{"kind", "cbe"}, {"image_base64", "%%%"}};
        // A real PNG with 2 MiB of filler behind it, so the data still begins as a proper picture.
        QTest::newRow("too large") << QJsonObject{
            {"kind", "cbe"},
            {"image_base64",
             QString::fromLatin1((png() + QByteArray(2 * 1024 * 1024, 'x')).toBase64())}};
        QTest::newRow("a long name") << QJsonObject{{"kind", "cbe"}, {"name", QString(200, 'a')}};
    }
    void refusals() {
        QFETCH(QJsonObject, body);
        QCOMPARE(call("PUT", "/shop/pay-qr", body, owner_).status, 422);
        // A refused request must leave nothing half saved.
        QVERIFY(!call("GET", "/shop/pay-qr", {}, owner_).object().contains("cbe"));
    }

    void onlyTheServersNamesAreServed_data() {
        QTest::addColumn<QString>("path");
        // rawGet() passes the path on as it stands, so %2F reaches the server still encoded.
        QTest::newRow("a path") << "/photos/..%2Fzamo.sqlite";
        QTest::newRow("the database") << "/photos/zamo.sqlite";
        QTest::newRow("no such picture") << "/photos/0123456789abcdef0123456789abcdef.png";
    }
    void onlyTheServersNamesAreServed() {
        QFETCH(QString, path);
        QCOMPARE(rawGet(path).status, 404);
    }

private:
    Reply call(const QString& method, const QString& path, const QJsonObject& body,
               const QString& token) {
        return zamo::test::callRoute(*server_, method, path,
                                     QJsonDocument(body).toJson(QJsonDocument::Compact), token);
    }
    QJsonObject put(const QJsonObject& body) {
        const Reply r = call("PUT", "/shop/pay-qr", body, owner_);
        // A failing QCOMPARE executes a bare return, which put() cannot do as it returns an
        // object. The lambda takes that return: the failure is recorded and put() goes on.
        [&] { QCOMPARE(r.status, 200); }();
        return r.object();
    }
    zamo::http::HttpResponse rawGet(const QString& path) {
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = path;
        request.rawPath = path;
        return server_->handle(request);
    }
    QByteArray photo(const QString& path) {
        const zamo::http::HttpResponse r = rawGet(path);
        return r.status == 200 ? r.body : QByteArray();
    }

    zamo::test::LocalServerFixture server_;
    QString owner_;
    QString cashier_;
};

// QImage encodes without a window system, so no GUI application is needed.
QTEST_GUILESS_MAIN(PayQrRoutesTest)
#include "pay_qr_routes_test.moc"
