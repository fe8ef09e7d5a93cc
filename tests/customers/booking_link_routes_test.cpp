// The booking link on the local server: who may read and change its settings, one key at a
// time within the choices, link names that cannot change what a path does and that no two
// shops share, and the public page with its QR code, poster and bookings as a customer's
// browser uses them.
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "../localserver/route_call.h"
#include "routes/bookings.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::callRoute;
using zamo::test::jsonBytes;
using zamo::test::Reply;

namespace {

// Start text in the minute form the booking route takes. The day is tomorrow, so the hour is still
// ahead whatever time the tests run; tomorrowAt(16) ends in "T16:00".
QString tomorrowAt(int hour, int minute = 0) {
    return QDateTime(QDate::currentDate().addDays(1), QTime(hour, minute))
        .toString("yyyy-MM-ddTHH:mm");
}

// An answer kept as bytes with its content type, for pages, pictures and PDFs that are not JSON.
// get() fills it.
struct Raw {
    int status = 0;
    QByteArray body;
    QByteArray type;
};

}  // namespace

// Runs the booking routes inside the process against a demo server. Qt Test calls init() before
// every test function and every data row, so renamed links, changed modes and new bookings do not
// reach the next one. The object itself lives on, and a _data function runs before init(), so it
// cannot rely on the server or on the ids. The tests change things through the routes and then
// read the result back from the routes or straight from the database.
class BookingLinkRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // On a failed start this check leaves init() and Qt skips the test, so the lines below do
        // not touch a server that is not running.
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        const qint64 ownerId =
            db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        // The token carries both the person and the shop, and requests made with it act on that
        // shop.
        owner_ = server_->issueToken("owner", ownerId, shop_, "owner");
        const qint64 cashierId =
            db().scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                        {shop_})
                .toLongLong();
        cashier_ = server_->issueToken("staff", cashierId, shop_, "cashier");
        // The demo owner has a second shop. The tests use it for a clash of link names and for an
        // item that belongs elsewhere.
        otherShop_ =
            db().scalar("SELECT id FROM shops WHERE owner_id = ? AND id <> ?", {ownerId, shop_})
                .toLongLong();
        // The same person as in owner_, but tied to the other shop, so a request with this token
        // reads and changes the other shop's settings.
        otherOwner_ = server_->issueToken("owner", ownerId, otherShop_, "owner");
        // The item the bookings ask for. It must be one that takes time, because an active item
        // without minutes is refused with 422 and the tests that expect 201 would fail.
        service_ =
            db().scalar("SELECT MIN(id) FROM items WHERE shop_id = ? AND active = 1", {shop_})
                .toLongLong();
    }
    // Qt calls this after a failed check too, so each init() starts from a stopped server.
    void cleanup() { server_.stop(); }

    // 401 answers a request with no token, 403 a person who is known but whose role may not make
    // the change.
    void tokensAndRoles() {
        QCOMPARE(callRoute(*server_, "GET", "/booking-settings").status, 401);
        QCOMPARE(patch({{"mode", "off"}}, {}).status, 401);
        // The cashier may look at the link, not change how it works.
        QCOMPARE(callRoute(*server_, "GET", "/booking-settings", {}, cashier_).status, 200);
        QCOMPARE(patch({{"mode", "off"}}, cashier_).status, 403);
        // Read after both refused changes. Each asked for "off", so "approve" here shows that
        // neither was written before the refusal.
        QCOMPARE(settings().value("mode").toString(), QString("approve"));  // the demo's
    }

    void settingsCarryTheLinks() {
        const QJsonObject s = settings();
        const QString slug = s.value("slug").toString();
        QVERIFY(!slug.isEmpty());
        QVERIFY(s.value("url").toString().endsWith("/b/" + slug));
        QCOMPARE(s.value("qr_url").toString(), s.value("url").toString() + "/qr.png");
        QCOMPARE(s.value("poster_url").toString(), s.value("url").toString() + "/poster.pdf");
        QCOMPARE(s.value("days").toInt(), 14);
        QCOMPARE(s.value("workers").toInt(), workers());  // the active barbers
        // The clash test needs a second barber: with only one, its loop for "anyone" would not run
        // at all.
        QVERIFY(workers() > 1);
        QVERIFY(s.value("telegram_url").toString().startsWith("https://t.me/"));
        // A Host header that is not this machine is never taken into the links.
        zamo::http::HttpRequest request;
        // Built by hand because the request needs a Host header of its own, so the token has to be
        // put in as a Bearer header here as well.
        request.method = "GET";
        request.path = request.rawPath = "/booking-settings";
        request.headers = {{"Authorization", ("Bearer " + owner_).toUtf8()},
                           {"Host", "evil.example\"><script>"}};
        const QJsonObject fromEvil =
            QJsonDocument::fromJson(server_->handle(request).body).object();
        // The link falls back to the loopback address. Only its front is compared, since the port
        // comes after it.
        QVERIFY(fromEvil.value("url").toString().startsWith("http://127.0.0.1:"));
    }

    // Each row sends one body and names the key to look at afterwards. A refused row expects the
    // demo's own value there, "approve" for mode and 14 for days.
    void oneKeyWithinTheChoices_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("after");
        QTest::newRow("mode auto")
            << QJsonObject{{"mode", "auto"}} << 200 << "mode" << QJsonValue("auto");
        QTest::newRow("mode off") << QJsonObject{{"mode", "off"}} << 200 << "mode"
                                  << QJsonValue("off");
        QTest::newRow("unknown mode")
            << QJsonObject{{"mode", "instant"}} << 422 << "mode" << QJsonValue("approve");
        QTest::newRow("30 days") << QJsonObject{{"days", 30}} << 200 << "days" << QJsonValue(30);
        // A whole number is not enough, it must be one of the choices: 10 is refused and 14 stays.
        QTest::newRow("10 days") << QJsonObject{{"days", 10}} << 422 << "days" << QJsonValue(14);
        // Text is not turned into a number, even when it reads as one.
        QTest::newRow("days as text")
            << QJsonObject{{"days", "7"}} << 422 << "days" << QJsonValue(14);
        // 7.5 must be refused, not cut down to 7, so the stored 14 has to survive.
        QTest::newRow("days with a fraction")
            << QJsonObject{{"days", 7.5}} << 422 << "days" << QJsonValue(14);
        // "off" is accepted on its own in an earlier row. Beside a second key the body is refused
        // and mode stays "approve", so a refused change does not leave its first key behind.
        QTest::newRow("two keys at once")
            << QJsonObject{{"mode", "off"}, {"days", 7}} << 422 << "mode" << QJsonValue("approve");
        QTest::newRow("no key") << QJsonObject{} << 422 << "days" << QJsonValue(14);
        // The number of workers is part of the settings that are read, but it is counted from the
        // active barbers and cannot be set.
        QTest::newRow("another setting")
            << QJsonObject{{"workers", 5}} << 422 << "mode" << QJsonValue("approve");
    }
    // An accepted change is checked in the reply and again with a fresh read, which shows it was
    // stored. For a refused one only the fresh read counts.
    void oneKeyWithinTheChoices() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QJsonValue, after);
        const Reply reply = patch(body, owner_);
        QCOMPARE(reply.status, status);
        if (status == 200) QCOMPARE(reply.object().value(key), after);  // the whole settings
        QCOMPARE(settings().value(key), after);
    }

    // "taken" means that the server accepts the name, not that another shop has it. The rows stand
    // on both sides of the length limits: 3 and 40 letters pass, 2 and 41 do not.
    void linkNamesThatCannotChangeAPath_data() {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("taken");
        QTest::newRow("letters, digits and -") << "abebe-2" << true;
        QTest::newRow("three") << "abc" << true;
        QTest::newRow("forty") << QString(40, 'a') << true;
        // The server refuses capitals and does not lower them itself; linkNameBody() on the
        // settings page does that before sending.
        QTest::newRow("capitals") << "Abebe" << false;
        QTest::newRow("two") << "ab" << false;
        QTest::newRow("forty-one") << QString(41, 'a') << false;
        QTest::newRow("a slash") << "a/../admin" << false;
        // "%2F" is an encoded slash, so once decoded in an address this name would become two path
        // parts.
        QTest::newRow("percent") << "a%2Fb" << false;
        QTest::newRow("a blank") << "my shop" << false;
        QTest::newRow("not English") << "ዛሞ-ሱቅ" << false;
        QTest::newRow("markup") << "<b>x</b>" << false;
    }
    void linkNamesThatCannotChangeAPath() {
        QFETCH(QString, slug);
        QFETCH(bool, taken);
        // Read before the change, because a refused name must leave exactly this one in place.
        const QString before = settings().value("slug").toString();
        const Reply reply = patch({{"slug", slug}}, owner_);
        QCOMPARE(reply.status, taken ? 200 : 422);
        QCOMPARE(settings().value("slug").toString(), taken ? slug : before);
        if (!taken) QVERIFY(!reply.json.toObject().value("detail").toArray().isEmpty());
    }

    void aRenamedLinkLeavesTheOldOne() {
        const QString old = settings().value("slug").toString();
        // Shows that the old link works first, so the 404s below come from the rename and not from
        // a link that never answered.
        QCOMPARE(get("/b/" + old).status, 200);
        QCOMPARE(patch({{"slug", "new-name"}}, owner_).status, 200);
        for (const QString& path :
             {"/b/" + old, "/b/" + old + "/qr.png", "/b/" + old + "/poster.pdf"})
            QCOMPARE(get(path).status, 404);
        QCOMPARE(get("/b/new-name").status, 200);
        // The body is one the page would accept, at an hour that is open, so the 404 can only be
        // about the link name.
        QCOMPARE(postBooking("/b/" + old, bookingBody(tomorrowAt(11))).status, 404);
    }

    // The second shop asks for the first shop's name and is refused. The last step sends the first
    // shop its own name, which a check that forgets to leave out the asking shop would refuse.
    void noTwoShopsShareALinkName() {
        const QString mine = settings().value("slug").toString();
        const Reply other = callRoute(*server_, "GET", "/booking-settings", {}, otherOwner_);
        // The two names must differ at the start, or the request below would be the shop keeping
        // its own name.
        QVERIFY(other.object().value("slug").toString() != mine);
        const Reply refused = callRoute(*server_, "PATCH", "/booking-settings",
                                        jsonBytes({{"slug", mine}}), otherOwner_);
        QCOMPARE(refused.status, 422);
        // A 422 carries a list under "detail", and the sentence for the user is in the "msg" of
        // its first entry.
        QCOMPARE(refused.json.toObject().value("detail").toArray().first()["msg"].toString(),
                 QString("Another business has this link name. Choose another."));
        // Keeping one's own name is no clash.
        QCOMPARE(patch({{"slug", mine}}, owner_).status, 200);
    }

    void qrPictureAndPosterAreRealFiles() {
        const QString link = "/b/" + settings().value("slug").toString();
        const Raw qr = get(link + "/qr.png");
        QCOMPARE(qr.status, 200);
        QCOMPARE(qr.type, QByteArray("image/png"));
        // Decoding the bytes as PNG catches a body that is broken or empty although the status and
        // type are right.
        const QImage picture = QImage::fromData(qr.body, "PNG");
        QVERIFY(!picture.isNull());
        // A QR code is square, so unequal sides would mean a stretched or cropped picture.
        QCOMPARE(picture.width(), picture.height());
        const Raw poster = get(link + "/poster.pdf");
        QCOMPARE(poster.status, 200);
        QCOMPARE(poster.type, QByteArray("application/pdf"));
        // Only the opening mark of a PDF is checked; what the poster shows is not read.
        QVERIFY(poster.body.startsWith("%PDF"));
    }

    // "booking" is the status the new row must have. When it is empty the test expects no form, no
    // row and a refusal.
    void theModeDecidesWhatABookingBecomes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("booking");  // empty: none is made
        QTest::newRow("auto") << "auto" << 201 << "booked";
        QTest::newRow("approve") << "approve" << 201 << "requested";
        QTest::newRow("off") << "off" << 403 << "";
    }
    // Follows one mode from the page through the booking to the stored row. The form and the
    // shop's phone exclude each other: customers either book here or are told where to call.
    void theModeDecidesWhatABookingBecomes() {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QString, booking);
        // Set to a known number, so that the page and the refusal can be searched for it.
        db().exec("UPDATE shops SET phone = '0911000111' WHERE id = ?", {shop_});
        QCOMPARE(patch({{"mode", mode}}, owner_).status, 200);
        const QString link = "/b/" + settings().value("slug").toString();
        const Raw page = get(link);
        QCOMPARE(page.status, 200);
        QCOMPARE(page.body.contains("<form"), !booking.isEmpty());
        QCOMPARE(page.body.contains("0911000111"), booking.isEmpty());  // off shows the phone
        const Reply reply = postBooking(link, bookingBody(tomorrowAt(11)));
        QCOMPARE(reply.status, status);
        // The phone keeps the demo's bookings out. The join gives one row for each booked service,
        // so a size of 1 means one booking with one service, and a booking without a customer or
        // service would not show up.
        const QList<zamo::local::Row> made = db().all(
            "SELECT b.status, b.source, b.start_at, c.name AS customer, s.position, s.name AS "
            "service FROM bookings b JOIN customers c ON c.id = b.customer_id "
            "JOIN booking_services s ON s.booking_id = b.id WHERE b.shop_id = ? AND b.phone = ?",
            {shop_, "0933445566"});
        QCOMPARE(made.size(), booking.isEmpty() ? 0 : 1);
        if (booking.isEmpty()) {
            // The refusal also gives the phone, for a customer whose page was open before the link
            // was turned off.
            QVERIFY(reply.detail().contains("0911000111"));
            return;
        }
        QCOMPARE(reply.object().value("status").toString(), booking);
        QCOMPARE(made.first().value("status").toString(), booking);
        QCOMPARE(made.first().value("source").toString(), QString("web"));
        // Stored as the till's bookings store it: the shop's clock, a new customer for a new
        // phone, the service named at its place.
        const QDateTime asked = QDateTime::fromString(tomorrowAt(11), "yyyy-MM-ddTHH:mm");
        // The column holds a number, not the text that was sent, so the asked time goes through
        // the same conversion before comparing.
        QCOMPARE(made.first().value("start_at").toLongLong(), zamo::local::bookingMinuteOf(asked));
        QCOMPARE(made.first().value("customer").toString(), QString("Selam Worku"));
        // Places are counted from 1, not from 0.
        QCOMPARE(made.first().value("position").toInt(), 1);
        QCOMPARE(made.first().value("service").toString(),
                 db().scalar("SELECT name FROM items WHERE id = ?", {service_}).toString());
    }

    // The phone decides who the customer is, not the name: the body still says "Selam Worku", yet
    // the booking goes to the customer who has that number and no customer is added.
    void aKnownPhoneIsThatCustomer() {
        const QString link = "/b/" + settings().value("slug").toString();
        const auto known = db().one(
            "SELECT id, phone FROM customers WHERE shop_id = ? AND phone IS NOT NULL ORDER BY id",
            {shop_});
        QVERIFY(known);
        const qint64 before = db().scalar("SELECT COUNT(*) FROM customers").toLongLong();
        QJsonObject body = bookingBody(tomorrowAt(16));
        body["phone"] = known->value("phone").toString();
        QCOMPARE(postBooking(link, body).status, 201);
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM customers").toLongLong(), before);
        // The demo has web bookings of its own, so the highest id picks the one just made.
        QCOMPARE(db().scalar("SELECT customer_id FROM bookings WHERE source = 'web' ORDER BY id "
                             "DESC LIMIT 1")
                     .toLongLong(),
                 known->value("id").toLongLong());
    }

    // With three barbers, the first booking takes one by name, the loop fills the other two, and
    // the next request for anyone gets 409. The demo's mode is "approve", so requests that nobody
    // has confirmed yet hold the time as well.
    void bookingsClashAsTheyWouldAtTheCounter() {
        const QString link = "/b/" + settings().value("slug").toString();
        const qint64 barber =
            db().scalar(
                    "SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'barber' "
                    "AND active = 1",
                    {shop_})
                .toLongLong();
        // An hour the demo's bookings leave free for everyone.
        QJsonObject withBarber = bookingBody(tomorrowAt(16));
        withBarber["employee_id"] = barber;
        QCOMPARE(postBooking(link, withBarber).status, 201);
        QCOMPARE(postBooking(link, withBarber).status, 409);  // that person is taken
        // Anyone: the other barbers are still free, then nobody is.
        for (int free = workers() - 1; free > 0; --free)
            QCOMPARE(postBooking(link, bookingBody(tomorrowAt(16))).status, 201);
        QCOMPARE(postBooking(link, bookingBody(tomorrowAt(16))).status, 409);
        // The page no longer offers the time.
        QVERIFY(!get(link).body.contains(tomorrowAt(16).toUtf8() + ":00\""));
        // The next hour is still offered, so 16:00 is missing because it is full and not because
        // the page lists no times.
        QVERIFY(get(link).body.contains(tomorrowAt(17).toUtf8() + ":00\""));
    }

    // Runs before init(), so on a first or single run service_ is still 0 and bookingBody() puts 0
    // in the rows. The test function swaps in the real id.
    void aBookingOnlyFromWhatThePageOffers_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        const QJsonObject good = bookingBody(tomorrowAt(11));
        // Works on a copy, so each row differs from the accepted body in one value and the 422 can
        // be put down to that value.
        auto with = [&](const char* key, const QJsonValue& value) {
            QJsonObject b = good;
            b[key] = value;
            return b;
        };
        const QString past = QDateTime::currentDateTime().addDays(-1).toString("yyyy-MM-ddTHH:mm");
        // 40 days is past the demo's 14 and also past the 30 that the settings accept.
        const QString beyond =
            QDateTime(QDate::currentDate().addDays(40), QTime(10, 0)).toString("yyyy-MM-ddTHH:mm");
        QTest::newRow("offered") << good << 201;
        QTest::newRow("no name") << with("name", "  ") << 422;
        QTest::newRow("name too long") << with("name", QString(121, 'a')) << 422;
        QTest::newRow("no phone") << with("phone", "") << 422;
        QTest::newRow("letters for a phone") << with("phone", "call me") << 422;
        QTest::newRow("unknown service") << with("service_id", 999999) << 422;
        QTest::newRow("service as text") << with("service_id", "1") << 422;
        QTest::newRow("unknown person") << with("employee_id", 999999) << 422;
        QTest::newRow("in the past") << with("start", past) << 422;
        QTest::newRow("beyond the days ahead") << with("start", beyond) << 422;
        QTest::newRow("before opening") << with("start", tomorrowAt(7)) << 422;
        QTest::newRow("not a time") << with("start", "soon") << 422;
    }
    void aBookingOnlyFromWhatThePageOffers() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // Only a numeric 0 is replaced. toInteger() also gives 0 for the text "1", so without
        // isDouble() the "service as text" row would get a valid id and be booked.
        if (body.value("service_id").toInteger() == 0 && body.value("service_id").isDouble())
            body["service_id"] = service_;
        const qint64 before = db().scalar("SELECT COUNT(*) FROM bookings").toLongLong();
        const Reply reply = postBooking("/b/" + settings().value("slug").toString(), body);
        QCOMPARE(reply.status, status);
        // Counts the whole table: a refused body must add nothing, an accepted one exactly one
        // row.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM bookings").toLongLong(),
                 before + (status == 201 ? 1 : 0));
    }

    // An item can exist and still not be bookable here, because it belongs to the other shop or
    // has no minutes. Both get the same 422 as an unknown id.
    void onlyTheShopsServicesAreOffered() {
        const QString link = "/b/" + settings().value("slug").toString();
        const qint64 theirs =
            db().scalar("SELECT MIN(id) FROM items WHERE shop_id = ?", {otherShop_}).toLongLong();
        // A product on the shelf takes no time: it is sold, not booked.
        const auto product = db().one(
            "SELECT id, name FROM items WHERE shop_id = ? AND active = 1 AND minutes IS NULL",
            {shop_});
        QVERIFY(product);
        QVERIFY(!get(link).body.contains(product->value("name").toString().toUtf8()));
        for (const qint64 id : {theirs, product->value("id").toLongLong()}) {
            QJsonObject body = bookingBody(tomorrowAt(11));
            body["service_id"] = id;
            QCOMPARE(postBooking(link, body).status, 422);
        }
    }

    void thePageEscapesNamesAndShowsNoCustomer() {
        // Written straight to the database, so the markup is stored as it is and the page has to
        // do the escaping.
        db().exec("UPDATE shops SET name = ? WHERE id = ?",
                  {"Abebe's <script>alert(1)</script>", shop_});
        db().exec("UPDATE items SET name = ? WHERE id = ?", {"Cut \"&\" <b>shave</b>", service_});
        const QString link = "/b/" + settings().value("slug").toString();
        // Made before the page is read, so that there is a fresh customer whom the page could show
        // by mistake.
        QCOMPARE(postBooking(link, bookingBody(tomorrowAt(14))).status, 201);
        const Raw page = get(link);
        QCOMPARE(page.status, 200);
        QVERIFY(page.type.startsWith("text/html"));
        // The search starts after the apostrophe in the name, so it does not matter how the page
        // writes that sign.
        QVERIFY(page.body.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        QVERIFY(!page.body.contains("<script>alert"));
        QVERIFY(page.body.contains("Cut &quot;&amp;&quot; &lt;b&gt;shave&lt;/b&gt;"));
        // Neither this customer nor the demo's requests are on the public page.
        QStringList secrets{"Selam Worku", "0933445566"};
        for (const zamo::local::Row& r :
             db().all("SELECT c.name, c.phone FROM bookings b JOIN customers c ON c.id = "
                      "b.customer_id WHERE b.shop_id = ? AND b.source = 'web'",
                      {shop_}))
            secrets << r.value("name").toString() << r.value("phone").toString();
        // The list starts with two entries, so more than two means that the query found bookings
        // and the loop checks more than the fixed values.
        QVERIFY(secrets.size() > 2);
        for (const QString& secret : secrets)
            QVERIFY2(!page.body.contains(secret.toUtf8()), qPrintable(secret));
    }

    void theDemoWaitsForApproval() {
        QCOMPARE(settings().value("mode").toString(), QString("approve"));
        const QList<zamo::local::Row> requests =
            db().all("SELECT status FROM bookings WHERE shop_id = ? AND source = 'web'", {shop_});
        // Without this an empty list would pass the loop with nothing checked.
        QVERIFY(!requests.isEmpty());
        for (const zamo::local::Row& r : requests)
            QCOMPARE(r.value("status").toString(), QString("requested"));
    }

private:
    // The running server's own database, so tests see what the routes wrote. Use it only between
    // init() and cleanup().
    zamo::local::Database& db() { return server_->db(); }
    // Counted afresh by the rule the settings are expected to follow: active barbers of this shop,
    // not cashiers.
    int workers() {
        return db()
            .scalar(
                "SELECT COUNT(*) FROM employees WHERE shop_id = ? AND active = 1 "
                "AND role = 'barber'",
                {shop_})
            .toInt();
    }
    // Asks the server anew on each call as the shop's owner, so it shows what is stored and not
    // what an earlier reply said.
    QJsonObject settings() {
        return callRoute(*server_, "GET", "/booking-settings", {}, owner_).object();
    }
    // An empty token stands for nobody signed in.
    Reply patch(const QJsonObject& body, const QString& token) {
        return callRoute(*server_, "PATCH", "/booking-settings", jsonBytes(body), token);
    }
    QJsonObject bookingBody(const QString& start) const {
        // service_id 0 is filled in with the shop's first service.
        return {{"name", "Selam Worku"},
                {"phone", "0933445566"},
                {"service_id", service_ ? service_ : 0},
                {"start", start}};
    }
    // Sends no token, since a customer books without signing in.
    Reply postBooking(const QString& link, const QJsonObject& body) {
        return callRoute(*server_, "POST", link + "/bookings", jsonBytes(body));
    }
    // Goes to the server directly because the tests need the raw bytes and the content type. It
    // sends no token either.
    Raw get(const QString& path) {
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = path;
        const zamo::http::HttpResponse response = server_->handle(request);
        return {response.status, response.body, response.header("Content-Type")};
    }

    zamo::test::LocalServerFixture server_;
    // The ids and tokens are set again by each init() and keep the last test's values until then.
    qint64 shop_ = 0;
    qint64 otherShop_ = 0;
    qint64 service_ = 0;
    QString owner_;
    QString cashier_;
    QString otherOwner_;
};

// Starts an application with GUI support if Qt's GUI module is linked in. The moc include below is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(BookingLinkRoutesTest)
#include "booking_link_routes_test.moc"
