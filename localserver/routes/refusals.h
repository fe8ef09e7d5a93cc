#pragma once

// The 422 a route answers for input it refuses, with where the input was: every route file
// words its refusals through these, so a place is written the same way in every reply.

#include <QJsonArray>
#include <QString>

#include "http/http_response.h"

namespace zamo::local {

// A field of the request's body.
inline QJsonArray bodyAt(const QString& field) {
    return {QStringLiteral("body"), field};
}

// `english` (a text of the tables) for the input at `loc`.
inline http::HttpResponse refuse(const char* english, const QJsonArray& loc) {
    return http::HttpResponse::validation(QString::fromUtf8(english), loc);
}
// ... for a field of the body.
inline http::HttpResponse refuse(const char* english, const QString& field) {
    return refuse(english, bodyAt(field));
}
// ... for a field of another part of the request (`where`: "query", "path").
inline http::HttpResponse refuse(const char* english, const QString& where, const QString& field) {
    return refuse(english, QJsonArray{where, field});
}

}  // namespace zamo::local
