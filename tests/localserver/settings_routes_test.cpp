// The local server's side of the owner's settings: the shop's fields, deleting a business with
// everything in it, the login phone change and its stand-in, the notices, and the release
// offered from a file.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "route_call.h"
#include "routes/settings.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using zamo::test::callRoute;
using zamo::test::jsonBytes;
using zamo::test::Reply;

namespace {
// init() gives the demo owner this password, so that deletion and the phone change can be
// confirmed with a known one.
const QString kPassword = QStringLiteral("abebe1234");
}

// Tests work on the demo shop with one token for its owner and one for a cashier. init() prepares
// these again before each test and data row, so a test may change or delete the shop.
class SettingsRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY2(server_.start({.copiedDemo = true}), qPrintable(server_.error()));
        // Looked up first, because the owner, the cashier and both tokens below depend on this id.
        shop_ = zamo::local::demoShopId(*server_);
        owner_ =
            server_->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop_}).toLongLong();
        // Only the hash is stored, made by the running server itself, so its later password checks
        // can match it.
        server_->db().exec("UPDATE owners SET password_hash = ? WHERE id = ?",
                           {server_->hashSecret(kPassword), owner_});
        // Tokens are issued directly, so these tests do not depend on the login routes.
        ownerToken_ = server_->issueToken("owner", owner_, shop_, "owner");
        // The demo may have several cashiers; MIN(id) picks one of them predictably.
        const qint64 cashier =
            server_->db()
                .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                        {shop_})
                .toLongLong();
        cashierToken_ = server_->issueToken("staff", cashier, shop_, "cashier");
    }
    void cleanup() { server_.stop(); }

    // Reading the state of a phone change is listed as well: that GET is for the owner alone, just
    // like the changes.
    void onlyTheOwnerMayChangeSettings_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("shop") << "PATCH"
                              << "/shop";
        QTest::newRow("store settings") << "PATCH"
                                        << "/store-settings";
        QTest::newRow("delete") << "POST"
                                << "/shop/delete";
        QTest::newRow("phone change") << "GET"
                                      << "/account/phone-change";
        QTest::newRow("ask") << "POST"
                             << "/account/phone-change";
        QTest::newRow("cancel") << "POST"
                                << "/account/phone-change/cancel";
    }
    // Without a token the answer is 401, and with a valid token of the wrong role 403. The bodies
    // are empty, so the refusal has to come from the token and not from a field.
    void onlyTheOwnerMayChangeSettings() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QCOMPARE(call(method, path, {}, {}).status, 401);
        QCOMPARE(call(method, path, {}, cashierToken_).status, 403);
    }

    // The stored column is what the shop must hold afterwards. In the 422 rows that is the demo's
    // own value: "Demo Barbershop", "barbershop" or a tip of 10.
    void patchShop_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::newRow("name, trimmed")
            << QJsonObject{{"name", "  Abebe Cuts "}} << 200 << "name" << QJsonValue("Abebe Cuts");
        QTest::newRow("blank name")
            << QJsonObject{{"name", "   "}} << 422 << "name" << QJsonValue("Demo Barbershop");
        QTest::newRow("a built-in type")
            << QJsonObject{{"vertical", "cafe"}} << 200 << "vertical" << QJsonValue("cafe");
        QTest::newRow("a type of nobody's") << QJsonObject{{"vertical", "spaceport"}} << 422
                                            << "vertical" << QJsonValue("barbershop");
        QTest::newRow("tip 35") << QJsonObject{{"house_tip_pct", 35}} << 200 << "house_tip_pct"
                                << QJsonValue(35);
        // The highest tip allowed; the next row, 101, is already refused.
        QTest::newRow("tip 100") << QJsonObject{{"house_tip_pct", 100}} << 200 << "house_tip_pct"
                                 << QJsonValue(100);
        QTest::newRow("tip 101") << QJsonObject{{"house_tip_pct", 101}} << 422 << "house_tip_pct"
                                 << QJsonValue(10);
        // A number, but not a whole one. It must be refused and not rounded to 2 or 3.
        QTest::newRow("tip 2.5") << QJsonObject{{"house_tip_pct", 2.5}} << 422 << "house_tip_pct"
                                 << QJsonValue(10);
        // Text is not converted, even when it reads as a valid number.
        QTest::newRow("tip as text")
            << QJsonObject{{"house_tip_pct", "20"}} << 422 << "house_tip_pct" << QJsonValue(10);
        QTest::newRow("phone") << QJsonObject{{"phone", "0911000000"}} << 200 << "phone"
                               << QJsonValue("0911000000");
    }
    void patchShop() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        const Reply reply = call("PATCH", "/shop", body, ownerToken_);
        QCOMPARE(reply.status, status);
        if (status == 200) QCOMPARE(reply.object().value(key), stored);  // the record, changed
        // Read again in a second request. This shows that an accepted change was kept and that a
        // refused one left the old value alone.
        QCOMPARE(call("GET", "/shop", {}, ownerToken_).object().value(key), stored);
    }

    void storeSettingsKeepTheLocation() {
        const QJsonObject place{{"city", "Addis Ababa"}, {"sub_city", "Bole"}};
        QCOMPARE(call("PATCH", "/store-settings", {{"location", place}}, ownerToken_).status, 200);
        // The location is kept as compact JSON text. Comparing the exact string works because
        // QJsonObject holds its keys in sorted order, city before sub_city.
        QCOMPARE(
            server_->db().scalar("SELECT location FROM shops WHERE id = ?", {shop_}).toString(),
            QString(R"({"city":"Addis Ababa","sub_city":"Bole"})"));
        // A location that is not an object is refused.
        QCOMPARE(call("PATCH", "/store-settings", {{"location", 5}}, ownerToken_).status, 422);
    }

    void deleteNeedsThePasswordAndTakesEverything() {
        // An empty and a wrong password both get 400. The token is valid here, so the answer is
        // not the 401 of a missing login.
        QCOMPARE(call("POST", "/shop/delete", {{"password", ""}}, ownerToken_).status, 400);
        QCOMPARE(call("POST", "/shop/delete", {{"password", "wrong123"}}, ownerToken_).status, 400);
        QVERIFY(server_->db().one("SELECT id FROM shops WHERE id = ?", {shop_}));
        // The owner's second business, needed further down to show that the owner's row outlives
        // the first deletion.
        const qint64 other =
            server_->db()
                .scalar("SELECT id FROM shops WHERE owner_id = ? AND id != ?", {owner_, shop_})
                .toLongLong();

        QCOMPARE(call("POST", "/shop/delete", {{"password", kPassword}}, ownerToken_).status, 200);
        QVERIFY(!server_->db().one("SELECT id FROM shops WHERE id = ?", {shop_}));
        // Every table that names the shop lost its rows, and the sales' lines went with them.
        for (const char* table : {"items", "employees", "sales", "payments", "notices", "pay_qr",
                                  "expenses", "payment_accounts"}) {
            // An SQL placeholder cannot stand for a table name, so the name is put into the text;
            // it comes only from the fixed list above.
            QCOMPARE(server_->db()
                         .scalar(QString("SELECT COUNT(*) FROM %1 WHERE shop_id = ?").arg(table),
                                 {shop_})
                         .toInt(),
                     0);
        }
        // Lines are tied to a sale and not directly to a shop, so this looks for lines whose sale
        // no longer exists.
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM sale_lines WHERE sale_id NOT IN (SELECT id "
                             "FROM sales)")
                     .toInt(),
                 0);
        QCOMPARE(call("GET", "/shop", {}, ownerToken_).status, 401);  // its tokens are gone
        QCOMPARE(call("GET", "/shop", {}, cashierToken_).status, 401);
        // The owner keeps their other business, and can still sign in to it.
        QVERIFY(server_->db().one("SELECT id FROM owners WHERE id = ?", {owner_}));
        // The deletion ended the first token, so the second business needs one of its own.
        const QString second = server_->issueToken("owner", owner_, other, "owner");
        QCOMPARE(call("POST", "/shop/delete", {{"password", kPassword}}, second).status, 200);
        // With the last business gone, the owner's row goes too. Before that it had to stay, as
        // checked above.
        QVERIFY(!server_->db().one("SELECT id FROM owners WHERE id = ?", {owner_}));
    }

    void phoneChangeAskedCancelledAndDone() {
        QJsonObject status = call("GET", "/account/phone-change", {}, ownerToken_).object();
        QVERIFY(status["request"].isNull());
        QCOMPARE(status["fee_birr"].toInt(), 100);  // the demo's fee
        QVERIFY(!status["pay_to"].toObject()["number"].toString().isEmpty());

        // A complete request. The three copies below each change one thing, so each refusal has a
        // single cause.
        const QJsonObject ask{
            {"new_phone", "0922334455"}, {"password", kPassword}, {"reference", "TX1"}};
        QJsonObject noFee = ask;
        // The demo charges a fee, so a request without the payment's reference is refused.
        noFee.remove("reference");
        QCOMPARE(call("POST", "/account/phone-change", noFee, ownerToken_).status, 422);
        QJsonObject wrong = ask;
        wrong["password"] = "wrong123";
        QCOMPARE(call("POST", "/account/phone-change", wrong, ownerToken_).status, 400);
        QJsonObject same = ask;
        // The number the owner already has, which is not a change.
        same["new_phone"] = "0911223344";
        QCOMPARE(call("POST", "/account/phone-change", same, ownerToken_).status, 422);

        // That this gets 200 also shows that none of the refused requests was kept: one still open
        // would lead to 409, as the repeat on the next line does.
        QCOMPARE(call("POST", "/account/phone-change", ask, ownerToken_).status, 200);
        QCOMPARE(call("POST", "/account/phone-change", ask, ownerToken_).status, 409);
        status = call("GET", "/account/phone-change", {}, ownerToken_).object();
        QCOMPARE(status["request"].toObject()["status"].toString(), QString("asked"));
        QCOMPARE(status["request"].toObject()["old_phone"].toString(), QString("0911223344"));
        QCOMPARE(call("POST", "/account/phone-change/cancel", {}, ownerToken_).status, 200);
        QVERIFY(call("GET", "/account/phone-change", {}, ownerToken_).object()["request"].isNull());
        // Nothing is left to cancel, hence 404. The cancelled request does not stand in the way of
        // the new one below.
        QCOMPARE(call("POST", "/account/phone-change/cancel", {}, ownerToken_).status, 404);

        QCOMPARE(call("POST", "/account/phone-change", ask, ownerToken_).status, 200);
        // Put in by hand so that there is a key to lose: completing the change must remove the
        // owner's device keys, which the count further down checks.
        server_->db().exec(
            "INSERT INTO device_keys (key_hash, owner_id, created_at) VALUES ('k', ?, 0)",
            {owner_});
        QProcess program;
        // A separate process works on the same data folder while this server keeps running. The
        // request is found by the old number, which is still the owner's phone at this point.
        program.start(zamo::test::localServerProgram(),
                      {"phone-change-done", "--data", server_.dataDir(), "--phone", "0911223344"});
        // False also when the program could not be started, so the exit code below is only read
        // after a real run.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        // The running server must see what the other process wrote, without a restart.
        status = call("GET", "/account/phone-change", {}, ownerToken_).object();
        QCOMPARE(status["request"].toObject()["status"].toString(), QString("done"));
        QCOMPARE(server_->db().scalar("SELECT phone FROM owners WHERE id = ?", {owner_}).toString(),
                 QString("0922334455"));
        QCOMPARE(server_->db()
                     .scalar("SELECT COUNT(*) FROM device_keys WHERE owner_id = ?", {owner_})
                     .toInt(),
                 0);
        // Nothing waits any more.
        QCOMPARE(zamo::local::completePhoneChange(server_->db(), "0922334455").isEmpty(), false);
    }

    void noticesByLanguageReadUntilTheNewestShown() {
        const QJsonArray items =
            call("GET", "/notices?lang=en", {}, ownerToken_).object()["items"].toArray();
        QVERIFY(items.size() >= 5);
        const QJsonArray am =
            call("GET", "/notices?lang=am", {}, ownerToken_).object()["items"].toArray();
        // Both lists start with the newest notice, so the first entries are the same notice in two
        // languages.
        QVERIFY(am.first().toObject()["text"].toString() !=
                items.first().toObject()["text"].toString());
        // Some notices carry a "go" entry and others do not; the demo must contain both sorts.
        int withGo = 0;
        for (const QJsonValue& v : items) withGo += v.toObject().contains("go");
        QVERIFY(withGo >= 2 && withGo < items.size());
        const int unread = count();
        QVERIFY(unread > 0);

        // One arrives after the list was shown: reading up to the newest shown leaves it.
        const QString newestShown = items.first().toObject()["at"].toString();
        // Dated 60 seconds after the newest notice shown, so it lies beyond the "until" sent
        // below.
        zamo::local::addNotice(server_->db(), shop_, "order", "Later order", {}, "orders",
                               QDateTime::fromString(newestShown, Qt::ISODate).addSecs(60));
        QCOMPARE(count(), unread + 1);
        // "until" includes the notice of that very time: from unread + 1 the count falls to 1, and
        // only the later one remains.
        QCOMPARE(call("POST", "/notices/read", {{"until", newestShown}}, ownerToken_).status, 200);
        QCOMPARE(count(), 1);
        // Without "until" everything is marked as read, including the notice dated a minute later.
        QCOMPARE(call("POST", "/notices/read", {}, ownerToken_).status, 200);
        QCOMPARE(count(), 0);
    }

    // A cashier's bell lists the shop's work, not the owner's business, and clears for the
    // cashier alone when opened.
    void theBellIsEveryones() {
        // A login is required, but any role will do: the cashier's token below gets 200.
        QCOMPARE(call("GET", "/notices", {}, {}).status, 401);
        QCOMPARE(call("POST", "/notices/read", {}, {}).status, 401);
        const int ownerUnread = count();
        const int cashierUnread = count(cashierToken_);
        QVERIFY(cashierUnread > 0);
        const Reply list = call("GET", "/notices?lang=en", {}, cashierToken_);
        QCOMPARE(list.status, 200);
        int unreadListed = 0;
        for (const QJsonValue& v : list.object()["items"].toArray()) {
            const QString kind = v.toObject()["kind"].toString();
            QVERIFY2(kind != "billing" && kind != "support" && kind != "staff", qPrintable(kind));
            // Counted from the list itself, to compare with /notices/count. The two must leave out
            // the same kinds, or the bell would show a number that the list cannot explain.
            unreadListed += v.toObject()["read"].toBool() ? 0 : 1;
        }
        QCOMPARE(unreadListed, cashierUnread);
        QVERIFY(cashierUnread < ownerUnread);  // the owner also has the support and staff notices

        QCOMPARE(call("POST", "/notices/read", {}, cashierToken_).status, 200);
        QCOMPARE(count(cashierToken_), 0);
        // What has been read is kept per person: the cashier's count is 0 while the owner's has
        // not moved.
        QCOMPARE(count(), ownerUnread);
        // Notices that were read stay in the list, now marked as read, and do not disappear.
        for (const QJsonValue& v :
             call("GET", "/notices", {}, cashierToken_).object()["items"].toArray())
            QVERIFY(v.toObject()["read"].toBool());
        // A notice that came later rings the cashier's bell again.
        zamo::local::addNotice(server_->db(), shop_, "order", "Later order", {}, "orders",
                               QDateTime::currentDateTimeUtc().addSecs(60));
        QCOMPARE(count(cashierToken_), 1);
        // The same rule the other way round: the owner reads everything, and the cashier's new
        // notice stays unread.
        QCOMPARE(call("POST", "/notices/read", {}, ownerToken_).status, 200);
        QCOMPARE(count(), 0);
        QCOMPARE(count(cashierToken_), 1);
    }

    void offeredReleaseIsServedWithItsChecksum() {
        QJsonObject version = call("GET", "/app/version", {}, {}).object();
        // On a QJsonObject that is not const, [] gives null for a missing key too. The check
        // therefore holds whether the field is absent or null while no release is offered.
        QCOMPARE(version["zamo_windows_sha256"], QJsonValue());
        QTemporaryDir dir;
        const QString file = dir.filePath("setup.exe");
        // The content need not be a real installer: only its checksum and its unchanged delivery
        // are checked.
        const QByteArray bytes(70000, 'z');
        {
            // The inner block closes the file and so flushes it, before the other process reads
            // it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QProcess program;
        // The program writes the offer into the running server's data folder, and the requests
        // below must find it there without a restart.
        program.start(zamo::test::localServerProgram(),
                      {"offer-update", "--data", server_.dataDir(), "--file", file, "--build", "62",
                       "--version", "0.9.52"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);

        zamo::http::HttpRequest request;
        request.method = "GET";
        request.path = request.rawPath = "/app/version";
        request.headers.append({QByteArray("Host"), QByteArray("127.0.0.1:8765")});
        const QJsonObject offer = QJsonDocument::fromJson(server_->handle(request).body).object();
        QCOMPARE(offer["windows_build"].toInt(), 62);
        QCOMPARE(offer["version"].toString(), QString("0.9.52"));
        QCOMPARE(offer["zamo_windows"].toString(),
                 QString("http://127.0.0.1:8765/app/download/zamo-setup.exe"));
        QCOMPARE(offer["zamo_windows_sha256"].toString(),
                 QString(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        // Still no Authorization header: both the version and the download are served without a
        // login.
        request.path = request.rawPath = "/app/download/zamo-setup.exe";
        QCOMPARE(server_->handle(request).body, bytes);

        QProcess refused;
        // filePath() only builds a path and creates no file, so this offers a file that does not
        // exist. The program must report that through exit code 1.
        refused.start(zamo::test::localServerProgram(),
                      {"offer-update", "--data", server_.dataDir(), "--file", dir.filePath("none"),
                       "--build", "63", "--version", "x"});
        QVERIFY(refused.waitForFinished(30000));
        QCOMPARE(refused.exitCode(), 1);
    }

private:
    // Takes the token on each call, so a test can act as owner, as cashier or, with an empty
    // token, as nobody.
    Reply call(const QString& method, const QString& path, const QJsonObject& body,
               const QString& token) {
        const int q = path.indexOf('?');
        zamo::http::HttpRequest request;
        request.method = method;
        request.path = q < 0 ? path : path.left(q);
        request.rawPath = request.path;
        // Each pair is cut at its first "=", and the rest belongs to the value: "a=b=c" gives a
        // with "b=c". Nothing is percent-decoded, so values must be plain text.
        if (q >= 0)
            for (const QString& pair : path.mid(q + 1).split('&'))
                request.query.insert(pair.section('=', 0, 0), pair.section('=', 1));
        // A GET drops the body it was given. Other methods always carry one, at least {}.
        if (method != "GET") {
            request.body = jsonBytes(body);
            request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        }
        if (!token.isEmpty())
            request.headers.append({"Authorization", ("Bearer " + token).toUtf8()});
        const zamo::http::HttpResponse response = server_->handle(request);
        Reply r;
        r.status = response.status;
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        // A body that is no JSON ends up as an empty object here, so tests of such answers have to
        // go by the status.
        r.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return r;
    }
    // Without an argument this counts for the owner. An empty token is replaced by the owner's, so
    // it cannot be used to ask without a login.
    int count(const QString& token = {}) {
        return call("GET", "/notices/count", {}, token.isEmpty() ? ownerToken_ : token)
            .object()["unread"]
            .toInt();
    }

    zamo::test::LocalServerFixture server_;
    // The ids and tokens below are set by init() for each test, and cannot be carried over from
    // one test to the next.
    qint64 shop_ = 0;
    qint64 owner_ = 0;
    QString ownerToken_;
    QString cashierToken_;
};

// No display is needed. The phone change and release tests also start the local server program, so
// it must be built before this runs.
QTEST_GUILESS_MAIN(SettingsRoutesTest)
#include "settings_routes_test.moc"
