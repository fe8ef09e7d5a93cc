#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "server/local_server.h"

namespace zamo::test {

// What the tests hash passwords and PINs with: the fewest iterations that still run PBKDF2's
// chaining, so a start with the demo business costs milliseconds instead of seconds.
inline constexpr int kTestKdfIterations = 2;

// Options for a server on dataDir that holds test data, hashed at kTestKdfIterations.
local::LocalServerOptions testServerOptions(const QString& dataDir, bool demo = false);

// The zamo-local-server program, for the cases that run its other commands.
QString localServerProgram();

// A test's local server in this process, on a temporary data folder of its own.
class LocalServerFixture {
public:
    struct Start {
        bool demo = false;    // the demo business
        bool listen = false;  // on a free port of 127.0.0.1; otherwise reached through handle()
        int kdfIterations = kTestKdfIterations;
        // The demo business seeded once per test program and copied into the fresh folder:
        // for tests that start it for every case, where seeding it each time (the schema's
        // steps and the photo library, each written through to the disk) is most of their run.
        // The copy starts as a later start of the demo does.
        bool copiedDemo = false;
    };

    LocalServerFixture();
    ~LocalServerFixture();
    LocalServerFixture(const LocalServerFixture&) = delete;
    LocalServerFixture& operator=(const LocalServerFixture&) = delete;

    // A fresh folder and a server opened on it; false, with error(), when it cannot start.
    [[nodiscard]] bool start(Start how);
    [[nodiscard]] bool start() { return start(Start{}); }
    // The server closes; its folder stays until the next start or the fixture's end, so a
    // test can open another server on it (with options()).
    void stop();

    local::LocalServer& server() { return *server_; }
    local::LocalServer& operator*() { return *server_; }
    local::LocalServer* operator->() { return server_.get(); }
    const local::LocalServerOptions& options() const { return options_; }
    QString dataDir() const { return options_.dataDir; }
    QString baseUrl() const;  // http://127.0.0.1:PORT after a start with listen
    QString error() const { return error_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    local::LocalServerOptions options_;
    std::unique_ptr<local::LocalServer> server_;
    QString error_;
};

// The server program in a process of its own, as the app meets it, hashing as cheaply as the
// in-process one. Its stderr (the demo secrets, one line per request) is kept for log().
class LocalServerProcess {
public:
    ~LocalServerProcess();

    // Runs the program on dataDir (port 0 picks a free one) and reads the port from its first
    // line; false when that line does not come.
    [[nodiscard]] bool start(const QString& dataDir, quint16 port = 0, bool demo = false);
    void stop();  // SIGTERM, and the wait for the exit

    quint16 port() const { return port_; }
    QString url() const;
    QString log();
    QProcess& process() { return process_; }

private:
    QProcess process_;
    quint16 port_ = 0;
    QString log_;
};

// How a test's till meets the demo shop's owner.
struct DemoOwnerSignIn {
    QString displayName{};
    bool connectTill = true;
    std::chrono::milliseconds attemptTimeout{3000};
};

// Points the session at a started, listening demo server, connects the till to the demo shop
// (unless told not to) and signs its owner in as a login would. Gives the shop's id.
qint64 signInDemoOwner(LocalServerFixture& server, const DemoOwnerSignIn& how = {});

// The demo shop's id and bearer tokens for its owner and its first cashier, for route tests
// that check who may call what.
struct DemoTokens {
    qint64 shop = 0;
    QString owner;
    QString cashier;
};
DemoTokens demoTokens(LocalServerFixture& server);

}  // namespace zamo::test
