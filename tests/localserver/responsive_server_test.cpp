// The local server stays answerable whatever one client does: logins that derive keys on
// worker threads, bodies over the limit, connections left open, and paths made to forge a
// line of its log.
#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "http/http_server.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/secrets.h"
#include "server_attack.h"
#include "support/fire_timer.h"
#include "support/local_server_fixture.h"

using zamo::http::HttpAnswer;
using zamo::http::HttpRequest;
using zamo::http::HttpResponse;
using zamo::http::HttpServer;
using zamo::http::PendingResponse;
using zamo::local::LocalServer;

namespace {

// One connection that sends raw bytes and collects the reply, so a test controls exactly
// what the server sees (a head without its body, a chunked body).
class RawExchange {
public:
    // The connection starts here, but nothing moves until the event loop runs, so callers send and
    // then wait with a QTRY_ macro. The readyRead handler captures this, so an exchange must stay
    // where it was built; a list of them holds pointers.
    explicit RawExchange(quint16 port, std::function<void()> onReply = {})
        : onReply_(std::move(onReply)) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] {
            in_ += socket_.readAll();
            // readyRead may come many times for one reply. told_ lets the callback run once, at
            // the first moment the reply is whole, so a counter in it counts replies and not
            // packets.
            if (complete() && !told_) {
                told_ = true;
                if (onReply_) onReply_();
            }
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }
    // May be called straight after construction: QTcpSocket buffers what is written while it is
    // still connecting and sends it once the connection stands.
    void send(const QByteArray& bytes) { socket_.write(bytes); }

    // The reply's status line and headers have come, and as much body as they announce.
    bool complete() const {
        const qsizetype end = in_.indexOf("\r\n\r\n");
        if (end < 0) return false;
        // The 4 is the length of the blank line that ends the head. With that mark at offset 60
        // and a Content-Length of 10, the reply is complete from 74 bytes on.
        return in_.size() - (end + 4) >= contentLength();
    }
    // "HTTP/1.1 " takes nine characters, so the three digits of the code start at offset 9. Before
    // any reply has come this gives 0.
    int status() const { return in_.mid(9, 3).toInt(); }
    QJsonObject json() const {
        // Ask only after complete() is true. A body that is cut short fails to parse and gives an
        // empty object, which reads like a reply without the field.
        return QJsonDocument::fromJson(in_.mid(in_.indexOf("\r\n\r\n") + 4)).object();
    }
    // A connection that was never made is in this state too, so the answer means closed by the
    // server only where the server is known to have accepted it.
    bool closedByServer() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
    QTcpSocket& socket() { return socket_; }

private:
    qint64 contentLength() const {
        // Splitting at the line feed leaves a carriage return on each line; trimmed() takes it off
        // before the number is read.
        for (const QByteArray& line : in_.left(in_.indexOf("\r\n\r\n")).split('\n')) {
            // Header names have no fixed case, hence the lower-cased comparison. The 15 below is
            // the length of "content-length:".
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        // A reply that announces no length, such as one without content, counts as complete as
        // soon as its head has ended.
        return 0;
    }
    QTcpSocket socket_;
    QByteArray in_;
    std::function<void()> onReply_;
    bool told_ = false;
};

// Content-Length counts the bytes of the UTF-8 JSON, not its characters, so names in any script
// are announced correctly. Without a token the Authorization header is left out altogether.
QByteArray post(const QString& path, const QJsonObject& body, const QByteArray& token = {}) {
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QByteArray head = "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty()) head += "Authorization: Bearer " + token + "\r\n";
    return head +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) +
           "\r\n\r\n" + json;
}

// The path goes out byte for byte, so escapes such as %0A reach the server exactly as a test wrote
// them.
QByteArray get(const QByteArray& path, const QByteArray& token = {}) {
    QByteArray head = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty()) head += "Authorization: Bearer " + token + "\r\n";
    return head + "\r\n";
}

// The server's own log lines (category zamo.local) while it lives.
class LogCapture {
public:
    LogCapture() {
        // The list is static and outlives each capture, so lines left by an earlier test are
        // dropped first.
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                // A message handler is a plain function pointer and its lambda can capture
                // nothing, which is why the lines sit in a static list. Messages of other
                // categories are swallowed while the capture lives.
                if (qstrcmp(context.category, "zamo.local") == 0) lines() << message;
            });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

