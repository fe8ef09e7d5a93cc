#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <functional>

#include "http/connection_guard.h"
#include "http/http_answer.h"
#include "http/http_request.h"
#include "http/http_response.h"

class QTcpSocket;
class QHttpServerRequest;
class QHttpServerResponder;

namespace zamo::http {

// The one place that touches Qt HttpServer (a technical preview in Qt 6.4): it turns each
// request into an HttpRequest, hands it to the handler and writes back the HttpResponse,
// when the answer comes (a PendingResponse), later when the response asks for a delay, or
// not at all when it asks to be dropped. Every connection has a ConnectionGuard, which
// refuses a body over the limit before it is read and closes idle connections.
class HttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);

    // For the connections accepted after the next start.
    void setLimits(const HttpServerLimits& limits) { limits_ = limits; }

    // Listens on address and port (0 picks a free one); gives the port, or 0 on failure.
    quint16 start(const QHostAddress& address, quint16 port = 0);
    quint16 port() const { return port_; }
    // Stops taking connections and closes the open ones, so that every later request is
    // refused rather than answered on a connection the client kept alive.
    void stopListening();

    static HttpRequest toRequest(const QHttpServerRequest& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void send(QTcpSocket* socket, QHttpServerResponder& responder, const HttpResponse& response);

    Handler handler_;
    HttpServerLimits limits_;
    QList<QPointer<QTcpSocket>> sockets_;
    quint16 port_ = 0;
};

}  // namespace zamo::http
