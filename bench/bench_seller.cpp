// What a newcomer waits on around the one request of "Sell online", with the reply there at
// once: the page built and shown to its first picture, and the reply applied (the session, the
// device's settings) until the seller's home shell has drawn its first picture.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include "core/api/api_session.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "screen_bench_main.h"
#include "signin/entries/seller_signup.h"
#include "signin/screens/entries/seller_signup_page.h"
#include "signin/screens/till/signed_in_page.h"
#include "support/fake_server.h"

namespace {

using zamo::test::FakeReply;

void BM_SellerPageShown(benchmark::State& state) {
    zamo::Navigator::setTransitionsEnabled(false);
    zamo::Navigator nav;
    nav.resize(800, 1000);
    nav.replaceAll(new QWidget);
    nav.show();
    for (auto _ : state) {
        auto* page = new zamo::SellerSignupPage;
        nav.push(page);
        benchmark::DoNotOptimize(nav.grab());
        state.PauseTiming();
        nav.pop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SellerPageShown)->Unit(benchmark::kMillisecond);

// The shell's own loads go to a server that answers at once, as the reply did.
void BM_ReplyToSellersShell(benchmark::State& state) {
    zamo::registerHomeShell();
    zamo::test::FakeServer server;
    server.onAny("GET", "/", FakeReply::json(200, QJsonArray{}));
    server.on("GET", "/shop",
              FakeReply::json(200, QJsonObject{{"name", "Meda Shop"}, {"vertical", "seller"}}));
    const QJsonObject reply{{"token", "tok"}, {"shop_id", 42}, {"vertical", "seller"}};
    zamo::Navigator nav;
    nav.resize(800, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        auto* page = new zamo::SellerSignupPage;
        nav.replaceAll(page);
        nav.show();
        zamo::api().setBaseUrl(server.baseUrl());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        zamo::applySellerSignup(reply, QStringLiteral("Meron Alemu"));
        zamo::openSignedInHome(page);
        benchmark::DoNotOptimize(nav.grab());
        state.PauseTiming();
        if (!qobject_cast<zamo::OwnerHome*>(nav.current())) state.SkipWithError("no shell");
        state.ResumeTiming();
    }
    // The last shell's loads end before the server they ask goes.
    nav.replaceAll(new QWidget);
    QEventLoop drain;
    QTimer::singleShot(300, &drain, &QEventLoop::quit);
    drain.exec();
}
BENCHMARK(BM_ReplyToSellersShell)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
