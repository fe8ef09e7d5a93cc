#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "server/local_server.h"

namespace zamo::test {

// A route's answer as the app would decode it; json is empty when the body is no JSON.
struct Reply {
    int status = 0;
    QJsonValue json;
    QString detail() const { return json.toObject().value("detail").toString(); }
    QJsonObject object() const { return json.toObject(); }
    QJsonArray array() const { return json.toArray(); }
};

// A request body as the app sends it.
inline QByteArray jsonBytes(const QJsonObject& body) {
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// One request straight through the server's router, without a socket.
inline Reply callRoute(zamo::local::LocalServer& server, const QString& method, const QString& path,
                       const QByteArray& body = {}, const QString& token = {}) {
    zamo::http::HttpRequest request;
    request.method = method;
    // A query ("/profit?start=…") is split off as the socket side splits it.
    const qsizetype mark = path.indexOf(u'?');
    request.path = path.left(mark);
    request.rawPath = request.path;
    if (mark >= 0) {
        request.rawQuery = path.mid(mark + 1);
        request.query = zamo::http::decodeQuery(request.rawQuery);
    }
    request.body = body;
    if (!body.isEmpty())
        request.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    if (!token.isEmpty()) request.headers.append({"Authorization", ("Bearer " + token).toUtf8()});
    const zamo::http::HttpResponse response = server.handle(request);
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    Reply r;
    r.status = response.status;
    if (doc.isArray())
        r.json = doc.array();
    else if (doc.isObject())
        r.json = doc.object();
    return r;
}

}  // namespace zamo::test