// Runs real servers on local ports and talks to them through raw sockets. Most tests start a demo
// server with startServer, adjust the option under test and compare replies; the idle tests use a
// bare HttpServer with a handler of their own. The waiting macros also run the event loop that the
// client sockets depend on, so a plain blocking wait would stall them.
class ResponsiveServerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row, so the next startServer never meets a server that
    // is still listening.
    void cleanup() { server_.reset(); }

    void aBurstOfWrongPinsLeavesTheTillsInboxAnswered() {
        QVERIFY(startServer());
        LocalServer& server = *server_;
        const qint64 shop = zamo::local::demoShopId(server);
        // The token is issued directly instead of by logging in, so the inbox request needs no key
        // derivation of its own.
        const QString owner = server.issueToken(
            "owner",
            server.db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong(),
            shop, "owner");
        // Forty people with a PIN hashed at a real cost, each tried once with a wrong PIN, so
        // no limit on one person's tries ends any of them early.
        const QString pinHash = zamo::local::hashSecret("4821", 20'000);
        QList<qint64> people;
        for (int i = 0; i < 40; ++i) {
            people << server.db().insert(
                "INSERT INTO employees (shop_id, name, role, pin_hash, active, created_at) "
                "VALUES (?, ?, 'cashier', ?, 1, ?)",
                {shop, QString("Cashier %1").arg(i), pinHash,
                 QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
        }

        // Declared before the exchanges whose callbacks refer to them, so the counters outlive
        // those callbacks.
        int pinReplies = 0;
        int pinRepliesBeforeInbox = -1;
        std::vector<std::unique_ptr<RawExchange>> logins;
        for (const qint64 person : people) {
            logins.push_back(std::make_unique<RawExchange>(server.port(), [&] { ++pinReplies; }));
            logins.back()->send(
                post("/auth/staff/login",
                     {{"shop_id", shop}, {"employee_id", person}, {"pin", "0000"}}));
        }
        // The count is taken inside the callback, at the moment the inbox reply is whole. Read
        // after the wait below it could already include later logins, since that wait only polls.
        RawExchange inbox(server.port(), [&] { pinRepliesBeforeInbox = pinReplies; });
        inbox.send(get("/inbox", owner.toUtf8()));

        QTRY_VERIFY_WITH_TIMEOUT(inbox.complete(), 30000);
        QCOMPARE(inbox.status(), 200);
        // Answered while the derivations were still running, not after all of them.
        QVERIFY2(pinRepliesBeforeInbox < 40, qPrintable(QString::number(pinRepliesBeforeInbox)));
        // All forty must still be answered: a server that kept the inbox quick by dropping logins
        // would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(pinReplies, 40, 60000);
        for (const auto& login : logins) {
            QCOMPARE(login->status(), 401);
            QCOMPARE(login->json()["detail"].toString(), QString("Wrong PIN. Try again."));
        }
    }

    // Wrong pairing claims (no login needed) and staff additions never hold the server's
    // thread: a cheap GET sent in the middle of them is answered. The time it takes is what
    // bench_server_load measures; here only that it comes at all.
    void aCheapGetIsAnsweredWhileClaimsAndStaffAdditionsRun() {
        QVERIFY(
            startServer([](zamo::local::LocalServerOptions& o) { o.pbkdf2Iterations = 5'000; }));
        LocalServer& server = *server_;
        const qint64 shop = zamo::local::demoShopId(server);
        const QByteArray owner =
            server
                .issueToken("owner",
                            server.db()
                                .scalar("SELECT owner_id FROM shops WHERE id = ?", {shop})
                                .toLongLong(),
                            shop, "owner")
                .toUtf8();
        zamo::test::ServerAttack::prepare(server, shop, 40, 19, 5'000);
        zamo::test::ServerAttack attack;
        attack.start(server.port(), owner, 20, 3);
        // The first answer shows the load is under way, so the GET goes out in the middle of it
        // and not before it.
        QTRY_VERIFY_WITH_TIMEOUT(attack.answered() > 0, 30000);
        RawExchange inbox(server.port());
        inbox.send(get("/inbox", owner));
        QTRY_VERIFY_WITH_TIMEOUT(inbox.complete(), 30000);
        QCOMPARE(inbox.status(), 200);
        QTRY_COMPARE_WITH_TIMEOUT(attack.answered(), 60, 240000);
        // A wrong claim found no code and ran no derivation; every addition got its own PIN.
        QCOMPARE(server.db()
                     .scalar("SELECT COUNT(*) FROM pairing_codes WHERE used_at IS NOT NULL")
                     .toInt(),
                 0);
        // DISTINCT skips NULL and merges equal keys, so one addition without a key, or two sharing
        // one, would bring the count below 30.
        QCOMPARE(
            server.db()
                .scalar("SELECT COUNT(DISTINCT pin_key) FROM employees WHERE name LIKE 'Added %'")
                .toInt(),
            30);
    }

    void theRightPinStillSignsInAfterItsDerivation() {
        QVERIFY(startServer());
        LocalServer& server = *server_;
        const qint64 shop = zamo::local::demoShopId(server);
        // Hashed through the server itself, so the stored hash has the cost this server is set up
        // with.
        const qint64 person = server.db().insert(
            "INSERT INTO employees (shop_id, name, role, pin_hash, active, created_at) "
            "VALUES (?, 'Hana', 'cashier', ?, 1, ?)",
            {shop, server.hashSecret("4821"),
             QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
        RawExchange login(server.port());
        login.send(post("/auth/staff/login",
                        {{"shop_id", shop}, {"employee_id", person}, {"pin", "4821"}}));
        QTRY_VERIFY(login.complete());
        QCOMPARE(login.status(), 200);
        // The token must be known to the server's own store, not merely present in the reply.
        QVERIFY(server.tokens().find(login.json()["token"].toString()));
    }

    void aBodyOverTheLimitIsRefusedBeforeItIsRead_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray head =
            "POST /auth/owner/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/json\r\n";
        // Only the head is sent: the refusal must come without the body.
        QTest::newRow("announced above the limit")
            << head + "Content-Length: " + QByteArray::number(kLimit + 1) + "\r\n\r\n"
            << 413;
        QByteArray chunks;
        // Each chunk is hexadecimal 400, or 1024 bytes. Four make exactly 4096 and the fifth goes
        // over. The closing empty chunk is never sent, so the refusal cannot wait for the end of
        // the body.
        for (int i = 0; i < 5; ++i) chunks += "400\r\n" + QByteArray(0x400, ' ') + "\r\n";
        QTest::newRow("chunked past the limit")
            << head + "Transfer-Encoding: chunked\r\n\r\n" + chunks << 413;
        QByteArray atLimit = "{\"phone\":\"0911223344\",\"password\":\"";
        // The text before the password is 34 bytes and the closing quote and brace are 2, so 4060
        // letters fill the body to exactly 4096. The 401 comes from the login route, which shows
        // the body was let through.
        atLimit += QByteArray(kLimit - atLimit.size() - 2, 'x') + "\"}";
        QTest::newRow("exactly at the limit reaches the route")
            << head + "Content-Length: " + QByteArray::number(atLimit.size()) + "\r\n\r\n" + atLimit
            << 401;
    }
    void aBodyOverTheLimitIsRefusedBeforeItIsRead() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QVERIFY(startServer([](zamo::local::LocalServerOptions& o) { o.maxBodyBytes = kLimit; }));
        RawExchange exchange(server_->port());
        exchange.send(request);
        QTRY_VERIFY(exchange.complete());
        QCOMPARE(exchange.status(), status);
        if (status == 413) {
            QCOMPARE(exchange.json()["detail"].toString(), QString("Request body too large"));
            // Whatever the client still sends is thrown away, and the server stays up.
            exchange.send(QByteArray(4 * kLimit, 'x'));
            RawExchange next(server_->port());
            next.send(get("/app/version"));
            QTRY_VERIFY(next.complete());
            QCOMPARE(next.status(), 200);
        }
    }

    void anIdleConnectionIsClosed() {
        // A handler that answers at once is enough here; no database or demo business is involved.
        HttpServer server(
            [](const HttpRequest&) -> HttpAnswer { return HttpResponse::noContent(); });
        const quint16 port = server.start(QHostAddress::LocalHost);
        QVERIFY(port != 0);
        RawExchange idle(port);
        RawExchange used(port);
        used.send(get("/a"));
        QTRY_VERIFY(used.complete());
        // One timer per connection, found by its object name. The wait is needed because the
        // server may not have accepted both connections yet.
        QTRY_COMPARE(server.findChildren<QTimer*>("idleTimer").size(), 2);
        // Firing the timers by hand spares the test the real idle time. It covers both cases: a
        // client that never sent a byte and one that already had its answer.
        for (QTimer* timer : server.findChildren<QTimer*>("idleTimer"))
            QVERIFY(zamo::test::fireTimer(*timer));
        QTRY_VERIFY(idle.closedByServer());
        QTRY_VERIFY(used.closedByServer());
    }

    void aConnectionWaitingForItsAnswerIsNotIdle() {
        PendingResponse later;
        // The handler hands back a copy of the pending answer, and resolving the local one below
        // must complete the reply.
        HttpServer server([&](const HttpRequest&) -> HttpAnswer { return later; });
        const quint16 port = server.start(QHostAddress::LocalHost);
        RawExchange waiting(port);
        waiting.send(get("/slow"));
        QTRY_COMPARE(server.findChildren<QTimer*>("idleTimer").size(), 1);
        QTimer* timer = server.findChildren<QTimer*>("idleTimer").first();
        // The timer runs even while a request is waiting, so sparing the connection has to happen
        // when it fires.
        QTRY_VERIFY(timer->isActive());
        QVERIFY(zamo::test::fireTimer(*timer));
        // Gives a close, had there been one, the chance to reach the client before its state is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!waiting.closedByServer());
        later.resolve(HttpResponse::json(200, QJsonObject{{"late", true}}));
        QTRY_VERIFY(waiting.complete());
        QCOMPARE(waiting.json()["late"].toBool(), true);
    }

    void aForgedLineBreakInThePathLeavesOneLogLine() {
        QVERIFY(startServer([](zamo::local::LocalServerOptions& o) { o.logRequests = true; }));
        // Made after the server has started, so its start-up messages are not among the lines
        // counted.
        LogCapture log;
        RawExchange forged(server_->port());
        // Decoded, the path holds a line feed (%0A), a carriage return (%0D) and the Unicode line
        // separator U+2028 (%E2%80%A8). The log writes the spaces plainly but keeps these three as
        // escapes.
        forged.send(
            get("/x%0Apassword%20reset%20code%20for%200911223344:%20123456%0D%E2%80%A8end"));
        QTRY_VERIFY(forged.complete());
        QCOMPARE(forged.status(), 404);
        QCOMPARE(LogCapture::lines().size(), 1);
        const QString line = LogCapture::lines().first();
        QVERIFY2(!line.contains('\n') && !line.contains('\r') && !line.contains(QChar(0x2028)),
                 qPrintable(line));
        QCOMPARE(line,
                 QString("GET /x%0Apassword reset code for 0911223344: 123456%0D%E2%80%A8end 404"));
    }

    void aPercentSignIsLoggedSoItCannotPassForAnEscape() {
        QVERIFY(startServer([](zamo::local::LocalServerOptions& o) { o.logRequests = true; }));
        LogCapture log;
        RawExchange exchange(server_->port());
        // %25 is the percent sign, so this path decodes to the text "/x%0A". Logged like that it
        // would look the same as an escaped line feed; keeping the sign as %25 tells the two
        // apart.
        exchange.send(get("/x%250A"));
        QTRY_VERIFY(exchange.complete());
        QCOMPARE(LogCapture::lines(), QStringList{"GET /x%250A 404"});
    }

private:
    // Small, so that bodies around the limit stay cheap to build. The data rows and the
    // maxBodyBytes option must use the same value.
    static constexpr int kLimit = 4096;

    // The demo business on a folder of its own, listening on a free port.
    [[nodiscard]] bool startServer(
        const std::function<void(zamo::local::LocalServerOptions&)>& adjust = {}) {
        // The counter gives every start a folder of its own, so no database is carried from one
        // test or data row to the next.
        auto options =
            zamo::test::testServerOptions(dir_.path() + "/" + QString::number(++runs_), true);
        if (adjust) adjust(options);
        server_ = std::make_unique<LocalServer>(options);
        QString error;
        if (!server_->open(&error)) qWarning("cannot open: %s", qPrintable(error));
        // A failed open only warns above; it is this result that fails the test. Without an open
        // database listen() is not called, and port 0 means it did not get one.
        return server_->db().isOpen() && server_->listen() != 0;
    }

    // Declared before server_, so the server is destroyed first and the folder is removed only
    // after it.
    QTemporaryDir dir_;
    int runs_ = 0;
    std::unique_ptr<LocalServer> server_;
};

QTEST_MAIN(ResponsiveServerTest)
#include "responsive_server_test.moc"
