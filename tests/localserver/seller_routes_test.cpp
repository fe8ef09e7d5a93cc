// The local server's seller sign-up, its terms and privacy pages, and the phone confirmation
// with the bot's stand-in page, answered in-process.
#include <QDateTime>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

#include "route_call.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::Reply;

namespace {

// Prefix of the page a seller opens to share the phone number. The confirmation's token is
// appended to it, so page, share and status request all name the same confirmation.
const QString kStandIn = QStringLiteral("/local-tool/phone-bot/");

// A form that sign-up accepts as it is. Tests alter one field of it, so a refusal can only come
// from that field.
QJsonObject seller(const QString& phone = QStringLiteral("+251911223344")) {
    return {{"name", "Meron Alemu"},
            {"phone", phone},
            {"password", "selam1999"},
            {"store_name", "Meda Shop"},
            {"area", "Bole"}};
}

}  // namespace

// Requests go straight into the server's handle(), without a socket. The server's time comes from
// now_, so a test can let minutes pass without waiting.
class SellerRoutesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. When a check fails here, Qt Test skips the test
    // itself, so server_ is not used unstarted.
    void init() {
        QVERIFY2(server_.start(), qPrintable(server_.error()));
        now_ = QDateTime::currentSecsSinceEpoch();
        // The lambda reads now_ on each call, so adding to now_ later moves the server's time at
        // once.
        server_->setClock([this] { return now_; });
    }
    void cleanup() { server_.stop(); }

    void signupOpensASellerBusinessAndItsOwner_data() {
        QTest::addColumn<QString>("storeName");
        QTest::addColumn<QString>("businessName");
        QTest::newRow("named store") << "Meda Shop"
                                     << "Meda Shop";
        QTest::newRow("no store name: the person's") << ""
                                                     << "Meron Alemu";
    }
    void signupOpensASellerBusinessAndItsOwner() {
        QFETCH(QString, storeName);
        QFETCH(QString, businessName);
        QJsonObject body = seller();
        // An empty name in the row means the field is left out of the body, not sent as an empty
        // string.
        if (storeName.isEmpty()) body.remove("store_name");
        const Reply r = post("/auth/seller/signup", body);
        QCOMPARE(r.status, 200);
        const qint64 shopId = r.object()["shop_id"].toInteger();
        // Both tables have a name column. The owner's is aliased, so that "name" means the shop's
        // in the checks below.
        const auto shop = server_->db().one(
            "SELECT shops.name, vertical, seller_area, owners.name AS owner, owners.phone, password_hash "
            "FROM shops JOIN owners ON owners.id = shops.owner_id WHERE shops.id = ?",
            {shopId});
        QVERIFY(shop);
        QCOMPARE(shop->value("name").toString(), businessName);
        QCOMPARE(shop->value("vertical").toString(), QStringLiteral("seller"));
        QCOMPARE(shop->value("seller_area").toString(), QStringLiteral("Bole"));
        QCOMPARE(shop->value("owner").toString(), QStringLiteral("Meron Alemu"));
        // Sent as +251911223344 and stored in the local form: the country code 251 gives way to a
        // leading 0.
        QCOMPARE(shop->value("phone").toString(), QStringLiteral("0911223344"));
        QVERIFY(shop->value("password_hash").toString().startsWith("pbkdf2_sha256$"));

        // Sign-up also logs the seller in: the token it returns must already belong to the owner
        // of the new shop.
        const auto who = server_->tokens().find(r.object()["token"].toString());
        QVERIFY(who);
        QCOMPARE(who->role, QStringLiteral("owner"));
        QCOMPARE(who->shopId, shopId);
        // The seller comes back through the till's owner login, with any form of the phone.
        const Reply login =
            post("/auth/owner/login", {{"phone", "0911 22 33 44"}, {"password", "selam1999"}});
        QCOMPARE(login.status, 200);
        QCOMPARE(login.object()["shop_id"].toInteger(), shopId);
        QCOMPARE(login.object()["vertical"].toString(), QStringLiteral("seller"));
    }

    // Each row spoils one field of the valid form, and the others stay good. "se1" has letters and
    // a digit, so only its length is wrong; "selamselam" is long enough and lacks only the digit.
    void signupChecksTheFormAgain_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("one letter") << "name"
                                    << " M "
                                    << "Write your name";
        QTest::newRow("eight digits") << "phone"
                                      << "+91122334"
                                      << "Enter a valid phone number";
        QTest::newRow("no digit")
            << "password"
            << "selamselam"
            << "Use letters and numbers in the password, for example selam1999";
        QTest::newRow("short") << "password"
                               << "se1"
                               << "The password needs at least 8 characters";
        QTest::newRow("area of blanks") << "area"
                                        << "   "
                                        << "Write your area, for example Bole or CMC";
        // A null QString, unlike the blanks above, tells the test to remove the field.
        QTest::newRow("no area") << "area" << QString()
                                 << "Write your area, for example Bole or CMC";
    }
    void signupChecksTheFormAgain() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QJsonObject body = seller();
        if (value.isNull())
            body.remove(key);
        else
            body[key] = value;
        const Reply r = post("/auth/seller/signup", body);
        QCOMPARE(r.status, 422);
        // For a refused form, detail is a list of entries with a msg. Reply::detail() expects a
        // string and would give an empty one here, so the list is read directly.
        QCOMPARE(r.json["detail"][0]["msg"].toString(), message);
        // A refused form must leave nothing behind, not even the owner's row without a shop.
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM owners").toInt(), 0);
    }

    void aPhoneWithAnAccountIsRefused() {
        QCOMPARE(post("/auth/seller/signup", seller()).status, 200);
        // The same number written with dashes. It is refused only if numbers are compared in their
        // stored form, 0911223344, and not as typed.
        const Reply again = post("/auth/seller/signup", seller("0911-223-344"));
        QCOMPARE(again.status, 409);
        QVERIFY(again.detail().contains("already has an account"));
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM shops").toInt(), 1);
    }

    void termsAndPrivacyArePages_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("terms") << "/terms";
        QTest::newRow("privacy") << "/privacy";
    }
    void termsAndPrivacyArePages() {
        QFETCH(QString, path);
        // Uses call() because Reply keeps only the status and decoded JSON, while this needs the
        // header and the HTML text.
        const auto response = call("GET", path);
        QCOMPARE(response.status, 200);
        QVERIFY(response.header("Content-Type").startsWith("text/html"));
        QVERIFY(response.body.contains("<h1>"));
    }

    // ---- phone confirmation

    void confirmationWaitsUntilThePhoneIsShared() {
        const Reply start = post("/public/phone/tg/start", {});
        QCOMPARE(start.status, 200);
        const QString token = start.object()["token"].toString();
        const QUrl url(start.object()["url"].toString());
        // Whoever has the token can ask for the status without a login, so it must be too long to
        // guess.
        QVERIFY(token.size() >= 32);
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(url.path(), kStandIn + token);
        // Only a hash is kept: the data folder does not hold a token that confirms.
        QCOMPARE(
            server_->db()
                .scalar("SELECT COUNT(*) FROM phone_confirmations WHERE token_hash = ?", {token})
                .toInt(),
            0);

        // The whole object is compared, so a phone key must not appear while the answer is still
        // pending.
        QCOMPARE(status(token).object(), (QJsonObject{{"status", "pending"}}));
        // The address has to be given: call() leaves it null by default, and the page answers 403
        // to a null address.
        const auto page = call("GET", url.path(), {}, QHostAddress::LocalHost);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("Share my phone number"));

        // What the page's form sends.
        const auto shared =
            call("POST", url.path(), R"({"phone":"+251 911-22-33-44"})", QHostAddress::LocalHost);
        QCOMPARE(shared.status, 200);
        // Spaces and dashes are dropped but the country code stays, unlike the 0911223344 form
        // that sign-up stores.
        QCOMPARE(status(token).object(),
                 (QJsonObject{{"status", "done"}, {"phone", "+251911223344"}}));
    }

    void standInServesOnlyThisMachine_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("page") << "GET";
        QTest::newRow("share") << "POST";
    }
    void standInServesOnlyThisMachine() {
        QFETCH(QString, method);
        const QString token = post("/public/phone/tg/start", {}).object()["token"].toString();
        const QByteArray body = R"({"phone":"0911223344"})";
        // One address from the local network and one null address: a sender whose address is not
        // known is refused too.
        for (const QHostAddress& other :
             {QHostAddress(QStringLiteral("192.168.1.20")), QHostAddress()}) {
            QCOMPARE(call(method, kStandIn + token, body, other).status, 403);
        }
        // The 403 alone would not show that the phone in the refused POST was ignored; the status
        // still being pending does.
        QCOMPARE(status(token).object()["status"].toString(), QStringLiteral("pending"));
    }

    void confirmationEndsAfterTenMinutes() {
        const QString token = post("/public/phone/tg/start", {}).object()["token"].toString();
        // 9 * 60 = 540 seconds is within the ten minutes. The 61 added below make 601, just past
        // 600. The status request in between must not prolong the life, or the second one would
        // still get 200.
        now_ += 9 * 60;
        QCOMPARE(status(token).status, 200);
        now_ += 61;
        QCOMPARE(status(token).status, 404);
        // Sharing the phone after the end is refused as well, so a late share cannot revive the
        // confirmation.
        QCOMPARE(
            call("POST", kStandIn + token, R"({"phone":"0911223344"})", QHostAddress::LocalHost)
                .status,
            404);
        // A token that was never issued gets the same 404 as one that has ended.
        QCOMPARE(status("made-up").status, 404);
    }

private:
    // Sends no token, as these routes are used before anyone has logged in. An empty object still
    // goes out as the body {}.
    Reply post(const QString& path, const QJsonObject& body) {
        return zamo::test::callRoute(*server_, "POST", path, zamo::test::jsonBytes(body));
    }
    // Encoding keeps a "/" or "?" in a token from changing the path; callRoute would cut the path
    // at a "?".
    Reply status(const QString& token) {
        return zamo::test::callRoute(*server_, "GET",
                                     "/public/phone/tg/" + QUrl::toPercentEncoding(token));
    }
    // Unlike callRoute, this sets the sender's address and returns the raw response. It does not
    // split off a query, so the path must not contain one.
    zamo::http::HttpResponse call(const QString& method, const QString& path,
                                  const QByteArray& body = {}, const QHostAddress& from = {}) {
        zamo::http::HttpRequest request;
        request.method = method;
        request.path = request.rawPath = path;
        request.body = body;
        if (!body.isEmpty())
            request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        request.remoteAddress = from;
        return server_->handle(request);
    }

    zamo::test::LocalServerFixture server_;
    // Seconds since the epoch, set anew by init().
    qint64 now_ = 0;
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SellerRoutesTest)
#include "seller_routes_test.moc"
