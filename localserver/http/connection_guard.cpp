#include "http/connection_guard.h"

#include <QTcpSocket>

namespace zamo::http {
namespace {

// The length the head announces, or -1 when it names none (a chunked body, or no body).
qint64 announcedLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        if (line.first(colon).trimmed().compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        // A length that is no number is Qt's parser's to refuse.
        return ok ? length : -1;
    }
    return -1;
}

}  // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket* socket, QObject* server,
                                 const HttpServerLimits& limits)
    : QObject(socket), socket_(socket), server_(server), limits_(limits) {
    idle_.setParent(this);  // found by tests among the server's children
    idle_.setObjectName(QStringLiteral("idleTimer"));
    idle_.setSingleShot(true);
    idle_.setInterval(limits_.idleTimeout);
    connect(&idle_, &QTimer::timeout, this, &ConnectionGuard::onIdle);
    // Connected before Qt HttpServer connects its own, so this runs first on every piece.
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGuard::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, &idle_, qOverload<>(&QTimer::start));
    idle_.start();
}

void ConnectionGuard::requestRead() {
    head_.clear();
    headDone_ = false;
    received_ = 0;
}

void ConnectionGuard::answerStarted() {
    ++answering_;
}

void ConnectionGuard::answerSent() {
    if (answering_ > 0) --answering_;
    idle_.start();
}

void ConnectionGuard::onReadyRead() {
    if (refused_) {
        // Read and dropped, so the client can finish sending and read the refusal; a socket
        // closed on unread data would reset the connection before it could.
        if (socket_->isTransactionStarted()) socket_->commitTransaction();
        socket_->skip(socket_->bytesAvailable());
        return;
    }
    idle_.start();
    const qint64 fresh = socket_->bytesAvailable();
    received_ += fresh;
    if (!headDone_) {
        head_ += socket_->peek(qMin(fresh, limits_.maxHeadBytes - head_.size()));
        const qsizetype end = head_.indexOf("\r\n\r\n");
        if (end >= 0) {
            head_.truncate(end + 4);
            headDone_ = true;
            if (announcedLength(head_) > limits_.maxBodyBytes) {
                refuse(413, "Payload Too Large", "Request body too large");
                return;
            }
        } else if (head_.size() >= limits_.maxHeadBytes) {
            refuse(431, "Request Header Fields Too Large", "Request headers too large");
            return;
        }
    }
    if (received_ - head_.size() > limits_.maxBodyBytes)
        refuse(413, "Payload Too Large", "Request body too large");
}

void ConnectionGuard::onIdle() {
    if (refused_) {
        socket_->abort();
    } else if (answering_ == 0) {
        socket_->disconnectFromHost();
    } else {
        idle_.start();  // a slow answer is not an idle client
    }
}

void ConnectionGuard::refuse(int status, const char* reason, const QByteArray& detail) {
    refused_ = true;
    // Qt's parser gets nothing more of this connection, so it buffers nothing more.
    if (server_) disconnect(socket_, &QTcpSocket::readyRead, server_, nullptr);
    if (socket_->isTransactionStarted()) socket_->commitTransaction();
    socket_->skip(socket_->bytesAvailable());
    const QByteArray body = R"({"detail":")" + detail + R"("})";
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                   "\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // The client closes once it has read the refusal; one that keeps sending is cut off
    // when the idle time has passed, whatever it still sends.
    idle_.start();
}

}  // namespace zamo::http
