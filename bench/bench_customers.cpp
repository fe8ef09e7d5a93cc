// What the owner waits on in the customer book: the customers list of 10,000 customers from
// the server's reply to its first picture, the picker's results drawn and a search keystroke
// in it, and the local server's GET /customers?q over 10,000 customers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "core/api/api_session.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customer_rows.h"
#include "customers/screens/people/customers_page.h"
#include "screen_bench_main.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fake_server.h"
#include "support/local_server_fixture.h"
#include "till/panels_home.h"

namespace {

using namespace zamo;

QJsonArray manyCustomers(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", i + 1},
                                {"name", QStringLiteral("Customer number %1").arg(i + 1)},
                                {"phone", QStringLiteral("+2519%1").arg(10000000 + i)},
                                {"visits", i % 9},
                                {"spent_santim", (i % 9) * 15000},
                                {"balance_santim", i % 13 == 0 ? 4500 : 0},
                                {"days_away", i % 40}});
    return list;
}

struct ScriptedBook {
    test::FakeServer server;
    explicit ScriptedBook(int count) {
        server.on("GET", "/customers", test::FakeReply::json(200, manyCustomers(count)));
        api().setBaseUrl(server.baseUrl());
        api().signInOnline({.token = QStringLiteral("t"), .role = QStringLiteral("owner")});
    }
};

// From the page's construction to the list drawn with every customer: the request, the JSON,
// the rows.
void BM_CustomersListFirstPicture(benchmark::State& state) {
    ScriptedBook book(int(state.range(0)));
    test::PanelsHome home;
    for (auto _ : state) {
        CustomersPage page(home, {});
        page.resize(720, 900);
        page.show();
        while (page.isLoading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        page.repaint();
    }
}
BENCHMARK(BM_CustomersListFirstPicture)->Arg(10000)->Unit(benchmark::kMillisecond);

// The picker's first picture: its search answered with 10,000 matches, 60 drawn.
void BM_PickerFirstPicture(benchmark::State& state) {
    ScriptedBook book(int(state.range(0)));
    for (auto _ : state) {
        CustomerPickerPage page;
        page.resize(600, 800);
        page.show();
        while (page.isLoading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        page.repaint();
    }
}
BENCHMARK(BM_PickerFirstPicture)->Arg(10000)->Unit(benchmark::kMillisecond);

// One letter typed into the picker's search: the add row's text and the list drawn again (the
// server is asked only after the wait).
void BM_PickerSearchKeystroke(benchmark::State& state) {
    ScriptedBook book(int(state.range(0)));
    CustomerPickerPage page;
    page.resize(600, 800);
    page.show();
    while (page.isLoading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QString letters = QStringLiteral("ab");
    int i = 0;
    for (auto _ : state) {
        page.searchField()->clear();
        QTest::keyClick(page.searchField(), letters.at(i++ % letters.size()).toLatin1());
        page.repaint();
    }
}
BENCHMARK(BM_PickerSearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

// GET /customers?q= a name over 10,000 customers with their sales, through the router.
void BM_CustomersSearchOnServer(benchmark::State& state) {
    test::LocalServerFixture server;
    if (!server.start({.demo = true})) {
        state.SkipWithError("the local server did not start");
        return;
    }
    local::Database& db = server->db();
    const qint64 shop = local::demoShopId(*server);
    db.transaction([&] {
        for (int i = 0; i < state.range(0); ++i) {
            const QString phone = QStringLiteral("+2519%1").arg(20000000 + i);
            db.exec(
                "INSERT INTO customers (shop_id, name, phone, phone_digits, phone_key, "
                "created_at) VALUES (?, ?, ?, ?, ?, '')",
                {shop, QStringLiteral("Bench customer %1").arg(i), phone, phone.mid(1),
                 phone.right(9)});
        }
    });
    const QString owner = server->issueToken(
        "owner", db.scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong(), shop,
        "owner");
    http::HttpRequest request;
    request.method = QStringLiteral("GET");
    request.path = request.rawPath = QStringLiteral("/customers");
    request.query = {{"q", "customer 12"}};
    request.headers.append({"Authorization", ("Bearer " + owner).toUtf8()});
    for (auto _ : state) {
        const http::HttpResponse response = server->handle(request);
        if (response.status != 200) state.SkipWithError("GET /customers failed");
        benchmark::DoNotOptimize(response.body);
    }
}
BENCHMARK(BM_CustomersSearchOnServer)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
