/*
 * Answers HTTP requests on a loopback port with replies that a test has scripted. Each request is
 * first recorded and announced by a signal, then looked up among the exact routes, and after those
 * among the prefixes, where the longest match wins; with no match the answer is a 404. The reply
 * builders only fill in a FakeReply, which is turned into a server response when a request takes
 * it.
 */
#include "fake_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include "http/http_response.h"
#include "http/http_server.h"

namespace zamo::test {
namespace {

// Gives keys like "GET /employees". The method is put in capitals, but the path keeps its case and
// must match as written.
QString routeKey(const QString& method, const QString& path) {
    return method.toUpper() + u' ' + path;
}

http::HttpResponse toResponse(const FakeReply& reply) {
    http::HttpResponse r = http::HttpResponse::raw(reply.status, reply.body, reply.contentType);
    r.delayMs = reply.delayMs;
    r.drop = reply.drop;
    return r;
}

}  // namespace

FakeReply FakeReply::json(int status, const QJsonValue& v) {
    FakeReply r;
    r.status = status;
    r.body = http::toJsonBytes(v);
    return r;
}

FakeReply FakeReply::raw(int status, QByteArray body) {
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = "application/octet-stream";
    return r;
}

FakeReply FakeReply::dropped() {
    FakeReply r;
    r.drop = true;
    return r;
}

// The body is a whole raw response head that promises 100 bytes, followed by only 6, so a client
// sees a reply that ends too early.
FakeReply FakeReply::cutShort() {
    FakeReply r;
    r.drop = true;
    r.body =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n"
        "{\"id\":";
    return r;
}

FakeReply FakeReply::withDelay(int ms) const {
    FakeReply r = *this;
    r.delayMs = ms;
    return r;
}

QUrlQuery RecordedRequest::queryItems() const {
    QUrlQuery items;
    const auto decoded = http::decodeQuery(query);
    // QUrlQuery reads '%' in what it is given as an escape; hand it the decoded text with
    // only '%' escaped so the values come back exactly as decoded.
    for (auto it = decoded.begin(); it != decoded.end(); ++it) {
        QString key = it.key(), value = it.value();
        items.addQueryItem(key.replace(u'%', QStringLiteral("%25")),
                           value.replace(u'%', QStringLiteral("%25")));
    }
    return items;
}

// The first header with this name wins, whatever its case; a missing one gives an empty value.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

// A body that does not parse gives Undefined, which keeps it apart from a valid JSON null.
QJsonValue RecordedRequest::json() const {
    http::HttpRequest r;
    r.body = body;
    return r.json().value_or(QJsonValue(QJsonValue::Undefined));
}

FakeServer::FakeServer(QObject* parent)
    : QObject(parent),
      server_(std::make_unique<http::HttpServer>(
          [this](const http::HttpRequest& request) { return answer(request); })) {
    // Port 0 lets the system pick a free port, so callers must take the address from baseUrl() or
    // port().
    if (server_->start(QHostAddress::LocalHost, 0) == 0) {
        qFatal("FakeServer: cannot listen on 127.0.0.1");
    }
}

FakeServer::~FakeServer() = default;

QString FakeServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_->port());
}

quint16 FakeServer::port() const {
    return server_->port();
}

void FakeServer::on(const QString& method, const QString& path, FakeReply reply) {
    exact_.insert(routeKey(method, path), Script{{std::move(reply)}, 0});
}

void FakeServer::onSequence(const QString& method, const QString& path, QList<FakeReply> replies) {
    // An empty list removes the route, because answer() reads an entry without checking that there
    // is one.
    if (replies.isEmpty()) {
        exact_.remove(routeKey(method, path));
        return;
    }
    exact_.insert(routeKey(method, path), Script{std::move(replies), 0});
}

void FakeServer::onAny(const QString& method, const QString& pathPrefix, FakeReply reply) {
    prefix_.insert(routeKey(method, pathPrefix), std::move(reply));
}

int FakeServer::count(const QString& method, const QString& path) const {
    return int(std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest& r) {
        return r.method == method.toUpper() && r.path == path;
    }));
}

void FakeServer::stopListening() {
    server_->stopListening();
}

http::HttpResponse FakeServer::answer(const http::HttpRequest& request) {
    RecordedRequest recorded{request.method, request.path, request.rawQuery, request.headers,
                             request.body};
    requests_.append(recorded);
    // Sent before the lookup, so a directly connected slot can still script the reply to this very
    // request.
    emit requestArrived(recorded);

    const auto script = exact_.find(routeKey(request.method, request.path));
    if (script != exact_.end()) {
        const FakeReply& reply = script->replies.at(script->next);
        // The last reply repeats: with three scripted, calls get 0, 1, 2, 2 and so on.
        if (script->next + 1 < script->replies.size()) ++script->next;
        return toResponse(reply);
    }
    const FakeReply* best = nullptr;
    qsizetype bestLength = -1;
    const QString key = routeKey(request.method, request.path);
    for (auto it = prefix_.cbegin(); it != prefix_.cend(); ++it) {
        // With "GET /employees" and "GET /employees/4" both scripted, a request for
        // /employees/4/reviews takes the second.
        if (key.startsWith(it.key()) && it.key().size() > bestLength) {
            best = &it.value();
            bestLength = it.key().size();
        }
    }
    return best ? toResponse(*best) : http::HttpResponse::notFound();
}

}  // namespace zamo::test
