#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "http/http_answer.h"
#include "http/http_request.h"
#include "http/http_response.h"

namespace zamo::http {

// Routes by method and path pattern. A pattern is a path whose segments are either literal
// text or "{name}", which takes one whole non-empty segment: "/staff/login-list/{shopId}".
// When several patterns fit, the one with the most literal segments wins, then the first.
//
// A handler answers with an HttpResponse, or with a PendingResponse when its answer waits for
// work on another thread; either converts to the HttpAnswer it returns.
class HttpRouter {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    void add(const QString& method, const QString& pattern, Handler handler);
    void get(const QString& pattern, Handler handler) { add("GET", pattern, std::move(handler)); }
    void post(const QString& pattern, Handler handler) { add("POST", pattern, std::move(handler)); }
    void put(const QString& pattern, Handler handler) { add("PUT", pattern, std::move(handler)); }
    void patch(const QString& pattern, Handler handler) {
        add("PATCH", pattern, std::move(handler));
    }
    void del(const QString& pattern, Handler handler) {
        add("DELETE", pattern, std::move(handler));
    }

    struct Match {
        const Handler* handler = nullptr;
        QMap<QString, QString> params;
    };
    enum class Miss { NoPath, WrongMethod };

    // The route for this method and path (as sent, still percent-encoded); when none fits,
    // *miss tells whether the path is known under another method.
    std::optional<Match> match(const QString& method, const QString& rawPath,
                               Miss* miss = nullptr) const;

    // Matches request.rawPath (or request.path when that is empty), fills request.params and
    // calls the handler; 404 {"detail":"Not Found"} or 405 {"detail":"Method Not Allowed"}
    // when nothing fits.
    HttpAnswer handle(HttpRequest request) const;

    // Every route as "METHOD /pattern", in the order they were added.
    QStringList routeNames() const;

private:
    struct Route {
        QString method;
        QStringList segments;  // literal text, or "{name}"
        Handler handler;
    };
    QList<Route> routes_;
};

}  // namespace zamo::http
