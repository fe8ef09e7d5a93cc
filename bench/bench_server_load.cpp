// The local server under attack: while 20 clients send wrong pairing claims (no login needed)
// and add staff (each a PIN drawn and hashed at the real cost), how long a cheap GET waits.
// Reported as the p99 of its latency (p99_ms), which must stay under 100 ms. All traffic goes
// to 127.0.0.1, and the attack is bounded in requests.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "server/demo_data.h"
#include "server/local_server.h"
#include "server_attack.h"
#include "support/local_server_fixture.h"

namespace {

using namespace zamo;

void cheapGetWhileAttacked(benchmark::State& state) {
    QTemporaryDir dir;
    auto options = test::testServerOptions(dir.path(), true);
    options.pbkdf2Iterations = local::kDefaultPbkdf2Iterations;
    local::LocalServer server(options);
    QString error;
    if (!server.open(&error) || server.listen() == 0) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const qint64 shop = local::demoShopId(server);
    const QByteArray owner =
        server
            .issueToken(
                "owner",
                server.db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong(),
                shop, "owner")
            .toUtf8();
    test::ServerAttack::prepare(server, shop, 40, 19);
    test::ServerAttack attack;
    attack.start(server.port(), owner, 20, 200);

    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, server.port());
    probe.waitForConnected(5000);
    std::vector<double> latencies;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QByteArray in;
        QEventLoop loop;
        const auto done = QObject::connect(&probe, &QTcpSocket::readyRead, &loop, [&] {
            in += probe.readAll();
            const qsizetype end = in.indexOf("\r\n\r\n");
            if (end >= 0 && in.contains("\r\n\r\n[")) loop.quit();
        });
        probe.write(test::rawGet("/inbox", owner));
        loop.exec();
        QObject::disconnect(done);
        latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p99_ms"] =
            latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        state.counters["max_ms"] = latencies.back();
    }
    state.counters["attack_answers"] = attack.answered();
}
BENCHMARK(cheapGetWhileAttacked)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
