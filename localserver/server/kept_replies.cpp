/*
 * Answers a repeated request from the reply stored in kept_replies for its first run. A route
 * builds a key, looks it up before creating anything, and ends by storing its status and JSON
 * under that key. The scope finds the row and the body hash proves the repeat is the same request;
 * an empty scope turns both lookup and storing off. Lookup and clean-up measure age with the
 * server's clock against one lifetime.
 */
#include "server/kept_replies.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include "core/i18n/translate.h"
#include "server/local_server.h"

namespace zamo::local {

using http::HttpRequest;
using http::HttpResponse;

namespace {

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

KeptReplyKey keptReplyKey(const HttpRequest& request, const QString& route, const QString& who) {
    const QByteArray key = request.header("Idempotency-Key").trimmed();
    // The limit counts bytes after trimming: 200 pass, 201 give an empty scope, and the request
    // then runs as if it had no key.
    if (key.isEmpty() || key.size() > 200) return {};
    // Keys of the same object in any order, and any spacing, are one body.
    const auto json = request.json();
    // {"b":1, "a":2} and {"a":2,"b":1} both become {"a":2,"b":1}; the order within arrays still
    // counts.
    const QByteArray canonical =
        !json              ? request.body
        : json->isObject() ? QJsonDocument(json->toObject()).toJson(QJsonDocument::Compact)
        : json->isArray()  ? QJsonDocument(json->toArray()).toJson(QJsonDocument::Compact)
                           : http::toJsonBytes(*json);
    return {route + u'|' + who + u'|' + QString::fromLatin1(key),
            QString::fromLatin1(
                QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex())};
}

std::optional<HttpResponse> keptReply(LocalServer& server, const KeptReplyKey& key) {
    if (key.scope.isEmpty()) return std::nullopt;
    const auto row = server.db().one(
        "SELECT body, body_hash, session FROM kept_replies WHERE scope = ? AND kept_at > ?",
        {key.scope, server.now() - kKeptReplyLifetimeSecs});
    if (!row) return std::nullopt;
    if (row->value("body_hash").toString() != key.bodyHash) {
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP(
                "This request key was already used for another request. Start the form again.")),
            {QStringLiteral("header"), QStringLiteral("Idempotency-Key")});
    }
    const QJsonObject kept =
        QJsonDocument::fromJson(row->value("body").toString().toUtf8()).object();
    QJsonObject reply = kept.value("reply").toObject();
    if (!row->value("session").isNull()) {
        const QJsonObject s =
            QJsonDocument::fromJson(row->value("session").toString().toUtf8()).object();
        // A JSON null must become nullopt here, since toInteger() would turn it into shop 0.
        const QJsonValue shop = s.value("shop_id");
        reply.insert(
            "token",
            server.issueToken(s.value("kind").toString(), s.value("subject_id").toInteger(),
                              shop.isNull() ? std::nullopt : std::optional(shop.toInteger()),
                              s.value("role").toString(), s.value("device_key_hash").toString()));
    }
    return HttpResponse::json(kept.value("status").toInt(200), reply);
}

HttpResponse keepReply(LocalServer& server, const KeptReplyKey& key, int status,
                       const QJsonObject& reply, const std::optional<KeptSession>& session) {
    if (!key.scope.isEmpty()) {
        // Expired rows go first, so an old one under this scope cannot make INSERT OR IGNORE skip
        // the new reply.
        removeStaleKeptReplies(server);
        QJsonObject stored = reply;
        // Only the stored copy loses the token. A reply with a token needs a session passed too,
        // or its repeat comes back without one.
        stored.remove("token");
        // A null QString is bound as SQL NULL, by which keptReply knows there is no token to
        // issue.
        QVariant sessionText{QMetaType::fromType<QString>()};
        if (session) {
            sessionText = compact(QJsonObject{
                {"kind", session->kind},
                {"subject_id", session->subjectId},
                {"shop_id", session->shopId ? QJsonValue(*session->shopId) : QJsonValue()},
                {"role", session->role},
                {"device_key_hash", session->deviceKeyHash}});
        }
        server.db().exec(
            "INSERT OR IGNORE INTO kept_replies (scope, body, body_hash, session, kept_at, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?)",
            {key.scope, compact(QJsonObject{{"status", status}, {"reply", stored}}), key.bodyHash,
             sessionText, server.now(),
             QDateTime::fromSecsSinceEpoch(server.now(), Qt::UTC).toString(Qt::ISODate)});
    }
    return HttpResponse::json(status, reply);
}

// The exact complement of the lookup's test: a reply kept at 1000 still answers at 87399, and from
// 87400 it is ignored and deletable.
int removeStaleKeptReplies(LocalServer& server) {
    return server.db()
        .exec("DELETE FROM kept_replies WHERE kept_at <= ?",
              {server.now() - kKeptReplyLifetimeSecs})
        .numRowsAffected();
}

}  // namespace zamo::local
