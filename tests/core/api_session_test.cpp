// The request runner and the session's sign-in operations against a scripted
// loopback server.
#include "core/api/api_session.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/ready_task.h"
#include "support/settings_sandbox.h"
#include "support/wait.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Runs a request to its end and hands back the ApiError it threw.
template <typename Task>
std::optional<ApiError> failureOf(Task&& task) {
    // An ApiError, or a type derived from it, ends up in the result; an exception of another kind
    // passes through and fails the test that called this. An empty result therefore means the
    // request succeeded, which is why callers check the optional with QVERIFY before they read
    // err->status: reading through an empty one is undefined.
    try {
        test::wait(std::forward<Task>(task));
    } catch (const ApiError& e) {
        return e;
    }
    return std::nullopt;
}

// The tests compare this text word for word. That holds because init() sets the language to
// English before each test function and data row.
const QString unreachableText = "Cannot reach the server. Check the internet connection.";

// One of the session's sign-in operations, as a row of a table.
using SignInOperation = std::function<void(ApiSession&)>;

// Pending logins the offline sign-in owes: the staff login, once taking the token it answers.
QCoro::Task<> staffLogin(ApiSession* s) {
    // The reply is dropped, so this login changes no token by itself; it serves the tests where
    // the login is refused or cut off. The session comes in as a parameter because a coroutine
    // copies its parameters into its own frame. A lambda coroutine's captures would live in the
    // closure instead and be gone if the closure ended before the coroutine did.
    co_await s->apiPost(QStringLiteral("/auth/staff/login"));
}

QCoro::Task<> staffLoginTakingItsToken(ApiSession* s) {
    const QJsonObject body{{"pin", "1234"}};
    const QJsonValue r = co_await s->apiPost(QStringLiteral("/auth/staff/login"), body);
    // The answer's token becomes the session's token before the coroutine ends, so the request
    // that waited for this login can already carry it. A reply without a token would give an empty
    // string here, not an absent token.
    s->replaceToken(r.toObject()["token"].toString());
}

}  // namespace

// QTest::addColumn and QFETCH move values through QVariant, which needs the type declared to Qt's
// type system. The macro specialises a Qt template, so it stands at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(SignInOperation)

class ApiSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again before each row of a data table, so
    // request counts, the sign-in and the stored settings start anew every time. The server is
    // built before setBaseUrl because its address comes from it.
    void init() {
        sandbox_ = test::freshDevice();
        server_ = std::make_unique<test::FakeServer>();
        api().setBaseUrl(server_->baseUrl());
        // A short limit lets the time-out test end quickly. It has to stay well under the 1500 ms
        // delay used there and still leave the loopback replies of the other tests enough time.
        api().attemptTimeout = std::chrono::milliseconds(300);
        setAppLanguage("en");
    }
    void cleanup() { server_.reset(); }

    void getIsRetriedOnceAfterABrokenConnection() {
        // The same broken reply stands for every GET of this path, so the retry fails as well. The
        // count of 2 is the first attempt plus one more, and status 0 stands for a request that
        // got no usable HTTP answer.
        server_->on("GET", "/shop", FakeReply::cutShort());
        auto err = failureOf(api().apiGet("/shop"));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
        QCOMPARE(err->message, unreachableText);
        QCOMPARE(server_->count("GET", "/shop"), 2);
    }

    void getSucceedsOnTheSecondAttempt() {
        // The replies are handed out in order: the first GET is cut off, the second gets the
        // record. The caller sees the id 3 and nothing of the first failure.
        server_->onSequence("GET", "/shop",
                            {FakeReply::cutShort(), FakeReply::json(200, QJsonObject{{"id", 3}})});
        const QJsonValue v = test::wait(api().apiGet("/shop"));
        QCOMPARE(v.toObject()["id"].toInt(), 3);
    }

    void postIsNeverRetried() {
        server_->on("POST", "/sales", FakeReply::cutShort());
        // The same cut connection that makes a GET go out twice gives a count of 1 here. Repeating
        // a sale whose answer was lost could record it twice.
        auto err = failureOf(api().apiPost("/sales", {{"total_santim", 100}}));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
        QCOMPARE(server_->count("POST", "/sales"), 1);
    }

    void getThatRunsOutOfTimeIsNotRetried() {
        FakeReply slow = FakeReply::json(200, QJsonObject{});
        // The delay of 1500 ms is five times the attempt limit of 300 ms set in init(), so the
        // client gives up while the reply is still held back. Running out of time ends the request
        // at once, unlike a broken connection, after which a GET gets its second attempt.
        slow.delayMs = 1500;
        server_->on("GET", "/inbox", slow);
        auto err = failureOf(api().apiGet("/inbox"));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
        QCOMPARE(server_->count("GET", "/inbox"), 1);
    }

    // Qt's HTTP stack sends a request again by itself when its connection closes
    // before an answer; for a write the server may have carried out already that
    // would be a second sale. Every write reaches the server once, on a fresh
    // connection and on one kept alive from an earlier call.
    void writesReachTheServerOnce_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("keptAlive");
        // Four ways to write, each on a fresh and on a kept-alive connection, make eight rows. The
        // console's POST has a row of its own because it goes through consoleRequest and not
        // through apiPost.
        for (const char* method : {"POST", "PUT", "PATCH", "console POST"}) {
            QTest::newRow(qPrintable(QString("%1, fresh connection").arg(method)))
                << QString(method) << false;
            QTest::newRow(qPrintable(QString("%1, kept-alive connection").arg(method)))
                << QString(method) << true;
        }
    }
    void writesReachTheServerOnce() {
        QFETCH(QString, method);
        QFETCH(bool, keptAlive);
        server_->on("GET", "/shop", FakeReply::json(200, QJsonObject{}));
        // This earlier GET leaves an open connection behind for the write to reuse. It goes to
        // another path, so it does not disturb the count taken for /sales.
        if (keptAlive) test::wait(api().apiGet("/shop"));
        // The last word of the row's method is the HTTP verb: "console POST" gives "POST", and
        // "PUT" stays "PUT". The fake server is scripted and counted by this verb, while the
        // branches below choose by the full name.
        const QString verb = method.section(' ', -1);
        server_->on(verb, "/sales", FakeReply::dropped());
        const QJsonObject body{{"client_ref", "r-1"}, {"total_santim", 2500}};
        // One of the four branches fits each row. A row added to the table without a branch would
        // leave this empty, and the QVERIFY below would fail instead of passing without a request.
        std::optional<ApiError> err;
        if (method == "POST") err = failureOf(api().apiPost("/sales", body));
        if (method == "PUT") err = failureOf(api().apiPut("/sales", body));
        if (method == "PATCH") err = failureOf(api().apiPatch("/sales", body));
        if (method == "console POST") err = failureOf(api().consoleRequest("POST", "/sales", body));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
        QCOMPARE(err->message, unreachableText);
        QCOMPARE(server_->count(verb, "/sales"), 1);
    }

    // A redirect is an answer: the write follows it with its body.
    void redirectedWriteKeepsItsBody() {
        FakeReply moved;
        // The body spells out a whole HTTP reply, status line and headers included, so the test
        // decides each byte that is sent before the connection closes. Status 307 obliges the
        // client to repeat the same method and body at the new place, where a 301 or 302 may turn
        // a POST into a GET.
        moved.drop = true;
        moved.body =
            "HTTP/1.1 307 Temporary Redirect\r\nLocation: /v2/sales\r\n"
            "Content-Length: 0\r\n\r\n";
        server_->on("POST", "/sales", moved);
        server_->on("POST", "/v2/sales", FakeReply::json(200, QJsonObject{{"id", 8}}));
        const QJsonValue v = test::wait(api().apiPost("/sales", {{"total_santim", 2500}}));
        QCOMPARE(v.toObject()["id"].toInt(), 8);
        QCOMPARE(server_->count("POST", "/sales"), 1);
        QCOMPARE(server_->count("POST", "/v2/sales"), 1);
        // The last request logged is the one to /v2/sales. Finding 2500 in it shows that the body
        // travelled along and that the redirect was not followed with an empty POST.
        QCOMPARE(server_->requests().last().json().toObject()["total_santim"].toInt(), 2500);
    }

    // Here the connection closes without any reply, where cutShort() breaks one off. Both must end
    // in the same status 0 and the same words for the person.
    void connectionClosedBeforeAnAnswerIsUnreachable() {
        server_->on("GET", "/shop", FakeReply::dropped());
        auto err = failureOf(api().apiGet("/shop"));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
        QCOMPARE(err->message, unreachableText);
    }

    void refusedConnectionIsUnreachable() {
        // The session keeps the address it got in init(), so its request now goes to a port nobody
        // listens on. This failure comes before any request is sent, yet it is reported with
        // status 0 like the later ones.
        server_->stopListening();
        auto err = failureOf(api().apiGet("/shop"));
        QVERIFY(err);
        QCOMPARE(err->status, 0);
    }

    // The message comes from the reply's "detail" where that holds usable text, either directly or
    // as the "msg" of a list entry. Every other shape falls back to "Error" and the status, so a
    // person never gets an empty message.
    void errorMessages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("detail text")
            << 400 << QByteArray(R"({"detail":"Wrong PIN"})") << "Wrong PIN";
        QTest::newRow("422 list")
            << 422 << QByteArray(R"({"detail":[{"msg":"phone is required","loc":["body"]}]})")
            << "phone is required";
        QTest::newRow("422 empty list") << 422 << QByteArray(R"({"detail":[]})") << "Error 422";
        QTest::newRow("list entry without msg")
            << 422 << QByteArray(R"({"detail":[{"x":1}]})") << "Error 422";
        // An empty error body is allowed and takes the fallback text. It is not treated as
        // unreadable, in contrast to the HTML body of a 502, which raises a DecodeError in
        // bodiesThatAreNotJsonFailWithADecodingError.
        QTest::newRow("500 empty") << 500 << QByteArray() << "Error 500";
        QTest::newRow("null detail") << 404 << QByteArray(R"({"detail":null})") << "Error 404";
        // The body is valid JSON but an array at the top, so there is no "detail" to look up. The
        // text "clash" is not used as a message.
        QTest::newRow("not a map") << 409 << QByteArray(R"(["clash"])") << "Error 409";
    }
    void errorMessages() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        server_->on("GET", "/x", FakeReply::raw(status, body));
        auto err = failureOf(api().apiGet("/x"));
        QVERIFY(err);
        QCOMPARE(err->status, status);
        QCOMPARE(err->message, message);
        // A refusal is an answer: it is not sent again.
        QCOMPARE(server_->count("GET", "/x"), 1);
    }

    void successBodies() {
        // A 204 has no body. It must come back as a null value and not as a decoding error, or
        // each successful delete would look like a failure.
        server_->on("DELETE", "/expenses/4", FakeReply::raw(204, {}));
        QVERIFY(test::wait(api().apiDelete("/expenses/4")).isNull());
        // A reply may be a bare JSON number or string, so the decoder cannot insist on an object
        // or an array at the top level.
        server_->on("GET", "/count", FakeReply::raw(200, "17"));
        QCOMPARE(test::wait(api().apiGet("/count")).toInt(), 17);
        server_->on("GET", "/name", FakeReply::raw(200, QStringLiteral("\"ሰላም\"").toUtf8()));
        QCOMPARE(test::wait(api().apiGet("/name")).toString(), QStringLiteral("ሰላም"));
    }

    void bodiesThatAreNotJsonFailWithADecodingError() {
        // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The quotes around them are fine as
        // JSON, so this row fails on the text encoding and not on the structure.
        server_->on("GET", "/bad-utf8", FakeReply::raw(200, QByteArray("\"\xff\xfe\"")));
        QVERIFY_THROWS_EXCEPTION(DecodeError, test::wait(api().apiGet("/bad-utf8")));
        // The status alone would give "Error 502", but a body that is neither empty nor JSON is
        // reported as a DecodeError even when the status is an error.
        server_->on("GET", "/html", FakeReply::raw(502, "<html>Bad gateway</html>"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, test::wait(api().apiGet("/html")));
    }

    // A screen shows the server's own words for a refusal, and never the
    // parser's technical reason for a reply it could not read.
    void failureTextForAPerson() {
        QCOMPARE(failureText(ApiError("Wrong PIN", 401)), QString("Wrong PIN"));
        const QString unreadable = failureText(DecodeError("reply is not valid JSON: garbage"));
        QVERIFY(!unreadable.isEmpty());
        QVERIFY(!unreadable.contains("JSON"));
        // A lost connection and an unreadable reply need different words, since checking the
        // connection helps with the first and not with the second.
        QVERIFY(failureText(TransportError("timeout")) != unreadable);
    }

    void headersAndBody() {
        server_->on("POST", "/sales", FakeReply::json(200, QJsonObject{{"id", 1}}));
        api().replaceToken("tok-1");
        test::wait(api().apiPost("/sales", {{"client_ref", "abc"}, {"total_santim", 2500}}));
        // A copy of the logged request, so the checks below do not depend on what the server's log
        // does later.
        const auto req = server_->requests().last();
        QCOMPARE(req.header("content-type"), "application/json");
        QCOMPARE(req.header("accept"), "application/json");
        QCOMPARE(req.header("authorization"), "Bearer tok-1");
        QCOMPARE(req.json().toObject()["total_santim"].toInt(), 2500);

        // Without a token the header is left out; the fake server's header() gives an empty byte
        // array for it. An empty "Bearer" would show up here as a mismatch.
        api().replaceToken(std::nullopt);
        server_->on("GET", "/shop", FakeReply::json(200, QJsonObject{}));
        // The reply was registered for /shop without a query and still matches. The log keeps the
        // query apart from the path and without its question mark.
        test::wait(api().apiGet("/shop?day=2026-01-05"));
        QCOMPARE(server_->requests().last().header("authorization"), QByteArray());
        QCOMPARE(server_->requests().last().query, "day=2026-01-05");
    }

    // The server words its refusals in the language the person reads.
    void requestsCarryTheInterfaceLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("Amharic") << "am";
        QTest::newRow("English") << "en";
    }
    void requestsCarryTheInterfaceLanguage() {
        QFETCH(QString, language);
        setAppLanguage(language);
        // A failing QCOMPARE returns from the function at once, so a plain reset at the end would
        // be skipped. The guard runs on each way out.
        const auto restore = qScopeGuard([] { setAppLanguage("en"); });
        server_->on("POST", "/sales", FakeReply::json(200, QJsonObject{}));
        server_->on("GET", "/export/a.csv", FakeReply::raw(200, "a"));
        test::wait(api().apiPost("/sales", {}));
        QCOMPARE(server_->requests().last().header("accept-language"), language.toLatin1());
        // A download is checked as well as a JSON call because it sends a different set of
        // headers: the downloads test finds no content type on it, for instance.
        test::wait(api().downloadFile("/export/a.csv"));
        QCOMPARE(server_->requests().last().header("accept-language"), language.toLatin1());
    }

    void catalogChangesAreToldOnlyAfterAcceptedCatalogWrites() {
        // The version and the signal must move together. PATCH of an item gives version 1, PUT of
        // the categories gives 2; the sale, the GET and the refused POST add nothing, so the test
        // ends with version 2 and two signals.
        QSignalSpy spy(&api(), &ApiSession::catalogChanged);
        server_->on("PATCH", "/profit/items/12", FakeReply::json(200, QJsonObject{}));
        server_->on("PUT", "/store-categories", FakeReply::json(200, QJsonObject{}));
        server_->on("POST", "/sales", FakeReply::json(200, QJsonObject{}));
        server_->on("POST", "/services", FakeReply::raw(400, R"({"detail":"no"})"));
        server_->on("GET", "/services", FakeReply::json(200, QJsonArray{}));
        test::wait(api().apiPatch("/profit/items/12", {}));
        QCOMPARE(api().catalogVersion(), 1);
        QCOMPARE(spy.last().at(0).value<CatalogParts>(), CatalogParts(CatalogPart::Items));
        test::wait(api().apiPut("/store-categories", {}));
        // A change of categories is announced for items too, where a change to one item names the
        // items part alone. A listener that reloads by part depends on this difference.
        QCOMPARE(spy.last().at(0).value<CatalogParts>(),
                 CatalogPart::Items | CatalogPart::Categories);
        test::wait(api().apiPost("/sales"));
        test::wait(api().apiGet("/services"));
        // The path belongs to the catalog, but the server answers 400, so nothing has changed
        // there. Announcing it would make listeners reload for no reason.
        QVERIFY(failureOf(api().apiPost("/services")));
        QCOMPARE(api().catalogVersion(), 2);
        QCOMPARE(spy.count(), 2);
    }

    void consoleRequestsUseTheOperatorToken() {
        // Both tokens are set so that a mix-up shows: the console request must carry "op-token"
        // although the shop is signed in with a token of its own.
        api().replaceToken("shop-token");
        api().signInOperator("op-token", std::nullopt);
        // The reply is registered for all GETs whose path begins with /desk/, and each of them
        // breaks off. deskRequest puts that prefix before its own path, so "/tickets/" arrives as
        // /desk/tickets/.
        server_->onAny("GET", "/desk/", FakeReply::cutShort());
        server_->on("PATCH", "/admin/api/shops/2", FakeReply::json(200, QJsonObject{}));
        server_->on("POST", "/admin/api/shops", FakeReply::json(200, QJsonObject{}));
        test::wait(api().consoleRequest("PATCH", "/admin/api/shops/2", {{"name", "x"}}));
        QCOMPARE(server_->requests().last().header("authorization"), "Bearer op-token");
        QCOMPARE(server_->requests().last().json().toObject()["name"].toString(), "x");
        // Unknown and lower-case method names are sent as POST.
        test::wait(api().consoleRequest("put", "/admin/api/shops", {}));
        QCOMPARE(server_->requests().last().method, "POST");
        // A console GET is retried, like any GET.
        QVERIFY(failureOf(api().deskRequest("GET", "/tickets/")));
        QCOMPARE(server_->count("GET", "/desk/tickets/"), 2);
    }

    void downloads() {
        api().replaceToken("tok");
        server_->on("GET", "/export/a.csv", FakeReply::raw(200, "a,b\n1,2\n"));
        // The bytes come back as they were sent, line breaks included. CSV is not JSON, so passing
        // it through the decoder of apiGet would fail.
        QCOMPARE(test::wait(api().downloadFile("/export/a.csv")), QByteArray("a,b\n1,2\n"));
        const auto req = server_->requests().last();
        QCOMPARE(req.header("authorization"), "Bearer tok");
        QCOMPARE(req.header("content-type"), QByteArray());
        server_->on("GET", "/export/none.csv", FakeReply::raw(404, R"({"detail":"gone"})"));
        auto err = failureOf(api().downloadFile("/export/none.csv"));
        QVERIFY(err);
        // A failed download words its message from the status and leaves the server's "gone"
        // unused, unlike apiGet, which would show the detail text.
        QCOMPARE(err->message, "Could not open the file (404)");
        QCOMPARE(server_->count("GET", "/export/none.csv"), 1);
        // With no server left the download throws a TransportError, which is checked by its type
        // here and not by a status of 0.
        server_->stopListening();
        QVERIFY_THROWS_EXCEPTION(TransportError, test::wait(api().downloadFile("/x")));
    }

    void urls() {
        auto& s = api();
        // Spaces on both sides and both trailing slashes are removed. Paths begin with a slash, so
        // an address that kept its own would give a double one when the two are joined.
        s.setBaseUrl("  https://api.example.com//  ");
        QCOMPARE(s.signIn().baseUrl, "https://api.example.com");
        // The second argument asks for the small picture, which lives one directory deeper:
        // /photos/ab.jpg becomes /photos/t/ab.jpg. A path that already has the "t" keeps it once,
        // and a path outside /photos/ stays as it is.
        QCOMPARE(*s.photoUrl(QString("/photos/ab.jpg"), true),
                 "https://api.example.com/photos/t/ab.jpg");
        QCOMPARE(*s.photoUrl(QString("/photos/t/ab.jpg"), true),
                 "https://api.example.com/photos/t/ab.jpg");
        QCOMPARE(*s.photoUrl(QString("/media/ab.jpg"), true),
                 "https://api.example.com/media/ab.jpg");
        QCOMPARE(*s.photoUrl(QString("/photos/ab.jpg")), "https://api.example.com/photos/ab.jpg");
        QVERIFY(!s.photoUrl(std::nullopt, true));
        // A path never names another host.
        QCOMPARE(*s.photoUrl(QString("@evil.example/x.jpg")),
                 "https://api.example.com/@evil.example/x.jpg");
        // In a URL the text before an "@" in the host part is a user name and the host follows it.
        // Joined without a slash, the path's own name would become the host; QUrl is asked here
        // because it splits the address as the network code does.
        QCOMPARE(QUrl(*s.photoUrl(QString("@evil.example/x.jpg"))).host(), "api.example.com");
        QCOMPARE(s.absoluteUrl("/s/abc"), "https://api.example.com/s/abc");
        // Setting the address writes nothing to the store.
        QVERIFY(!SettingsStore::shared().contains(keys::baseUrl));
    }

    // Ids and santim from the server stay exact past what a double holds, and a
    // number no qint64 holds gives the fallback instead of undefined behaviour.
    void wholeNumbersFromRecords_data() {
        // Each record is read twice, as a number with fallback -1 and as text with fallback
        // "none". The two can differ: "4x" is no number but is still a text.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray(R"({"v":2500})") << qint64(2500) << "2500";
        // This is 2^53 + 1, the first whole number a double cannot hold. Read through a double it
        // would come back as 9007199254740992, one too small, and name another record.
        QTest::newRow("past 2^53") << QByteArray(R"({"v":9007199254740993})")
                                   << qint64(9007199254740993LL) << "9007199254740993";
        QTest::newRow("largest") << QByteArray(R"({"v":9223372036854775807})")
                                 << std::numeric_limits<qint64>::max() << "9223372036854775807";
        QTest::newRow("negative") << QByteArray(R"({"v":-150})") << qint64(-150) << "-150";
        // Cutting toward zero gives -12 where rounding down would give -13.
        QTest::newRow("fraction cut toward zero")
            << QByteArray(R"({"v":-12.7})") << qint64(-12) << "-12";
        QTest::newRow("too large") << QByteArray(R"({"v":1e300})") << qint64(-1) << "none";
        QTest::newRow("too small") << QByteArray(R"({"v":-1e300})") << qint64(-1) << "none";
        // This is 2^63, one more than the largest qint64. The largest qint64 itself rounds up to
        // 2^63 as a double, so a range check that compares doubles with "at most" would let this
        // value through.
        QTest::newRow("just past the largest")
            << QByteArray(R"({"v":9223372036854775808})") << qint64(-1) << "none";
        QTest::newRow("text of digits") << QByteArray(R"({"v":"42"})") << qint64(42) << "42";
        QTest::newRow("text of letters") << QByteArray(R"({"v":"4x"})") << qint64(-1) << "4x";
        QTest::newRow("absent") << QByteArray(R"({})") << qint64(-1) << "none";
    }
    void wholeNumbersFromRecords() {
        QFETCH(QByteArray, record);
        QFETCH(qint64, number);
        QFETCH(QString, text);
        const QJsonObject rec = QJsonDocument::fromJson(record).object();
        QCOMPARE(intOf(rec, "v", -1), number);
        QCOMPARE(textOf(rec, "v", "none"), text);
    }

    void largeShopIdsStayExact() {
        api().applyBusinessSwitch(
            QJsonDocument::fromJson(R"({"token":"t","shop_id":9007199254740993})").object());
        QCOMPARE(api().signIn().shopId, std::optional<qint64>(9007199254740993LL));
        // An id that cannot be held leaves the shop empty. The exact id set by the switch just
        // before must not remain, or the visit would run with the wrong shop.
        api().enterSupportVisit(QJsonDocument::fromJson(R"({"shop_id":1e300})").object());
        QVERIFY(!api().signIn().shopId);
    }

    void asMapListNeedsAListOfMaps() {
        // A caller may take each entry for an object, so one entry of another type makes the whole
        // list fail; it is not skipped.
        QCOMPARE(asMapList(QJsonArray{QJsonObject{{"a", 1}}}).size(), 1);
        QVERIFY_THROWS_EXCEPTION(DecodeError, asMapList(QJsonObject{}));
        QVERIFY_THROWS_EXCEPTION(DecodeError, asMapList(QJsonArray{1}));
    }

    void owedLoginRunsBeforeTheNextRequest() {
        server_->on("POST", "/auth/staff/login",
                    FakeReply::json(200, QJsonObject{{"token", "fresh"}}));
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        auto& s = api();
        int runs = 0;
        // Signing in offline stores a function that makes the login and does not call it. It runs
        // when the next request begins. The login sends its own request through the same session,
        // and the count of 1 shows that this does not start it a second time.
        s.signInOffline(QString(), QString(), [&s, &runs] {
            ++runs;
            return staffLoginTakingItsToken(&s);
        });
        test::wait(s.apiGet("/inbox"));
        QCOMPARE(runs, 1);
        QVERIFY(!s.signIn().pendingLogin);
        QVERIFY(!s.signIn().offlineSignedIn);
        // The GET reads the token after the owed login has finished, so it already carries the new
        // one. Together with the order in the log this shows that the GET waited.
        QCOMPARE(server_->requests().last().header("authorization"), "Bearer fresh");
        QCOMPARE(server_->requests().first().path, "/auth/staff/login");
    }

    void owedLoginRefusedIsDropped() {
        server_->on("POST", "/auth/staff/login", FakeReply::raw(401, R"({"detail":"Wrong PIN"})"));
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        auto& s = api();
        s.signInOffline(QString(), QString(), [&s] { return staffLogin(&s); });
        // The login's refusal does not reach the caller of the GET, which would otherwise throw
        // here. A refused login is given up because the same PIN would be refused again, while the
        // person stays signed in offline.
        test::wait(s.apiGet("/inbox"));
        QVERIFY(!s.signIn().pendingLogin);
        QVERIFY(s.signIn().offlineSignedIn);
        test::wait(s.apiGet("/inbox"));
        QCOMPARE(server_->count("POST", "/auth/staff/login"), 1);
        QCOMPARE(server_->requests().last().header("authorization"), QByteArray());
    }

    void owedLoginUnreachableIsKept() {
        server_->on("POST", "/auth/staff/login", FakeReply::cutShort());
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        auto& s = api();
        s.signInOffline(QString(), QString(), [&s] { return staffLogin(&s); });
        test::wait(s.apiGet("/inbox"));
        QVERIFY(s.signIn().pendingLogin);
        // The mark for a running login has to be cleared after a failure too. The second GET below
        // then tries again, which gives two login requests: one per GET, since a POST is not
        // repeated by itself.
        QVERIFY(!s.pendingLoginRunning());
        test::wait(s.apiGet("/inbox"));
        QCOMPARE(server_->count("POST", "/auth/staff/login"), 2);
    }

    // Every value of the own sign-in, the owed login among them, comes back from the visits as
    // it was; what lives beside it (the address, the operator) is left alone by them.
    void supportVisitEnteredTwiceRestoredOnce() {
        auto& s = api();
        // This is a reference to the session's state and not a snapshot, so each check below reads
        // the value after the latest operation.
        const SignInState& st = s.signIn();
        int owedRuns = 0;
        test::setSignIn([&owedRuns](SignInState& own) {
            own.token = "own";
            own.role = "cashier";
            own.displayName = "Hana";
            own.vertical = "cafe";
            own.shopId = 5;
            own.ownerName = "Abebe";
            own.ownerPhone = "0911";
            own.offlineSignedIn = true;
            own.pendingLogin = [&owedRuns] {
                ++owedRuns;
                return test::done();
            };
            own.staffInfo = QJsonObject{{"name", "Hana"}};
            own.courierInfo = QJsonObject{{"name", "Dawit"}};
            own.mustChangePassword = true;
        });
        s.signInOperator("op", QJsonObject{{"name", "Agent"}});
        // The phone arrives as a JSON number and must become "251911000000", with no decimal point
        // and no exponent. The record has no "vertical", so the own value "cafe" stays in view
        // until a visit names another.
        s.enterSupportVisit(QJsonObject{{"token", "visit-1"},
                                        {"shop_id", 9},
                                        {"owner_name", "Kebede"},
                                        {"owner_phone", 251911000000.0}});
        QCOMPARE(st.token, std::optional<QString>("visit-1"));
        QCOMPARE(st.role, "owner");
        QCOMPARE(st.displayName, "My Zamo support");
        QCOMPARE(st.vertical, "cafe");
        QCOMPARE(st.shopId, std::optional<qint64>(9));
        QCOMPARE(st.ownerPhone, "251911000000");
        QVERIFY(!st.staffInfo);
        QVERIFY(!st.courierInfo);
        QVERIFY(!st.pendingLogin);
        QVERIFY(!st.offlineSignedIn);
        QVERIFY(!st.mustChangePassword);
        // A second visit begins without leaving the first. The saved sign-in must remain the own
        // one: saving again here would store visit-1, and the single restore below would bring
        // that back.
        s.enterSupportVisit(
            QJsonObject{{"token", "visit-2"}, {"shop_id", 10}, {"vertical", "pharmacy"}});
        QCOMPARE(st.vertical, "pharmacy");
        // Nothing reaches the store during a visit.
        s.saveServerAndShop();
        s.setVertical("boutique");
        QVERIFY(!SettingsStore::shared().contains(keys::shopId));
        QVERIFY(!SettingsStore::shared().contains(keys::vertical));
        s.restoreOwnSignIn();
        QVERIFY(!st.supportGrant);
        QVERIFY(!st.savedSignIn);
        QCOMPARE(st.token, std::optional<QString>("own"));
        QCOMPARE(st.role, "cashier");
        QCOMPARE(st.displayName, "Hana");
        QCOMPARE(st.vertical, "cafe");
        QCOMPARE(st.shopId, std::optional<qint64>(5));
        QCOMPARE(st.ownerName, "Abebe");
        QVERIFY(st.staffInfo);
        QCOMPARE(st.ownerPhone, "0911");
        QVERIFY(st.offlineSignedIn);
        QCOMPARE(st.courierInfo, std::optional<QJsonObject>(QJsonObject{{"name", "Dawit"}}));
        QVERIFY(st.mustChangePassword);
        // Two std::function values cannot be compared, so the owed login is run instead. The
        // counter going from 0 to 1 shows that it is the same function and that neither visit has
        // run it.
        QVERIFY(st.pendingLogin);
        test::wait(st.pendingLogin());
        QCOMPARE(owedRuns, 1);
        QCOMPARE(st.baseUrl, server_->baseUrl());
        QCOMPARE(st.consoleToken, std::optional<QString>("op"));
        QCOMPARE(st.consoleAgent, std::optional<QJsonObject>(QJsonObject{{"name", "Agent"}}));
        // Without a visit there is nothing to give back: the state stays.
        s.restoreOwnSignIn();
        QCOMPARE(st.token, std::optional<QString>("own"));
    }

    // A screen that listens learns of each change once, whatever the operation touched.
    void everyChangeIsSignalledOnce_data() {
        QTest::addColumn<SignInOperation>("operation");
        auto row = [](const char* name, SignInOperation op) {
            QTest::newRow(name) << std::move(op);
        };
        row("restore stored", [](ApiSession& s) { s.restoreStoredSignIn(SignInState{}); });
        row("base address", [](ApiSession& s) { s.setBaseUrl("http://x/"); });
        row("business type", [](ApiSession& s) { s.setVertical("cafe"); });
        row("till connected", [](ApiSession& s) { s.connectTill(4, true); });
        row("token replaced", [](ApiSession& s) { s.replaceToken("t"); });
        row("online", [](ApiSession& s) { s.signInOnline({.token = "t", .role = "owner"}); });
        row("offline", [](ApiSession& s) { s.signInOffline("owner", "Owner", nullptr); });
        row("password changed", [](ApiSession& s) { s.passwordChanged(); });
        row("login list", [](ApiSession& s) { s.setLoginListOffline(true); });
        row("shop record", [](ApiSession& s) {
            s.applyShopRecord(QJsonObject{{"vertical", "cafe"}, {"owner_name", "Abebe"}});
        });
        row("business switch", [](ApiSession& s) {
            s.applyBusinessSwitch(
                QJsonObject{{"token", "t"}, {"shop_id", 2}, {"vertical", "cafe"}});
        });
        row("reset", [](ApiSession& s) { s.resetSignIn(); });
        row("disconnect", [](ApiSession& s) { s.disconnectTill(); });
        row("visit", [](ApiSession& s) { s.enterSupportVisit(QJsonObject{{"token", "v"}}); });
        // No visit is open in this row, so no value is given back, and one signal is still
        // expected.
        row("restore own", [](ApiSession& s) { s.restoreOwnSignIn(); });
        row("operator in", [](ApiSession& s) { s.signInOperator("op", std::nullopt); });
        row("operator out", [](ApiSession& s) { s.signOutOperator(); });
    }
    void everyChangeIsSignalledOnce() {
        QFETCH(SignInOperation, operation);
        // The spy is made after init() has set the base address, so that change is not counted. An
        // operation that sets several fields, such as a business switch with token, shop and type,
        // must still send one signal and not one per field.
        QSignalSpy spy(&api(), &ApiSession::signInChanged);
        operation(api());
        QCOMPARE(spy.count(), 1);
    }

    // The owed login's end changes the state too: a listener hears of it.
    void owedLoginEndIsSignalled() {
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        // A lambda may be a coroutine here because it captures nothing, so no closure has to
        // outlive it. The spy below is made after this call and misses its signal on purpose.
        api().signInOffline("owner", "Owner", []() -> QCoro::Task<> {
            api().replaceToken("fresh");
            co_return;
        });
        QSignalSpy spy(&api(), &ApiSession::signInChanged);
        test::wait(api().apiGet("/inbox"));
        // The login's own change, then the runner's end of the owed state.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!api().signIn().offlineSignedIn);
    }

    void businessSwitch() {
        auto& store = SettingsStore::shared();
        // The cache is filled first so that its absence at the end proves it was removed. It holds
        // data of the shop being left, which must not appear under the new one.
        store.setJson(keys::shopCache, QJsonObject{{"shop", QJsonObject{}}});
        auto& s = api();
        test::setSignIn([](SignInState& st) { st.role = "owner"; });
        s.applyBusinessSwitch(
            QJsonObject{{"token", "t2"}, {"shop_id", 22}, {"vertical", "supermarket"}});
        QCOMPARE(s.signIn().token, std::optional<QString>("t2"));
        QCOMPARE(store.number(keys::shopId), std::optional<qint64>(22));
        QCOMPARE(store.text(keys::vertical), std::optional<QString>("supermarket"));
        // A switch stores the address along with the shop, whereas setBaseUrl alone stores
        // nothing.
        QCOMPARE(store.text(keys::baseUrl), std::optional<QString>(server_->baseUrl()));
        QVERIFY(!store.contains(keys::shopCache));
    }

    void resetKeepsTheTill() {
        auto& s = api();
        test::setSignIn([](SignInState& st) {
            st.token = "t";
            st.role = "owner";
            st.shopId = 3;
            st.offlineSignedIn = true;
            st.pendingLogin = []() -> QCoro::Task<> { co_return; };
        });
        // Signing out ends what belongs to the person: the token, the owed login and the offline
        // mark. The shop and the address belong to the till and stay, so the next person can sign
        // in without connecting it again.
        s.resetSignIn();
        const SignInState& st = s.signIn();
        QVERIFY(!st.token);
        QVERIFY(!st.pendingLogin);
        QVERIFY(!st.offlineSignedIn);
        QCOMPARE(st.shopId, std::optional<qint64>(3));
        QCOMPARE(st.baseUrl, server_->baseUrl());
    }

private:
    // Members are destroyed in reverse order, so the server goes before the sandbox if both are
    // still there at the end.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<test::FakeServer> server_;
};

// Requests need an event loop but no windows, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(ApiSessionTest)
#include "api_session_test.moc"
