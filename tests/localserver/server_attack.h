#pragma once

// Clients that keep a local server busy the way an attacker would (wrong pairing claims sent
// without any login, staff additions that each draw and hash a PIN) while a test or benchmark
// asks something cheap. Traffic goes to 127.0.0.1 only, and every client stops after a
// bounded number of requests.

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

#include "server/local_server.h"
#include "server/secrets.h"

namespace zamo::test {

inline QByteArray rawPost(const QString& path, const QJsonObject& body, const QByteArray& token) {
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QByteArray head = "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty()) head += "Authorization: Bearer " + token + "\r\n";
    return head +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) +
           "\r\n\r\n" + json;
}

inline QByteArray rawGet(const QByteArray& path, const QByteArray& token) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
           "\r\n\r\n";
}

// One keep-alive connection that sends the next request as soon as an answer has come.
class RepeatingClient {
public:
    RepeatingClient(quint16 port, std::function<QByteArray()> next, int limit)
        : next_(std::move(next)), left_(limit) {
        QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] { sendNext(); });
        QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] {
            in_ += socket_.readAll();
            while (takeAnswer()) {
                ++answered_;
                sendNext();
            }
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }
    int answered() const { return answered_; }

private:
    void sendNext() {
        if (left_-- > 0) socket_.write(next_());
    }
    // Drops one whole answer from the front of what has come; false when none is whole yet.
    bool takeAnswer() {
        const qsizetype end = in_.indexOf("\r\n\r\n");
        if (end < 0) return false;
        qint64 length = 0;
        for (const QByteArray& line : in_.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (in_.size() < end + 4 + length) return false;
        in_.remove(0, end + 4 + length);
        return true;
    }
    QTcpSocket socket_;
    QByteArray in_;
    std::function<QByteArray()> next_;
    int left_;
    int answered_ = 0;
};

// Open pairing codes in many shops and a shop full of staff, all hashed at a real cost, and
// the clients that then claim wrong codes and add staff.
struct ServerAttack {
    std::vector<std::unique_ptr<RepeatingClient>> clients;

    // hashCost: the PBKDF2 iterations of the codes and earlier PINs.
    static void prepare(local::LocalServer& server, qint64 shop, int openCodes, int staff,
                        int hashCost = 20'000) {
        auto& db = server.db();
        const qint64 now = server.now();
        const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        const qint64 owner =
            db.scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong();
        for (int i = 0; i < openCodes; ++i) {
            const qint64 other = db.insert(
                "INSERT INTO shops (name, vertical, owner_id, created_at) VALUES (?, 'cafe', ?, ?)",
                {QString("Shop %1").arg(i), owner, at});
            const QString code = QString("%1").arg(100000 + i * 7919);
            db.insert(
                "INSERT INTO pairing_codes (shop_id, code_hash, code_key, owner_id, created_at, "
                "expires_at) VALUES (?, ?, ?, ?, ?, ?)",
                {other, local::hashSecret(code, hashCost), server.keyedHash("pairing", code), owner,
                 now, now + 600});
        }
        // People whose PINs were stored before keyed hashes, whose checks cost derivations.
        const QString pinHash = local::hashSecret("4821", hashCost);
        for (int i = 0; i < staff; ++i)
            db.insert(
                "INSERT INTO employees (shop_id, name, role, pin_hash, active, created_at) "
                "VALUES (?, ?, 'cashier', ?, 1, ?)",
                {shop, QString("Earlier %1").arg(i), pinHash, at});
    }

    void start(quint16 port, const QByteArray& ownerToken, int clientCount, int requestsEach) {
        for (int i = 0; i < clientCount; ++i) {
            const bool claims = i % 2 == 0;
            auto sent = std::make_shared<int>(0);
            clients.push_back(std::make_unique<RepeatingClient>(
                port,
                [claims, sent, ownerToken, i] {
                    ++*sent;
                    if (claims)
                        return rawPost("/devices/pairing/claim",
                                       {{"code", QString("%1").arg(900000 + i * 1000 + *sent)}},
                                       {});
                    return rawPost(
                        "/employees",
                        {{"name", QString("Added %1-%2").arg(i).arg(*sent)}, {"role", "cashier"}},
                        ownerToken);
                },
                requestsEach));
        }
    }
    int answered() const {
        int n = 0;
        for (const auto& c : clients) n += c->answered();
        return n;
    }
};

}  // namespace zamo::test
