/*
 * Builds the responses that handlers return and turns JSON values into body bytes. The error
 * builders go through json, which sets status, compact body and content type together. withHeader
 * and withDelay change a response in place and return it, so calls can be chained.
 */
#include "http/http_response.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zamo::http {

QByteArray toJsonBytes(const QJsonValue& value) {
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined()) return "null";
    // QJsonDocument cannot hold a scalar: write it inside a list and take the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the text hi the wrapped form is ["hi"], 6 bytes, and mid(1, 4) leaves "hi" with its
    // quotes.
    return wrapped.mid(1, wrapped.size() - 2);
}

HttpResponse HttpResponse::json(int status, const QJsonValue& value) {
    HttpResponse r;
    r.status = status;
    r.body = toJsonBytes(value);
    r.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    return r;
}

HttpResponse HttpResponse::raw(int status, QByteArray body, const QByteArray& contentType) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    // An empty contentType leaves the header out altogether instead of adding a blank one.
    if (!contentType.isEmpty()) r.headers.append({QByteArray("Content-Type"), contentType});
    return r;
}

HttpResponse HttpResponse::error(int status, const QString& detail) {
    return json(status, QJsonObject{{"detail", detail}});
}

HttpResponse HttpResponse::validation(const QString& msg, const QJsonArray& loc) {
    const QJsonObject entry{{"loc", loc}, {"msg", msg}, {"type", "value_error"}};
    return json(422, QJsonObject{{"detail", QJsonArray{entry}}});
}

HttpResponse HttpResponse::noContent() {
    HttpResponse r;
    r.status = 204;
    return r;
}

HttpResponse HttpResponse::notFound() {
    return error(404, QStringLiteral("Not Found"));
}

HttpResponse HttpResponse::dropped() {
    HttpResponse r;
    // The status stays at its default of 200 but is not sent, because the server tests drop before
    // it writes a status line.
    r.drop = true;
    return r;
}

HttpResponse& HttpResponse::withHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : headers) {
        // Replacing the first match keeps a single Content-Type when a caller overrides the one
        // json() set, whatever case the name is written in.
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return *this;
        }
    }
    headers.append({name, value});
    return *this;
}

HttpResponse& HttpResponse::withDelay(int ms) {
    delayMs = ms;
    return *this;
}

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

}  // namespace zamo::http
