#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "http/http_request.h"
#include "http/http_response.h"

namespace zamo::local {

class LocalServer;

// A creating POST sent again after its reply was lost: the first reply answers it and nothing
// is made twice. Every creating route uses this one mechanism:
//
//     const KeptReplyKey key = keptReplyKey(request, "expenses",
//     QStringLiteral("shop:%1").arg(shop)); if (auto kept = keptReply(server, key)) return *kept;
//     // the first reply, or 422
//     ... create ...
//     return keepReply(server, key, 201, reply);
//
// A reply is kept under (route, who: a shop or a phone, the Idempotency-Key) with a hash of
// the request's body: the same key with another body is refused with 422, never answered with
// the other request's reply. Rows live a day. A reply that carries a token is kept without it;
// its repeat gets a fresh token of the same session (the session is kept, not its token).
struct KeptReplyKey {
    QString scope;     // empty: the request has no usable key, nothing is kept
    QString bodyHash;  // SHA-256 of the body's JSON in one spelling
};

// How long a kept reply answers repeats.
inline constexpr qint64 kKeptReplyLifetimeSecs = 24 * 60 * 60;

KeptReplyKey keptReplyKey(const http::HttpRequest& request, const QString& route,
                          const QString& who);
std::optional<http::HttpResponse> keptReply(LocalServer& server, const KeptReplyKey& key);

// The session a kept reply's token stood for, issued afresh for a repeat.
struct KeptSession {
    QString kind;
    qint64 subjectId = 0;
    std::optional<qint64> shopId;
    QString role;
    QString deviceKeyHash;
};
http::HttpResponse keepReply(LocalServer& server, const KeptReplyKey& key, int status,
                             const QJsonObject& reply,
                             const std::optional<KeptSession>& session = std::nullopt);
// Forgets the replies kept longer than a day.
int removeStaleKeptReplies(LocalServer& server);

}  // namespace zamo::local
