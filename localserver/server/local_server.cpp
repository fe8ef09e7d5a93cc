#include "server/local_server.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include "core/i18n/translate.h"
#include "http/http_server.h"
#include "routes/routes.h"
#include "routes/staff_app.h"
#include "server/demo_data.h"
#include "server/migrations.h"

Q_LOGGING_CATEGORY(lcLocalServer, "zamo.local")

namespace zamo::local {

using http::HttpRequest;
using http::HttpResponse;

namespace {

// "application/json", with or without parameters such as "; charset=utf-8".
bool isJsonContentType(const QByteArray& header) {
    return header.split(';').value(0).trimmed().toLower() == "application/json";
}

// Files a server of an older build left readable to others become the owner's alone.
void keepFilesPrivate(const QString& dir) {
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files)
        QFile::setPermissions(file.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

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
    : QObject(parent),
      options_(std::move(options)),
      standInHash_(unmatchableHash(options_.pbkdf2Iterations)) {
    registerAllRoutes(*this);
}

LocalServer::~LocalServer() {
    close();
    // A derivation still running would hand its result to a server that is gone.
    workers_.waitForDone();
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
    // The folder holds the owners' data and the server's key: for the one who runs it alone.
    QFile::setPermissions(options_.dataDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString reason;
    serverKey_ =
        loadOrMakeServerKey(QDir(options_.dataDir).filePath(QStringLiteral("server.key")), &reason);
    if (serverKey_.isEmpty()) {
        if (error) *error = reason;
        return false;
    }
    if (!db_.open(databaseFile(), &reason) || !migrate(db_, &reason)) {
        if (error) *error = QStringLiteral("%1: %2").arg(databaseFile(), reason);
        db_.close();
        return false;
    }
    keepFilesPrivate(options_.dataDir);
    try {
        tokens_.removeExpired();
        guessLimits_.removeStale(kLongestGuessWindow);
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
            [this](const HttpRequest& request) { return answer(request); });
        http_->setLimits(
            {.maxBodyBytes = options_.maxBodyBytes, .idleTimeout = options_.idleTimeout});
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

QString amharicOr(const QString& english) {
    return amharicOf(english).value_or(english);
}

// A path fit for a log line: control characters (a forged line break among them), other
// invisible ones and '%' itself are percent-encoded, so one request is always one line and
// a "%0A" in the log means the client sent those three characters.
QByteArray loggablePath(const QString& path) {
    QByteArray out;
    for (const char32_t c : path.toUcs4()) {
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        const auto category = QChar::category(c);
        const bool hidden = c == U'%' || category == QChar::Other_Control ||
                            category == QChar::Other_Format || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        out += hidden ? utf8.toPercentEncoding() : utf8;
    }
    return out;
}

HttpResponse internalError(const HttpRequest* request, const std::exception& e) {
    // The message names the statement, never the values bound to it.
    if (request) {
        qCWarning(lcLocalServer, "%s %s failed: %s", qPrintable(request->method),
                  loggablePath(request->path).constData(), e.what());
    } else {
        qCWarning(lcLocalServer, "an answer's last step failed: %s", e.what());
    }
    return HttpResponse::error(500, QStringLiteral(ZAMO_TR_NOOP("Internal server error")));
}

}  // namespace

// "am", "am-ET", "am;q=0.9, en;q=0.5": the first language named decides.
bool LocalServer::asksForAmharic(const HttpRequest& request) {
    const QByteArray header = request.header("Accept-Language").trimmed().toLower();
    const QByteArray first = header.split(',').value(0).split(';').value(0).trimmed();
    return first == "am" || first.startsWith("am-");
}

QString LocalServer::worded(const HttpRequest& request, const QString& english,
                            const TrValues& values) {
    return fillPlaceholders(asksForAmharic(request) ? amharicOr(english) : english, values);
}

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
                e.insert(QStringLiteral("msg"),
                         amharicOr(e.value(QStringLiteral("msg")).toString()));
            entries.append(e);
        }
        body.insert(QStringLiteral("detail"), entries);
    } else {
        return;
    }
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
}

http::HttpAnswer LocalServer::answer(const HttpRequest& request) {
    http::HttpAnswer answer = HttpResponse();
    http::HttpRouter::Miss miss{};
    const QString& rawPath = request.rawPath.isEmpty() ? request.path : request.rawPath;
    const auto found = router_.match(request.method, rawPath, &miss);
    if (!found) {
        answer = miss == http::HttpRouter::Miss::WrongMethod
                     ? HttpResponse::error(405, QStringLiteral("Method Not Allowed"))
                     : HttpResponse::notFound();
    } else if (!request.body.isEmpty() && !isJsonContentType(request.header("Content-Type"))) {
        // A web page may post a form or plain text to any address without asking; only a
        // program sets application/json, which a page cannot send across sites unasked.
        answer = HttpResponse::error(
            415, QStringLiteral(ZAMO_TR_NOOP("The request body must be JSON (application/json)")));
    } else if (!request.json()) {
        answer = HttpResponse::error(422, QStringLiteral("Body is not valid JSON"));
    } else {
        HttpRequest routed = request;
        routed.params = found->params;
        try {
            answer = (*found->handler)(routed);
        } catch (const std::exception& e) {
            answer = internalError(&request, e);
        }
    }
    // The request travels along by value: a later answer outlives the caller's copy.
    return std::move(answer).map([this, request](HttpResponse response) {
        finishAnswer(request, response);
        return response;
    });
}

HttpResponse LocalServer::handle(const HttpRequest& request) {
    std::optional<HttpResponse> result;
    QEventLoop loop;
    answer(request).then([&](HttpResponse response) {
        result = std::move(response);
        loop.quit();
    });
    if (!result) loop.exec();
    return std::move(*result);
}

void LocalServer::finishAnswer(const HttpRequest& request, HttpResponse& response) const {
    wordInRequestedLanguage(request, response);
    // Every answer is what its Content-Type says, never guessed at from its bytes.
    if (response.header("X-Content-Type-Options").isEmpty())
        response.withHeader("X-Content-Type-Options", "nosniff");
    if (options_.logRequests) {
        // Only the path: queries and bodies may carry phone numbers and PINs.
        qCInfo(lcLocalServer, "%s %s %d", qPrintable(request.method),
               loggablePath(request.path).constData(), response.status);
    }
}

OrReply<TokenRecord> LocalServer::auth(const HttpRequest& request) {
    if (auto record = tokens_.find(request.bearerToken())) {
        // The staff app's token shows one person their own figures and nothing else.
        if (!staffAppTokenAllowedOn(*record, request.path))
            return HttpResponse::error(
                403, QStringLiteral(ZAMO_TR_NOOP("The staff app cannot do this")));
        return *record;
    }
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

qint64 LocalServer::now() const {
    return options_.clock ? options_.clock() : QDateTime::currentSecsSinceEpoch();
}

QString LocalServer::issueToken(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                                const QString& role, const QString& deviceKeyHash) {
    return tokens_.issue(kind, subjectId, shopId, role, options_.tokenLifetime,
                         TokenStart{options_.unusedTokenLifetime, deviceKeyHash});
}

QString LocalServer::keyedHash(const QString& purpose, const QString& secret) const {
    return local::keyedHash(serverKey_, purpose + u'\n' + secret);
}

QString LocalServer::hashSecret(const QString& secret) const {
    return local::hashSecret(secret, options_.pbkdf2Iterations);
}

bool LocalServer::verifySecret(const QString& secret, const std::optional<QString>& stored) const {
    const bool matches = local::verifySecret(secret, stored.value_or(standInHash_));
    return matches && stored.has_value();
}

template <class T>
http::HttpAnswer LocalServer::offLoop(std::function<T()> work,
                                      std::function<http::HttpAnswer(T)> then) {
    http::PendingResponse pending;
    // The pool is waited for before this object goes, so the context outlives every task.
    QtConcurrent::run(&workers_, std::move(work))
        .then(this, [pending, then = std::move(then)](T value) {
            http::HttpAnswer next = HttpResponse();
            try {
                next = then(std::move(value));
            } catch (const std::exception& e) {
                next = internalError(nullptr, e);
            }
            std::move(next).then(
                [pending](HttpResponse response) { pending.resolve(std::move(response)); });
        });
    return pending;
}

http::HttpAnswer LocalServer::verifySecretThen(const QString& secret,
                                               const std::optional<QString>& stored,
                                               std::function<http::HttpAnswer(bool)> then) {
    return offLoop<bool>(
        [secret, stored, standIn = standInHash_] {
            const bool matches = local::verifySecret(secret, stored.value_or(standIn));
            return matches && stored.has_value();
        },
        std::move(then));
}

http::HttpAnswer LocalServer::hashSecretThen(const QString& secret,
                                             std::function<http::HttpAnswer(const QString&)> then) {
    return offLoop<QString>(
        [secret, iterations = options_.pbkdf2Iterations] {
            return local::hashSecret(secret, iterations);
        },
        [then = std::move(then)](QString hash) { return then(hash); });
}

http::HttpAnswer LocalServer::offThread(std::function<QVariant()> work,
                                        std::function<http::HttpAnswer(const QVariant&)> then) {
    return offLoop<QVariant>(std::move(work),
                             [then = std::move(then)](QVariant value) { return then(value); });
}

http::HttpAnswer LocalServer::verifyAnyThen(const QString& secret, const QStringList& stored,
                                            std::function<http::HttpAnswer(bool)> then) {
    return offLoop<bool>(
        [secret, stored] {
            return std::any_of(stored.begin(), stored.end(), [&](const QString& hash) {
                return local::verifySecret(secret, hash);
            });
        },
        std::move(then));
}

http::HttpAnswer LocalServer::hashSecretsThen(
    const QStringList& secrets, std::function<http::HttpAnswer(const QStringList&)> then) {
    return offLoop<QStringList>(
        [secrets, iterations = options_.pbkdf2Iterations] {
            QStringList hashes;
            for (const QString& secret : secrets) hashes << local::hashSecret(secret, iterations);
            return hashes;
        },
        [then = std::move(then)](QStringList hashes) { return then(hashes); });
}

QString LocalServer::wordFor(const HttpRequest& request, const QString& english) {
    return asksForAmharic(request) ? amharicOr(english) : english;
}

}  // namespace zamo::local
