#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "http/http_request.h"
#include "http/http_response.h"

namespace zamo::local {

class Database;

// A create whose reply was lost is sent again with its Idempotency-Key; the first reply is the
// answer and nothing is made twice. `route` scopes the key (the path, and who sends it where
// two senders could pick the same key); a request without a usable key has no scope.
QString keyScope(const http::HttpRequest& request, const QString& route);
// The first reply kept under the scope, or nothing.
std::optional<http::HttpResponse> keptReply(Database& db, const QString& scope);
// Keeps the reply under the scope (the first one stays) and gives it as a 200 answer.
http::HttpResponse keep(Database& db, const QString& scope, const QJsonObject& reply);

}  // namespace zamo::local
