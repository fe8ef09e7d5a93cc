#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

namespace zamo::http {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as a handler sees it. Everything is already decoded; handlers never deal with
// percent-encoding or header case.
struct HttpRequest {
    QString method;                // upper case: "GET", "POST", ...
    QString path;                  // percent-decoded, without the query
    QString rawPath;               // the path as sent, still percent-encoded
    QString rawQuery;              // the text after '?', exactly as sent
    QMap<QString, QString> query;  // decoded; a literal '+' is a space, "%2B" is a '+'
    HeaderList headers;            // as sent, in order
    QByteArray body;
    QMap<QString, QString> params;  // the {name} segments of the matched route
    // Who sent it; null for a request handed to the router without a socket.
    QHostAddress remoteAddress;

    // First header of that name, compared without regard to case; empty when absent.
    QByteArray header(QByteArrayView name) const;
    // The token of an "Authorization: Bearer <token>" header; empty when there is none.
    QString bearerToken() const;
    QString queryValue(const QString& name, const QString& fallback = {}) const;
    // The body as JSON of any kind (object, array, text, number, ...). An empty body gives
    // null; a body that is not JSON gives nothing.
    std::optional<QJsonValue> json() const;
    // The body's object, or an empty object when the body is not a JSON object.
    QJsonObject jsonObject() const;
};

// Query text decoded the way web servers do: '+' is a space, percent escapes are UTF-8.
// A name given twice keeps its last value.
QMap<QString, QString> decodeQuery(QStringView rawQuery);
// One query or path component: '+' becomes a space only when plusIsSpace is set.
QString percentDecode(QStringView text, bool plusIsSpace);

}  // namespace zamo::http
