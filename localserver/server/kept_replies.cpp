#include "server/kept_replies.h"

#include <QDateTime>
#include <QJsonDocument>

#include "server/database.h"

namespace zamo::local {

QString keyScope(const http::HttpRequest& r, const QString& route) {
    const QByteArray key = r.header("Idempotency-Key").trimmed();
    if (key.isEmpty() || key.size() > 200) return {};
    return route + u'|' + QString::fromLatin1(key);
}

std::optional<http::HttpResponse> keptReply(Database& db, const QString& scope) {
    if (scope.isEmpty()) return std::nullopt;
    const auto row = db.one("SELECT body FROM kept_replies WHERE scope = ?", {scope});
    if (!row) return std::nullopt;
    return http::HttpResponse::json(
        200, QJsonDocument::fromJson(row->value("body").toString().toUtf8()).object());
}

http::HttpResponse keep(Database& db, const QString& scope, const QJsonObject& reply) {
    if (!scope.isEmpty())
        db.exec("INSERT OR IGNORE INTO kept_replies (scope, body, created_at) VALUES (?, ?, ?)",
                {scope, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)),
                 QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    return http::HttpResponse::json(200, reply);
}

}  // namespace zamo::local
