// What a person waits on in the core: translating texts, formatting money,
// and the client-side cost of one GET through the request runner.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"

#ifdef ZAMO_BENCH_NETWORK
#include <QCoroTask>

#include "core/api/api_session.h"
#include "support/fake_server.h"
#include "support/wait.h"
#endif

namespace {

void BM_TrHit(benchmark::State& state) {
    // Set before the loop, so it is not timed; the library may still run the whole function
    // several times while it settles the iteration count.
    zamo::setAppLanguage("am");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zamo::tr("Cannot reach the server. Check the internet connection."));
}
BENCHMARK(BM_TrHit);

void BM_TrMissWithPlaceholders(benchmark::State& state) {
    zamo::setAppLanguage("am");
    for (auto _ : state)
        benchmark::DoNotOptimize(zamo::tr("{n} sales · {i} items sold", {{"n", 12}, {"i", 40}}));
}
BENCHMARK(BM_TrMissWithPlaceholders);

void BM_FormatSantim(benchmark::State& state) {
    zamo::setAppLanguage("am");
    // The amount goes up by one each pass, so no two passes of a run format the same value:
    // 123456789, then 123456790.
    qint64 v = 123456789;
    for (auto _ : state) benchmark::DoNotOptimize(zamo::formatSantim(v++));
}
BENCHMARK(BM_FormatSantim);

void BM_ParseBirr(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zamo::parseBirr("1,234,567.895", zamo::CommaRule::DropThousands));
}
BENCHMARK(BM_ParseBirr);

#ifdef ZAMO_BENCH_NETWORK
void BM_GetThroughRunner(benchmark::State& state) {
    zamo::test::FakeServer server;
    server.on("GET", "/ping", zamo::test::FakeReply::json(200, QJsonObject{{"ok", true}}));
    // A reference, so the base URL set here stays on the session after the fake server is
    // destroyed; a benchmark that needs another address must set its own.
    auto& session = zamo::api();
    session.setBaseUrl(server.baseUrl());
    for (auto _ : state) {
        auto value = zamo::test::wait(session.apiGet("/ping"));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetThroughRunner)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Settings move to a temporary file before any benchmark runs. QTemporaryDir removes its
    // directory when destroyed, so dir has to live until the runs are over.
    zamo::SettingsStore::useFile(dir.path() + "/settings.ini");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
