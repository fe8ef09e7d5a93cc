#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <chrono>
#include <functional>
#include <memory>

#include "core/i18n/translate.h"
#include "http/connection_guard.h"
#include "http/http_answer.h"
#include "http/http_request.h"
#include "http/http_response.h"
#include "http/http_router.h"
#include "server/database.h"
#include "server/guess_limits.h"
#include "server/or_reply.h"
#include "server/secrets.h"
#include "server/tokens.h"

namespace zamo::http {
class HttpServer;
}

namespace zamo::local {

struct LocalServerOptions {
    QString dataDir;    // holds zamo.sqlite; created when absent
    bool demo = false;  // fill a demo business into an empty database
    // The folder holds test data only, so its secrets may be hashed below the floor.
    bool testData = false;
    // The cost of every password and PIN hashed from now on; what is stored keeps its own.
    int pbkdf2Iterations = kDefaultPbkdf2Iterations;
    std::chrono::seconds tokenLifetime = std::chrono::hours(12);
    // A token that is not used this soon after its issue ends; its first use gives it the
    // rest of tokenLifetime. A till being connected throws its login's token away unused.
    std::chrono::seconds unusedTokenLifetime = std::chrono::minutes(30);
    ServerClock clock;         // none: the system's
    bool logRequests = false;  // one line per request on stderr: method, path, status
    // A request whose body is larger is refused with 413 before it is read; a connection on
    // which nothing moves for idleTimeout is closed.
    qint64 maxBodyBytes = http::HttpServerLimits{}.maxBodyBytes;
    std::chrono::milliseconds idleTimeout = http::HttpServerLimits{}.idleTimeout;
};

// False, with the reason in error, for options a server must not run with: a hashing cost
// outside what verifySecret accepts, or below the floor for data that is neither demo nor
// test data.
bool checkOptions(const LocalServerOptions& options, QString* error);

// The stand-in for the hosted service: the router with every route file's paths, the
// database, the tokens, and the HTTP server in front of them.
class LocalServer : public QObject {
    Q_OBJECT
public:
    explicit LocalServer(LocalServerOptions options, QObject* parent = nullptr);
    ~LocalServer() override;

    // Makes the data folder, opens and migrates the database and, when asked, seeds the demo
    // business. On failure, or when checkOptions refuses the options, error says why.
    bool open(QString* error);
    // 0 as port picks a free one; gives the port, or 0 when it cannot listen.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    void close();  // stops listening and closes the database

    const LocalServerOptions& options() const { return options_; }
    http::HttpRouter& router() { return router_; }
    Database& db() { return db_; }
    TokenStore& tokens() { return tokens_; }
    GuessLimits& guessLimits() { return guessLimits_; }
    // The time every route and store reads, in seconds since the epoch.
    qint64 now() const;
    void setClock(ServerClock clock) { options_.clock = std::move(clock); }
    QString databaseFile() const;

    // Answers one request as the socket side does, now or when its work is done.
    http::HttpAnswer answer(const http::HttpRequest& request);
    // The same, waited for (in a nested event loop when the answer comes later); handy for
    // tests without a socket.
    http::HttpResponse handle(const http::HttpRequest& request);

    // Helpers for route files.
    // The caller's token, or 401 {"detail":"Not signed in"}.
    OrReply<TokenRecord> auth(const http::HttpRequest& request);
    // As auth, and 403 {"detail":"Only the owner can do this"} for any token but an owner's.
    OrReply<TokenRecord> requireOwner(const http::HttpRequest& request);
    // A session's token; deviceKeyHash names the device key it was opened with.
    QString issueToken(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                       const QString& role, const QString& deviceKeyHash = {});
    QString hashSecret(const QString& secret) const;
    // The indexed stand-in of a short secret (keyedHash under this server's key), which finds
    // its row without a key derivation; purpose keeps the uses apart ("pairing", "pin:12").
    QString keyedHash(const QString& purpose, const QString& secret) const;
    // Whether secret matches the stored hash. Without one (an unknown phone, a person without
    // a PIN) it is checked against a stand-in all the same, so how soon a refusal comes does
    // not tell whether the account exists.
    bool verifySecret(const QString& secret, const std::optional<QString>& stored) const;
    // A text in the request's language: the English is looked up in the tables before the
    // values are filled, so a refusal with a number in it still finds its Amharic.
    static QString worded(const http::HttpRequest& request, const QString& english,
                          const TrValues& values = {});

    // Key derivation takes a tenth of a second or more by design; run on the server's thread
    // it would hold up every other request behind a burst of logins. These run it on a
    // worker thread and then call `then` back on the server's thread, where the database may
    // be used (a connection belongs to its thread), to finish the route. `then` may throw as
    // a handler may.
    // Without a stored hash the secret is checked against the stand-in, as verifySecret does.
    http::HttpAnswer verifySecretThen(const QString& secret, const std::optional<QString>& stored,
                                      std::function<http::HttpAnswer(bool matches)> then);
    http::HttpAnswer hashSecretThen(const QString& secret,
                                    std::function<http::HttpAnswer(const QString& hash)> then);
    // Any work that must not hold up the server's thread (key derivations above all) run on
    // a worker thread; `then` gets its result back on the server's thread. `work` must not
    // touch the database, whose connection belongs to the server's thread.
    http::HttpAnswer offThread(std::function<QVariant()> work,
                               std::function<http::HttpAnswer(const QVariant&)> then);
    // Whether secret matches any of the stored hashes, checked on a worker thread.
    http::HttpAnswer verifyAnyThen(const QString& secret, const QStringList& stored,
                                   std::function<http::HttpAnswer(bool matchesOne)> then);
    // Several secrets hashed on a worker thread; the hashes in the secrets' order.
    http::HttpAnswer hashSecretsThen(const QStringList& secrets,
                                     std::function<http::HttpAnswer(const QStringList&)> then);

    // A text of a successful reply (a sale's reasons, a receipt's warnings) in the language the
    // request asks for, as refusals are worded.
    static QString wordFor(const http::HttpRequest& request, const QString& english);
    // Whether the request's first language is Amharic, for replies that carry names in both.
    static bool asksForAmharic(const http::HttpRequest& request);

private:
    template <class T>
    http::HttpAnswer offLoop(std::function<T()> work, std::function<http::HttpAnswer(T)> then);
    void finishAnswer(const http::HttpRequest& request, http::HttpResponse& response) const;
    static void wordInRequestedLanguage(const http::HttpRequest& request,
                                        http::HttpResponse& response);

    LocalServerOptions options_;
    Database db_;
    TokenStore tokens_{db_, [this] { return now(); }};
    GuessLimits guessLimits_{db_, [this] { return now(); }};
    QString standInHash_;
    QByteArray serverKey_;  // DIR/server.key
    http::HttpRouter router_;
    std::unique_ptr<http::HttpServer> http_;
    QThreadPool workers_;  // key derivations; waited for before the server goes
};

}  // namespace zamo::local
