#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <memory>

#include "http/http_request.h"

namespace zamo::http {
class HttpServer;
struct HttpResponse;
}  // namespace zamo::http

namespace zamo::test {

// One scripted answer.
struct FakeReply {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    // Close the connection (after delayMs) without an HTTP answer; any body is written to the
    // wire as it is first.
    bool drop = false;
    QByteArray contentType = "application/json";

    static FakeReply json(int status, const QJsonValue& v);
    static FakeReply raw(int status, QByteArray body);
    // The connection closes before any answer: the client sees RemoteHostClosedError and no
    // HTTP status. Qt's HTTP stack takes such a close for a stale kept-alive connection and
    // sends a GET once more by itself, so the server records two arrivals for one attempt of
    // the client (a write with a body goes once: ApiSession::sendOnce); count the client's own
    // attempts with cutShort().
    static FakeReply dropped();
    // A 200 whose headers promise more body than comes before the connection closes: the
    // client sees RemoteHostClosedError (a broken reply), and Qt sends nothing again.
    static FakeReply cutShort();
    FakeReply withDelay(int ms) const;
};

// What the client sent, as it arrived.
struct RecordedRequest {
    QString method;
    QString path;   // percent-decoded, without the query
    QString query;  // raw query text after '?', as sent
    http::HeaderList headers;
    QByteArray body;

    // Decoded the way the hosted service decodes: a literal '+' is a space and only "%2B"
    // is a '+', so a client that forgets to encode "+251..." is caught here as it would be
    // there.
    QUrlQuery queryItems() const;
    QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
    QJsonValue json() const;  // the body as JSON; undefined when it is not JSON
};

// An HTTP server on 127.0.0.1 with a free port, answering from a script per route and
// recording every request, so a test can check what a client sent and how it handled each
// answer. Unscripted routes answer 404 {"detail":"Not Found"}.
class FakeServer : public QObject {
    Q_OBJECT
public:
    explicit FakeServer(QObject* parent = nullptr);  // listens at once
    ~FakeServer() override;

    QString baseUrl() const;  // "http://127.0.0.1:PORT", no trailing slash
    quint16 port() const;

    // Exact path, without query; replaces an earlier script of the route. Same reply every time.
    void on(const QString& method, const QString& path, FakeReply reply);
    // One reply per request in order; the last one repeats.
    void onSequence(const QString& method, const QString& path, QList<FakeReply> replies);
    // Every path that starts with pathPrefix; an exact script wins, then the longest prefix.
    void onAny(const QString& method, const QString& pathPrefix, FakeReply reply);

    QList<RecordedRequest> requests() const { return requests_; }
    int count(const QString& method, const QString& path) const;
    void clearRequests() { requests_.clear(); }

    void stopListening();  // open connections are closed and later ones refused

signals:
    void requestArrived(const zamo::test::RecordedRequest& request);

private:
    struct Script {
        QList<FakeReply> replies;
        int next = 0;
    };
    http::HttpResponse answer(const http::HttpRequest& request);

    std::unique_ptr<http::HttpServer> server_;
    QHash<QString, Script> exact_;      // "METHOD path"
    QHash<QString, FakeReply> prefix_;  // "METHOD prefix"
    QList<RecordedRequest> requests_;
};

}  // namespace zamo::test
