/*
 * Exercises the local server at three levels: over HTTP against a server started inside the test
 * process, through its C++ interface (database, tokens, migrations, secrets), and as a separate
 * program with arguments, signals and exit codes. Qt Test calls init() and cleanup() around every
 * test function and every data row, so no test inherits rows or tokens from the one before. HTTP
 * tests send through the shared network manager to the address init() stored, partly to probe
 * routes added for this suite. Tests about restarts stop the fixture's server first and then open
 * a second one on the same options.
 */
#include "server/local_server.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "server/demo_data.h"
#include "server/migrations.h"
#include "server/secrets.h"
#include "support/local_server_fixture.h"
#include "support/wait_reply.h"

using zamo::http::HttpRequest;
using zamo::http::HttpResponse;
using zamo::local::LocalServer;
using zamo::local::LocalServerOptions;
using zamo::test::HttpOutcome;

namespace {

// Adds routes that show what a handler receives and what the auth helpers decide.
void addProbeRoutes(LocalServer& server) {
    // Sends back what the handler sees after decoding, so a test can compare it with what went
    // over the wire. A body that yields no JSON value is echoed as JSON null, the value of a
    // default QJsonValue.
    server.router().post("/probe/echo/{id}", [](const HttpRequest& r) {
        return HttpResponse::json(200, QJsonObject{{"id", r.params.value("id")},
                                                   {"phone", r.queryValue("phone")},
                                                   {"name", r.queryValue("name")},
                                                   {"body", r.json().value_or(QJsonValue())}});
    });
    // The lambda keeps a reference to the server whose router holds it, so the route must not be
    // called once that server is gone. An unsuccessful check carries its own finished reply, which
    // the handler passes on unchanged.
    server.router().get("/probe/owner", [&server](const HttpRequest& r) {
        auto who = server.requireOwner(r);
        if (!who) return who.reply();
        // shopId is optional, and -1 stands for "no shop" so that the reply has a number either
        // way.
        return HttpResponse::json(
            200, QJsonObject{{"subject", who->subjectId}, {"shop", who->shopId.value_or(-1)}});
    });
    server.router().get("/probe/anyone", [&server](const HttpRequest& r) {
        auto who = server.auth(r);
        if (!who) return who.reply();
        return HttpResponse::json(200, QJsonObject{{"role", who->role}, {"kind", who->kind}});
    });
    // The table does not exist, so the statement fails and the 204 below is not what the client
    // gets. The "failing handler" row expects a 500 with a general text, which also shows that the
    // SQL error is not sent to the client.
    server.router().get("/probe/broken", [&server](const HttpRequest&) {
        server.db().exec("SELECT nothing FROM no_such_table WHERE x = ?", {1});
        return HttpResponse::noContent();
    });
}

QString bearer(const QString& token) {
    return "Bearer " + token;
}

}  // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row and fetches its columns by name and
// type; a column and its QFETCH must agree in both.
class LocalServerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. If a check fails here, Qt Test skips the
    // test itself, so tests may rely on a running server. The probe routes have to be added again
    // each time because they belong to the server just started.
    void init() {
        // A cost of its own, to see that the server hashes with the one it was given.
        QVERIFY2(server_.start({.listen = true, .kdfIterations = 1000}),
                 qPrintable(server_.error()));
        addProbeRoutes(*server_);
        base_ = server_.baseUrl();
    }
    // Runs after failed tests as well. Several tests stop the server themselves, so stop() is then
    // called a second time and has to tolerate that.
    void cleanup() { server_.stop(); }

    // Compares the whole object, so an additional or missing field fails as much as a wrong value.
    // The checksum has to be present as JSON null, not left out.
    void servesAppVersion() {
        const HttpOutcome out = get("/app/version");
        QCOMPARE(out.status.toInt(), 200);
        QCOMPARE(out.json(), QJsonValue(QJsonObject{{"version", "0.9.51"},
                                                    {"windows_build", 61},
                                                    {"zamo_windows", ""},
                                                    {"zamo_windows_sha256", QJsonValue()}}));
    }

    void servesACatalogueTheAppCanRead() {
        const HttpOutcome out = get("/catalog/types");
        QCOMPARE(out.status.toInt(), 200);
        const QJsonObject catalogue = out.json().toObject();
        QCOMPARE(catalogue["bot"].toString(), QStringLiteral("zamo_wait_bot"));

        // A type whose icon is not in this list fails below, so a new icon in the seeded catalogue
        // has to be added here too.
        static const QStringList iconKeys = {
            "store",  "food",   "coffee",  "drink",  "health", "beauty",  "spa",     "shirt",
            "shoe",   "phone",  "home",    "tools",  "book",   "gift",    "car",     "kids",
            "pets",   "school", "sports",  "flower", "print",  "laundry", "fitness", "music",
            "camera", "travel", "medical", "farm",   "work"};
        const QJsonArray custom = catalogue["custom"].toArray();
        // Without this check an empty catalogue would pass the loop below untested.
        QVERIFY(custom.size() >= 2);
        QStringList keys;
        QSet<QString> kinds;
        for (const QJsonValue& value : custom) {
            const QJsonObject type = value.toObject();
            keys << type["key"].toString();
            // toString() gives an empty string for a missing key, a null and a non-string, so one
            // check covers all of these. The field name is the failure message.
            for (const char* field : {"key", "en", "am", "worker_en", "worker_am", "items_en",
                                      "items_am", "blurb_en", "blurb_am"}) {
                QVERIFY2(!type[field].toString().isEmpty(), field);
            }
            QVERIFY2(iconKeys.contains(type["icon"].toString()), qPrintable(keys.last()));
            // Six hex digits with or without the hash sign: "#1A2B3C" and "1A2B3C" pass, the short
            // form "#FFF" does not.
            QVERIFY2(
                QRegularExpression("^#?[0-9A-Fa-f]{6}$").match(type["color"].toString()).hasMatch(),
                qPrintable(keys.last()));
            kinds << type["kind"].toString();
        }
        QVERIFY(kinds.contains("retail") && kinds.contains("food"));
        // Duplicate keys collapse in the set, so with 20 types of which two share a key the sizes
        // would be 19 and 20.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        for (const QJsonValue& key : catalogue["off"].toArray()) {
            QVERIFY(!key.toString().isEmpty());
        }
    }

    void catalogueLeavesOutWhatTheDatabaseLacks() {
        // The app words a type without worker_en as "Staff": a NULL must not arrive as "".
        server_->db().exec("UPDATE business_types SET worker_en = NULL WHERE key = ?", {"laundry"});
        // custom = 0 with off = 1 makes a built-in type that is switched off: its key belongs in
        // the "off" list and must stay out of "custom".
        server_->db().exec(
            "INSERT INTO business_types (key, position, custom, off) VALUES (?, ?, 0, 1)",
            {"auto_parts", 99});
        const QJsonObject catalogue = get("/catalog/types").json().toObject();
        QJsonObject laundry;
        for (const QJsonValue& value : catalogue["custom"].toArray()) {
            QVERIFY(value["key"].toString() !=
                    "auto_parts");  // hidden built-ins are no custom type
            if (value["key"].toString() == "laundry") laundry = value.toObject();
        }
        // Shows that the laundry row was found; on an empty object the next check would pass for
        // the wrong reason.
        QVERIFY(!laundry.isEmpty());
        // Asks for the key itself, because reading it with toString() would give "" both for a
        // missing key and for an empty one.
        QVERIFY(!laundry.contains("worker_en"));
        QCOMPARE(laundry["worker_am"].toString(), QStringLiteral("ሠራተኛ"));
        QVERIFY(catalogue["off"].toArray().contains("auto_parts"));
    }

    // Besides the replies, the rows fix the order of the checks. An unknown path wins over a
    // broken body (404, not 422), and an undeclared body format wins over its content (415, not
    // 422).
    void errorsComeInTheShapeTheAppDecodes_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        QTest::newRow("unknown path")
            << QByteArray("GET") << "/no/such/thing" << QByteArray() << 404 << "Not Found";
        QTest::newRow("unknown path with a bad body")
            << QByteArray("POST") << "/no/such/thing" << QByteArray("{") << 404 << "Not Found";
        QTest::newRow("known path, other method") << QByteArray("DELETE") << "/app/version"
                                                  << QByteArray() << 405 << "Method Not Allowed";
        // The object is cut off after the colon, so the path and content type are fine and parsing
        // is the one thing that can fail.
        QTest::newRow("broken json")
            << QByteArray("POST") << "/probe/echo/1" << QByteArray(R"({"phone":)") << 422
            << "Body is not valid JSON";
        QTest::newRow("form data")
            << QByteArray("POST") << "/probe/echo/1" << QByteArray("phone=1&pin=2") << 415
            << "The request body must be JSON (application/json)";
        QTest::newRow("not signed in")
            << QByteArray("GET") << "/probe/owner" << QByteArray() << 401 << "Not signed in";
        QTest::newRow("failing handler") << QByteArray("GET") << "/probe/broken" << QByteArray()
                                         << 500 << "Internal server error";
    }
    // Sends one request per row and expects an object with nothing but "detail" in it. The
    // follow-up request matters most after the failing handler, where an escaped exception could
    // have ended the server.
    void errorsComeInTheShapeTheAppDecodes() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, detail);
        // JSON is declared as the app declares it, except for the form a web page would post.
        const zamo::http::HeaderList headers =
            body.startsWith("phone=")
                ? zamo::http::HeaderList{{"Content-Type", "application/x-www-form-urlencoded"}}
                : zamo::http::HeaderList{{"Content-Type", "application/json"}};
        const HttpOutcome out = zamo::test::sendAndWait(nam_, method, base_ + path, body, headers);
        QCOMPARE(out.status.toInt(), status);
        QCOMPARE(out.json(), QJsonValue(QJsonObject{{"detail", detail}}));
        QCOMPARE(get("/app/version").status.toInt(), 200);  // and the server carries on
    }

    // The id shows that the path is split before it is decoded: "a%2Fb" matches the single {id}
    // segment and arrives as "a/b", whereas decoding first would give one segment too many. In the
    // query "%2B" becomes a plus sign and a bare "+" becomes a space, so the phone keeps its
    // prefix and the name gets its gap.
    void handlersGetDecodedRequests() {
        const HttpOutcome out = zamo::test::sendAndWait(
            nam_, "POST", base_ + "/probe/echo/a%2Fb?phone=%2B251911223344&name=Abebe+Kebede",
            R"({"amount_santim":1500})", {{"Content-Type", "application/json"}});
        QCOMPARE(out.status.toInt(), 200);
        QCOMPARE(out.json(),
                 QJsonValue(QJsonObject{{"id", "a/b"},
                                        {"phone", "+251911223344"},
                                        {"name", "Abebe Kebede"},
                                        {"body", QJsonObject{{"amount_santim", 1500}}}}));
        // An empty body reaches the handler as null rather than being refused.
        QCOMPARE(zamo::test::sendAndWait(nam_, "POST", base_ + "/probe/echo/2").json()["body"],
                 QJsonValue(QJsonValue::Null));
    }

    // Separates two refusals: 401 when no valid sign-in is presented, 403 when the sign-in is
    // valid but not an owner's. Owner routes have to go by the token's kind, since the role is
    // just a name.
    void authChecksTokenKindAndExpiry() {
        const QString owner = server_->issueToken("owner", 5, 12, "owner");
        const QString cashier = server_->issueToken("staff", 8, 12, "cashier");
        const QString courier = server_->issueToken("courier", 3, std::nullopt, "courier");
        // An employee whose role is called "owner": the subject is an employee's id, which
        // owner routes would take for an owner's.
        const QString staffOwner = server_->issueToken("staff", 5, 12, "owner");
        // A lifetime of zero seconds has run out by the time the request arrives, so no waiting is
        // needed. It is issued through the token store because that call takes a lifetime.
        const QString expired =
            server_->tokens().issue("owner", 5, 12, "owner", std::chrono::seconds(0));
        // Same owner and shop as the first token. The "owner" case still expects 200, so revoking
        // has to hit this one token and not every token of that subject.
        const QString revoked = server_->issueToken("owner", 5, 12, "owner");
        server_->tokens().revoke(revoked);

        // A local table instead of a _data slot, because the expected values depend on tokens
        // issued by the running server.
        struct Case {
            const char* name;
            QByteArray authorization;
            QString path;
            int status;
            QJsonValue body;
        };
        const QJsonObject notSignedIn{{"detail", "Not signed in"}};
        const QJsonObject notOwner{{"detail", "Only the owner can do this"}};
        const QList<Case> cases = {
            {"owner", bearer(owner).toLatin1(), "/probe/owner", 200,
             QJsonObject{{"subject", 5}, {"shop", 12}}},
            {"cashier on an owner route", bearer(cashier).toLatin1(), "/probe/owner", 403,
             notOwner},
            {"cashier signed in", bearer(cashier).toLatin1(), "/probe/anyone", 200,
             QJsonObject{{"role", "cashier"}, {"kind", "staff"}}},
            {"courier on an owner route", bearer(courier).toLatin1(), "/probe/owner", 403,
             notOwner},
            {"staff token with the owner's role", bearer(staffOwner).toLatin1(), "/probe/owner",
             403, notOwner},
            {"expired", bearer(expired).toLatin1(), "/probe/anyone", 401, notSignedIn},
            {"revoked", bearer(revoked).toLatin1(), "/probe/anyone", 401, notSignedIn},
            {"unknown", "Bearer not-a-token", "/probe/anyone", 401, notSignedIn},
            {"wrong scheme", ("Basic " + owner).toLatin1(), "/probe/owner", 401, notSignedIn},
            {"no header", {}, "/probe/owner", 401, notSignedIn},
        };
        // All cases share one server. The case name is passed as the message, since the line
        // number alone would not tell which case failed.
        for (const Case& c : cases) {
            zamo::http::HeaderList headers;
            // An empty value means the header is not sent at all, which differs from sending it
            // empty.
            if (!c.authorization.isEmpty()) headers.append({"Authorization", c.authorization});
            const HttpOutcome out =
                zamo::test::sendAndWait(nam_, "GET", base_ + c.path, {}, headers);
            QVERIFY2(out.status.toInt() == c.status, c.name);
            QVERIFY2(out.json() == c.body, c.name);
        }
    }

    // The same arguments twice must give different tokens, so the text cannot be derived from the
    // subject or shop. What the client holds must not be readable from the table.
    void tokensAreRandomAndStoredOnlyAsHashes() {
        const QString a = server_->issueToken("owner", 1, 1, "owner");
        const QString b = server_->issueToken("owner", 1, 1, "owner");
        QVERIFY(a != b);
        // 43 URL-safe base64 characters are what 32 bytes take without padding: 256 bits at 6 per
        // character is 42.7, rounded up.
        QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(a).hasMatch());
        const auto rows = server_->db().all("SELECT * FROM tokens");
        QCOMPARE(rows.size(), 2);
        for (const auto& row : rows) {
            // Looks through every column, so a token copied into some other field would be noticed
            // too.
            for (const QVariant& value : row) {
                QVERIFY(!value.toString().contains(a) && !value.toString().contains(b));
            }
        }
        // The lookup key is the lowercase hex SHA-256 of the token's text as sent, not of the
        // bytes that text encodes. Changing this would leave stored tokens unfindable.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256).toHex());
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM tokens WHERE token_hash = ?", {hash})
                     .toInt(),
                 1);
        const auto record = server_->tokens().find(a);
        QVERIFY(record.has_value());
        // Whole hours, rounded down: a twelve-hour token checked a second later has 43199 seconds
        // left, which gives 11, while 43200 gives 12. Both are accepted so that the result does
        // not hang on the clock.
        const qint64 hoursLeft = QDateTime::currentDateTimeUtc().secsTo(record->expiresAt) / 3600;
        QVERIFY(hoursLeft >= 11 && hoursLeft <= 12);
    }

    // Writes a shop and a token, stops the server and opens a second one on the same options. Both
    // must still be there, which relies on the fixture keeping its folder after stop().
    void dataAndTokensSurviveARestart() {
        const qint64 shop =
            server_->db().insert("INSERT INTO shops (name, vertical, created_at) VALUES (?, ?, ?)",
                                 {"Selam Café", "cafe", "2024-01-01T00:00:00Z"});
        const QString token = server_->issueToken("owner", 4, shop, "owner");
        // Counted before the stop, as a reference for what the second opening must leave
        // unchanged.
        const int types = server_->db().scalar("SELECT COUNT(*) FROM business_types").toInt();
        server_.stop();

        LocalServer again(server_.options());
        QString error;
        QVERIFY2(again.open(&error), qPrintable(error));
        QCOMPARE(again.db().scalar("SELECT name FROM shops WHERE id = ?", {shop}).toString(),
                 QStringLiteral("Selam Café"));
        QVERIFY(again.tokens().find(token).has_value());
        // Migrations ran once: neither the schema record nor the seeded rows doubled.
        QCOMPARE(again.db().scalar("SELECT COUNT(*) FROM business_types").toInt(), types);
        // One row per migration. A second run that recorded its steps again would give twice as
        // many.
        QCOMPARE(again.db().scalar("SELECT COUNT(*) FROM schema_version").toInt(),
                 int(zamo::local::migrations().size()));
        QCOMPARE(zamo::local::schemaVersion(again.db()), zamo::local::latestSchemaVersion());
        QCOMPARE(again.db().scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    }

    // Rows read straight through SQLite are the rows Qt's driver reads, inside a transaction
    // too; a refused statement or a wrong count of values is an error, not an empty read.
    void rawRowsAreTheQueriesRows() {
        // Uses a table of its own, so the result does not depend on the schema or seeded rows.
        zamo::local::Database& db = server_->db();
        db.exec("CREATE TABLE raw_check (n INTEGER, t TEXT, b BLOB)");
        // Rows written in an open transaction are not yet visible to other connections, so reading
        // them here shows that eachRow() works inside the transaction that wrote them.
        db.transaction([&] {
            // 2 to the 40th, 1099511627776, does not fit 32 bits and would come back changed if an
            // integer were narrowed on the way. The blob's length is given explicitly.
            db.exec("INSERT INTO raw_check VALUES (?, ?, ?)",
                    {qint64(1) << 40, QStringLiteral("ሰላም ቡና"), QByteArray("\x01\x02", 2)});
            db.exec("INSERT INTO raw_check VALUES (?, ?, NULL)", {-7, QVariant()});
            struct Read {
                qint64 n;
                bool textNull;
                QString t;
                int bytes;
            };
            QList<Read> read;
            // Expects just the first row. The second has a NULL text, and NULL IS NOT 'nothing' is
            // true in SQLite, so it is n > 0 that leaves out -7; a wrongly bound number would
            // change the count.
            db.eachRow("SELECT n, t, b FROM raw_check WHERE n > ? AND t IS NOT ? ORDER BY n",
                       {0, QStringLiteral("nothing")}, [&](const zamo::local::RawRow& row) {
                           read << Read{row.integer(0), row.isNull(1),
                                        QString::fromUtf8(row.text(1)), int(row.text(2).size())};
                       });
            QCOMPARE(read.size(), 1);
            QCOMPARE(read[0].n, qint64(1) << 40);
            QVERIFY(!read[0].textNull);
            QCOMPARE(read[0].t, QStringLiteral("ሰላም ቡና"));
            QCOMPARE(read[0].bytes, 2);
            // A failed check inside the callback returns from the callback alone, and a callback
            // that is not called checks nothing. The counter shows that it ran exactly once.
            int rows = 0;
            db.eachRow("SELECT t FROM raw_check WHERE n = ?", {-7},
                       [&](const zamo::local::RawRow& row) {
                           ++rows;
                           QVERIFY(row.isNull(0));
                           // A NULL reads as 0 and as empty text, the same as a real zero or empty
                           // string, so callers that care have to ask isNull() first.
                           QCOMPARE(row.integer(0), qint64(0));
                           QVERIFY(row.text(0).isEmpty());
                       });
            QCOMPARE(rows, 1);
        });
        const auto none = [](const zamo::local::RawRow&) {};
        QVERIFY_THROWS_EXCEPTION(zamo::local::DbError,
                                 db.eachRow("SELECT x FROM no_such_table", {}, none));
        // One placeholder and no value. SQLite itself would treat the unbound parameter as NULL
        // and return no rows, hiding the mistake.
        QVERIFY_THROWS_EXCEPTION(zamo::local::DbError,
                                 db.eachRow("SELECT n FROM raw_check WHERE n = ?", {}, none));
        // A date is not among the types bound here, and it has to be refused rather than quietly
        // turned into some text or number.
        QVERIFY_THROWS_EXCEPTION(zamo::local::DbError,
                                 db.eachRow("SELECT n FROM raw_check WHERE n = ?",
                                            {QVariant(QDate(2031, 5, 15))}, none));
    }

    // Gaps are fine, repeats and steps back are not: 1, 2, 5 passes, while 1, 3, 3 fails at the
    // second 3. Starting from 0 also requires the first number to be at least 1.
    void migrationsAreNumberedInOrder() {
        // Steps are handed out to parallel branches by number, so a branch may lack the ones
        // before its own until they are merged: the numbers only rise.
        int last = 0;
        for (const auto& step : zamo::local::migrations()) {
            QVERIFY2(step.version > last, qPrintable(QString::number(step.version)));
            last = step.version;
            QVERIFY(!step.name.isEmpty());
            QVERIFY(step.apply);
        }
        const auto recorded =
            server_->db().all("SELECT version, name FROM schema_version ORDER BY version");
        // Has to hold before the loop, which uses one index for both lists. They line up because
        // the rows are sorted by version and the steps rise.
        QCOMPARE(recorded.size(), zamo::local::migrations().size());
        for (qsizetype i = 0; i < recorded.size(); ++i) {
            QCOMPARE(recorded[i]["name"].toString(), zamo::local::migrations()[i].name);
        }
    }

    // Records a version one above the newest known step, as a later server would leave it. Opening
    // must then fail with a message that says so, instead of working on an unknown schema.
    void refusesADatabaseFromANewerServer() {
        server_->db().exec(
            "INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, ?)",
            {zamo::local::latestSchemaVersion() + 1, "from the future", "2030-01-01"});
        server_.stop();
        LocalServer again(server_.options());
        QString error;
        QVERIFY(!again.open(&error));
        QVERIFY2(error.contains("newer"), qPrintable(error));
    }

    void demoDataFillsOnlyAnEmptyDatabase() {
        QCOMPARE(server_->db().scalar("SELECT COUNT(*) FROM shops").toInt(), 0);  // no --demo
        server_.stop();
        // Created outside the loop so that the second start finds the data of the first.
        QTemporaryDir demoDir;
        int seeded = 0;  // the demo owner's businesses, made by the first start only
        // The first start fills the empty folder and sets the reference count; the second must
        // find the same count. Seeding twice would show as a larger number of shops.
        for (int start = 0; start < 2; ++start) {
            LocalServer demo(zamo::test::testServerOptions(demoDir.path(), true));
            QString error;
            QVERIFY2(demo.open(&error), qPrintable(error));
            const int shops = demo.db().scalar("SELECT COUNT(*) FROM shops").toInt();
            if (start == 0) seeded = shops;
            QVERIFY(seeded > 0);
            QCOMPARE(shops, seeded);
            QCOMPARE(demo.db()
                         .scalar("SELECT vertical FROM shops WHERE id = ?",
                                 {zamo::local::demoShopId(demo)})
                         .toString(),
                     QStringLiteral("barbershop"));
        }
    }

    // Tries no folder at all and a folder that cannot be made. open() must return false with a
    // message in both cases.
    void failsClearlyWithoutAUsableDataFolder() {
        QTemporaryDir scratch;
        // An ordinary file used as a parent: no directory can be created below it, even by a
        // privileged user, whom folder permissions would not stop.
        QFile blocker(scratch.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        for (const QString& dir : {QString(), scratch.filePath("file/below")}) {
            LocalServer bad(zamo::test::testServerOptions(dir));
            QString error;
            QVERIFY(!bad.open(&error));
            QVERIFY(!error.isEmpty());
        }
    }

    // ---- secrets

    void pbkdf2MatchesPublishedVectors_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("1 round")
            << QByteArray("password") << QByteArray("salt") << 1
            << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("2 rounds")
            << QByteArray("password") << QByteArray("salt") << 2
            << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096 rounds")
            << QByteArray("password") << QByteArray("salt") << 4096
            << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        // 80 hex digits are 40 bytes. SHA-256 yields 32 per block, so 8 bytes come from a second
        // block that has to be cut short.
        QTest::newRow("part of a second block")
            << QByteArray("passwordPASSWORDpassword")
            << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
            << QByteArray(
                   "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e"
                   "9");
        // The lengths are given because a QByteArray built from a plain literal stops at the first
        // zero byte. An implementation treating the input as C strings would hash just "pass" and
        // "sa".
        QTest::newRow("zero bytes inside")
            << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
            << QByteArray("89b69d0516f829893c696226650a8687");
        QTest::newRow("RFC 7914, 64 bytes")
            << QByteArray("passwd") << QByteArray("salt") << 1
            << QByteArray(
                   "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b64"
                   "5991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    }
    void pbkdf2MatchesPublishedVectors() {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, hex);
        // The requested length comes from the expected text, two hex digits per byte, so a new
        // vector of another length needs no further column.
        QCOMPARE(zamo::local::pbkdf2Sha256(password, salt, iterations, int(hex.size() / 2)).toHex(),
                 hex);
    }

    // Checks both sides of each limit. Demo or test data lifts the lower limit of 100,000 rounds,
    // but the count must still be positive and at most 10,000,000, the most that verification
    // accepts.
    void hashingCostBelowTheFloorOnlyForDemoOrTestData_data() {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("testData");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the floor, real data") << 100'000 << false << false << true;
        QTest::newRow("below the floor, real data") << 99'999 << false << false << false;
        QTest::newRow("cheap, demo data") << 2 << true << false << true;
        QTest::newRow("cheap, test data") << 2 << false << true << true;
        QTest::newRow("none, test data") << 0 << false << true << false;
        QTest::newRow("negative, demo data") << -5 << true << false << false;
        QTest::newRow("the most that verifies") << 10'000'000 << false << false << true;
        QTest::newRow("more than verifies") << 10'000'001 << false << true << false;
    }
    void hashingCostBelowTheFloorOnlyForDemoOrTestData() {
        QFETCH(int, iterations);
        QFETCH(bool, demo);
        QFETCH(bool, testData);
        QFETCH(bool, accepted);
        // The default is as strong as it ever was.
        QCOMPARE(LocalServerOptions().pbkdf2Iterations, 100'000);
        QTemporaryDir scratch;
        LocalServerOptions options;
        // A folder that does not exist yet, so its absence afterwards proves that a refused start
        // created nothing.
        options.dataDir = scratch.filePath("data");
        options.pbkdf2Iterations = iterations;
        options.demo = demo;
        options.testData = testData;
        QString error;
        QCOMPARE(zamo::local::checkOptions(options, &error), accepted);
        LocalServer server(options);
        // open() has to reach the same verdict itself, for callers that do not run checkOptions()
        // first.
        QCOMPARE(server.open(&error), accepted);
        if (!accepted) {
            QVERIFY2(error.contains("--kdf-iterations"), qPrintable(error));
            QVERIFY(!QFileInfo::exists(options.dataDir));  // refused before anything is made
        }
    }

    // A stored secret is four fields joined by "$": scheme, rounds, salt and hash. Verification
    // reads the rounds and salt back from the text, so a secret keeps working when the configured
    // cost changes, and damaged text must give false.
    void storedSecretsVerifyOnlyTheirSecret() {
        const QString pin = QStringLiteral("4821");
        const QString stored = zamo::local::hashSecret(pin, 1000);
        QVERIFY(stored.startsWith("pbkdf2_sha256$1000$"));
        QVERIFY(!stored.contains(pin));
        QVERIFY(zamo::local::verifySecret(pin, stored));
        QVERIFY(!zamo::local::verifySecret("4822", stored));
        QVERIFY(!zamo::local::verifySecret("", stored));
        QVERIFY(zamo::local::hashSecret(pin, 1000) != stored);  // a fresh salt each time
        // Letters outside ASCII have to be encoded the same way when hashing and when verifying.
        QVERIFY(zamo::local::verifySecret("ፓስወርድ 12", zamo::local::hashSecret("ፓስወርድ 12", 1000)));
        // The server's own setting decides the rounds of what it stores.
        QVERIFY(server_->hashSecret(pin).startsWith("pbkdf2_sha256$1000$"));

        QStringList parts = stored.split('$');
        // Replaces one field of a valid secret and joins it again, so each check below differs
        // from a working value in one place. The list is copied, which leaves the original intact
        // for the next call.
        const auto tampered = [&](int index, const QString& value) {
            QStringList copy = parts;
            copy[index] = value;
            return copy.join('$');
        };
        QVERIFY(!zamo::local::verifySecret(pin, tampered(0, "md5")));
        // Well formed, but 999 rounds produce a different hash than the 1000 it was made with.
        QVERIFY(!zamo::local::verifySecret(pin, tampered(1, "999")));
        QVERIFY(!zamo::local::verifySecret(pin, tampered(1, "0")));
        QVERIFY(!zamo::local::verifySecret(pin, tampered(1, "x")));
        // A valid salt of another value, so this fails at the comparison and not at the decoding.
        QVERIFY(!zamo::local::verifySecret(pin, tampered(2, QByteArray(16, 'a').toBase64())));
        QVERIFY(!zamo::local::verifySecret(pin, tampered(3, "!!")));
        // An empty hash must not pass as a match of zero bytes.
        QVERIFY(!zamo::local::verifySecret(pin, tampered(3, "")));
        // The first four fields are still correct, so this shows that extra fields are refused,
        // not ignored.
        QVERIFY(!zamo::local::verifySecret(pin, stored + "$x"));
        QVERIFY(!zamo::local::verifySecret(pin, ""));
    }

    void constantTimeEqualsComparesWholeValues_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QByteArray("abc") << QByteArray("abc") << true;
        QTest::newRow("both empty") << QByteArray() << QByteArray("") << true;
        QTest::newRow("last byte") << QByteArray("abc") << QByteArray("abd") << false;
        QTest::newRow("prefix") << QByteArray("abc") << QByteArray("abcd") << false;
        // The explicit length keeps the zero byte. A comparison that padded the shorter value with
        // zeros would call these equal.
        QTest::newRow("trailing zero") << QByteArray("abc") << QByteArray("abc\0", 4) << false;
        QTest::newRow("empty and not") << QByteArray() << QByteArray("a") << false;
    }
    void constantTimeEqualsComparesWholeValues() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        QCOMPARE(zamo::local::constantTimeEquals(a, b), equal);
        // Swapped, because values of different length could be treated differently depending on
        // which one comes first.
        QCOMPARE(zamo::local::constantTimeEquals(b, a), equal);
    }

    // ---- the program

    void programPrintsItsPortAndStopsCleanlyOnSignals_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void programPrintsItsPortAndStopsCleanlyOnSignals() {
        QFETCH(int, signal);
        QTemporaryDir scratch;
        // Neither "new" nor "data" exists, so the program has to create the whole path.
        const QString data = scratch.filePath("new/data");
        zamo::test::LocalServerProcess server;
        QVERIFY(server.start(data, 0, true));
        const quint16 port = server.port();
        QVERIFY(port != 0);
        QCOMPARE(zamo::test::sendAndWait(
                     nam_, "GET", QStringLiteral("http://127.0.0.1:%1/app/version").arg(port))
                     .status.toInt(),
                 200);

        QProcess& program = server.process();
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(10000));
        // A process ended by the signal itself is reported as CrashExit. NormalExit with code 0
        // therefore shows that the program caught the signal and finished on its own.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Read after the program has exited. shopsIn() gives -1 if the file cannot be read, so
        // this fails for a missing database as well as for an empty one.
        QVERIFY(shopsIn(data + "/zamo.sqlite") > 0);  // the demo reached the disk
    }

    void programListensOnTheGivenPort() {
        // Binding to port 0 lets the system choose a free port. It is closed again before the
        // program starts, which otherwise could not bind it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 wanted = probe.serverPort();
        probe.close();
        QTemporaryDir scratch;
        zamo::test::LocalServerProcess server;
        QVERIFY(server.start(scratch.path(), wanted));
        QCOMPARE(server.port(), wanted);
        QProcess& program = server.process();
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }

    // ./run starts the server this way, so a till set up on it keeps its address.
    void programKeepsItsFoldersPortWhileItIsFree() {
        // Every run below uses this one folder, because the remembered port goes with the data
        // folder.
        QTemporaryDir scratch;
        // Starts the program, reads the port it announces, stops it and returns the port. The
        // result is 0 if no address was printed, as an empty capture converts to 0.
        const auto serve = [&scratch]() -> quint16 {
            QProcess program;
            program.start(
                zamo::test::localServerProgram(),
                {"--same-port", "--data", scratch.path(), "--test-data", "--kdf-iterations", "2"});
            QByteArray out;
            // Output may arrive in pieces, so reading goes on until a full line is there. The wait
            // returns false when the program ends or nothing comes for 30 seconds, which also ends
            // the loop.
            while (!out.contains('\n') && program.waitForReadyRead(30000))
                out += program.readAllStandardOutput();
            static const QRegularExpression line("listening on http://127\\.0\\.0\\.1:(\\d+)");
            const quint16 port = quint16(line.match(QString::fromUtf8(out)).captured(1).toUInt());
            program.terminate();
            // The port has to be released before the next run asks for it.
            program.waitForFinished(10000);
            return port;
        };
        const quint16 first = serve();
        QVERIFY(first != 0);
        QCOMPARE(serve(), first);
        // Taken meanwhile by another program: a free one, remembered from then on.
        QTcpServer squatter;
        // Holds the remembered port while the program starts, which forces it to choose another.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, first));
        const quint16 moved = serve();
        QVERIFY(moved != 0 && moved != first);
        squatter.close();
        // The first port is free again by now, yet the later one is expected: moving replaces the
        // remembered port.
        QCOMPARE(serve(), moved);
    }

    // Each row names the option that the error output must mention, so a refusal for some other
    // reason does not pass.
    void programRefusesBadArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("no data folder") << QStringList{"--port", "0"} << "--data";
        QTest::newRow("port out of range")
            << QStringList{"--data", "d", "--port", "70000"} << "--port";
        QTest::newRow("port not a number")
            << QStringList{"--data", "d", "--port", "http"} << "--port";
        QTest::newRow("listen not an address")
            << QStringList{"--data", "d", "--listen", "localhost"} << "--listen";
        QTest::newRow("hashing cost below the floor for real data")
            << QStringList{"--data", "d", "--kdf-iterations", "99999"} << "--kdf-iterations";
        QTest::newRow("hashing cost not a number")
            << QStringList{"--data", "d", "--test-data", "--kdf-iterations", "many"}
            << "--kdf-iterations";
        QTest::newRow("no hashing at all, even for demo data")
            << QStringList{"--data", "d", "--demo", "--kdf-iterations", "0"} << "--kdf-iterations";
        QTest::newRow("hashing cost beyond what verifies")
            << QStringList{"--data", "d", "--test-data", "--kdf-iterations", "10000001"}
            << "--kdf-iterations";
    }
    void programRefusesBadArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, complaint);
        QTemporaryDir scratch;
        QProcess program;
        // The rows give the relative folder "d", which would then be created in here, where the
        // last check looks for it.
        program.setWorkingDirectory(scratch.path());
        program.start(zamo::test::localServerProgram(), arguments);
        // A program that accepted the arguments would keep serving and fail here after ten
        // seconds.
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY2(program.readAllStandardError().contains(complaint.toUtf8()),
                 qPrintable(complaint));
        QVERIFY(!QFileInfo::exists(scratch.filePath("d")));
    }

private:
    HttpOutcome get(const QString& path) {
        return zamo::test::sendAndWait(nam_, "GET", base_ + path);
    }

    // Opens the file through a connection of its own, apart from the server's classes. Returns -1
    // if the file cannot be opened or the query fails, which keeps an error distinct from a count
    // of 0.
    static int shopsIn(const QString& file) {
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec("SELECT COUNT(*) FROM shops") && query.next())
                    count = query.value(0).toInt();
            }
        }
        // Qt wants no database or query object left on a connection when it is removed. The block
        // above exists to destroy both first; the name "check" is then free for the next data row.
        QSqlDatabase::removeDatabase("check");
        return count;
    }

    // Keeps its options after stop(), which the restart tests use to open the same data again.
    zamo::test::LocalServerFixture server_;
    QString base_;
    QNetworkAccessManager nam_;
};

// Supplies main() with a QCoreApplication, so the event loop works without a display. The class is
// declared in a source file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(LocalServerTest)
#include "local_server_test.moc"
