#include "server/local_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "core/i18n/translate.h"
#include "http/http_server.h"
#include "routes/routes.h"
#include "server/demo_data.h"
#include "server/migrations.h"

Q_LOGGING_CATEGORY(lcLocalServer, "zamo.local")

namespace zamo::local {

using http::HttpRequest;
using http::HttpResponse;

bool checkOptions(const LocalServerOptions& options, QString* error) {
    const int iterations = options.pbkdf2Iterations;
    QString reason;
    if (iterations < 1 || iterations > kMaximumPbkdf2Iterations) {
        reason = QStringLiteral("--kdf-iterations needs a number from 1 to %1, not %2")
                     .arg(kMaximumPbkdf2Iterations)
                     .arg(iterations);
    } else if (iterations < kMinimumPbkdf2Iterations && !options.demo && !options.testData) {
        reason = QStringLiteral(
                     "--kdf-iterations %1 is below %2, which is allowed only for "
                     "demo or test data (--demo or --test-data)")
                     .arg(iterations)
                     .arg(kMinimumPbkdf2Iterations);
    }
    if (reason.isEmpty()) return true;
    if (error) *error = reason;
    return false;
}

LocalServer::LocalServer(LocalServerOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    registerAllRoutes(*this);
}

LocalServer::~LocalServer() {
    close();
}

QString LocalServer::databaseFile() const {
    return QDir(options_.dataDir).filePath(QStringLiteral("zamo.sqlite"));
}

bool LocalServer::open(QString* error) {
    if (!checkOptions(options_, error)) return false;
    if (options_.dataDir.isEmpty()) {
        if (error) *error = QStringLiteral("no data folder given");
        return false;
    }
    if (!QDir().mkpath(options_.dataDir)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(options_.dataDir);
        return false;
    }
    QString reason;
    if (!db_.open(databaseFile(), &reason) || !migrate(db_, &reason)) {
        if (error) *error = QStringLiteral("%1: %2").arg(databaseFile(), reason);
        db_.close();
        return false;
    }
    try {
        tokens_.removeExpired();
        if (options_.demo) seedDemoData(*this);
    } catch (const DbError& e) {
        if (error) *error = QStringLiteral("demo data: %1").arg(QString::fromUtf8(e.what()));
        db_.close();
        return false;
    }
    return true;
}

quint16 LocalServer::listen(const QHostAddress& address, quint16 port) {
    if (!http_) {
        http_ = std::make_unique<http::HttpServer>(
            [this](const HttpRequest& request) { return handle(request); });
    }
    return http_->start(address, port);
}

quint16 LocalServer::port() const {
    return http_ ? http_->port() : 0;
}

void LocalServer::close() {
    if (http_) {
        http_->stopListening();
        http_.reset();
    }
    db_.close();
}

namespace {

// "am", "am-ET", "am;q=0.9, en;q=0.5": the first language named decides.
bool asksForAmharic(const HttpRequest& request) {
    const QByteArray header = request.header("Accept-Language").trimmed().toLower();
    const QByteArray first = header.split(',').value(0).split(';').value(0).trimmed();
    return first == "am" || first.startsWith("am-");
}

QString amharicOr(const QString& english) { return amharicOf(english).value_or(english); }

}  // namespace

// The refusals are written in English and worded in Amharic from the app's own
// tables when the request asks for it, as the hosted service does.
void LocalServer::wordInRequestedLanguage(const HttpRequest& request, HttpResponse& response) {
    if (response.status < 400 || !asksForAmharic(request)) return;
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    if (!doc.isObject()) return;
    QJsonObject body = doc.object();
    const QJsonValue detail = body.value(QStringLiteral("detail"));
    if (detail.isString()) {
        body.insert(QStringLiteral("detail"), amharicOr(detail.toString()));
    } else if (detail.isArray()) {
        QJsonArray entries;
        for (const QJsonValue& entry : detail.toArray()) {
            QJsonObject e = entry.toObject();
            if (e.value(QStringLiteral("msg")).isString())
                e.insert(QStringLiteral("msg"), amharicOr(e.value(QStringLiteral("msg")).toString()));
            entries.append(e);
        }
        body.insert(QStringLiteral("detail"), entries);
    } else {
        return;
    }
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
}

HttpResponse LocalServer::handle(const HttpRequest& request) {
    HttpResponse response;
    http::HttpRouter::Miss miss{};
    const QString& rawPath = request.rawPath.isEmpty() ? request.path : request.rawPath;
    const auto found = router_.match(request.method, rawPath, &miss);
    if (!found) {
        response = miss == http::HttpRouter::Miss::WrongMethod
                       ? HttpResponse::error(405, QStringLiteral("Method Not Allowed"))
                       : HttpResponse::notFound();
    } else if (!request.json()) {
        response = HttpResponse::error(422, QStringLiteral("Body is not valid JSON"));
    } else {
        HttpRequest routed = request;
        routed.params = found->params;
        try {
            response = (*found->handler)(routed);
        } catch (const std::exception& e) {
            // The message names the statement, never the values bound to it.
            qCWarning(lcLocalServer, "%s %s failed: %s", qPrintable(request.method),
                      qPrintable(request.path), e.what());
            response = HttpResponse::error(500, QStringLiteral(ZAMO_TR_NOOP("Internal server error")));
        }
    }
    wordInRequestedLanguage(request, response);
    if (options_.logRequests) {
        // Only the path: queries and bodies may carry phone numbers and PINs.
        qCInfo(lcLocalServer, "%s %s %d", qPrintable(request.method), qPrintable(request.path),
               response.status);
    }
    return response;
}

OrReply<TokenRecord> LocalServer::auth(const HttpRequest& request) {
    if (auto record = tokens_.find(request.bearerToken())) return *record;
    return HttpResponse::error(401, QStringLiteral(ZAMO_TR_NOOP("Not signed in")));
}

OrReply<TokenRecord> LocalServer::requireOwner(const HttpRequest& request) {
    auto who = auth(request);
    // The kind matters as much as the role: owner routes read the subject as an owner's id,
    // and a staff token's subject is an employee, whatever that employee's role is called.
    if (who && (who->kind != u"owner" || who->role != u"owner")) {
        return HttpResponse::error(403, QStringLiteral(ZAMO_TR_NOOP("Only the owner can do this")));
    }
    return who;
}

QString LocalServer::issueToken(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                                const QString& role) {
    return tokens_.issue(kind, subjectId, shopId, role, options_.tokenLifetime);
}

QString LocalServer::hashSecret(const QString& secret) const {
    return local::hashSecret(secret, options_.pbkdf2Iterations);
}

QString LocalServer::wordFor(const HttpRequest& request, const QString& english) {
    return asksForAmharic(request) ? amharicOr(english) : english;
}

}  // namespace zamo::local
