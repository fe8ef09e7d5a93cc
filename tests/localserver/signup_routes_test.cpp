// The local server's answers to a business coming into being and to the shop's place: the list
// of places in both languages, the stored location and its address line on /shop.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "route_call.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::local::Row;
using zamo::test::Reply;

// Sends HTTP-shaped requests straight to an in-process local server and checks both the replies
// and the rows left in its database. Qt Test runs init before a test function, or before a single
// data row of it, and cleanup after it, so tests start from a new server and can't lean on one
// another. The demo shop, an owner token for it and the starting shop count are set up there and
// read by the tests. Requests go through the private helpers, which add the bearer token and the
// Idempotency-Key, or through a hand-built request where another header matters. Expected counts
// and names depend on the body that signupBody builds, so a change there must be carried into the
// tests.
class SignupRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failed check here makes Qt Test skip the test function, so tests don't run against a
    // server that failed to start.
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        shop_ = zamo::local::demoShopId(*server_);
        // The owner is read from the shop's own row, so the token issued below names an owner and
        // a shop that belong together.
        const qint64 ownerId =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        owner_ = server_->issueToken("owner", ownerId, shop_, "owner");
        // Tests compare against this baseline rather than a fixed number, so the demo data may
        // gain shops without breaking them.
        shopsBefore_ = server_->db().scalar("SELECT COUNT(*) FROM shops").toInt();
    }
    void cleanup() { server_.stop(); }

    void placesListCitiesAndSubcitiesInBothLanguages() {
        const Reply r = zamo::test::callRoute(*server_, "GET", "/public/places");
        QCOMPARE(r.status, 200);
        const QJsonArray cities = r.object()["cities"].toArray();
        // Also guards the index below: an empty list would fail here instead of at the first city.
        QVERIFY(cities.size() > 1);
        QCOMPARE(cities[0]["key"].toString(), QString("addis_ababa"));
        for (const QJsonValue& c : cities) {
            QVERIFY(!c["en"].toString().isEmpty());
            QVERIFY(!c["am"].toString().isEmpty());
        }
        const QJsonObject subs = r.object()["subcities"].toObject();
        // A lower bound, so the list may grow.
        QVERIFY(subs["addis_ababa"].toArray().size() >= 10);
        // A city without subcities has no key at all; an empty array under its name would fail
        // here.
        QVERIFY(!subs.contains("adama"));
    }

    // Rows give the Accept-Language value, the JSON written to the shop, and the line expected
    // back.
    void shopCarriesItsLocationAndLine_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QJsonValue>("line");
        // The latitude has no part in the expected lines; it is here to show that /shop returns
        // the whole stored object, number included.
        const QJsonObject full{{"city", "addis_ababa"},   {"subcity", "bole"},
                               {"area", "Megenagna"},     {"woreda", "08"},
                               {"landmark", "Edna Mall"}, {"lat", 9.02}};
        QTest::newRow("en") << QByteArray("en") << full
                            << QJsonValue(
                                   "Megenagna, Woreda 08, Bole, Addis Ababa, near Edna Mall");
        // City, subcity and the fixed words are translated and the separators are Ethiopic commas,
        // while the area and the landmark stay as typed. The word for "near" follows the landmark
        // here, so the line can't be made by swapping words in the English pattern.
        QTest::newRow("am") << QByteArray("am") << full
                            << QJsonValue("Megenagna፣ ወረዳ 08፣ ቦሌ፣ አዲስ አበባ፣ Edna Mall አጠገብ");
        // The city is not a key from the list, so it comes through unchanged, with no stray
        // separators for the parts that are missing.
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
        // An empty object stands for "nothing stored" and is written as SQL NULL, not as the text
        // of an empty JSON object.
        const QVariant column = stored.isEmpty()
                                    ? QVariant()
                                    : QVariant(QString::fromUtf8(QJsonDocument(stored).toJson()));
        server_->db().exec("UPDATE shops SET location = ? WHERE id = ?", {column, shop_});
        // Built by hand because the line depends on Accept-Language, which the get helper has no
        // parameter for.
        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = "/shop";
        request.headers.append({"Authorization", ("Bearer " + owner_).toUtf8()});
        request.headers.append({"Accept-Language", language});
        const auto response = server_->handle(request);
        QCOMPARE(response.status, 200);
        const QJsonObject shop = QJsonDocument::fromJson(response.body).object();
        // Compared as QJsonValue, so the type counts too: for the row with nothing stored the key
        // must be present and null. A missing key would read as undefined, which is not equal to
        // null.
        QCOMPARE(shop["location_line"], line);
        if (stored.isEmpty())
            QVERIFY(shop["location"].isNull());
        else
            QCOMPARE(shop["location"].toObject(), stored);
    }

    void signUpMakesOwnerBusinessAndItemsOnce() {
        const QJsonObject body = signupBody("0933445566", "selam1999");
        // The key goes out as the Idempotency-Key header, and the repeat further down must use the
        // same key and body to count as the same request.
        const Reply first = post("/auth/owner/signup", body, {}, "key-1");
        QCOMPARE(first.status, 200);
        QVERIFY(!first.object()["added_to_account"].toBool());
        const qint64 shop = first.object()["shop_id"].toInteger();
        // Two, for the Coffee and Tea in signupBody.
        QCOMPARE(
            server_->db().scalar("SELECT COUNT(*) FROM items WHERE shop_id = ?", {shop}).toInt(),
            2);
        // Compared as text because the TIN starts with zeros, which a numeric column or conversion
        // would drop.
        QCOMPARE(server_->db().scalar("SELECT tin FROM shops WHERE id = ?", {shop}).toString(),
                 QString("0012345678"));
        // The password is kept only as a hash.
        const QString hash =
            server_->db()
                .scalar("SELECT password_hash FROM owners WHERE phone = '0933445566'")
                .toString();
        QVERIFY(!hash.contains("selam1999"));
        // The same key again: the first reply, nothing made twice.
        const Reply again = post("/auth/owner/signup", body, {}, "key-1");
        QCOMPARE(again.status, 200);
        QCOMPARE(again.object()["shop_id"].toInteger(), shop);
        // Exactly one more than before, although two requests were sent.
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM shops").toInt(), shopsBefore_ + 1);
        // The new token works for the new business, and so does the repeat's own.
        const Reply mine = get("/shop", first.object()["token"].toString());
        QCOMPARE(mine.object()["name"].toString(), QString("Selam Cafe"));
        QCOMPARE(mine.object()["location"].toObject()["area"].toString(), QString("Piassa"));
        QCOMPARE(get("/shop", again.object()["token"].toString()).status, 200);
    }

    // Follows one kept reply through its life: what is stored, which body may fetch it again, and
    // when it lapses.
    void aKeptSignUpReplyHoldsNoTokenAnswersOnlyItsBodyAndExpires() {
        const QJsonObject body = signupBody("0933445566", "selam1999");
        const Reply first = post("/auth/owner/signup", body, {}, "key-1");
        QCOMPARE(first.status, 200);
        const QString token = first.object()["token"].toString();
        // Searches both stored columns for the raw token, so a reply kept word for word would be
        // caught.
        for (const Row& row : server_->db().all("SELECT body, session FROM kept_replies"))
            QVERIFY(!row.value("body").toString().contains(token) &&
                    !row.value("session").toString().contains(token));
        // The same key with an empty body, or another phone's sign-up: refused, not replayed.
        QJsonObject other = body;
        // Phone and key stay the same and the password alone changes, so one differing field is
        // enough to be refused.
        other["password"] = "guess2024";
        for (const QJsonObject& another : {QJsonObject{}, other}) {
            const Reply r = post("/auth/owner/signup", another, {}, "key-1");
            QCOMPARE(r.status, 422);
            QVERIFY(!r.object().contains("token"));
        }
        // A day later the key is forgotten: the same body is a sign-up of its own again, for
        // a phone that has an account now.
        server_->setClock([] { return QDateTime::currentSecsSinceEpoch() + 24 * 60 * 60 + 60; });
        // The server's clock now runs 86,460 seconds ahead, a minute past the day. The password
        // still matches the account, so the request adds a second business instead of failing.
        const Reply later = post("/auth/owner/signup", body, {}, "key-1");
        QCOMPARE(later.status, 200);
        QVERIFY(later.object()["added_to_account"].toBool());
        // One row, not two: the lapsed reply is gone and the new one has taken its place.
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM kept_replies").toInt(), 1);
    }

    // The three calls use different keys, so they are judged on their own and no kept reply is
    // returned. They also write the phone in three ways, which must all lead to the same account.
    void knownPhoneAddsWithItsPasswordOnly() {
        QVERIFY(post("/auth/owner/signup", signupBody("0933445566", "selam1999"), {}, "a").status ==
                200);
        const Reply wrong =
            post("/auth/owner/signup", signupBody("0933 445 566", "other2024"), {}, "b");
        // A wrong password for a known phone is a conflict, and no second account is made for it.
        QCOMPARE(wrong.status, 409);
        const Reply right =
            post("/auth/owner/signup", signupBody("+251933445566", "selam1999"), {}, "c");
        QCOMPARE(right.status, 200);
        QVERIFY(right.object()["added_to_account"].toBool());
        // Two shops, from the first and third calls; the refused one left nothing. The lookup also
        // shows that the phone is stored in its local form, whichever way it was typed.
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM shops JOIN owners ON owners.id = shops.owner_id "
                             "WHERE owners.phone = '0933445566'")
                     .toInt(),
                 2);
    }

    // Each row spoils one field of an otherwise valid sign-up, so a refusal can be traced to that
    // field.
    void refusedBodies_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Spaces alone count as no name.
        QTest::newRow("no shop name") << "shop_name" << QJsonValue("  ");
        QTest::newRow("a short TIN") << "tin" << QJsonValue("12345");
        QTest::newRow("a zero price")
            << "services"
            << QJsonValue(QJsonArray{QJsonObject{{"name", "A"}, {"price_santim", 0}}});
        QTest::newRow("a weak password") << "password" << QJsonValue("password");
        QTest::newRow("a short phone") << "phone" << QJsonValue("0911");
        QTest::newRow("a price in part santim")
            << "services"
            << QJsonValue(QJsonArray{QJsonObject{{"name", "A"}, {"price_santim", 15050.5}}});
        // Still a whole number that a double holds exactly, so it is refused for its size and not
        // for a fraction, unlike the row above.
        QTest::newRow("a price past the bound")
            << "services"
            << QJsonValue(QJsonArray{QJsonObject{{"name", "A"}, {"price_santim", 100000000001.0}}});
        QTest::newRow("an unknown business type") << "vertical" << QJsonValue("spaceship");
        // The character is given by its code point because it is invisible in an editor and would
        // reorder the text around it.
        QTest::newRow("a right-to-left override in the name")
            << "name" << QJsonValue(QString("Selam") + QChar(0x202E) + "efaC");
        QTest::newRow("a zero-width space in the shop name")
            << "shop_name" << QJsonValue(QString("Selam") + QChar(0x200B) + "Cafe");
        // Appended as a QChar because a NUL inside a C string literal would end the text early.
        // The QString keeps it, so the name has four characters.
        QTest::newRow("a NUL in an item")
            << "services"
            << QJsonValue(QJsonArray{
                   QJsonObject{{"name", QString("Tea") + QChar(0)}, {"price_santim", 100}}});
        // 1 << 20 is 1,048,576 characters. The answer must be the same 422 as for other bad
        // fields.
        QTest::newRow("a megabyte of shop name")
            << "shop_name" << QJsonValue(QString(1 << 20, 'x'));
    }
    void refusedBodies() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject body = signupBody("0933445566", "selam1999");
        body[key] = value;
        // The key is empty, so post sends no Idempotency-Key header; a sign-up has to be checked
        // without one too.
        QCOMPARE(post("/auth/owner/signup", body, {}, {}).status, 422);
        // The refusal must come before anything is written: no shop may be left behind.
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM shops").toInt(), shopsBefore_);
    }

    // The request leaves out the TIN, and the new shop must take the one set here on the shop that
    // the token belongs to.
    void addedBusinessIsTheOwnersAndUsesTheBranchTin() {
        server_->db().exec("UPDATE shops SET tin = '0099887766' WHERE id = ?", {shop_});
        // Phone and password are blank because the bearer token says who the owner is.
        QJsonObject body = signupBody("", "");
        body.remove("tin");
        const Reply added = post("/auth/owner/businesses", body, owner_, "k");
        QCOMPARE(added.status, 200);
        const qint64 shop = added.object()["shop_id"].toInteger();
        QCOMPARE(server_->db().scalar("SELECT tin FROM shops WHERE id = ?", {shop}).toString(),
                 QString("0099887766"));
        // The same owner, key and body give the same shop again.
        QCOMPARE(post("/auth/owner/businesses", body, owner_, "k").object()["shop_id"].toInteger(),
                 shop);
        // The key already has a kept reply, yet without a token the answer is 401, so knowing the
        // key does not replace signing in.
        QCOMPARE(post("/auth/owner/businesses", body, {}, "k").status, 401);
        QCOMPARE(post("/auth/owner/businesses", body, cashier(), "k2").status, 403);
    }

    void staffGetUniquePinsOnlyInTheReply() {
        QSet<QString> pins;
        for (int i = 0; i < 6; ++i) {
            const Reply r =
                post("/employees", {{"name", QString("Person %1").arg(i)}, {"role", "cashier"}},
                     owner_, {});
            QCOMPARE(r.status, 200);
            const QString pin = r.object()["pin"].toString();
            // Matched as text, so a PIN such as 0042 keeps its zeros and its four digits.
            QVERIFY(QRegularExpression("^[0-9]{4}$").match(pin).hasMatch());
            pins << pin;
            // What the table holds must differ from the PIN itself, which leaves the reply as the
            // place to read it.
            const QString hash = server_->db()
                                     .scalar("SELECT pin_hash FROM employees WHERE id = ?",
                                             {r.object()["id"].toInteger()})
                                     .toString();
            QVERIFY(!hash.isEmpty() && hash != pin);
        }
        // A set drops duplicates, so six entries mean that no two of the six people got the same
        // PIN.
        QCOMPARE(pins.size(), 6);
        // A blank name and an unknown role are bad input, 422; a cashier's well-formed request is
        // a matter of rights, 403.
        QCOMPARE(post("/employees", {{"name", " "}, {"role", "cashier"}}, owner_, {}).status, 422);
        QCOMPARE(post("/employees", {{"name", "X"}, {"role", "admin"}}, owner_, {}).status, 422);
        QCOMPARE(post("/employees", {{"name", "X"}, {"role", "cashier"}}, cashier(), {}).status,
                 403);
    }

    // The demo data holds a saved business for this phone. The test signs up with that phone,
    // tries to reach the business without confirming, confirms, restores once, and then finds the
    // offer gone. The order matters, since the later steps rely on what the earlier ones stored.
    void aSavedBusinessWaitsForTheConfirmedPhone() {
        const Reply signup =
            post("/auth/owner/signup", signupBody("0922334455", "selam1999"), {}, "s");
        QCOMPARE(signup.status, 200);
        const QString token = signup.object()["token"].toString();
        const qint64 savedId =
            server_->db()
                .scalar("SELECT id FROM saved_businesses WHERE owner_phone = '0922334455'")
                .toLongLong();
        const QString restore = QString("/store/saved-business/%1/restore").arg(savedId);
        const int staffBefore = server_->db().scalar("SELECT COUNT(*) FROM employees").toInt();
        // Typing the phone proves nothing: no name, no counts, no restore.
        const Reply offered = get("/store/saved-business", token);
        // The whole object is compared, so any further field in the reply would fail. The extra
        // parentheses keep the preprocessor from splitting the braces at their comma into more
        // macro arguments.
        QCOMPARE(offered.object(), (QJsonObject{{"confirm_phone", true}}));
        QCOMPARE(post(restore, {}, token, {}).status, 403);
        // The right account password doesn't open it either; what is asked for is a confirmed
        // phone.
        QCOMPARE(post(restore, {{"password", "selam1999"}}, token, {}).status, 403);
        // A confirmation of another phone does not count.
        QCOMPARE(post("/store/saved-business/confirm", {{"tg", confirmation("+251911000000")}},
                      token, {})
                     .status,
                 403);
        // The refused attempts must not have brought back any staff.
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM employees").toInt(), staffBefore);

        // The confirmation carries the phone in international form while the sign-up used the
        // local one, so the two must be matched as the same number.
        const Reply saved = post("/store/saved-business/confirm",
                                 {{"tg", confirmation("+251922334455")}}, token, {});
        QCOMPARE(saved.status, 200);
        QCOMPARE(saved.object()["shop_name"].toString(), QString("Selam Cafe"));
        QVERIFY(saved.object()["items"].toInt() > 0);
        QCOMPARE(saved.object()["staff"].toInt(), 2);
        // The same request that showed nothing but the prompt now gives the business: the
        // confirmation lasts beyond its own call.
        QCOMPARE(get("/store/saved-business", token).object()["id"].toInteger(), savedId);
        const Reply back = post(restore, {}, token, {});
        QCOMPARE(back.status, 200);
        QCOMPARE(back.object()["staff"].toArray().size(), 2);
        // The sign-up's own Coffee and Tea stay as typed; only the four others come back.
        const qint64 shop = signup.object()["shop_id"].toInteger();
        // Two typed items plus four restored ones make the six counted below.
        QCOMPARE(back.object()["items"].toInt(), 4);
        QCOMPARE(
            server_->db().scalar("SELECT COUNT(*) FROM items WHERE shop_id = ?", {shop}).toInt(),
            6);
        // Counting names without regard to case catches an item restored beside one that differs
        // in capitals alone.
        QCOMPARE(
            server_->db()
                .scalar("SELECT COUNT(DISTINCT lower(name)) FROM items WHERE shop_id = ?", {shop})
                .toInt(),
            6);
        // 3500 is the price from signupBody; a restore that overwrote items of the same name would
        // change it.
        QCOMPARE(server_->db()
                     .scalar("SELECT price_santim FROM items WHERE shop_id = ? AND name = 'Coffee'",
                             {shop})
                     .toInt(),
                 3500);
        // A restore uses the offer up, so it is no longer shown and a second attempt finds
        // nothing.
        QVERIFY(get("/store/saved-business", token).json.isNull());
        QCOMPARE(post(restore, {}, token, {}).status, 404);
        // Another owner sees nothing of it.
        QVERIFY(get("/store/saved-business", owner_).json.isNull());
    }

