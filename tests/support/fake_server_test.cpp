/*
 * Checks the scripted HTTP server from the client's side, with real requests over loopback, so
 * that other tests can rely on both its answers and its records. A case scripts routes on server_,
 * sends through send(), and compares the Outcome (status, body, error) and the server's list of
 * requests with what it expects. The server is new for each case, while the network manager nam_
 * stays the same for the whole run. The last case needs no request: it checks the settings sandbox
 * that other tests store their settings in.
 */
#include "support/fake_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "support/settings_sandbox.h"
#include "support/wait_reply.h"

using zamo::test::FakeReply;
using zamo::test::FakeServer;
// Makes FakeReply usable as a column type, since addColumn() and QFETCH look a value up by its
// metatype. The macro specialises a template, so it has to stand outside any namespace and before
// the first use.
Q_DECLARE_METATYPE(zamo::test::FakeReply)

namespace {

using Outcome = zamo::test::HttpOutcome;

// Sends one request and waits for its end. Most cases leave timeoutMs at its default; a case that
// wants the client to give up first passes a limit shorter than the reply's delay.
Outcome send(QNetworkAccessManager& nam, const QByteArray& method, const QString& url,
             const QByteArray& body = {}, const zamo::http::HeaderList& headers = {},
             int timeoutMs = 0) {
    return zamo::test::sendAndWait(nam, method, url, body, headers, timeoutMs);
}

}  // namespace

class FakeServerTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function and before each row of a data table, so
    // scripts, counts and recorded requests start empty, and cleanup() closes the server even
    // after a failed check.
    void init() { server_ = std::make_unique<FakeServer>(); }
    void cleanup() { server_.reset(); }

    void baseUrlHasNoTrailingSlash() {
        QCOMPARE(server_->baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server_->port()));
        // Checked apart from the URL, because the comparison above would also hold for a server
        // that failed to listen and had port 0 on both sides.
        QVERIFY(server_->port() != 0);
    }

    // Each row pairs a scripted reply with the status and the exact bytes the client must receive.
    // The JSON rows fix the compact form, without spaces: {"a", 1} arrives as {"a":1}, and a bare
    // string keeps its quotes.
    void scriptedReplies_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("object") << FakeReply::json(200, QJsonObject{{"a", 1}}) << 200
                                << QByteArray(R"({"a":1})");
        QTest::newRow("list") << FakeReply::json(201, QJsonArray{1, "x"}) << 201
                              << QByteArray(R"([1,"x"])");
        QTest::newRow("bare text") << FakeReply::json(200, "hi") << 200 << QByteArray(R"("hi")");
        QTest::newRow("validation")
            << FakeReply::json(422,
                               QJsonObject{{"detail", QJsonArray{QJsonObject{{"msg", "bad"}}}}})
            << 422 << QByteArray(R"({"detail":[{"msg":"bad"}]})");
        QTest::newRow("500 empty") << FakeReply::raw(500, {}) << 500 << QByteArray();
        // HTTP allows no body with a 204, so the client must finish on the headers alone.
        QTest::newRow("204") << FakeReply::raw(204, {}) << 204 << QByteArray();
        QTest::newRow("not json") << FakeReply::raw(502, "<html>Bad gateway</html>") << 502
                                  << QByteArray("<html>Bad gateway</html>");
    }
    void scriptedReplies() {
        QFETCH(FakeReply, reply);
        server_->on("GET", "/thing", reply);
        const Outcome out = send(nam_, "GET", server_->baseUrl() + "/thing");
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QCOMPARE(out.status.toInt(), status);
        QCOMPARE(out.body, body);
    }

    void unscriptedRoutesAnswer404() {
        // One route is scripted and three near misses are asked for: another path, the same path
        // with another method, and a path below it. A 404 for all three shows that on() matches
        // the method and the whole path, not a prefix.
        server_->on("GET", "/shop", FakeReply::json(200, QJsonObject{}));
        for (const auto& [method, path] : QList<QPair<QByteArray, QString>>{
                 {"GET", "/nothing"}, {"POST", "/shop"}, {"GET", "/shop/1"}}) {
            const Outcome out = send(nam_, method, server_->baseUrl() + path);
            QCOMPARE(out.status.toInt(), 404);
            QCOMPARE(out.body, QByteArray(R"({"detail":"Not Found"})"));
        }
    }

    void laterScriptReplacesEarlier() {
        server_->onSequence("GET", "/x", {FakeReply::json(200, 1), FakeReply::json(200, 2)});
        server_->on("GET", "/x", FakeReply::json(200, 3));
        // Asked twice on purpose: a leftover of the sequence could show up as 1 in the first
        // answer or as 2 in the second.
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/x").body, QByteArray("3"));
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/x").body, QByteArray("3"));
    }

    void sequenceRepeatsItsLastReply() {
        server_->onSequence(
            "POST", "/sales",
            {FakeReply::raw(500, {}), FakeReply::json(201, QJsonObject{{"id", 7}})});
        QList<int> statuses;
        // Three requests meet two replies: the first takes the 500, the second the 201, and the
        // third gets the 201 again because the sequence has run out.
        for (int i = 0; i < 3; ++i) {
            statuses << send(nam_, "POST", server_->baseUrl() + "/sales", "{}").status.toInt();
        }
        QCOMPARE(statuses, (QList<int>{500, 201, 201}));
        QCOMPARE(server_->count("POST", "/sales"), 3);
        // The count goes by method as well as path, so the three POSTs do not show up under GET.
        QCOMPARE(server_->count("GET", "/sales"), 0);
    }

    // The three scripts overlap: /photos/t/a.jpg fits all of them, /photos/t/b.jpg fits both
    // prefixes, and /photos/b.jpg only the shorter one. Each request must get the most specific
    // script that fits.
    void exactScriptBeatsPrefixAndLongestPrefixWins() {
        server_->onAny("GET", "/photos/", FakeReply::json(200, "any photo"));
        server_->onAny("GET", "/photos/t/", FakeReply::json(200, "any thumbnail"));
        server_->on("GET", "/photos/t/a.jpg", FakeReply::json(200, "this thumbnail"));
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/photos/b.jpg").body,
                 QByteArray(R"("any photo")"));
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/photos/t/b.jpg").body,
                 QByteArray(R"("any thumbnail")"));
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/photos/t/a.jpg").body,
                 QByteArray(R"("this thumbnail")"));
        // A prefix belongs to its method too, so a POST under /photos/ finds no script.
        QCOMPARE(send(nam_, "POST", server_->baseUrl() + "/photos/b.jpg").status.toInt(), 404);
    }

    void delayedReplyComesLate() {
        server_->on("GET", "/slow", FakeReply::json(200, "late").withDelay(300));
        QElapsedTimer clock;
        clock.start();
        const Outcome out = send(nam_, "GET", server_->baseUrl() + "/slow");
        // Only the lower bound is checked, since a busy machine can make the answer later by any
        // amount. The clock starts before the request, so the whole delay falls inside the
        // measured time.
        QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(out.body, QByteArray(R"("late")"));

        // A client that gives up first gets nothing; the request was still recorded.
        server_->on("GET", "/slower", FakeReply::json(200, "too late").withDelay(3000));
        const Outcome gaveUp = send(nam_, "GET", server_->baseUrl() + "/slower", {}, {}, 100);
        QVERIFY(!gaveUp.status.isValid());
        // This error tells the client's own time limit, 100 ms against a delay of 3000, from a
        // close by the server, which reads as RemoteHostClosedError.
        QCOMPARE(gaveUp.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(server_->count("GET", "/slower"), 1);
    }

    void droppedConnectionGivesNoHttpStatus() {
        server_->on("GET", "/ok", FakeReply::json(200, true));
        // An ordinary exchange comes first, so the drop is met by a manager that has already
        // talked to this server.
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/ok").status.toInt(), 200);

        server_->on("POST", "/sales", FakeReply::dropped());
        const Outcome out = send(nam_, "POST", server_->baseUrl() + "/sales", "{}");
        QVERIFY(!out.status.isValid());
        QCOMPARE(out.error, QNetworkReply::RemoteHostClosedError);
        // Qt re-sent the request once by itself; a test counting a client's retries must
        // know this (see FakeReply::dropped).
        QCOMPARE(server_->count("POST", "/sales"), 2);

        // The server keeps answering after a drop.
        server_->on("POST", "/sales", FakeReply::json(201, QJsonObject{}));
        QCOMPARE(send(nam_, "POST", server_->baseUrl() + "/sales", "{}").status.toInt(), 201);
    }

    void cutShortReplyIsOneBrokenAttempt() {
        server_->on("POST", "/sales", FakeReply::cutShort());
        server_->on("GET", "/inbox", FakeReply::cutShort().withDelay(50));
        // Runs a write and a read through the same check; the read's reply is also delayed, so a
        // cut that comes after a wait is covered as well.
        for (const QByteArray method : {"POST", "GET"}) {
            const Outcome out =
                send(nam_, method, server_->baseUrl() + (method == "GET" ? "/inbox" : "/sales"));
            QCOMPARE(out.error, QNetworkReply::RemoteHostClosedError);
        }
        QCOMPARE(server_->count("POST", "/sales"), 1);
        QCOMPARE(server_->count("GET", "/inbox"), 1);
    }

    void recordsWhatTheClientSent() {
        // The '+' stands bare in the JSON body and must come through unchanged: the reading of '+'
        // as a space applies to the query alone.
        const QByteArray body = R"({"phone":"+251911223344","amount_santim":1500})";
        send(nam_, "POST", server_->baseUrl() + "/auth/owner/login?x=1", body,
             {{"Content-Type", "application/json"},
              {"Authorization", "Bearer tok-1"},
              {"X-Zamo-Thing", "yes"}});
        QCOMPARE(server_->requests().size(), 1);
        const auto request = server_->requests().first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QStringLiteral("/auth/owner/login"));
        QCOMPARE(request.query, QStringLiteral("x=1"));
        QCOMPARE(request.body, body);
        QCOMPARE(request.json()["phone"].toString(), QStringLiteral("+251911223344"));
        QCOMPARE(request.json()["amount_santim"].toInt(), 1500);
        // The names are asked for in a different case than they were sent in, because HTTP header
        // names do not depend on case.
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(request.header("CONTENT-TYPE"), QByteArray("application/json"));
        QCOMPARE(request.header("x-zamo-thing"), QByteArray("yes"));
        QVERIFY(request.header("X-Absent").isEmpty());

        server_->clearRequests();
        QVERIFY(server_->requests().isEmpty());
        // count() must forget along with the list, so a test can clear after its set-up and count
        // from zero.
        QCOMPARE(server_->count("POST", "/auth/owner/login"), 0);
    }

    void recordsEveryMethod() {
        for (const QByteArray method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
            send(nam_, method, server_->baseUrl() + "/services/12", method == "GET" ? "" : "{}");
        }
        QStringList methods;
        for (const auto& r : server_->requests()) methods << r.method;
        QCOMPARE(methods, (QStringList{"GET", "POST", "PUT", "PATCH", "DELETE"}));
        // The last request is the DELETE, so this also shows that a body sent with DELETE is
        // recorded, and that "{}" parses to an empty object rather than undefined.
        QCOMPARE(server_->requests().last().json(), QJsonValue(QJsonObject{}));
    }

    void decodesTheQueryAsTheServiceDoes_data() {
        QTest::addColumn<QString>("rawQuery");
        QTest::addColumn<QString>("phone");
        QTest::newRow("plus encoded") << "phone=%2B251911223344"
                                      << "+251911223344";
        QTest::newRow("plus left bare reads as space") << "phone=+251911223344"
                                                       << " 251911223344";
        // The characters & = % # would end the value, start an escape or cut the URL if left bare,
        // so they are encoded first. The encoded text is pure ASCII, which is why fromLatin1()
        // loses nothing.
        QTest::newRow("amharic and delimiters")
            << "phone=" + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("ሰላም &=%#")))
            << QStringLiteral("ሰላም &=%#");
    }
    void decodesTheQueryAsTheServiceDoes() {
        QFETCH(QString, rawQuery);
        QFETCH(QString, phone);
        // The second item follows the tested value so that a delimiter leaking out of the phone
        // would spoil page, or the other way round.
        send(nam_, "GET", server_->baseUrl() + "/customers?" + rawQuery + "&page=2");
        const auto request = server_->requests().last();
        QCOMPARE(request.path, QStringLiteral("/customers"));
        QCOMPARE(request.query, rawQuery + "&page=2");
        // FullyDecoded is needed because the default form of QUrlQuery may leave some percent
        // escapes in place.
        QCOMPARE(request.queryItems().queryItemValue("phone", QUrl::FullyDecoded), phone);
        QCOMPARE(request.queryItems().queryItemValue("page", QUrl::FullyDecoded),
                 QStringLiteral("2"));
    }

    void stopListeningRefusesLaterRequests() {
        server_->on("GET", "/inbox", FakeReply::json(200, QJsonArray{}));
        QCOMPARE(send(nam_, "GET", server_->baseUrl() + "/inbox").status.toInt(), 200);
        server_->stopListening();

        // The manager that kept its connection alive is refused too, as is a fresh one.
        QNetworkAccessManager fresh;
        for (QNetworkAccessManager* nam : {&nam_, &fresh}) {
            const Outcome out = send(*nam, "GET", server_->baseUrl() + "/inbox");
            QVERIFY(!out.status.isValid());
            QCOMPARE(out.error, QNetworkReply::ConnectionRefusedError);
        }
        // The record outlives the listening: the one request from before the stop is still
        // counted, and the two refused ones never arrived.
        QCOMPARE(server_->count("GET", "/inbox"), 1);
    }

    void settingsSandboxIsFreshAndIsolated() {
        QString folder;
        {
            zamo::test::SettingsSandbox sandbox;
            QVERIFY(sandbox.isValid());
            QVERIFY(QStandardPaths::isTestModeEnabled());
            QCOMPARE(sandbox.settingsFile(), sandbox.dir() + "/settings.ini");
            // The sandbox names a settings file without creating it, so code under test starts
            // with nothing stored.
            QVERIFY(!QFile::exists(sandbox.settingsFile()));
            folder = sandbox.dir();
            // Made while the first sandbox is still alive, so the two must have different folders
            // at the same moment.
            zamo::test::SettingsSandbox other;
            QVERIFY(other.dir() != folder);
        }
        // Both sandboxes ended with the block above, and the first one's folder must have gone
        // with it.
        QVERIFY(!QFileInfo::exists(folder));
    }

private:
    std::unique_ptr<FakeServer> server_;
    QNetworkAccessManager nam_;
};

// Runs the cases under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(FakeServerTest)
#include "fake_server_test.moc"
