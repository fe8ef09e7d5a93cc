// What the owner waits on when "Review & tips" opens on a heavy evening: 200 flagged sales and
// 100 tip balances unless the figures say otherwise. BM_ReviewLoadAndDraw runs from the page's
// creation through the three replies over loopback HTTP to its first picture; BM_ReviewDraw
// starts from the decoded replies, so the two together tell the network from the page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "screen_bench_main.h"
#include "support/fake_server.h"
#include "till/panels_home.h"
#include "till/review/daily_review.h"
#include "till/screens/review/daily_review_page.h"

namespace {

using zamo::test::FakeReply;

// Builds the /flags reply. Hours spread evenly over the day by integer division, from 08 up to 19,
// while minutes just cycle: with count 200, i = 150 gives 8 + 1800 / 200 = 17 and 150 % 60 = 30,
// so 17:30. A count of 0 never enters the loop, so nothing is divided by it.
QJsonObject flags(int count) {
    QJsonArray sales, blocked;
    for (int i = 0; i < count; ++i) {
        sales << QJsonObject{{"id", i + 1},
                             {"status", "flagged"},
                             {"created_at", QStringLiteral("2025-03-01T%1:%2:00+03:00")
                                                .arg(8 + i * 12 / count, 2, 10, QLatin1Char('0'))
                                                .arg(i % 60, 2, 10, QLatin1Char('0'))},
                             {"employee_id", i % 50 + 1},
                             {"method", "cash"},
                             {"lines", QJsonArray{QJsonObject{{"name", "Haircut"}},
                                                  QJsonObject{{"name", "Beard trim"}}}},
                             {"reasons", QJsonArray{"Cash paid is less than the bill"}},
                             {"paid_santim", 10000 + i},
                             {"tip_santim", 0}};
    }
    // Ten refused duplicates whatever the count, so figures for different counts differ only by
    // the flagged sales.
    for (int i = 0; i < 10; ++i)
        blocked << QJsonObject{{"at", "2025-03-01T18:05:00+03:00"},
                               {"reference", QStringLiteral("FT%1").arg(i)},
                               {"url", QJsonValue()}};
    return {{"sales", sales}, {"rejected_duplicates", blocked}};
}

// Ids run from 1 to count, past the 50 staff that Scene sets; with 100 balances, 51 to 100 belong
// to nobody in that list.
QJsonArray balances(int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out << QJsonObject{{"employee_id", i + 1},
                           {"name", QStringLiteral("Person %1").arg(i + 1)},
                           {"unpaid_santim", 500 * (i + 1)},
                           {"photo_url", QJsonValue()}};
    return out;
}

// Served by Scene and also handed straight to reviewFrom, so both benchmarks show the same text;
// its figures do not follow the counts.
const QJsonObject kReport{{"message", "Demo Barbershop, 2025-03-01\nSales: 5 sales, 850 ETB"}};

// The session behind zamo::api() is shared by the whole process, and each Scene points it at its
// own server, so only one Scene should be in use at a time.
struct Scene {
    zamo::test::FakeServer server;
    zamo::test::PanelsHome home;

    Scene(int flagged, int owed) {
        server.on("GET", "/flags", FakeReply::json(200, flags(flagged)));
        server.on("GET", "/tips/balances", FakeReply::json(200, balances(owed)));
        server.on("GET", "/reports", FakeReply::json(200, kReport));
        zamo::api().setBaseUrl(server.baseUrl());
        zamo::api().signInOnline(
            {.token = QStringLiteral("t"), .role = QStringLiteral("owner"), .shopId = 1});
        // Ids 1 to 50 cover every employee_id that flags() deals out with i % 50 + 1.
        QList<QJsonObject> staff;
        for (int i = 0; i < 50; ++i)
            staff << QJsonObject{{"id", i + 1}, {"name", QStringLiteral("Person %1").arg(i + 1)}};
        home.setStaff(std::move(staff));
        home.roleName = QStringLiteral("owner");
    }
};

// Deleting the page may leave deferred deletions in the event queue; they are run here, while the
// timing is paused, so they don't land in the next iteration.
void drop(QWidget* page) {
    delete page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ReviewLoadAndDraw(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto* page = new zamo::DailyReviewPage(scene.home);
        page->resize(720, 900);
        page->show();
        QEventLoop loop;
        // Must be connected before loaded is emitted: exec() ends only through this signal, and
        // one sent earlier would leave it waiting.
        QObject::connect(page, &zamo::DailyReviewPage::loaded, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();  // closing the page is not what the owner waits on
        // A page without its sales would draw fast and give a figure that means nothing, so a
        // wrong count fails the benchmark.
        if (page->review().flagged.size() != state.range(0))
            state.SkipWithError("the review did not load");
        drop(page);
        state.ResumeTiming();
    }
}
// Pairs are flagged sales, then balances; the first three vary only the sales, the last only the
// balances.
BENCHMARK(BM_ReviewLoadAndDraw)
    ->Args({200, 100})
    ->Args({500, 100})
    ->Args({1000, 100})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_ReviewDraw(benchmark::State& state) {
    // Gives the page its session and staff; the review drawn comes from f and b, built once
    // outside the timing.
    Scene scene(0, 0);
    const QJsonObject f = flags(int(state.range(0)));
    const QJsonArray b = balances(int(state.range(1)));
    for (auto _ : state) {
        auto* page = new zamo::DailyReviewPage(scene.home, false);
        page->resize(720, 900);
        // Turning the JSON into a review is timed too, and it is applied before show() so the
        // first picture already holds it.
        page->applyReview(zamo::reviewFrom(f, b, kReport));
        page->show();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();
        drop(page);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReviewDraw)
    ->Args({200, 100})
    ->Args({1000, 100})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
