/*
 * Exercises the HTTP layer without a socket: requests are built in memory, handed to a router or
 * read directly, and the results compared. Router tests register handlers that echo their own name
 * and the parameters they were given, so a wrong match shows up in the reply body. The other tests
 * cover query decoding, header lookup, bearer tokens, JSON bodies and the bodies that HttpResponse
 * builds. Most of them are tables, where a function ending in _data supplies rows and the function
 * of the same name runs once for each row.
 */
#include "http/http_router.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "http/http_request.h"
#include "http/http_response.h"

using zamo::http::HttpRequest;
using zamo::http::HttpResponse;
using zamo::http::HttpRouter;

namespace {

// Only rawPath is filled, so percent escapes reach the router undecoded and its splitting and
// decoding are part of what is tested.
HttpRequest request(const QString& method, const QString& rawPath, const QByteArray& body = {}) {
    HttpRequest r;
    r.method = method;
    r.rawPath = rawPath;
    r.body = body;
    return r;
}

// Borrows the JSON reader of HttpRequest by copying the response body into a request, so replies
// are compared as objects and not as text.
QJsonObject bodyOf(const HttpResponse& response) {
    HttpRequest r;
    r.body = response.body;
    return r.jsonObject();
}

// Each route answers with its own name and the parameters it saw.
HttpRouter::Handler named(const QString& name) {
    // The name is captured by value because the handler is called after named() has returned.
    return [name](const HttpRequest& r) {
        QJsonObject params;
        // Parameter values go into the JSON as text, which is why the tables expect "12" and not
        // 12.
        for (auto it = r.params.begin(); it != r.params.end(); ++it) params[it.key()] = it.value();
        return HttpResponse::json(200, QJsonObject{{"route", name}, {"params", params}});
    };
}

}  // namespace

