#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class QTcpSocket;

namespace zamo::http {

struct HttpServerLimits {
    // Above every body the app sends: a photo is shrunk before it goes out, and the largest
    // file a screen may send (10 MiB) is about 14 MB once written as base64 in JSON.
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    // The request line and headers; a client needs a few hundred bytes.
    qint64 maxHeadBytes = 64 * 1024;
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
};

// Watches one connection from before Qt HttpServer reads it. Qt HttpServer 6.4 reads a
// request whole, body and all, into memory before its handler sees any of it, and offers no
// limit; a 1.5 GB body would take twice that in memory. So the guard, a child of the socket,
// is the socket's first receiver of readyRead: it looks at each new piece before Qt's parser
// takes it, answers 413 as soon as the head announces a body over the limit (or once more
// than that has come, for a chunked body), and from then on throws away what the client
// still sends. It also closes a connection on which nothing has moved for idleTimeout,
// unless an answer is still being worked on.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    // server is the object Qt HttpServer connects the socket's readyRead to.
    ConnectionGuard(QTcpSocket* socket, QObject* server, const HttpServerLimits& limits);

    // The server has a whole request from this connection; the next bytes start another.
    void requestRead();
    // An answer is being worked on, or has been sent; the connection is not idle meanwhile.
    void answerStarted();
    void answerSent();

    bool refused() const { return refused_; }

private:
    void onReadyRead();
    void onIdle();
    void refuse(int status, const char* reason, const QByteArray& detail);

    QTcpSocket* socket_;
    QPointer<QObject> server_;
    HttpServerLimits limits_;
    QTimer idle_;
    QByteArray head_;  // the current request's bytes up to its blank line
    bool headDone_ = false;
    qint64 received_ = 0;  // the current request's bytes so far
    int answering_ = 0;
    bool refused_ = false;
};

}  // namespace zamo::http
