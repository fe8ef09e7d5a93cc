/*
 * Runs the local server for tests, either inside the test's process or as a separate program, and
 * signs sessions in against it. The in-process start makes a temporary folder, fills it from a
 * seeded copy if asked, and then opens the server on it; seeded copies are shared by all fixtures
 * of one test program. The separate process reports its port on its first output line. The two
 * functions at the end need a started server with the demo data, since they look up the shop's
 * people in its database and issue tokens for them directly, without a password.
 */
#include "support/local_server_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <map>

#include "core/api/api_session.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "support/slow.h"

namespace zamo::test {

local::LocalServerOptions testServerOptions(const QString& dataDir, bool demo) {
    local::LocalServerOptions options;
    options.dataDir = dataDir;
    options.demo = demo;
    options.testData = true;
    options.pbkdf2Iterations = kTestKdfIterations;
    return options;
}

// The path is a macro that must expand to a string literal when this is compiled.
QString localServerProgram() {
    return QStringLiteral(ZAMO_LOCAL_SERVER_BIN);
}

namespace {

// A demo folder seeded at `iterations`, made on first use and kept for the program's run.
const QTemporaryDir* seededDemo(int iterations, QString* error) {
    // Keyed by the iteration count, so a test that asks for another count gets a folder seeded
    // with it. The folders are removed when the map is destroyed at exit.
    static std::map<int, std::unique_ptr<QTemporaryDir>> seeded;
    // A first lookup creates an empty entry. It is filled only after the server has opened, so a
    // failed seeding is tried again on the next call.
    auto& dir = seeded[iterations];
    if (dir) return dir.get();
    auto fresh = std::make_unique<QTemporaryDir>();
    if (!fresh->isValid()) {
        *error = QStringLiteral("no temporary folder: %1").arg(fresh->errorString());
        return nullptr;
    }
    local::LocalServerOptions options = testServerOptions(fresh->path(), true);
    options.pbkdf2Iterations = iterations;
    {
        // Closed again before the copies, so the database's file holds every write.
        local::LocalServer server(options);
        if (!server.open(error)) return nullptr;
    }
    dir = std::move(fresh);
    return dir.get();
}

// Rebuilds the tree by relative path: with from = /a and to = /b, /a/x/1.jpg goes to /b/x/1.jpg.
// The iterator gives a folder before its contents, so mkpath() has run by the time its files are
// copied. QFile::copy() does not overwrite, so the target must not hold the same files yet.
bool copyFolder(const QString& from, const QString& to, QString* error) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
        if (!ok) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(path, target);
            return false;
        }
    }
    return true;
}

}  // namespace

LocalServerFixture::LocalServerFixture() = default;

LocalServerFixture::~LocalServerFixture() {
    stop();
}

bool LocalServerFixture::start(Start how) {
    // The old server must close first, because the next line deletes the folder it works in.
    stop();
    dir_ = std::make_unique<QTemporaryDir>();
    if (!dir_->isValid()) {
        error_ = QStringLiteral("no temporary folder: %1").arg(dir_->errorString());
        return false;
    }
    error_.clear();
    if (how.copiedDemo) {
        const QTemporaryDir* seeded = seededDemo(how.kdfIterations, &error_);
        // The copy has to be complete before the server opens its database in this folder.
        if (!seeded || !copyFolder(seeded->path(), dir_->path(), &error_)) return false;
    }
    // A copied demo counts as a demo even when how.demo is false.
    options_ = testServerOptions(dir_->path(), how.demo || how.copiedDemo);
    options_.pbkdf2Iterations = how.kdfIterations;
    server_ = std::make_unique<local::LocalServer>(options_);
    if (!server_->open(&error_)) return false;
    // Port 0 asks the system for a free port; a result of 0 means that listening failed.
    if (how.listen && server_->listen(QHostAddress::LocalHost, 0) == 0) {
        error_ = QStringLiteral("cannot listen on 127.0.0.1");
        return false;
    }
    return true;
}

void LocalServerFixture::stop() {
    server_.reset();
}

QString LocalServerFixture::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_ ? server_->port() : 0);
}

LocalServerProcess::~LocalServerProcess() {
    stop();
}

bool LocalServerProcess::start(const QString& dataDir, quint16 port, bool demo) {
    QStringList arguments{"--data",           dataDir,
                          "--port",           QString::number(port),
                          "--kdf-iterations", QString::number(kTestKdfIterations)};
    arguments << (demo ? QStringLiteral("--demo") : QStringLiteral("--test-data"));
    process_.start(localServerProgram(), arguments);
    // The program's promise to scripts: this line first, alone, flushed at once.
    static const QRegularExpression line("^listening on http://127\\.0\\.0\\.1:(\\d+)\\n$");
    QByteArray out;
    // The line may come in pieces, so reading goes on until a newline is there. The 30 seconds
    // apply to each wait, and the loop also ends when the program exits.
    while (!out.contains('\n') && process_.waitForReadyRead(30000))
        out += process_.readAllStandardOutput();
    // The pattern spans the whole output, so anything before or after the line makes the start
    // fail.
    const auto match = line.match(QString::fromUtf8(out));
    port_ = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    if (port_ == 0) qWarning("unexpected output: %s / %s", out.constData(), qPrintable(log()));
    return port_ != 0;
}

void LocalServerProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // A program still running after 10 seconds is killed when process_ is destroyed.
    process_.waitForFinished(10000);
}

QString LocalServerProcess::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString LocalServerProcess::log() {
    // Reading drains the pipe, so the new text is added to log_ and each call returns everything
    // so far.
    log_ += QString::fromUtf8(process_.readAllStandardError());
    return log_;
}

qint64 signInDemoOwner(LocalServerFixture& server, const DemoOwnerSignIn& how) {
    // *server and server-> reach the LocalServer inside the fixture, while server.baseUrl() is the
    // fixture's own and needs a start with listen.
    const qint64 shop = local::demoShopId(*server);
    const qint64 owner =
        server->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong();
    api().setBaseUrl(server.baseUrl());
    api().attemptTimeout = slow(how.attemptTimeout);
    if (how.connectTill) api().connectTill(shop, false);
    api().signInOnline({.token = server->issueToken("owner", owner, shop, "owner"),
                        .role = QStringLiteral("owner"),
                        .displayName = how.displayName,
                        .shopId = shop});
    return shop;
}

DemoTokens demoTokens(LocalServerFixture& server) {
    DemoTokens t;
    t.shop = local::demoShopId(*server);
    const qint64 owner =
        server->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {t.shop}).toLongLong();
    t.owner = server->issueToken("owner", owner, t.shop, "owner");
    const qint64 cashier =
        server->db()
            .scalar("SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'cashier'",
                    {t.shop})
            .toLongLong();
    t.cashier = server->issueToken("staff", cashier, t.shop, "cashier");
    return t;
}

}  // namespace zamo::test