private:
    // A valid body for a sign-up. Coffee has no category and Tea has one, so both shapes of item
    // are accepted on the way.
    QJsonObject signupBody(const QString& phone, const QString& password) {
        return {{"shop_name", "Selam Cafe"},
                {"name", "Selam Tesfaye"},
                {"phone", phone},
                {"password", password},
                {"vertical", "cafe"},
                {"tin", "0012345678"},
                {"location", QJsonObject{{"city", "addis_ababa"}, {"area", "Piassa"}}},
                {"services", QJsonArray{QJsonObject{{"name", "Coffee"}, {"price_santim", 3500}},
                                        QJsonObject{{"name", "Tea"},
                                                    {"price_santim", 2000},
                                                    {"category", "Hot drinks"}}}}};
    }
    // A finished phone confirmation, as the bot leaves it, for the phone it shared.
    QString confirmation(const QString& phone) {
        // The table gets the hash and the caller gets the raw token, which is what the confirm
        // request must send. It expires 600 seconds from the real time, so a test that moves the
        // server's clock further than that would find it lapsed.
        const QString token = zamo::local::randomToken();
        server_->db().exec(
            "INSERT INTO phone_confirmations (token_hash, phone, expires_at) VALUES (?, ?, ?)",
            {zamo::local::tokenHash(token), phone, QDateTime::currentSecsSinceEpoch() + 600});
        return token;
    }
    // Takes the lowest id so that the choice is the same on every run. The token is of the staff
    // kind for the demo shop, which lets tests tell a 403 for a known person from a 401 for
    // nobody.
    QString cashier() {
        const qint64 id =
            server_->db()
                .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                        {shop_})
                .toLongLong();
        return server_->issueToken("staff", id, shop_, "cashier");
    }
    Reply get(const QString& path, const QString& token) {
        return zamo::test::callRoute(*server_, "GET", path, {}, token);
    }
    // Builds the request itself in order to set the Idempotency-Key. An empty token or key leaves
    // its header out entirely, which is how tests ask for an anonymous or unkeyed call.
    Reply post(const QString& path, const QJsonObject& body, const QString& token,
               const QByteArray& key) {
        zamo::http::HttpRequest request;
        request.method = "POST";
        request.path = request.rawPath = path;
        request.body = zamo::test::jsonBytes(body);
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        if (!token.isEmpty())
            request.headers.append({"Authorization", ("Bearer " + token).toUtf8()});
        if (!key.isEmpty()) request.headers.append({"Idempotency-Key", key});
        const auto response = server_->handle(request);
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        Reply r;
        r.status = response.status;
        // A body that is not a JSON object leaves json at its default, so callers should check the
        // status first.
        if (doc.isObject()) r.json = doc.object();
        return r;
    }

    // One fixture for the whole class, started and stopped around each test; the values below are
    // refreshed with it.
    zamo::test::LocalServerFixture server_;
    int shopsBefore_ = 0;
    qint64 shop_ = 0;
    QString owner_;
};

QTEST_GUILESS_MAIN(SignupRoutesTest)
#include "signup_routes_test.moc"
