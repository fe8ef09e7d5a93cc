// The local server's sign-in routes, answered in-process (no socket) so each case is quick.
#include <unistd.h>

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

#include "route_call.h"
#include "routes/routes.h"
#include "server/local_server.h"
#include "server/secrets.h"
#include "support/local_server_fixture.h"

using zamo::http::HttpRequest;
using zamo::http::HttpResponse;
using zamo::local::LocalServer;
using zamo::local::LocalServerOptions;

namespace {

using zamo::test::Reply;

// Everything written to stderr while it lives, for the lines the server writes to its log.
class StderrCapture {
public:
    // The order matters. The file is opened first because it has no descriptor to hand to dup2
    // before that, and the real stderr is duplicated into saved_ before descriptor 2 is
    // overwritten, since the copy is the only way back to it.
    StderrCapture() {
        file_.open();
        // Pushes out text that was buffered before the capture began, so it reaches the old stderr
        // and not the captured file.
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    // Reading ends the capture: stderr is put back first, which also flushes the last buffered
    // lines into the file, and only then is the file read. Whatever is written after the first
    // call goes to the real stderr, so a test calls this once the request under watch has been
    // answered.
    QString text() {
        restore();
        // The redirected descriptor shares its file offset with file_, so after the server's
        // writes the position is at the end and a read without the seek would find nothing.
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    // Runs from both text() and the destructor. The first run sets saved_ to -1 and later ones
    // return at once, so the saved descriptor is not closed twice, by which time its number might
    // belong to another open file.
    void restore() {
        if (saved_ < 0) return;
        // Must come before the dup2 below: text still in the buffer would otherwise land on the
        // real stderr and be missing from the capture.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    // Destroyed after the destructor's body has run, so descriptor 2 points at the real stderr
    // again before this file is closed and removed.
    QTemporaryFile file_;
    int saved_ = -1;
};

}  // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and calls init() and cleanup() around every single row. Failed-try counts, locks and the
// moved clock therefore start from init() in each row. The helpers at the bottom send a request
// straight to a server object and give back its parsed reply; time passes for the server only when
// a test adds seconds to now_.
class SigninRoutesTest : public QObject {
    Q_OBJECT

private slots:
    // Fills the database with two owners, three shops and five employees. Several tests lean on
    // details of these rows, such as equal ids, a shared PIN or a missing Telegram chat, so a
    // change here can quietly take the point out of a case further down.
    void init() {
        QVERIFY2(server_.start(), qPrintable(server_.error()));
        now_ = QDateTime::currentSecsSinceEpoch();
        // The lambda reads now_ at each call, so a later "now_ += 300" moves the server five
        // minutes on without setting the clock again or sleeping.
        server_->setClock([this] { return now_; });

        auto& db = server_->db();
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        owner_ = db.insert(
            "INSERT INTO owners (phone, name, password_hash, telegram_chat_id, created_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {"0911223344", "Abebe", server_->hashSecret("selam1999"), "chat-1", now});
        // Differs from the first owner in two ways the tests use: the password is marked as
        // temporary, and there is no telegram_chat_id, so a forgotten-password request for this
        // phone yields no code.
        other_ = db.insert(
            "INSERT INTO owners (phone, name, password_hash, must_change_password, created_at) "
            "VALUES (?, ?, ?, 1, ?)",
            {"0922000000", "Tigist", server_->hashSecret("temp1234"), now});
        shop_ = db.insert(
            "INSERT INTO shops (name, vertical, created_at, owner_id) VALUES (?, ?, ?, ?)",
            {"Abebe Barbers", "barbershop", now, owner_});
        // A second shop for the same owner gives the switch tests a legitimate target, and lets
        // the login tests check which of the two a fresh session opens.
        secondShop_ = db.insert(
            "INSERT INTO shops (name, vertical, created_at, owner_id) VALUES (?, ?, ?, ?)",
            {"Abebe Café", "cafe", now, owner_});
        otherShop_ = db.insert(
            "INSERT INTO shops (name, vertical, created_at, owner_id) VALUES (?, ?, ?, ?)",
            {"Tigist Boutique", "boutique", now, other_});
        // A null pin is stored as a null pin_hash, meaning no PIN was set, while any other value
        // is hashed by the server itself. An empty string would not do for "no PIN", because it
        // would be hashed like any other text.
        auto employee = [&](qint64 shop, const QString& name, const QString& role,
                            const QVariant& pin, int active) {
            return db.insert(
                "INSERT INTO employees (shop_id, name, role, pin_hash, active, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {shop, name, role,
                 pin.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(server_->hashSecret(pin.toString())),
                 active, now});
        };
        // The order of these inserts matters: Yonas is the second employee just as Tigist is the
        // second owner, which gives both the same id. staffTokensNeverActAsTheOwner() depends on
        // that overlap and checks it first.
        selam_ = employee(shop_, "Selam", "cashier", "4821", 1);
        yonas_ = employee(shop_, "Yonas", "barber", "1111", 1);
        gone_ = employee(shop_, "Gone", "cashier", "2222", 0);
        noPin_ = employee(shop_, "New", "cashier", QVariant(), 1);
        // Has the same PIN as Selam but works in the other shop, so a login that matched on the
        // PIN alone and ignored the shop would be caught.
        elsewhere_ = employee(otherShop_, "Elsewhere", "cashier", "4821", 1);
    }
    // The restarted server works on the fixture's folder, so it is closed before the fixture is
    // stopped. After a "restart" step the fixture's server has been stopped already, and stop()
    // simply runs again here.
    void cleanup() {
        restarted_.reset();
        server_.stop();
    }

    // ---- owner login

    void ownerLogsInWithAnyFormOfThePhone_data() {
        // The account is stored as 0911223344. The rows reach it once blanks and dashes are
        // dropped and a leading 251 gives way to 0: "911-223-344" becomes 911223344 and then
        // 0911223344.
        QTest::addColumn<QString>("phone");
        QTest::newRow("local") << "0911223344";
        QTest::newRow("international with blanks") << " +251 911 22 33 44 ";
        QTest::newRow("country code without plus") << "251911223344";
        QTest::newRow("without the leading zero") << "911-223-344";
    }
    void ownerLogsInWithAnyFormOfThePhone() {
        QFETCH(QString, phone);
        const Reply r = post("/auth/owner/login", {{"phone", phone}, {"password", "selam1999"}});
        QCOMPARE(r.status, 200);
        // This owner has two shops; a login without a choice opens the one inserted first, and the
        // other is reached through the switch route.
        QCOMPARE(r.object()["shop_id"].toInteger(), shop_);
        QCOMPARE(r.object()["must_change_password"].toBool(), false);
        // Looks the token up in the server's own store, so the test proves that a session exists
        // for the right person and not merely that some text came back.
        const auto who = server_->tokens().find(r.object()["token"].toString());
        QVERIFY(who.has_value());
        QCOMPARE(who->role, QStringLiteral("owner"));
        QCOMPARE(who->subjectId, owner_);
    }

    void ownerLoginRefusesWithOneMessage_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "0911223344"
                                        << "selam2000";
        // The phone is accepted with stray blanks, the password is not: it is compared exactly as
        // typed, so "selam1999 " is a different password.
        QTest::newRow("password with a trailing blank") << "0911223344"
                                                        << "selam1999 ";
        QTest::newRow("unknown phone") << "0933333333"
                                       << "selam1999";
    }
    // An unknown phone and a wrong password must give the same status and text, or the answer
    // would tell which phones have an account.
    void ownerLoginRefusesWithOneMessage() {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        const Reply r = post("/auth/owner/login", {{"phone", phone}, {"password", password}});
        QCOMPARE(r.status, 401);
        QCOMPARE(r.detail(), QStringLiteral("Wrong phone number or password"));
    }

    // The temporary password does let its owner in; the flag in the reply is what tells the app to
    // ask for a new one.
    void ownerLoginNamesATemporaryPassword() {
        const Reply r =
            post("/auth/owner/login", {{"phone", "0922000000"}, {"password", "temp1234"}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object()["must_change_password"].toBool(), true);
        QCOMPARE(r.object()["shop_id"].toInteger(), otherShop_);
    }

    void ownerSwitchesOnlyToTheirOwnBusinesses() {
        const QString token = ownerToken();
        // Switching hands out a new token bound to the chosen shop. The old token is used again
        // below and gets 403, not 401, which shows that the switch did not end the session it
        // started from.
        Reply r = post("/auth/owner/switch", {{"shop_id", secondShop_}}, token);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object()["shop_id"].toInteger(), secondShop_);
        QCOMPARE(r.object()["vertical"].toString(), QStringLiteral("cafe"));
        QCOMPARE(*server_->tokens().find(r.object()["token"].toString())->shopId, secondShop_);

        r = post("/auth/owner/switch", {{"shop_id", otherShop_}}, token);
        QCOMPARE(r.status, 403);
        // The two refusals differ: a cashier is known but not allowed, hence 403, while a request
        // without a token is not known at all, hence 401.
        QCOMPARE(post("/auth/owner/switch", {{"shop_id", shop_}}, cashierToken()).status, 403);
        QCOMPARE(post("/auth/owner/switch", {{"shop_id", shop_}}).status, 401);
    }

    void staffTokensNeverActAsTheOwner() {
        // An employee whose role reads "owner" is still an employee, and their id is no
        // owner's: here Yonas's employee id is also Tigist's owner id.
        QVERIFY2(yonas_ == other_, "the fixture's ids no longer overlap");
        // Written directly to the table, to build the hardest case: a staff session whose role
        // text and numeric id both match an owner.
        server_->db().exec("UPDATE employees SET role = 'owner' WHERE id = ?", {yonas_});
        const QString token = post("/auth/staff/login",
                                   {{"shop_id", shop_}, {"employee_id", yonas_}, {"pin", "1111"}})
                                  .object()["token"]
                                  .toString();
        QVERIFY(!token.isEmpty());
        QCOMPARE(post("/auth/owner/switch", {{"shop_id", otherShop_}}, token).status, 403);
        QCOMPARE(post("/auth/owner/device-key", {}, token).status, 403);
        // The old password given here is really Tigist's, so a server that took the staff id for
        // an owner id would accept the change. The login that follows proves her password is still
        // the same.
        QCOMPARE(post("/auth/owner/password",
                      {{"old_password", "temp1234"}, {"new_password", "taken2024"}}, token)
                     .status,
                 403);
        QCOMPARE(
            post("/auth/owner/login", {{"phone", "0922000000"}, {"password", "temp1234"}}).status,
            200);
    }

    // ---- device keys

    void deviceKeyLetsTheOwnerInUntilItIsDeleted() {
        // Only an owner's session can obtain a key: no token gives 401 and a cashier's gives 403.
        QCOMPARE(post("/auth/owner/device-key", {}).status, 401);
        QCOMPARE(post("/auth/owner/device-key", {}, cashierToken()).status, 403);
        const Reply issued = post("/auth/owner/device-key", {}, ownerToken());
        QCOMPARE(issued.status, 200);
        const QString key = issued.object()["key"].toString();
        QVERIFY(key.size() >= 32);
        // Goes through every column of every stored key, so the key in clear would be found
        // wherever it was kept. The database may hold only something derived from it.
        for (const auto& row : server_->db().all("SELECT * FROM device_keys"))
            for (const QVariant& value : row) QVERIFY(!value.toString().contains(key));

        Reply r = post("/auth/owner/device-login", {{"key", key}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object()["shop_id"].toInteger(), shop_);
        QVERIFY(server_->tokens().find(r.object()["token"].toString()).has_value());

        // Giving the key up needs no session, only the key.
        QCOMPARE(post("/auth/owner/device-key/delete", {{"key", key}}).status, 200);
        r = post("/auth/owner/device-login", {{"key", key}});
        QCOMPARE(r.status, 401);
        QVERIFY(r.detail().contains("no longer valid"));
        QCOMPARE(post("/auth/owner/device-login", {{"key", "made-up"}}).status, 401);
        // Deleting a key that does not exist also answers 200, so the route does not tell a caller
        // whether a guessed key was real, and a repeated delete does no harm.
        QCOMPARE(post("/auth/owner/device-key/delete", {{"key", "made-up"}}).status, 200);
    }

    // ---- staff

    // A refusal is worded in the language the app asks for; the first language named decides.
    void refusalsFollowTheAskedLanguage_data() {
        QTest::addColumn<QByteArray>("acceptLanguage");
        QTest::addColumn<bool>("amharic");
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("en") << QByteArray("en") << false;
        QTest::newRow("am") << QByteArray("am") << true;
        // A region suffix still counts as the language, so am-ET is Amharic. In the next row am is
        // listed too, but en-US stands before it and English wins.
        QTest::newRow("am-ET first") << QByteArray("am-ET, en;q=0.5") << true;
        QTest::newRow("en first") << QByteArray("en-US,am;q=0.8") << false;
        // Guards against matching on the first two letters: "amx" begins with "am" but is another
        // language tag.
        QTest::newRow("amx is not am") << QByteArray("amx") << false;
    }
    void refusalsFollowTheAskedLanguage() {
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(bool, amharic);
        // Builds the request by hand because post() has no way to pass an Accept-Language header.
        // With an empty value the header is left out altogether, which is the "none" row.
        auto send = [&](const QJsonObject& body) {
            zamo::http::HttpRequest request;
            request.method = "POST";
            request.path = request.rawPath = "/auth/staff/login";
            request.body = QJsonDocument(body).toJson();
            request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
            if (!acceptLanguage.isEmpty())
                request.headers.append({"Accept-Language", acceptLanguage});
            return QJsonDocument::fromJson(server_->handle(request).body).object();
        };
        const QJsonObject wrongPin =
            send({{"shop_id", shop_}, {"employee_id", selam_}, {"pin", "0000"}});
        QCOMPARE(wrongPin["detail"].toString(), amharic ? QStringLiteral("ፒኑ ተሳስቷል። እንደገና ይሞክሩ።")
                                                        : QStringLiteral("Wrong PIN. Try again."));
        // Rejected input: the entries' messages, the field names untouched.
        const QJsonObject missing = send({{"shop_id", shop_}, {"employee_id", selam_}});
        // For rejected input detail is a list of entries and not a text. Each entry has a message
        // to show, which is translated, and a location whose last part is the field name, which
        // the app needs unchanged.
        const QJsonObject entry = missing["detail"].toArray().first().toObject();
        QCOMPARE(entry["msg"].toString(),
                 amharic ? QStringLiteral("ይህ መስክ መሞላት አለበት") : QStringLiteral("Field required"));
        QCOMPARE(entry["loc"].toArray().last().toString(), QStringLiteral("pin"));
    }

    void staffLogsInByShopEmployeeAndPin_data() {
        // The people and shops are given as words because a _data slot runs before init(), when
        // the ids are not yet known. The test slot turns the words into ids.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("status");
        QTest::newRow("cashier, right PIN") << "selam"
                                            << "own"
                                            << "4821" << 200;
        QTest::newRow("barber, right PIN") << "yonas"
                                           << "own"
                                           << "1111" << 200;
        QTest::newRow("wrong PIN") << "selam"
                                   << "own"
                                   << "4822" << 401;
        // 1111 is a valid PIN in the same shop, but it is Yonas's; a PIN counts only together with
        // the employee it belongs to.
        QTest::newRow("PIN of another person") << "selam"
                                               << "own"
                                               << "1111" << 401;
        // Both the person and the PIN are right here, and only the shop is wrong. The next row
        // turns this round: a right person and PIN sent with another shop's id.
        QTest::newRow("employee of another shop") << "elsewhere"
                                                  << "own"
                                                  << "4821" << 401;
        QTest::newRow("right person, other shop id") << "selam"
                                                     << "other"
                                                     << "4821" << 401;
        // The PIN matches the stored hash, so the refusal can come only from the active flag being
        // 0.
        QTest::newRow("no longer employed") << "gone"
                                            << "own"
                                            << "2222" << 401;
        // An empty PIN must not count as a match for an employee who has no PIN stored.
        QTest::newRow("no PIN set") << "nopin"
                                    << "own"
                                    << "" << 401;
    }
    void staffLogsInByShopEmployeeAndPin() {
        QFETCH(QString, who);
        QFETCH(QString, shop);
        QFETCH(QString, pin);
        QFETCH(int, status);
        const QHash<QString, qint64> ids{{"selam", selam_},
                                         {"yonas", yonas_},
                                         {"elsewhere", elsewhere_},
                                         {"gone", gone_},
                                         {"nopin", noPin_}};
        const qint64 shopId = shop == "own" ? shop_ : otherShop_;
        const Reply r = post("/auth/staff/login",
                             {{"shop_id", shopId}, {"employee_id", ids[who]}, {"pin", pin}});
        QCOMPARE(r.status, status);
        if (status != 200) {
            // Each refusal reads the same, so the answer does not reveal whether the shop, the
            // person or the PIN was at fault.
            QCOMPARE(r.detail(), QStringLiteral("Wrong PIN. Try again."));
            return;
        }
        const auto record = server_->tokens().find(r.object()["token"].toString());
        QVERIFY(record.has_value());
        QCOMPARE(record->kind, QStringLiteral("staff"));
        QCOMPARE(record->subjectId, ids[who]);
        QCOMPARE(*record->shopId, shop_);
        QCOMPARE(r.object()["role"].toString(), record->role);
    }

    // Missing and mistyped fields get 422, unlike a wrong PIN with its 401. The second element of
    // loc names the field, here employee_id.
    void staffLoginNeedsEveryField() {
        const Reply r = post("/auth/staff/login", {{"shop_id", shop_}, {"pin", "4821"}});
        QCOMPARE(r.status, 422);
        QCOMPARE(r.json["detail"][0]["loc"][1].toString(), QStringLiteral("employee_id"));
        // A PIN sent as a number is not taken for the text "4821".
        QCOMPARE(
            post("/auth/staff/login", {{"shop_id", shop_}, {"employee_id", selam_}, {"pin", 4821}})
                .status,
            422);
    }

    // Whatever a client sends, the answer is a JSON refusal and the server carries on: bodies
    // of the wrong kind, fields of the wrong type, and numbers no id can be.
    void malformedBodiesAreRefusedWithJson_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("asOwner");
        auto row = [](const char* name, const char* path, const char* body, bool asOwner) {
            QTest::newRow(name) << QString(path) << QByteArray(body) << asOwner;
        };
        // The credentials inside the list are right, so only the kind of the body can be the
        // reason for the refusal. The typed rows below follow the same idea and keep the other
        // fields valid.
        row("login: a list", "/auth/owner/login",
            R"([{"phone":"0911223344","password":"selam1999"}])", false);
        row("login: a bare text", "/auth/owner/login", R"("0911223344")", false);
        row("login: a bare number", "/auth/owner/login", "5", false);
        row("login: phone as a number", "/auth/owner/login",
            R"({"phone":911223344,"password":"selam1999"})", false);
        row("login: password as an object", "/auth/owner/login",
            R"({"phone":"0911223344","password":{"p":"selam1999"}})", false);
        // 1e400 is larger than a double can hold, so it tests how a number that overflows while
        // being parsed is dealt with.
        row("login: a number beyond JSON", "/auth/owner/login",
            R"({"phone":"0911223344","password":1e400})", false);
        row("switch: id far beyond qint64", "/auth/owner/switch", R"({"shop_id":1e300})", true);
        // This is 2 to the power of 63, one more than the largest qint64, 9223372036854775807. As
        // a double it sits exactly on the edge, where a careless range check lets it through and
        // the conversion to an integer is undefined.
        row("switch: id just past qint64", "/auth/owner/switch",
            R"({"shop_id":9223372036854775808})", true);
        row("switch: id far below qint64", "/auth/owner/switch", R"({"shop_id":-1e19})", true);
        row("switch: id as a text", "/auth/owner/switch", R"({"shop_id":"2"})", true);
        // A fraction must be refused and not cut down to 1, which could be the id of a real shop.
        row("switch: id with a fraction", "/auth/owner/switch", R"({"shop_id":1.5})", true);
        row("staff login: huge employee id", "/auth/staff/login",
            R"({"shop_id":1,"employee_id":1e19,"pin":"4821"})", false);
        // The smallest qint64 is about -9.22e18, so -9.3e18 lies just below it and checks the
        // lower bound as the rows above check the upper one.
        row("staff login: huge shop id", "/auth/staff/login",
            R"({"shop_id":-9.3e18,"employee_id":1,"pin":"4821"})", false);
        row("device login: key as a number", "/auth/owner/device-login", R"({"key":12345})", false);
        row("key delete: key as a list", "/auth/owner/device-key/delete", R"({"key":["k"]})",
            false);
        row("password: new one as a list", "/auth/owner/password",
            R"({"old_password":"selam1999","new_password":["abebe2024"]})", true);
        row("forgot: phone is null", "/auth/owner/forgot", R"({"phone":null})", false);
        row("reset: code as a number", "/auth/owner/reset",
            R"({"phone":"0911223344","code":123456,"new_password":"abebe2024"})", false);
    }
    void malformedBodiesAreRefusedWithJson() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, asOwner);
        // Sent as raw bytes, since a QJsonObject cannot hold a top-level list or 1e400. Routes
        // that need a session get a valid token, otherwise they would answer 401 and the body
        // would not be what was tested.
        const Reply r = answerRaw(*server_, "POST", path, body, asOwner ? ownerToken() : QString());
        QCOMPARE(r.status, 422);
        const QJsonValue detail = r.object()["detail"];
        // The detail may be a plain text or a list of entries, depending on what was wrong. Either
        // will do, but it must not be empty.
        QVERIFY2(!detail.toString().isEmpty() || !detail.toArray().isEmpty(), body.constData());
        QCOMPARE(ownerToken().isEmpty(), false);  // and the server carries on
    }

