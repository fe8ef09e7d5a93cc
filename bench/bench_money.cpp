// What the owner waits on in Profit & prices: the Prices tab of a shop of 5,000 items built
// from the server's reply and drawn, one keystroke in its search field; and the local server's
// profit of a year of 50,000 sale lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "core/api/api_session.h"
#include "money/profit_prices_state.h"
#include "money/screens/price_list_view.h"
#include "money/screens/profit_prices_page.h"
#include "screen_bench_main.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fake_server.h"
#include "support/local_server_fixture.h"

namespace {

using namespace zamo;

QJsonObject bigPriceList(int items) {
    QJsonArray list;
    for (int i = 0; i < items; ++i) {
        const bool costed = i % 5 != 0;
        list.append(QJsonObject{{"id", i + 1},
                                {"name", QStringLiteral("Item number %1").arg(i + 1)},
                                {"category", QStringLiteral("Group %1").arg(i % 12)},
                                {"cost_santim", costed ? QJsonValue(800 + i) : QJsonValue()},
                                {"price_santim", 1200 + i * 3},
                                {"price_mode", i % 3 == 0 ? "markup" : "fixed"},
                                {"price_pct_bp", i % 3 == 0 ? QJsonValue(2000) : QJsonValue()},
                                {"profit_santim", costed ? QJsonValue(300) : QJsonValue()},
                                {"margin_pct", costed ? QJsonValue(25.0) : QJsonValue()},
                                {"no_cost", !costed},
                                {"below_cost", i % 97 == 0},
                                {"low_margin", i % 31 == 0}});
    }
    return {{"settings", QJsonObject{{"tot_bp", 200}}},
            {"items", list},
            {"alerts", QJsonObject{{"no_cost", items / 5}}}};
}

// A server that answers the three loads at once, the owner signed in to it.
struct ScriptedShop {
    test::FakeServer server;
    explicit ScriptedShop(int items) {
        server.on("GET", "/profit/items", test::FakeReply::json(200, bigPriceList(items)));
        server.on("GET", "/profit", test::FakeReply::json(200, QJsonObject{}));
        server.on("GET", "/purchases", test::FakeReply::json(200, QJsonArray{}));
        api().setBaseUrl(server.baseUrl());
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
    }
};

void waitForItems(ProfitPricesPage& page) {
    while (!page.state().items()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// From the page's construction to the Prices tab drawn with every item loaded: the request,
// the decoding of its JSON, the three tabs and the list.
void BM_PricesTabBuild(benchmark::State& state) {
    ScriptedShop shop(int(state.range(0)));
    for (auto _ : state) {
        ProfitPricesPage page(1);
        page.resize(900, 900);
        page.show();
        waitForItems(page);
        page.repaint();
    }
}
BENCHMARK(BM_PricesTabBuild)->Arg(5000)->Unit(benchmark::kMillisecond);

// The list alone from the decoded items: what the tab's build costs beyond the request.
void BM_PriceListFill(benchmark::State& state) {
    QList<QJsonObject> items;
    for (const QJsonValue& v : bigPriceList(int(state.range(0))).value("items").toArray())
        items << v.toObject();
    PriceListView list;
    list.resize(900, 900);
    list.show();
    for (auto _ : state) {
        list.priceModel().setItems(items);
        list.repaint();
    }
}
BENCHMARK(BM_PriceListFill)->Arg(5000)->Unit(benchmark::kMillisecond);

// One letter typed into the search field, the list picked again and drawn.
void BM_PricesSearchKeystroke(benchmark::State& state) {
    ScriptedShop shop(int(state.range(0)));
    ProfitPricesPage page(1);
    page.resize(900, 900);
    page.show();
    waitForItems(page);
    auto* search = page.findChild<QLineEdit*>("pricesSearch");
    const QString letters = QStringLiteral("12");
    int i = 0;
    for (auto _ : state) {
        search->clear();
        QTest::keyClick(search, letters.at(i++ % letters.size()).toLatin1());
        page.repaint();
    }
}
BENCHMARK(BM_PricesSearchKeystroke)->Arg(5000)->Unit(benchmark::kMillisecond);

// GET /profit for a year of sales: 50,000 lines over 25,000 sales, straight through the
// server's router.
void BM_ProfitOfAYear(benchmark::State& state) {
    test::LocalServerFixture server;
    if (!server.start({.demo = true})) {
        state.SkipWithError("the local server did not start");
        return;
    }
    local::Database& db = server->db();
    const qint64 shop = local::demoShopId(*server);
    const qint64 person =
        db.scalar("SELECT MIN(id) FROM employees WHERE shop_id = ?", {shop}).toLongLong();
    const QList<local::Row> items =
        db.all("SELECT id, name, price_santim, cost_santim FROM items WHERE shop_id = ?", {shop});
    const QDate today = QDate::currentDate();
    db.transaction([&] {
        for (int s = 0; s < 25000; ++s) {
            const QDateTime at(today.addDays(-(s % 365)), QTime(9 + s % 10, s % 60));
            const qint64 sale = db.insert(
                "INSERT INTO sales (shop_id, client_ref, employee_id, kind, method, status, "
                "bill_santim, paid_santim, tip_santim, sold_at, created_at, received_at, reply) "
                "VALUES (?, ?, ?, 'sale', 'cash', 'verified', 0, 0, 0, ?, '', '', '{}')",
                {shop, QStringLiteral("bench-%1").arg(s), person, at.toSecsSinceEpoch()});
            for (int l = 1; l <= 2; ++l) {
                const local::Row& item = items.at((s * 2 + l) % items.size());
                db.exec(
                    "INSERT INTO sale_lines (sale_id, position, service_id, name, price_santim, "
                    "qty, cost_santim) VALUES (?, ?, ?, ?, ?, 1, ?)",
                    {sale, l, item.value("id"), item.value("name"), item.value("price_santim"),
                     item.value("cost_santim")});
            }
        }
    });
    const QString owner = server->issueToken(
        "owner", db.scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong(), shop,
        "owner");
    http::HttpRequest request;
    request.method = QStringLiteral("GET");
    request.path = request.rawPath = QStringLiteral("/profit");
    request.query = {{"start", today.addDays(-364).toString(Qt::ISODate)},
                     {"end", today.toString(Qt::ISODate)}};
    request.headers.append({"Authorization", ("Bearer " + owner).toUtf8()});
    for (auto _ : state) {
        const http::HttpResponse response = server->handle(request);
        if (response.status != 200) state.SkipWithError("GET /profit failed");
        benchmark::DoNotOptimize(response.body);
    }
}
BENCHMARK(BM_ProfitOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
