// Sending the offline queue: 1,000 queued sales to a local scripted server, against the same
// POSTs in a plain loop. The difference is what the queue's bookkeeping costs per sale (its
// read afresh and its write after each accepted sale, on disk when it returns).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>

#include "core/api/api_session.h"
#include "core/settings/settings_store.h"
#include "support/fake_server.h"
#include "support/wait.h"
#include "till/sale/offline_sales_queue.h"
#include "till/sale/sale_body.h"

namespace {

constexpr int kSales = 1000;

QJsonObject body(int i) {
    return QJsonObject{{"employee_id", 1},
                       {"lines", QJsonArray{QJsonObject{{"service_id", 10}, {"qty", 2}},
                                            QJsonObject{{"service_id", 12}, {"qty", 1}}}},
                       {"method", "cash"},
                       {"client_ref", zamo::newClientRef()},
                       {"cash_paid_santim", 15000 + i},
                       {"recorded_at", "2025-03-07T09:05:41"}};
}

void BM_ResendThousandQueuedSales(benchmark::State& state) {
    zamo::test::FakeServer server;
    server.on("POST", "/sales",
              zamo::test::FakeReply::json(200, QJsonObject{{"status", "verified"}}));
    auto& session = zamo::api();
    session.setBaseUrl(server.baseUrl());
    session.connectTill(5, false);
    session.signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("cashier")});
    zamo::OfflineSalesQueue queue;
    // The fastest run of each: on a shared machine the slower runs measure the neighbours.
    double plainNs = 1e18;
    double resendNs = 1e18;
    for (auto _ : state) {
        state.PauseTiming();
        QList<QJsonObject> bodies;
        for (int i = 0; i < kSales; ++i) bodies << body(i);
        QElapsedTimer clock;
        clock.start();
        for (const QJsonObject& b : bodies) zamo::test::wait(session.apiPost("/sales", b));
        plainNs = std::min(plainNs, double(clock.nsecsElapsed()));
        for (int i = 0; i < kSales; ++i) queue.queueOfflineSale(bodies[i], QStringLiteral("sale"));
        server.clearRequests();
        state.ResumeTiming();

        clock.restart();
        const int sent = zamo::test::wait(queue.resendOfflineSales());
        resendNs = std::min(resendNs, double(clock.nsecsElapsed()));
        if (sent != kSales) state.SkipWithError("not every sale was sent");
    }
    state.counters["post_us_per_sale"] = plainNs / kSales / 1000;
    state.counters["resend_us_per_sale"] = resendNs / kSales / 1000;
    state.counters["write_us_per_sale"] = (resendNs - plainNs) / kSales / 1000;
    // Speed of the resend relative to the plain loop; the aim is at least 0.8.
    state.counters["speed_vs_plain"] = plainNs / resendNs;
}
BENCHMARK(BM_ResendThousandQueuedSales)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    zamo::SettingsStore::useFile(dir.path() + "/settings.db");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