    void loginListShowsActiveStaffAndNothingSecret() {
        const Reply r = request("GET", QStringLiteral("/staff/login-list/%1").arg(shop_), {});
        QCOMPARE(r.status, 200);
        QStringList names;
        for (const QJsonValue& v : r.json.toArray()) {
            const QJsonObject person = v.toObject();
            names << person["name"].toString();
            QStringList keys = person.keys();
            keys.sort();
            // Compares the whole set of keys, so any extra field, such as the PIN hash, fails the
            // test. A new public field has to be added here on purpose.
            QCOMPARE(keys, (QStringList{"id", "name", "photo_url", "role"}));
            QVERIFY(person["photo_url"].isNull());
        }
        // The names come back in alphabetical order, not in the order of insertion. "Gone" is
        // missing because that employee is inactive, while "New" is listed although no PIN is set.
        QCOMPARE(names, (QStringList{"New", "Selam", "Yonas"}));
        QCOMPARE(request("GET", "/staff/login-list/9999", {}).status, 404);
        // An id that is not a number is answered like an unknown shop, with 404.
        QCOMPARE(request("GET", "/staff/login-list/abc", {}).status, 404);
    }

    // ---- password change and reset

    void passwordChangeChecksTheOldOneAndTheRule_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << "temp1234"
                                  << "tigist2024" << 200;
        QTest::newRow("wrong current password") << "temp12345"
                                                << "tigist2024" << 400;
        // "ab12" has letters and digits and fails on length alone; "abcdefghij" is ten characters
        // long and fails only for want of a digit. Each row breaks one part of the rule.
        QTest::newRow("too short") << "temp1234"
                                   << "ab12" << 422;
        QTest::newRow("no digit") << "temp1234"
                                  << "abcdefghij" << 422;
    }
    void passwordChangeChecksTheOldOneAndTheRule() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(int, status);
        const QString token =
            post("/auth/owner/login", {{"phone", "0922000000"}, {"password", "temp1234"}})
                .object()["token"]
                .toString();
        const Reply r = post("/auth/owner/password",
                             {{"old_password", oldPassword}, {"new_password", newPassword}}, token);
        QCOMPARE(r.status, status);
        // After a refused change the old password must still work, and after an accepted one the
        // new password must. Logging in with whichever applies shows the stored state and not just
        // the status of the reply.
        const QString works = status == 200 ? newPassword : "temp1234";
        const Reply login =
            post("/auth/owner/login", {{"phone", "0922000000"}, {"password", works}});
        QCOMPARE(login.status, 200);
        // The mark for a temporary password is cleared by a successful change and by nothing else
        // here: a refused attempt leaves it set.
        QCOMPARE(login.object()["must_change_password"].toBool(), status != 200);
        if (status == 200) {
            QCOMPARE(post("/auth/owner/login", {{"phone", "0922000000"}, {"password", "temp1234"}})
                         .status,
                     401);
        }
    }

    // Whether a phone has an account, or its Telegram, must not show in the answer; only the
    // owner the bot can reach gets a code.
    void forgotAnswersAlikeForEveryPhone() {
        // In order: an owner with a Telegram chat, an owner without one, and a phone nobody has.
        // Only the first may lead to a code.
        const QStringList phones{"0911223344", "0922 000 000", "0999999999"};
        QList<Reply> replies;
        QString log;
        for (const QString& phone : phones) {
            // A fresh capture for each request; text() puts stderr back before the next round
            // redirects it again.
            StderrCapture capture;
            replies << post("/auth/owner/forgot", {{"phone", phone}});
            log += capture.text();
        }
        for (const Reply& r : replies) {
            QCOMPARE(r.status, 200);
            // Compares the complete bodies, so even a small difference between a known and an
            // unknown phone shows up.
            QCOMPARE(r.object(), replies.first().object());
        }
        QVERIFY(!replies.first().object()["support_phone"].toString().isEmpty());
        // The replies look alike, so the difference is checked where the caller cannot see it: one
        // line in the log and one row in password_resets, both for the first phone.
        QCOMPARE(log.count("password reset code for"), 1);
        QVERIFY(log.contains("reset code for 0911223344"));
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM password_resets").toInt(), 1);
    }

    // One address may not walk through the phone numbers: its forgot and sign-up questions
    // are counted together; another address is not held up by them.
    void accountQuestionsAreLimitedPerAddress() {
        // Builds the request itself in order to set remoteAddress, which post() has no argument
        // for and which the limit is counted by.
        const auto ask = [&](const QString& path, const QJsonObject& body, const char* from) {
            zamo::http::HttpRequest request;
            request.method = "POST";
            request.path = request.rawPath = path;
            request.body = QJsonDocument(body).toJson();
            request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
            request.remoteAddress = QHostAddress(QString(from));
            return server_->handle(request).status;
        };
        const QJsonObject signup{{"shop_name", "Shop"},
                                 {"name", "Name"},
                                 {"phone", ""},
                                 {"password", "selam1999"},
                                 {"vertical", "cafe"}};
        // Even rounds ask the forgot route and odd ones the sign-up route, fifteen each, so
        // neither reaches thirty by itself. The phone changes every round, from 0944000000 to
        // 0944000029, which keeps limits tied to one phone out of the picture.
        for (int i = 0; i < 30; ++i) {
            QJsonObject body = signup;
            body["phone"] = QString("09440000%1").arg(i, 2, 10, QChar('0'));
            const int status =
                i % 2 ? ask("/auth/owner/signup", body, "10.0.0.7")
                      : ask("/auth/owner/forgot", {{"phone", body["phone"]}}, "10.0.0.7");
            QVERIFY2(status == 200, qPrintable(QString("question %1: %2").arg(i + 1).arg(status)));
        }
        QCOMPARE(ask("/auth/owner/forgot", {{"phone", "0911223344"}}, "10.0.0.7"), 429);
        QJsonObject another = signup;
        another["phone"] = "0944000099";
        QCOMPARE(ask("/auth/owner/signup", another, "10.0.0.7"), 429);
        QCOMPARE(ask("/auth/owner/forgot", {{"phone", "0911223344"}}, "10.0.0.8"), 200);
    }

    void resetCodeFromTheLogSetsANewPasswordOnce() {
        const QString code = requestCode();
        QVERIFY2(QRegularExpression("^\\d{6}$").match(code).hasMatch(), qPrintable(code));
        // The row may hold only a hash of the code; six digits readable in the table would let
        // anyone with the file reset the password.
        QVERIFY(!server_->db()
                     .scalar("SELECT code_hash FROM password_resets WHERE owner_id = ?", {owner_})
                     .toString()
                     .contains(code));

        // A password against the rule keeps the code for a second try.
        Reply r = reset(code, "short1");
        QCOMPARE(r.status, 422);
        // Blanks around the code are forgiven, as happens when it is copied from a message. This
        // also shows that the refused password before it did not use up the code.
        r = reset(" " + code + " ", "abebe2024");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object()["shop_id"].toInteger(), shop_);
        // A successful reset signs the owner in straight away, so no separate login is needed.
        QCOMPARE(server_->tokens().find(r.object()["token"].toString())->role,
                 QStringLiteral("owner"));
        QCOMPARE(
            post("/auth/owner/login", {{"phone", "0911223344"}, {"password", "abebe2024"}}).status,
            200);
        QCOMPARE(reset(code, "again2024").status, 400);  // used up
    }

    void resetCodeEndsAfterFiveWrongTriesOrFifteenMinutes() {
        QString code = requestCode();
        // Picks a value that is certain to differ from the real code, even in the rare case that
        // the code is 000000.
        const QString wrong = code == "000000" ? "111111" : "000000";
        for (int i = 0; i < 5; ++i) {
            const Reply r = reset(wrong, "abebe2024");
            QCOMPARE(r.status, 400);
            QCOMPARE(r.detail(), QStringLiteral("Wrong or expired code. Ask for a new code."));
        }
        // The right code now fails as well: five wrong tries finish the code itself, so a sixth
        // guess cannot succeed by luck.
        QCOMPARE(reset(code, "abebe2024").status, 400);

        code = requestCode();
        // Rewrites the stored expiry to a moment that has passed, so the case needs neither a wait
        // nor a step of the clock.
        server_->db().exec("UPDATE password_resets SET expires_at = ?",
                           {QDateTime::currentSecsSinceEpoch() - 1});
        QCOMPARE(reset(code, "abebe2024").status, 400);
        // None of the refused resets touched the password, so the old one still opens the account.
        QCOMPARE(
            post("/auth/owner/login", {{"phone", "0911223344"}, {"password", "selam1999"}}).status,
            200);
    }

    // ---- limits on guessing

    // Each step is "what ... status": "pin <who> <pin>", "password <phone> <password>",
    // "code" (ask for a reset code), "reset right|wrong", "wait <seconds>" (on the server's
    // clock) or "restart" (a new server on the same folder).
    void guessingStopsAtTheLimits_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("lastDetail");
        const QStringList fiveWrongPins(5, "pin selam 0000 401");
        const QStringList fiveWrongPasswords(5, "password 0911223344 wrong1999 401");
        // The fifth wrong PIN is still answered 401 and sets the lock. From then on the PIN is not
        // judged, so the right one gets 429 as well and a guesser learns nothing from it.
        QTest::newRow("the sixth wrong PIN is refused, and so is the right one")
            << fiveWrongPins + QStringList{"pin selam 0000 429", "pin selam 4821 429"}
            << "Too many wrong tries. Wait 5 minutes and try again.";
        // Eight wrong PINs in total but no more than four in a row; the right PIN between them
        // clears the count.
        QTest::newRow("a right PIN starts the count again")
            << QStringList(4, "pin selam 0000 401") + QStringList{"pin selam 4821 200"} +
                   QStringList(4, "pin selam 0000 401") + QStringList{"pin selam 4821 200"}
            << "";
        // One second is left after 299. The time in the message is rounded up, so it says "a
        // minute" and not zero minutes.
        QTest::newRow("the lock ends after five minutes")
            << fiveWrongPins + QStringList{"wait 299", "pin selam 4821 429"}
            << "Too many wrong tries. Wait a minute and try again.";
        // At exactly 300 seconds the lock is over and a right PIN is accepted. It takes five new
        // mistakes, not one, to lock again.
        QTest::newRow("after the lock, five more wrong PINs lock again")
            << fiveWrongPins + QStringList{"wait 300", "pin selam 4821 200"} + fiveWrongPins +
                   QStringList{"pin selam 4821 429"}
            << "Too many wrong tries. Wait 5 minutes and try again.";
        // The count lives in the data folder and not only in memory, so restarting the program is
        // no way round the lock. The clock has not moved, hence the full five minutes in the
        // message.
        QTest::newRow("a restart keeps the lock")
            << fiveWrongPins + QStringList{"restart", "pin selam 4821 429"}
            << "Too many wrong tries. Wait 5 minutes and try again.";
        QTest::newRow("one person's lock leaves the others")
            << fiveWrongPins + QStringList{"pin yonas 1111 200"} << "";
        // The wrong tries used the local form and the last one the international form. Both fall
        // under one count, so writing the phone differently does not give five more tries.
        QTest::newRow("the owner's password, in any form of the phone")
            << fiveWrongPasswords + QStringList{"password +251911223344 selam1999 429"}
            << "Too many wrong tries. Wait 5 minutes and try again.";
        // If an unknown phone went on answering 401 while a real one changed to 429, the lock
        // itself would reveal which phones have accounts.
        QTest::newRow("an unknown phone locks alike")
            << QStringList(5, "password 0933333333 selam1999 401") +
                   QStringList{"password 0933333333 selam1999 429"}
            << "Too many wrong tries. Wait 5 minutes and try again.";
        QTest::newRow("a right password starts the count again")
            << QStringList(4, "password 0911223344 wrong1999 401") +
                   QStringList{"password 0911223344 selam1999 200"} +
                   QStringList(4, "password 0911223344 wrong1999 401")
            << "Wrong phone number or password";
        // Codes are sent at 0, 0 and 1800 seconds, and the fourth request at 1800 is refused. At
        // 5399 it is still refused although the first two codes are over an hour old; at 5400, one
        // hour after the third, it is granted. The refused requests do not push that moment back.
        QTest::newRow("the fourth code within the hour is refused")
            << QStringList{"code 200",  "code 200", "wait 1800", "code 200", "code 429",
                           "wait 3599", "code 429", "wait 1",    "code 200"}
            << "";
        // Four codes in all, but the first two are an hour old when the others are asked for, so
        // no hour holds more than two.
        QTest::newRow("codes asked for over hours are not counted together")
            << QStringList{"code 200", "code 200", "wait 3600", "code 200", "code 200"} << "";
        // Five wrong tries finish one code, and five more finish the next. The tenth also locks
        // the account's resets, for which asking for a fresh code is no help: both routes answer
        // 429 until 86400 seconds have passed.
        QTest::newRow("ten wrong codes, whichever code, stop resets for a day")
            << QStringList{"code 200"} + QStringList(5, "reset wrong 400") +
                   QStringList{"code 200"} + QStringList(5, "reset wrong 400") +
                   QStringList{"reset right 429", "code 429", "wait 86400", "code 200",
                               "reset right 200"}
            << "";
        // Of the 86400 seconds 3600 have gone, which leaves 82800, or 23 hours.
        QTest::newRow("the day's lock in its message")
            << QStringList{"code 200"} + QStringList(5, "reset wrong 400") +
                   QStringList{"code 200"} + QStringList(5, "reset wrong 400") +
                   QStringList{"wait 3600", "reset right 429"}
            << "Too many wrong codes. Wait 23 hours and try again.";
    }
    void guessingStopsAtTheLimits() {
        QFETCH(QStringList, steps);
        QFETCH(QString, lastDetail);
        const QHash<QString, qint64> people{{"selam", selam_}, {"yonas", yonas_}};
        // Holds the code last read from the log and is carried from step to step. A refused "code"
        // step leaves it alone, so "reset right" after a refusal still sends the latest real code.
        QString code;
        Reply last;
        for (int i = 0; i < steps.size(); ++i) {
            // Steps are cut at single blanks, and the last word is read as the expected status.
            // Names, PINs, phones and passwords in a step must therefore contain no blank.
            const QStringList step = steps[i].split(' ');
            const QString what = step[0];
            const QString where = QStringLiteral("step %1: %2").arg(i + 1).arg(steps[i]);
            if (what == "wait") {
                // Only the clock moves, so there is no reply to check, and "continue" skips the
                // status comparison below.
                now_ += step[1].toLongLong();
                continue;
            }
            if (what == "restart") {
                // Later steps reach the new server by themselves, since request() prefers
                // restarted_ once it is set.
                restartServer();
                continue;
            }
            if (what == "pin") {
                last =
                    post("/auth/staff/login",
                         {{"shop_id", shop_}, {"employee_id", people[step[1]]}, {"pin", step[2]}});
            } else if (what == "password") {
                last = post("/auth/owner/login", {{"phone", step[1]}, {"password", step[2]}});
            } else if (what == "code") {
                StderrCapture capture;
                last = post("/auth/owner/forgot", {{"phone", "0911223344"}});
                const QString log = capture.text();
                if (last.status == 200)
                    code = QRegularExpression("reset code for 0911223344: (\\d+)")
                               .match(log)
                               .captured(1);
            } else if (what == "reset") {
                const QString wrong = code == "000000" ? "111111" : "000000";
                last = reset(step[1] == "right" ? code : wrong, "abebe2024");
            } else {
                QFAIL(qPrintable("unknown step " + where));
            }
            // Checks the status after every step and not only at the end, and names the step, so a
            // failure points at the try where the count went wrong.
            QVERIFY2(last.status == step.last().toInt(),
                     qPrintable(where + " answered " + QString::number(last.status) + " " +
                                last.detail()));
        }
        // Rows with an empty lastDetail care only about the statuses; the others also check the
        // wording of the last reply.
        if (!lastDetail.isEmpty()) QCOMPARE(last.detail(), lastDetail);
    }

    // Tries that arrive together: each takes its try before its key derivation, so the lock
    // holds from the fifth on, and the right secret sent after them is refused.
    void parallelWrongTriesAreJudgedOnlyUpToTheLimit_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("secretKey");
        QTest::addColumn<QString>("rightSecret");
        QTest::addColumn<bool>("withOwnerToken");
        QTest::newRow("staff PIN") << "/auth/staff/login"
                                   << "pin"
                                   << "4821" << false;
        QTest::newRow("owner password") << "/auth/owner/login"
                                        << "password"
                                        << "selam1999" << false;
        QTest::newRow("password change") << "/auth/owner/password"
                                         << "old_password"
                                         << "selam1999" << true;
        QTest::newRow("business delete") << "/shop/delete"
                                         << "password"
                                         << "selam1999" << true;
    }
    void parallelWrongTriesAreJudgedOnlyUpToTheLimit() {
        QFETCH(QString, path);
        QFETCH(QString, secretKey);
        QFETCH(QString, rightSecret);
        QFETCH(bool, withOwnerToken);
        // Fetched before the derivation counter is read below, because the owner's login costs a
        // key derivation of its own that would spoil the count.
        const QString token = withOwnerToken ? ownerToken() : QString();
        const auto request = [&](const QString& secret) {
            // One body serves all four routes: it carries the fields any of them needs, and the
            // secret is then set under the name the route expects. Each route takes what it knows
            // and passes over the rest.
            QJsonObject body{{"shop_id", shop_},
                             {"employee_id", selam_},
                             {"phone", "0911223344"},
                             {"new_password", "abebe2024"}};
            body[secretKey] = secret;
            zamo::http::HttpRequest r;
            r.method = "POST";
            r.path = r.rawPath = path;
            r.body = QJsonDocument(body).toJson();
            r.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
            if (!token.isEmpty()) r.headers.append({"Authorization", ("Bearer " + token).toUtf8()});
            return r;
        };
        const quint64 derivationsBefore = zamo::local::keyDerivationCount();
        QList<int> statuses;
        // All 32 requests are started without waiting for a reply. A server that counted a try
        // only after judging it would let every one of them through to the secret.
        for (int i = 0; i < 32; ++i)
            server_->answer(request("wrong0000")).then([&](HttpResponse r) {
                statuses << r.status;
            });
        // Keeps the event loop turning until all the replies have come in. The callbacks write to
        // the local list through a reference, so the test must not go on while some are
        // outstanding.
        QTRY_COMPARE(statuses.size(), 32);
        // Five tries were judged, at one derivation each. The other 27 of the 32 were turned away
        // before the costly work, so a flood of guesses does not tie up the processor either.
        QCOMPARE(zamo::local::keyDerivationCount() - derivationsBefore, quint64(5));
        QCOMPARE(statuses.count(429), 27);
        QCOMPARE(server_->handle(request(rightSecret)).status, 429);
        // The refused tries did not shorten the lock: it ends five minutes after the fifth.
        now_ += 299;
        QCOMPARE(server_->handle(request(rightSecret)).status, 429);
        now_ += 1;
        // At 300 seconds the right secret works again. Any status below 300 is accepted because
        // the four routes do different things on success.
        QVERIFY(server_->handle(request(rightSecret)).status < 300);
    }

    // The time left is filled in after the template is worded, so the Amharic is found.
    void aLockIsWordedInTheAskedLanguage() {
        for (int i = 0; i < 5; ++i)
            post("/auth/staff/login", {{"shop_id", shop_}, {"employee_id", selam_}, {"pin", "0"}});
        // Of the 300 seconds of the lock 200 remain. Retry-After gives them exactly, while the
        // message counts in minutes and rounds 3.33 up to 4.
        now_ += 100;
        zamo::http::HttpRequest request;
        request.method = "POST";
        request.path = request.rawPath = "/auth/staff/login";
        request.body =
            QJsonDocument(QJsonObject{{"shop_id", shop_}, {"employee_id", selam_}, {"pin", "0"}})
                .toJson();
        request.headers.append({QByteArray("Accept-Language"), QByteArray("am")});
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        const HttpResponse response = server_->handle(request);
        QCOMPARE(response.status, 429);
        QCOMPARE(response.header("Retry-After"), QByteArray("200"));
        QCOMPARE(QJsonDocument::fromJson(response.body)["detail"].toString(),
                 QStringLiteral("ብዙ ጊዜ ተሳስተዋል። 4 ደቂቃ ቆይተው እንደገና ይሞክሩ።"));
    }

    // A refusal takes as long whether or not the account exists: one key derivation each.
    void everyLoginRefusalCostsOneDerivation_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("owner, wrong password")
            << "/auth/owner/login" << QJsonObject{{"phone", "0911223344"}, {"password", "x1"}};
        QTest::newRow("owner, unknown phone")
            << "/auth/owner/login" << QJsonObject{{"phone", "0933333333"}, {"password", "x1"}};
        QTest::newRow("staff, wrong PIN")
            << "/auth/staff/login"
            << QJsonObject{{"shop_id", 1}, {"employee_id", 1}, {"pin", "0000"}};
        QTest::newRow("staff, unknown person")
            << "/auth/staff/login"
            << QJsonObject{{"shop_id", 1}, {"employee_id", 999}, {"pin", "0000"}};
        // -1 stands for the employee without a PIN, 1 for Selam, and 999 is sent unchanged as an
        // id nobody has. Placeholders are needed because the rows are built before init() has
        // created anyone.
        QTest::newRow("staff, no PIN set")
            << "/auth/staff/login"
            << QJsonObject{{"shop_id", 1}, {"employee_id", -1}, {"pin", "0000"}};
    }
    void everyLoginRefusalCostsOneDerivation() {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        // The rows name the fixture's people by placeholders the ids replace.
        if (body.contains("employee_id")) {
            body["shop_id"] = shop_;
            const qint64 id = body["employee_id"].toInteger();
            body["employee_id"] = id == 1 ? selam_ : id == -1 ? noPin_ : id;
        }
        // The counter keeps running across tests, so only the difference around the request means
        // anything. A refusal that skipped the derivation would come back sooner and show that the
        // account or the PIN does not exist.
        const quint64 before = zamo::local::keyDerivationCount();
        const Reply r = post(path, body);
        QCOMPARE(r.status, 401);
        QCOMPARE(zamo::local::keyDerivationCount() - before, quint64(1));
    }

    // ---- sessions that end

    // The owner has sessions on several devices: "a" and "b" by password, "key" by a
    // fingerprint device key, "switched" moved from it to the second business; and a cashier
    // is signed in. One action, then who is still in.
    void sessionsEndWithTheSecretTheyCameFrom_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("stillIn");
        QTest::addColumn<bool>("keyStillWorks");
        // The session that changed the password stays and the owner's others end, including those
        // that came from the device key. The key itself stops working too, while the cashier, who
        // has a secret of their own, is not touched.
        QTest::newRow("password changed by a")
            << "change from a" << QStringList{"a", "cashier"} << false;
        // Here the session making the change came from the device key, so that key is kept. The
        // "switched" session ends although it stems from the same key, because only the acting
        // session is spared.
        QTest::newRow("password changed by the fingerprint session")
            << "change from key" << QStringList{"key", "cashier"} << true;
        QTest::newRow("password reset") << "reset" << QStringList{"new", "cashier"} << false;
        // Only what came from the key ends: the session it opened and the one switched from that.
        // The session that issued the key stays in, since it was opened by password.
        QTest::newRow("device key revoked")
            << "revoke" << QStringList{"a", "b", "cashier"} << false;
    }
    void sessionsEndWithTheSecretTheyCameFrom() {
        QFETCH(QString, action);
        QFETCH(QStringList, stillIn);
        QFETCH(bool, keyStillWorks);
        QMap<QString, QString> sessions;
        sessions["a"] = ownerToken();
        sessions["b"] = ownerToken();
        const QString key =
            post("/auth/owner/device-key", {}, sessions["b"]).object()["key"].toString();
        sessions["key"] =
            post("/auth/owner/device-login", {{"key", key}}).object()["token"].toString();
        sessions["switched"] =
            post("/auth/owner/switch", {{"shop_id", secondShop_}}, sessions["key"])
                .object()["token"]
                .toString();
        sessions["cashier"] = cashierToken();
        // An empty token would be answered 401 below and look like a session that was ended, so
        // each is checked before the action.
        for (const QString& token : sessions) QVERIFY(!token.isEmpty());

        if (action.startsWith("change from ")) {
            // The action's text ends with the name of the session that makes the change; "change
            // from " is 12 characters long, so mid(12) turns "change from key" into "key".
            const Reply r = post("/auth/owner/password",
                                 {{"old_password", "selam1999"}, {"new_password", "abebe2024"}},
                                 sessions[action.mid(12)]);
            QCOMPARE(r.status, 200);
        } else if (action == "reset") {
            const Reply r = reset(requestCode(), "abebe2024");
            QCOMPARE(r.status, 200);
            sessions["new"] = r.object()["token"].toString();
        } else {
            QCOMPARE(post("/auth/owner/device-key/delete", {{"key", key}}).status, 200);
        }

        // Asks for the shop with every token in turn, so the row's list is checked both ways:
        // those named must get in and all the others must get 401.
        for (auto it = sessions.cbegin(); it != sessions.cend(); ++it) {
            const int status = request("GET", "/shop", {}, it.value()).status;
            QVERIFY2(status == (stillIn.contains(it.key()) ? 200 : 401), qPrintable(it.key()));
        }
        // Tested apart from the sessions, since a key that still worked could open a new session
        // after the old ones had ended.
        QCOMPARE(post("/auth/owner/device-login", {{"key", key}}).status,
                 keyStillWorks ? 200 : 401);
    }

    // A till being connected signs the owner in only to learn the business, and throws the
    // token away: a token nobody uses ends soon, one in use lives its full twelve hours.
    void aTokenNobodyUsesEndsSoon() {
        const QString unused = ownerToken();
        const QString used = ownerToken();
        // This first use is what separates the two tokens, which were issued at the same moment of
        // the test's clock.
        QCOMPARE(request("GET", "/shop", {}, used).status, 200);
        now_ += 30 * 60;
        QCOMPARE(request("GET", "/shop", {}, unused).status, 401);
        QCOMPARE(request("GET", "/shop", {}, used).status, 200);
        // 30 minutes and then 11 hours 29 minutes make 11:59 since the login, and the token still
        // works. One minute later the twelve hours are full and it ends, although it was in use a
        // minute before: use does not prolong it.
        now_ += 11 * 3600 + 29 * 60;
        QCOMPARE(request("GET", "/shop", {}, used).status, 200);
        now_ += 60;
        QCOMPARE(request("GET", "/shop", {}, used).status, 401);
    }

    // ---- demo

    void demoShopHasAnOwnerAndCashiersWhoseSecretsArePrintedOnce() {
        QTemporaryDir demoDir;
        const LocalServerOptions options = zamo::test::testServerOptions(demoDir.path(), true);
        QString printed;
        {
            // The inner block closes this first server before another opens the same folder. Its
            // printed text is kept outside, as the only source of the owner's password and the
            // PINs.
            StderrCapture capture;
            LocalServer demo(options);
            QString error;
            QVERIFY2(demo.open(&error), qPrintable(error));
            printed = capture.text();
        }
        // The tests read the secrets from the printed text the way a person would, so the wording
        // of these lines is part of what is tested. A change to it in the server has to be
        // followed here.
        const auto owner = QRegularExpression("phone (\\S+), password (\\S+)").match(printed);
        QVERIFY2(owner.hasMatch(), qPrintable(printed));
        QList<QPair<QString, QString>> cashiers;
        for (auto it =
                 QRegularExpression("  (.+) \\(cashier\\): PIN (\\d{4})").globalMatch(printed);
             it.hasNext();) {
            const auto m = it.next();
            cashiers.append({m.captured(1), m.captured(2)});
        }
        QVERIFY(cashiers.size() >= 3);

        // A new server on the same folder must accept the secrets printed by the first, which
        // shows that they were stored and not made up anew at each start.
        LocalServer demo(options);
        QString error;
        QVERIFY(demo.open(&error));
        const QJsonObject login =
            answer(demo, "POST", "/auth/owner/login",
                   QJsonObject{{"phone", owner.captured(1)}, {"password", owner.captured(2)}})
                .object();
        QVERIFY(!login["token"].toString().isEmpty());
        const qint64 shop = login["shop_id"].toInteger();
        const QJsonArray list =
            answer(demo, "GET", QStringLiteral("/staff/login-list/%1").arg(shop), {})
                .json.toArray();
        // Finds each printed name in the public login list to get its id, as the app does. The id
        // stays 0 if the name is missing, and that is reported with the name.
        for (const auto& [name, pin] : cashiers) {
            qint64 id = 0;
            for (const QJsonValue& v : list)
                if (v["name"].toString() == name) id = v["id"].toInteger();
            QVERIFY2(id != 0, qPrintable(name));
            const Reply r =
                answer(demo, "POST", "/auth/staff/login",
                       QJsonObject{{"shop_id", shop}, {"employee_id", id}, {"pin", pin}});
            QCOMPARE(r.status, 200);
            QCOMPARE(r.object()["role"].toString(), QStringLiteral("cashier"));
        }
        // Nothing secret is kept in clear.
        for (const auto& row : demo.db().all("SELECT * FROM owners"))
            QVERIFY(!row.value("password_hash").toString().contains(owner.captured(2)));
        // A second start of the same folder seeds nothing and prints nothing.
        StderrCapture again;
        LocalServer second(options);
        QVERIFY(second.open(&error));
        QVERIFY(!again.text().contains("password"));
    }

    // ---- the hashing cost

    void storedSecretsVerifyWhateverCostTheServerRunsWith() {
        // As a server wrote "selam1999" before the cost could be chosen: 1000 rounds.
        server_->db().exec("UPDATE owners SET password_hash = ? WHERE id = ?",
                           {"pbkdf2_sha256$1000$t9484498jTouagh8bXOJeg==$"
                            "WA2TRigu9C/5w7h7k5Cxa2cyhFs8lXBT+ZqY0nxGfRI=",
                            owner_});
        // Closes the fixture's server so that the servers below have the folder to themselves. Its
        // folder and options are still used after this, but its database is not.
        server_.stop();
        const auto ownerLogin = [](LocalServer& server, const QString& password) {
            return answer(server, "POST", "/auth/owner/login",
                          QJsonObject{{"phone", "0911223344"}, {"password", password}});
        };

        // Real data at the full default cost reads both the old hash and the cheap ones.
        LocalServerOptions real;
        // Only the folder is set; the cost stays at the default, unlike the low one the fixture
        // uses to keep the tests quick.
        real.dataDir = server_.dataDir();
        {
            LocalServer server(real);
            QString error;
            QVERIFY2(server.open(&error), qPrintable(error));
            QCOMPARE(ownerLogin(server, "selam1999").status, 200);
            QCOMPARE(
                answer(server, "POST", "/auth/staff/login",
                       QJsonObject{{"shop_id", shop_}, {"employee_id", selam_}, {"pin", "4821"}})
                    .status,
                200);
        }
        // A new password takes the cost of the server that stores it ...
        LocalServerOptions other = server_.options();
        // A cost found nowhere else in this test, so the "$5$" in the stored hash can only have
        // come from this server.
        other.pbkdf2Iterations = 5;
        {
            LocalServer server(other);
            QString error;
            QVERIFY2(server.open(&error), qPrintable(error));
            const QString token = ownerLogin(server, "selam1999").object()["token"].toString();
            QCOMPARE(answer(server, "POST", "/auth/owner/password",
                            {{"old_password", "selam1999"}, {"new_password", "abebe2024"}}, token)
                         .status,
                     200);
            // The stored text carries its own number of rounds between the dollar signs. That is
            // why a hash can be checked by a server running with another cost.
            QVERIFY(server.db()
                        .scalar("SELECT password_hash FROM owners WHERE id = ?", {owner_})
                        .toString()
                        .startsWith("pbkdf2_sha256$5$"));
        }
        // ... and is still the one that lets the owner in after a start with yet another.
        LocalServer server(server_.options());
        QString error;
        QVERIFY2(server.open(&error), qPrintable(error));
        QCOMPARE(ownerLogin(server, "abebe2024").status, 200);
        // The earlier password must be gone for good; a leftover hash at any cost would let it in
        // here.
        QCOMPARE(ownerLogin(server, "selam1999").status, 401);
    }

