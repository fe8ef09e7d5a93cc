// What a cashier waits on when Today opens on a busy day (2,000 sales unless a figure says
// otherwise): the sales asked for over loopback HTTP and decoded, the day's expenses asked
// for, the list built and the page drawn. The server is in-process, so the figure is the
// client's own work plus two loopback round trips.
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
#include "till/screens/sale_card.h"
#include "till/screens/today/today_page.h"
#include "till/today/today_figures.h"

namespace {

using zamo::test::FakeReply;

QJsonArray sales(int count) {
    static const char* const statuses[] = {"verified", "verified", "verified", "pending",
                                           "flagged"};
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        QJsonObject sale{{"id", i + 1},
                         {"status", statuses[i % 5]},
                         {"created_at", QStringLiteral("2025-03-01T%1:%2:00+03:00")
                                            .arg(8 + i * 12 / count, 2, 10, QLatin1Char('0'))
                                            .arg(i % 60, 2, 10, QLatin1Char('0'))},
                         {"employee_id", i % 50 + 1},
                         {"method", i % 3 ? "cash" : "scan"},
                         {"lines", QJsonArray{QJsonObject{{"name", "Haircut"}},
                                              QJsonObject{{"name", "Beard trim"}}}},
                         {"paid_santim", 15000 + i},
                         {"tip_santim", i % 4 ? 0 : 500}};
        if (i % 5 == 3) sale["reasons"] = QJsonArray{"Payment SMS not received yet"};
        out << sale;
    }
    return out;
}

struct Scene {
    zamo::test::FakeServer server;
    zamo::test::PanelsHome home;

    explicit Scene(int count) {
        server.on("GET", "/sales", FakeReply::json(200, sales(count)));
        server.on("GET", "/expenses", FakeReply::json(200, QJsonObject{{"items", QJsonArray{}}}));
        zamo::api().setBaseUrl(server.baseUrl());
        zamo::api().signInOnline(
            {.token = QStringLiteral("t"), .role = QStringLiteral("cashier"), .shopId = 1});
        QList<QJsonObject> staff;
        for (int i = 0; i < 50; ++i)
            staff << QJsonObject{{"id", i + 1}, {"name", QStringLiteral("Person %1").arg(i + 1)}};
        home.setStaff(std::move(staff));
    }
};

// From the page's creation to its first picture with every sale in the list.
void BM_TodayLoadAndDraw(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        auto* page = new zamo::TodayPage(scene.home);
        page->resize(720, 900);
        page->show();
        QEventLoop loop;
        QObject::connect(page, &zamo::TodayPage::loaded, &loop, &QEventLoop::quit);
        if (page->isLoading()) loop.exec();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();  // closing the page is not what the cashier waits on
        if (page->sales().size() != state.range(0)) state.SkipWithError("sales did not load");
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TodayLoadAndDraw)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The parts without the network: the day's figures, and the cards alone.
void BM_DayFigures(benchmark::State& state) {
    QList<QJsonObject> list;
    for (const QJsonValue& v : sales(2000)) list << v.toObject();
    for (auto _ : state) benchmark::DoNotOptimize(zamo::todayFigures(list));
}
BENCHMARK(BM_DayFigures)->Unit(benchmark::kMicrosecond);

void BM_SaleCards(benchmark::State& state) {
    QList<QJsonObject> list;
    for (const QJsonValue& v : sales(2000)) list << v.toObject();
    const zamo::StaffNameLookup nameOf = [](qint64 id) { return QStringLiteral("#%1").arg(id); };
    for (auto _ : state) {
        QWidget parent;
        for (const QJsonObject& sale : list) new zamo::SaleCard(sale, nameOf, nullptr, &parent);
    }
}
BENCHMARK(BM_SaleCards)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
