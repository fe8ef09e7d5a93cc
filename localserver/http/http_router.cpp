/*
 * Picks a handler for a request by comparing its path, segment by segment, with the stored routes.
 * handle relies on match for the choice and, when there is none, for the reason, which decides
 * between 404 and 405. A match points at the handler inside the route list, so it must not outlive
 * a change to that list.
 */
#include "http/http_router.h"

namespace zamo::http {
namespace {

QStringList splitPath(const QString& path) {
    // Empty parts are skipped, so "/a//b/" and "a/b" split alike and "/" gives no segments.
    return path.split(u'/', Qt::SkipEmptyParts);
}

bool isParam(const QString& segment) {
    // "{}" is only 2 long and so counts as literal text.
    return segment.size() > 2 && segment.startsWith(u'{') && segment.endsWith(u'}');
}

}  // namespace

void HttpRouter::add(const QString& method, const QString& pattern, Handler handler) {
    routes_.append({method.toUpper(), splitPath(pattern), std::move(handler)});
}

std::optional<HttpRouter::Match> HttpRouter::match(const QString& method, const QString& rawPath,
                                                   Miss* miss) const {
    // Segments are split before decoding, so an encoded "/" inside a value stays in its
    // segment instead of shifting the ones after it.
    const QStringList segments = splitPath(rawPath);
    bool pathKnown = false;
    std::optional<Match> best;
    // Starting at -1 lets a route with no literal segments, such as "/{id}", win with its count of
    // 0.
    int bestLiterals = -1;
    for (const Route& route : routes_) {
        if (route.segments.size() != segments.size()) continue;
        Match found{&route.handler, {}};
        int literals = 0;
        bool fits = true;
        for (qsizetype i = 0; i < segments.size() && fits; ++i) {
            const QString& want = route.segments[i];
            const QString value = percentDecode(segments[i], false);
            if (isParam(want)) {
                found.params.insert(want.mid(1, want.size() - 2), value);
            } else {
                fits = want == value;
                ++literals;
            }
        }
        if (!fits) continue;
        if (route.method != method) {
            // This matters only for the miss: a fitting route with the right method can still win
            // later in the loop.
            pathKnown = true;
            continue;
        }
        // "/items/new" beats "/items/{id}" whichever was added first.
        if (literals > bestLiterals) {
            best = found;
            bestLiterals = literals;
        }
    }
    if (!best && miss) *miss = pathKnown ? Miss::WrongMethod : Miss::NoPath;
    return best;
}

HttpAnswer HttpRouter::handle(HttpRequest request) const {
    Miss miss = Miss::NoPath;
    const QString& rawPath = request.rawPath.isEmpty() ? request.path : request.rawPath;
    const auto found = match(request.method, rawPath, &miss);
    if (!found) {
        return miss == Miss::WrongMethod ? HttpResponse::error(405, "Method Not Allowed")
                                         : HttpResponse::notFound();
    }
    request.params = found->params;
    return (*found->handler)(request);
}

QStringList HttpRouter::routeNames() const {
    QStringList names;
    names.reserve(routes_.size());
    for (const Route& route : routes_)
        names << route.method + u' ' + u'/' + route.segments.join(u'/');
    return names;
}

}  // namespace zamo::http
