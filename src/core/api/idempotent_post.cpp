/*
 * Makes random keys and sends a JSON post under one through the session's runner, so an owed login
 * is settled first, as for its other calls.
 */
#include "core/api/idempotent_post.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRandomGenerator>

#include "core/api/api_session.h"

namespace zamo {

QByteArray newIdempotencyKey() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QCoro::Task<QJsonValue> postWithKey(QString path, QJsonObject body, QByteArray key) {
    ApiSession& s = api();
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Built at each attempt, as the session's own requests are, for the token of the moment.
    auto request = [&s, path, bytes, key]() -> QNetworkReply* {
        QNetworkRequest req = s.jsonRequest(path, s.signIn().token);
        req.setRawHeader("Idempotency-Key", key);
        return s.sendOnce(req, "POST", bytes);
    };
    QJsonValue reply = co_await s.runRequest(request);
    // Reached only when runRequest returned a reply: an ApiError leaves the coroutine before this,
    // so a failed create announces no catalogue change.
    s.noteWrite(QStringLiteral("POST"), path);
    co_return reply;
}

}  // namespace zamo
