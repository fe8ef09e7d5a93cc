// What an owner waits on when the home shell opens on a big shop (2,000 items unless a figure
// says otherwise, 50 staff): the three replies decoded and filtered, the copy kept for offline
// use, the shop applied to the shell (tabs, title, badges) and the shell drawn; and one small
// setting written beside that copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <map>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/home/shop_data.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"

namespace {

constexpr int kStaff = 50;

struct Replies {
    QByteArray shop, staff, services;
};

const Replies& replies(int items) {
    static std::map<int, Replies> made;
    auto found = made.find(items);
    if (found != made.end()) return found->second;
    const Replies r = [items] {
        QJsonArray services;
        for (int i = 0; i < items; ++i)
            services.append(QJsonObject{{"id", i + 1},
                                        {"name", QStringLiteral("Item number %1").arg(i + 1)},
                                        {"category", QStringLiteral("Group %1").arg(i % 12)},
                                        {"price_santim", 500 + i * 25},
                                        {"active", i % 10 != 0},
                                        {"minutes", 30}});
        QJsonArray staff;
        for (int i = 0; i < kStaff; ++i)
            staff.append(QJsonObject{{"id", i + 1},
                                     {"name", QStringLiteral("Person %1").arg(i + 1)},
                                     {"role", i % 5 == 0 ? "cashier" : "barber"},
                                     {"phone", "0911000000"},
                                     {"active", i % 7 != 0},
                                     {"photo_url", QJsonValue()}});
        const QJsonObject shop{{"id", 1},
                               {"name", "Big Supermarket"},
                               {"vertical", "supermarket"},
                               {"owner_name", "Abebe"}};
        return Replies{zamo::encodeJson(shop), zamo::encodeJson(staff), zamo::encodeJson(services)};
    }();
    return made.emplace(items, r).first->second;
}

// The part of loadShopData between the replies and the screen.
zamo::ShopData parse(int items) {
    const Replies& r = replies(items);
    return zamo::ShopData{zamo::decodeJson(r.shop).toObject(),
                          zamo::asMapList(zamo::decodeJson(r.staff)),
                          zamo::asMapList(zamo::decodeJson(r.services))};
}

void registerStandIns() {
    auto label = [](const char* name) {
        return [name](zamo::HomeContext&) -> QWidget* {
            return new QLabel(QString::fromLatin1(name));
        };
    };
    zamo::Screens& s = zamo::screens();
    s.dashboardTab = label("dashboard");
    s.inboxTab = label("inbox");
    s.newSaleTab = label("sale");
    s.todayTab = label("today");
    s.storeTab = [](zamo::HomeContext&, int) -> QWidget* { return new QLabel("store"); };
}

void BM_ParseAndFilter(benchmark::State& state) {
    for (auto _ : state) {
        zamo::ShopData data = parse(2000);
        benchmark::DoNotOptimize(zamo::activeWorkers(data.staff));
        benchmark::DoNotOptimize(zamo::activeServices(data.services));
    }
}
BENCHMARK(BM_ParseAndFilter)->Unit(benchmark::kMillisecond);

// A new copy each time (the price of one item changes), so every write is a real one.
void BM_KeepOfflineCopy(benchmark::State& state) {
    zamo::ShopData data = parse(2000);
    qint64 price = 0;
    for (auto _ : state) {
        data.services.first()["price_santim"] = ++price;
        zamo::SettingsStore::shared().setJson(zamo::keys::shopCache, zamo::shopCacheValue(data));
    }
}
BENCHMARK(BM_KeepOfflineCopy)->Unit(benchmark::kMillisecond);

// One small setting written while the shop's copy of `range(0)` items is stored beside it; the
// language alternates, so every write is a real one.
void BM_SmallPut(benchmark::State& state) {
    zamo::SettingsStore& store = zamo::SettingsStore::shared();
    store.setJson(zamo::keys::shopCache, zamo::shopCacheValue(parse(int(state.range(0)))));
    bool amharic = false;
    for (auto _ : state) {
        amharic = !amharic;
        store.setText(zamo::keys::lang, amharic ? QStringLiteral("am") : QStringLiteral("en"));
    }
    store.setText(zamo::keys::lang, QStringLiteral("am"));
}
BENCHMARK(BM_SmallPut)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);

// What start-up pays to open the store (its check and every value read into memory) with the
// shop's copy of `range(0)` items in it.
void BM_OpenStore(benchmark::State& state) {
    zamo::SettingsStore& store = zamo::SettingsStore::shared();
    store.setJson(zamo::keys::shopCache, zamo::shopCacheValue(parse(int(state.range(0)))));
    for (auto _ : state) {
        zamo::SettingsStore opened(store.filePath());
        benchmark::DoNotOptimize(opened.contains(zamo::keys::shopCache));
    }
}
BENCHMARK(BM_OpenStore)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);

// Everything from the three replies of `range(0)` items to the drawn shell, on a shell already
// open.
void BM_LoadAndShow(benchmark::State& state) {
    zamo::Navigator nav;
    nav.resize(1300, 800);
    auto* home = new zamo::OwnerHome;
    nav.push(home);
    nav.show();
    for (auto _ : state) {
        zamo::ShopData data = parse(int(state.range(0)));
        zamo::SettingsStore::shared().setJson(zamo::keys::shopCache, zamo::shopCacheValue(data));
        home->applyShopData(std::move(data));
        benchmark::DoNotOptimize(nav.grab());
    }
}
BENCHMARK(BM_LoadAndShow)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

// The same for a shell opened afresh (after a login or a business switch).
void BM_OpenLoadAndShow(benchmark::State& state) {
    for (auto _ : state) {
        zamo::Navigator nav;
        nav.resize(1300, 800);
        auto* home = new zamo::OwnerHome;
        nav.push(home);
        nav.show();
        zamo::ShopData data = parse(2000);
        zamo::SettingsStore::shared().setJson(zamo::keys::shopCache, zamo::shopCacheValue(data));
        home->applyShopData(std::move(data));
        benchmark::DoNotOptimize(nav.grab());
    }
}
BENCHMARK(BM_OpenLoadAndShow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    zamo::SettingsStore::useFile(dir.path() + "/settings.ini");
    zamo::setAppLanguage("am");
    zamo::Navigator::setTransitionsEnabled(false);
    // A closed port: the shell's own polls fail at once and stay out of the figures.
    zamo::api().setBaseUrl(QStringLiteral("http://127.0.0.1:9"));
    zamo::api().signInOnline(
        {.token = QStringLiteral("bench"), .role = QStringLiteral("owner"), .shopId = 1});
    registerStandIns();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