private:
    // Takes the server as an argument, for the tests that open servers of their own. A GET is sent
    // with an empty body, whatever object is passed.
    static Reply answer(LocalServer& server, const QString& method, const QString& path,
                        const QJsonObject& body, const QString& token = {}) {
        return answerRaw(
            server, method, path,
            method != "GET" ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray(),
            token);
    }
    // The body exactly as given, for the bodies a QJsonObject cannot express.
    static Reply answerRaw(LocalServer& server, const QString& method, const QString& path,
                           const QByteArray& body, const QString& token = {}) {
        return zamo::test::callRoute(server, method, path, body, token);
    }
    // Goes to the restarted server if there is one and to the fixture's otherwise, so the helpers
    // built on it work unchanged after a restart.
    Reply request(const QString& method, const QString& path, const QJsonObject& body,
                  const QString& token = {}) {
        return answer(restarted_ ? *restarted_ : *server_, method, path, body, token);
    }
    // Another server on the same folder and clock, as after a restart of the program.
    void restartServer() {
        restarted_.reset();
        // Copies the options, and with them the folder and the cost, before the fixture's server
        // is stopped. The clock is put into the options so that the new server reads now_ from the
        // moment it opens; on the real clock, a lock set after "wait" steps would be misjudged.
        LocalServerOptions options = server_.options();
        options.clock = [this] { return now_; };
        // The old server has to let go of the folder before the new one opens it, as when a
        // program is really restarted.
        server_.stop();
        restarted_ = std::make_unique<LocalServer>(options);
        QString error;
        QVERIFY2(restarted_->open(&error), qPrintable(error));
    }
    Reply post(const QString& path, const QJsonObject& body, const QString& token = {}) {
        return request("POST", path, body, token);
    }
    // Each call is a full login: it opens another session and costs a key derivation. If the login
    // is refused the result is an empty text and not an error, which callers check when it
    // matters.
    QString ownerToken() {
        return post("/auth/owner/login", {{"phone", "0911223344"}, {"password", "selam1999"}})
            .object()["token"]
            .toString();
    }
    QString cashierToken() {
        return post("/auth/staff/login",
                    {{"shop_id", shop_}, {"employee_id", selam_}, {"pin", "4821"}})
            .object()["token"]
            .toString();
    }
    // Asks for a reset code and reads it from the server's log, where the code goes instead
    // of a message.
    QString requestCode() {
        // The phone is sent in its international form but looked for in the log as 0911223344, the
        // form in which accounts are stored. If the request is refused or no code was logged, the
        // result is empty.
        StderrCapture capture;
        const Reply r = post("/auth/owner/forgot", {{"phone", "+251911223344"}});
        const QString log = capture.text();
        if (r.status != 200 || !r.object()["sent"].toBool()) return {};
        return QRegularExpression("reset code for 0911223344: (\\d+)").match(log).captured(1);
    }
    // Works for the first owner's phone only, the one account here that can receive a code.
    Reply reset(const QString& code, const QString& password) {
        return post("/auth/owner/reset",
                    {{"phone", "0911223344"}, {"code", code}, {"new_password", password}});
    }

    zamo::test::LocalServerFixture server_;
    // Empty until restartServer() is called, and cleared by cleanup(), so a restart in one row
    // does not carry over to the next.
    std::unique_ptr<LocalServer> restarted_;
    qint64 now_ = 0;  // the servers' clock
    // Filled in by init() for every row, so they hold real ids in a test slot but not yet in a
    // _data slot.
    qint64 owner_ = 0, other_ = 0, shop_ = 0, secondShop_ = 0, otherShop_ = 0;
    qint64 selam_ = 0, yonas_ = 0, gone_ = 0, noPin_ = 0, elsewhere_ = 0;
};

// Supplies main() with an event loop but no graphical platform, so the tests run on a machine
// without a display. The moc file is included below because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_GUILESS_MAIN(SigninRoutesTest)
#include "signin_routes_test.moc"
