/*
 * Carries requests between Qt HttpServer and the handler, and keeps track of the connections they
 * came on. start puts a listening server under the base class, and that server gives its sockets a
 * guard as it accepts them. A parsed request arrives in handleRequest, is converted and goes to
 * the handler. The answer may come at once, later or after a delay, so the code that delivers it
 * checks that server and socket still exist before send writes anything.
 */
#include "http/http_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace zamo::http {
namespace {

QString methodName(QHttpServerRequest::Method method) {
    using M = QHttpServerRequest::Method;
    switch (method) {
        case M::Get:
            return "GET";
        case M::Put:
            return "PUT";
        case M::Delete:
            return "DELETE";
        case M::Post:
            return "POST";
        case M::Head:
            return "HEAD";
        case M::Options:
            return "OPTIONS";
        case M::Patch:
            return "PATCH";
        case M::Connect:
            return "CONNECT";
        case M::Trace:
            return "TRACE";
        default:
            return "UNKNOWN";
    }
}

// Gives every accepted connection its guard before Qt HttpServer sees the socket; bind()
// is the one hook Qt HttpServer 6.4 offers below its own reading.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(QObject* httpServer, const HttpServerLimits& limits)
        : httpServer_(httpServer), limits_(limits) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        new ConnectionGuard(socket, httpServer_, limits_);
        addPendingConnection(socket);
    }

private:
    QObject* httpServer_;
    HttpServerLimits limits_;
};

ConnectionGuard* guardOf(QTcpSocket* socket) {
    // Searches the direct children by type alone. No socket, or a socket without a guard, gives
    // null, and callers must allow for it.
    return socket ? socket->findChild<ConnectionGuard*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

}  // namespace

HttpServer::HttpServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent), handler_(std::move(handler)) {}

quint16 HttpServer::start(const QHostAddress& address, quint16 port) {
    // The new server copies limits_ here, so a later setLimits does not reach the connections this
    // one accepts.
    auto* server = new GuardedTcpServer(this, limits_);
    if (!server->listen(address, port)) {
        // Until bind hands it over, the server belongs to this method, so a failed listen deletes
        // it here.
        delete server;
        port_ = 0;
        return 0;
    }
    bind(server);
    port_ = server->serverPort();
    return port_;
}

void HttpServer::stopListening() {
    for (QTcpServer* server : servers()) server->close();
    // Closing the listening servers leaves accepted connections open, so those are aborted one by
    // one; a null entry is one whose socket is already gone.
    for (const QPointer<QTcpSocket>& socket : std::as_const(sockets_)) {
        if (socket) socket->abort();
    }
    sockets_.clear();
}

HttpRequest HttpServer::toRequest(const QHttpServerRequest& request) {
    HttpRequest r;
    const QUrl url = request.url();
    r.method = methodName(request.method());
    r.rawPath = url.path(QUrl::FullyEncoded);
    r.path = url.path(QUrl::FullyDecoded);
    r.rawQuery = url.query(QUrl::FullyEncoded);
    // Decoded from the encoded form, because a "%26" inside a value would otherwise already be a
    // '&' and split the pair.
    r.query = decodeQuery(r.rawQuery);
    for (const auto& [name, value] : request.headers()) r.headers.append({name, value});
    r.body = request.body();
    r.remoteAddress = request.remoteAddress();
    return r;
}

bool HttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Entries of destroyed sockets are cleared on each request, and a kept-alive connection is
    // listed once however many requests it sends.
    sockets_.removeIf([](const QPointer<QTcpSocket>& s) { return s.isNull(); });
    if (!sockets_.contains(socket)) sockets_.append(socket);

    ConnectionGuard* guard = guardOf(socket);
    if (guard) {
        guard->requestRead();
        guard->answerStarted();
    }
    // A std::function must be copyable but a responder can only be moved, so the callbacks share
    // it through a pointer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    handler_(toRequest(request))
        .then([self = QPointer(this), socket = QPointer<QTcpSocket>(socket),
               guard = QPointer(guard), responder](const HttpResponse& response) {
            // The response is copied into deliver because the reference ends with this callback,
            // while a delayed delivery runs after it.
            auto deliver = [self, socket, guard, responder, response] {
                if (!self || !socket) return;
                self->send(socket, *responder, response);
                if (guard) guard->answerSent();
            };
            if (response.delayMs <= 0) {
                deliver();
            } else if (self) {
                // The server is the timer's context, so destroying the server cancels the
                // delivery.
                QTimer::singleShot(response.delayMs, Qt::PreciseTimer, self, deliver);
            }
        });
    return true;
}

void HttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Every request reaches handleRequest, which always answers; this stays for the base class.
    auto responder = makeResponder(request, socket);
    send(socket, responder, HttpResponse::notFound());
}

void HttpServer::send(QTcpSocket* socket, QHttpServerResponder& responder,
                      const HttpResponse& response) {
    if (socket->state() != QAbstractSocket::ConnectedState) return;  // the client gave up
    if (response.drop) {
        if (!response.body.isEmpty()) {
            // The body goes out raw, without status line or headers, and flush pushes it towards
            // the system before abort discards what is still buffered.
            socket->write(response.body);
            socket->flush();
        }
        socket->abort();
        return;
    }
    responder.writeStatusLine(QHttpServerResponder::StatusCode(response.status));
    for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
    // A 204 carries no body and, by the rules of HTTP, no length either.
    if (response.status != 204 && response.header("Content-Length").isEmpty()) {
        responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    }
    responder.writeBody(response.status == 204 ? QByteArray() : response.body);
}

}  // namespace zamo::http
