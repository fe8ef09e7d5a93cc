// What the owner waits on in the team's screens. BM_HubLoadAndDraw runs from the staff hub's
// creation through its three replies over loopback HTTP (200 people, 2,000 items, 10 accounts
// unless the figures say otherwise) to its first picture; BM_PaperUpload sends a paper of the
// largest size the server keeps, from its bytes to the reply's list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>

#include "core/api/api_session.h"
#include "items/screens/registration.h"
#include "screen_bench_main.h"
#include "staff/screens/team/staff_hub_page.h"
#include "staff/team/staff_papers.h"
#include "support/fake_server.h"
#include "till/panels_home.h"
#include "till/screens/registration.h"

namespace {

using zamo::test::FakeReply;

// Ids start at 1. Every third person is a cashier, and every seventeenth is inactive, starting
// with the first: 12 of 200.
QJsonArray people(int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out << QJsonObject{{"id", i + 1},
                           {"name", QStringLiteral("Person %1").arg(i + 1)},
                           {"role", i % 3 ? "barber" : "cashier"},
                           {"commission_pct", i % 40},
                           {"active", i % 17 != 0},
                           {"photo_url", QJsonValue()}};
    return out;
}

// Items are spread evenly over 25 categories, 80 in each for 2,000 items and 4 in each for 100.
// Inactive items and those to check follow different steps, 11 and 7, so some are both.
QJsonArray items(int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out << QJsonObject{{"id", i + 1},
                           {"name", QStringLiteral("Item %1").arg(i + 1)},
                           {"category", QStringLiteral("Group %1").arg(i % 25)},
                           {"price_santim", 1000 + i},
                           {"active", i % 11 != 0},
                           {"needs_check", i % 7 == 0}};
    return out;
}

// `last4` counts up from 1000 and keeps its four digits for up to 9,000 accounts.
QJsonArray accounts(int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out << QJsonObject{{"id", i + 1},
                           {"provider", i % 2 ? "cbe" : "telebirr"},
                           {"holder_name", QStringLiteral("Holder %1").arg(i + 1)},
                           {"last4", QStringLiteral("%1").arg(1000 + i)},
                           {"active", true}};
    return out;
}

// `api()` is shared by the whole process, while each benchmark has its own server. Each one
// therefore calls this before its first request, or the requests would go to the address set
// earlier.
void signIn(const zamo::test::FakeServer& server) {
    zamo::api().setBaseUrl(server.baseUrl());
    zamo::api().signInOnline(
        {.token = QStringLiteral("t"), .role = QStringLiteral("owner"), .shopId = 1});
}

void BM_HubLoadAndDraw(benchmark::State& state) {
    zamo::test::FakeServer server;
    server.on("GET", "/employees", FakeReply::json(200, people(int(state.range(0)))));
    server.on("GET", "/services", FakeReply::json(200, items(int(state.range(1)))));
    server.on("GET", "/accounts", FakeReply::json(200, accounts(int(state.range(2)))));
    signIn(server);
    zamo::test::PanelsHome home;
    // The screens are registered once, before the first hub is made and outside the timed loop.
    zamo::registerItemsScreens();
    zamo::registerTillScreens();
    for (auto _ : state) {
        auto* hub = new zamo::StaffHubPage(home, QStringLiteral("staff"), [] {});
        hub->resize(720, 900);
        hub->show();
        QEventLoop loop;
        // Connected after the hub is shown, so `loaded` has to come while the loop runs. A signal
        // sent earlier would be missed, and `exec` would not return.
        QObject::connect(hub, &zamo::StaffHubPage::loaded, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(hub->grab());
        state.PauseTiming();
        // Checked with the clock stopped: a hub that finished loading without its people would
        // give a quick but meaningless time, so the run is marked as failed.
        if (hub->staff().size() != state.range(0)) state.SkipWithError("the hub did not load");
        delete hub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
// The arguments are people, items and accounts, in that order. The second set shows a small shop
// beside the large one.
BENCHMARK(BM_HubLoadAndDraw)
    ->Args({200, 2000, 10})
    ->Args({20, 100, 2})
    ->Unit(benchmark::kMillisecond);

// The body is taken by value, so the coroutine holds its own copy while it waits. The loop and the
// flag belong to the caller, which must keep them alive until `done` is set.
QCoro::Task<> uploadOnce(QJsonObject body, QEventLoop* loop, bool* done) {
    const zamo::PapersBase base{QStringLiteral("/employees/4/documents"), false};
    co_await zamo::papersRequest(base, QStringLiteral("POST"), base.path, body);
    *done = true;
    // Quitting a loop that is not running yet has no effect, which is why `done` is set as well,
    // and set first.
    loop->quit();
}

void BM_PaperUpload(benchmark::State& state) {
    zamo::test::FakeServer server;
    const QJsonObject reply{{"documents", QJsonArray{}}};
    server.on("POST", "/employees/4/documents", FakeReply::json(200, reply));
    signIn(server);
    // The PDF header is 9 bytes long, so with the filler the paper is exactly `maxPaperBytes`, the
    // largest allowed.
    const QByteArray paper = QByteArray("%PDF-1.4\n") + QByteArray(zamo::maxPaperBytes - 9, 'x');
    for (auto _ : state) {
        // Made inside the timed part, so turning the bytes into a request body counts towards the
        // upload.
        const QJsonObject body = zamo::newPaperBody(QStringLiteral("other"), {}, {}, paper);
        QEventLoop loop;
        bool done = false;
        auto task = uploadOnce(body, &loop, &done);
        // If the request finished before `uploadOnce` returned, the quit is already past and
        // `exec` would wait for good.
        if (!done) loop.exec();
        state.PauseTiming();
        server.clearRequests();  // the recorded request holds the whole body
        state.ResumeTiming();
    }
    // Counts the paper's own bytes, not the size of the body that carries them.
    state.SetBytesProcessed(state.iterations() * zamo::maxPaperBytes);
}
// Five iterations are fixed here rather than left to the library to choose.
BENCHMARK(BM_PaperUpload)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
