/*
 * Lets one process per settings folder hold a file lock and listen on a local socket, while a
 * later one sends it a short message and gets false from claim(). The lock alone decides who runs;
 * the socket only carries the message, which the holder turns into anotherStartAsked().
 */
#include "core/platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace zamo {

namespace {

constexpr char kHandOver[] = "front\n";
constexpr int kConnectMs = 2000;

QString lockPath(const QString& folder) {
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("running.lock"));
}

}  // namespace

QString SingleInstance::socketName(const QString& settingsFolder) {
    // Made absolute first, so a relative and an absolute spelling of one folder give the same
    // hash.
    const QByteArray path = QFileInfo(settingsFolder).absoluteFilePath().toUtf8();
    return QStringLiteral("myzamo-") +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent)
    : QObject(parent), name_(socketName(settingsFolder)), lock_(lockPath(settingsFolder)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    lock_.unlock();
}

bool SingleInstance::claim() {
    if (server_) return true;
    // The lock must be held before removeServer() below, which would otherwise take the socket
    // away from a copy still running.
    if (!lock_.tryLock()) {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(kConnectMs)) {
            socket.write(kHandOver);
            socket.waitForBytesWritten(kConnectMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    // A socket left by a copy that died would stop the listening.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            const auto read = [this, peer] {
                if (peer->bytesAvailable() > 0 && peer->readAll().startsWith(kHandOver[0]))
                    Q_EMIT anotherStartAsked();
            };
            connect(peer, &QLocalSocket::readyRead, this, read);
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            // Bytes may have arrived before readyRead was connected, and no further signal need
            // announce them.
            read();
        }
    });
    // A failed listen costs only the hand-over: the lock already makes this process the folder's
    // copy, so the answer stays true.
    if (!server_->listen(name_))
        qWarning("single instance: cannot listen on %s: %s", qPrintable(name_),
                 qPrintable(server_->errorString()));
    return true;
}

}  // namespace zamo
