#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include "http/http_request.h"

namespace zamo::http {

// What a handler answers. Error bodies follow the hosted service's shape, which is what the
// client decodes: {"detail": "text"} or, for rejected input, {"detail": [{"msg": ...}]}.
struct HttpResponse {
    int status = 200;
    QByteArray body;
    HeaderList headers;  // Content-Type among them; Content-Length is added when sent
    int delayMs = 0;     // answer this much later
    bool drop = false;   // close the connection without answering (after delayMs)

    static HttpResponse json(int status, const QJsonValue& value);
    static HttpResponse raw(int status, QByteArray body,
                            const QByteArray& contentType = "application/octet-stream");
    static HttpResponse error(int status, const QString& detail);
    // 422 with one entry; loc names the offending field the way the hosted service does.
    static HttpResponse validation(const QString& msg,
                                   const QJsonArray& loc = {QStringLiteral("body")});
    static HttpResponse noContent();
    static HttpResponse notFound();
    static HttpResponse dropped();

    HttpResponse& withHeader(const QByteArray& name, const QByteArray& value);
    HttpResponse& withDelay(int ms);
    QByteArray header(QByteArrayView name) const;
};

// Compact JSON text of any value, bare texts and numbers included.
QByteArray toJsonBytes(const QJsonValue& value);

}  // namespace zamo::http