class HttpRouterTest : public QObject {
    Q_OBJECT

private slots:
    // The column names and types must match the QFETCH lines of the test. The route and params
    // columns are compared only for status 200.
    void routesByMethodAndPattern_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QJsonObject>("params");
        QTest::newRow("literal") << "GET"
                                 << "/staff" << 200 << "list" << QJsonObject{};
        QTest::newRow("trailing slash") << "GET"
                                        << "/staff/" << 200 << "list" << QJsonObject{};
        QTest::newRow("one param")
            << "GET"
            << "/staff/login-list/12" << 200 << "login-list" << QJsonObject{{"shopId", "12"}};
        // Matched against /staff/{id}/pins/{pin}, the second segment gives id "7" and the fourth
        // gives pin "3".
        QTest::newRow("two params")
            << "PATCH"
            << "/staff/7/pins/3" << 200 << "pin" << QJsonObject{{"id", "7"}, {"pin", "3"}};
        QTest::newRow("literal beats nothing") << "GET"
                                               << "/staff/me" << 200 << "me" << QJsonObject{};
        // The path has to be split before it is decoded. Decoded first, a%2Fb%20c would become a/b
        // c, which makes two segments, and the route would no longer match.
        QTest::newRow("param decoded, slash kept in segment")
            << "GET"
            << "/staff/login-list/a%2Fb%20c" << 200 << "login-list"
            << QJsonObject{{"shopId", "a/b c"}};
        // A plus means a space only in a query, as decodesQueries shows; in a path it stays as it
        // is.
        QTest::newRow("plus in a path is a plus")
            << "GET"
            << "/staff/login-list/+1" << 200 << "login-list" << QJsonObject{{"shopId", "+1"}};
        // Four segments fit only the shape of the pins pattern, whose third segment must be the
        // literal "pins", so this is a 404 and not a 405.
        QTest::newRow("too many segments")
            << "GET"
            << "/staff/login-list/12/x" << 404 << "" << QJsonObject{};
        QTest::newRow("too few segments") << "GET"
                                          << "/staff/login-list" << 404 << "" << QJsonObject{};
        QTest::newRow("unknown") << "GET"
                                 << "/nothing" << 404 << "" << QJsonObject{};
        // The path fits the GET pattern for login-list but has no DELETE handler, which is what
        // separates 405 from 404.
        QTest::newRow("known path, other method")
            << "DELETE"
            << "/staff/login-list/12" << 405 << "" << QJsonObject{};
    }
    void routesByMethodAndPattern() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, route);
        QFETCH(QJsonObject, params);
        HttpRouter router;
        router.get("/staff", named("list"));
        router.get("/staff/me", named("me"));
        router.get("/staff/login-list/{shopId}", named("login-list"));
        router.patch("/staff/{id}/pins/{pin}", named("pin"));

        const HttpResponse response = router.handle(request(method, path)).response();
        QCOMPARE(response.status, status);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        if (status == 404) QCOMPARE(bodyOf(response), (QJsonObject{{"detail", "Not Found"}}));
        if (status == 405) {
            QCOMPARE(bodyOf(response), (QJsonObject{{"detail", "Method Not Allowed"}}));
        }
        // The error bodies hold only a detail, so there is no route or parameter left to compare.
        if (status != 200) return;
        QCOMPARE(bodyOf(response)["route"].toString(), route);
        QCOMPARE(bodyOf(response)["params"].toObject(), params);
    }

    // Runs twice, with /items/new registered first and then last. The two parameter patterns keep
    // their order in both rounds.
    void literalSegmentsBeatParametersWhateverTheOrder() {
        for (bool literalFirst : {true, false}) {
            HttpRouter router;
            if (literalFirst) router.get("/items/new", named("new"));
            router.get("/items/{id}", named("by id"));
            // This pattern fits all three paths below, so it may win only when nothing with a
            // literal segment does: /items/5 goes to /items/{id}, /photos/5 comes here.
            router.get("/{kind}/{id}", named("any"));
            if (!literalFirst) router.get("/items/new", named("new"));
            auto routeOf = [&](const QString& path) {
                return bodyOf(router.handle(request("GET", path)).response())["route"].toString();
            };
            QCOMPARE(routeOf("/items/new"), QStringLiteral("new"));
            QCOMPARE(routeOf("/items/5"), QStringLiteral("by id"));
            QCOMPARE(routeOf("/photos/5"), QStringLiteral("any"));
        }
    }

    void decodesQueries_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // Plus signs must be turned into spaces before percent decoding. In the other order %2B
        // would become a plus and then a space, and the phone number would lose its prefix sign.
        QTest::newRow("encoded plus") << "phone=%2B251911223344"
                                      << "phone"
                                      << "+251911223344";
        QTest::newRow("bare plus is a space") << "q=Abebe+Kebede"
                                              << "q"
                                              << "Abebe Kebede";
        // Nine escaped bytes make three characters of three bytes each, so the bytes must be
        // joined before they are read as UTF-8.
        QTest::newRow("utf-8") << "q=%E1%88%B0%E1%88%8B%E1%88%9D"
                               << "q"
                               << "ሰላም";
        // Splitting on & and = comes before decoding; otherwise q would end at "a" and a parameter
        // b would appear.
        QTest::newRow("encoded delimiters") << "q=a%26b%3Dc&x=1"
                                            << "q"
                                            << "a&b=c";
        QTest::newRow("no value") << "flag&x=1"
                                  << "flag"
                                  << "";
        QTest::newRow("last one wins") << "d=1&d=2"
                                       << "d"
                                       << "2";
        QTest::newRow("encoded name") << "my%20key=v"
                                      << "my key"
                                      << "v";
    }
    void decodesQueries() {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const auto query = zamo::http::decodeQuery(raw);
        // The "no value" row expects an empty text, so presence is checked separately to show that
        // the flag itself was kept.
        QVERIFY(query.contains(name));
        QCOMPARE(query.value(name), value);
    }

    void readsHeadersAndBearerToken_data() {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QString>("token");
        QTest::newRow("bearer") << QByteArray("Bearer abc.DEF-1") << "abc.DEF-1";
        QTest::newRow("lower case scheme") << QByteArray("bearer abc") << "abc";
        QTest::newRow("spaces around") << QByteArray("  Bearer   abc  ") << "abc";
        QTest::newRow("other scheme") << QByteArray("Basic YWJj") << "";
        QTest::newRow("scheme only") << QByteArray("Bearer") << "";
        // A null array makes the test leave the header out altogether, unlike a header with an
        // empty value.
        QTest::newRow("absent") << QByteArray() << "";
    }
    void readsHeadersAndBearerToken() {
        QFETCH(QByteArray, authorization);
        QFETCH(QString, token);
        HttpRequest r;
        // The same name twice in different case: lookup ignores case and the first one wins, where
        // a repeated query name takes the last.
        r.headers = {{"Content-Type", "application/json"}, {"X-Two", "first"}, {"x-two", "second"}};
        if (!authorization.isNull()) r.headers.append({"authorization", authorization});
        QCOMPARE(r.bearerToken(), token);
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("X-TWO"), QByteArray("first"));
        QVERIFY(r.header("X-Missing").isNull());
    }

    void readsJsonBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("object") << QByteArray(R"({"a":1})") << true
                                << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("list") << QByteArray("[1,2]") << true << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("bare text") << QByteArray(R"("x")") << true << QJsonValue("x");
        QTest::newRow("number") << QByteArray(" 42 ") << true << QJsonValue(42);
        // An empty body counts as a valid null, not as a parse failure.
        QTest::newRow("empty") << QByteArray() << true << QJsonValue(QJsonValue::Null);
        QTest::newRow("white space") << QByteArray(" \n") << true << QJsonValue(QJsonValue::Null);
        // Placed between brackets this would be a proper list of two, so the reader must insist on
        // exactly one value.
        QTest::newRow("two values") << QByteArray("1,2") << false << QJsonValue();
        QTest::newRow("broken") << QByteArray(R"({"a":)") << false << QJsonValue();
        QTest::newRow("form data") << QByteArray("phone=1&pin=2") << false << QJsonValue();
        QTest::newRow("bracket trick") << QByteArray("1],[2") << false << QJsonValue();
    }
    void readsJsonBodies() {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QFETCH(QJsonValue, value);
        HttpRequest r;
        r.body = body;
        // Validity is checked before the value is dereferenced, since an invalid body gives an
        // empty optional.
        QCOMPARE(r.json().has_value(), valid);
        if (valid) QCOMPARE(*r.json(), value);
    }

    // The detail has two shapes: plain text from error(), and a list of objects with msg and loc
    // from validation().
    void buildsErrorBodiesTheAppDecodes() {
        const HttpResponse error = HttpResponse::error(409, "Booking clash");
        QCOMPARE(error.status, 409);
        QCOMPARE(error.header("content-type"), QByteArray("application/json"));
        QCOMPARE(bodyOf(error), (QJsonObject{{"detail", "Booking clash"}}));

        const HttpResponse invalid =
            HttpResponse::validation("Phone number is too short", {"body", "phone"});
        QCOMPARE(invalid.status, 422);
        const QJsonArray detail = bodyOf(invalid)["detail"].toArray();
        QCOMPARE(detail.size(), 1);
        QCOMPARE(detail[0]["msg"].toString(), QStringLiteral("Phone number is too short"));
        QCOMPARE(detail[0]["loc"].toArray(), (QJsonArray{"body", "phone"}));

        QCOMPARE(HttpResponse::noContent().status, 204);
        QVERIFY(HttpResponse::noContent().body.isEmpty());
        QCOMPARE(HttpResponse::json(200, "text").body, QByteArray(R"("text")"));
        // A default QJsonValue is null and is written out as the word null, while noContent() has
        // no body at all.
        QCOMPARE(HttpResponse::json(200, QJsonValue()).body, QByteArray("null"));
        QCOMPARE(HttpResponse::json(200, true).body, QByteArray("true"));
    }
};

QTEST_GUILESS_MAIN(HttpRouterTest)
#include "http_router_test.moc"
