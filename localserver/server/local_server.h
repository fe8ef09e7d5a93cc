#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include "http/http_request.h"
#include "http/http_response.h"
#include "http/http_router.h"
#include "server/database.h"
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
    bool logRequests = false;  // one line per request on stderr: method, path, status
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
    QString databaseFile() const;

    // Answers one request as the socket side would; handy for tests without a socket.
    http::HttpResponse handle(const http::HttpRequest& request);

    // Helpers for route files.
    // The caller's token, or 401 {"detail":"Not signed in"}.
    OrReply<TokenRecord> auth(const http::HttpRequest& request);
    // As auth, and 403 {"detail":"Only the owner can do this"} for any token but an owner's.
    OrReply<TokenRecord> requireOwner(const http::HttpRequest& request);
    QString issueToken(const QString& kind, qint64 subjectId, std::optional<qint64> shopId,
                       const QString& role);
    QString hashSecret(const QString& secret) const;
    // A text of a successful reply (a sale's reasons, a receipt's warnings) in the language the
    // request asks for, as refusals are worded.
    static QString wordFor(const http::HttpRequest& request, const QString& english);

private:
    static void wordInRequestedLanguage(const http::HttpRequest& request,
                                        http::HttpResponse& response);

    LocalServerOptions options_;
    Database db_;
    TokenStore tokens_{db_};
    http::HttpRouter router_;
    std::unique_ptr<http::HttpServer> http_;
};

}  // namespace zamo::local
