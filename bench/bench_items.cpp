// The ready list of a big shop: 1,000 items in 40 categories built into the page (from the
// decoded reply, sections closed as they open, and every section open), a search keystroke on
// it, and POST /services/bulk of 300 entries on the local server.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/api/api_session.h"
#include "items/screens/ready_list_page.h"
#include "route_call.h"
#include "screen_bench_main.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/fake_server.h"
#include "support/local_server_fixture.h"

namespace {

using namespace zamo;

// Builds 40 categories of 25 items, 1,000 in all, in the shape the page gets from the server. The
// names carry both indexes, so no two items share one: category 3, item 7 is "Item 3-7 flour oil"
// at 1000 + 7 * 50 = 1350 santim.
QJsonObject bigReadyList() {
    QJsonArray categories;
    for (int c = 0; c < 40; ++c) {
        QJsonArray items;
        for (int i = 0; i < 25; ++i) {
            QJsonObject item{{"name_en", QString("Item %1-%2 flour oil").arg(c).arg(i)},
                             {"name_am", QString("ዕቃ %1-%2 ዱቄት").arg(c).arg(i)},
                             {"description", "A usual thing of the shop"},
                             {"price_santim", 1000 + i * 50}};
            // Items 0, 5, 10, 15 and 20 of each category get two variants, 200 items in all. Only
            // "Large" has a price of its own, so variants with and without `price_santim` both
            // reach the page.
            if (i % 5 == 0)
                item["variants"] =
                    QJsonArray{QJsonObject{{"en", "Small"}, {"am", "ትንሽ"}},
                               QJsonObject{{"en", "Large"}, {"am", "ትልቅ"}, {"price_santim", 9000}}};
            items.append(item);
        }
        // Every fourth category is a fasting one (c0, c4 and so on to c36), ten of the 40.
        categories.append(QJsonObject{{"key", QString("c%1").arg(c)},
                                      {"en", QString("Category %1").arg(c)},
                                      {"am", QString("ምድብ %1").arg(c)},
                                      {"fasting", c % 4 == 0},
                                      {"items", items}});
    }
    return {{"vertical", "supermarket"},
            {"lists", QJsonArray{"supermarket"}},
            {"categories", categories}};
}

// A page whose first load the scripted server answers with the list; the benchmarks then
// put the decoded reply on it again.
struct Page {
    // Declared before `page`, so it is destroyed after it: the page never outlives the server it
    // loads from.
    test::FakeServer server;
    std::unique_ptr<ReadyListPage> page;
    // Filled by its initializer before the constructor body runs, which already hands it to the
    // scripted route.
    QJsonObject reply = bigReadyList();
    Page() {
        // The address, the sign-in and the route must stand before the page is made, so that its
        // first load finds the answer whenever it starts.
        api().setBaseUrl(server.baseUrl());
        api().signInOnline({.token = "t", .role = "owner", .shopId = 1});
        server.on("GET", "/catalog/ready", test::FakeReply::json(200, reply));
        page = std::make_unique<ReadyListPage>();
        page->resize(620, 1000);
        // The loop after this waits for the first reply, sleeping between events. It ends only
        // once the page holds one, so the timed loops never meet a page that is still loading.
        page->show();
        while (!page->state().reply) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// Handles the events that are waiting, then paints the page into a pixmap that is thrown away.
// Without the grab the painting would be left to a later event and missed by the timing.
void settle(QWidget* page) {
    QCoreApplication::processEvents();
    page->grab();
}

void BM_ReadyListBuild(benchmark::State& state) {
    Page p;
    const bool openAll = state.range(0) != 0;
    for (auto _ : state) {
        // The page already shows this list from its first load, so each round measures replacing a
        // built list, not filling an empty page.
        p.page->showReply(p.reply);
        // Toggled before settle(), so the picture that is painted has the sections open.
        if (openAll) p.page->toggleOpenAll();
        settle(p.page.get());
        // This toggle also lies inside the timed loop, so closing counts in the result of the open
        // run.
        if (openAll) p.page->toggleOpenAll();  // closed again for the next round
    }
    state.SetLabel(openAll ? "1000 items, every section open" : "1000 items, sections closed");
}
// Each Arg is a run of its own, read back as state.range(0): 0 leaves the sections closed, 1 opens
// them.
BENCHMARK(BM_ReadyListBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadyListSearchKeystroke(benchmark::State& state) {
    Page p;
    if (state.range(0) != 0) p.page->toggleOpenAll();
    // Settled before the timing starts, so the work left over from opening the sections is not
    // charged to the first keystroke.
    settle(p.page.get());
    // Typed up to "flour" and deleted again. Neighbours differ by one letter, also where the list
    // wraps from "fl" to "f", so no round sets the text that is already there. Each is part of
    // "flour", which every English name holds.
    const QStringList typed = {"f", "fl", "flo", "flou", "flour", "flou", "flo", "fl"};
    int i = 0;
    for (auto _ : state) {
        p.page->setSearch(typed[i++ % typed.size()]);
        settle(p.page.get());
    }
    state.SetLabel(state.range(0) ? "every section open" : "sections closed");
}
BENCHMARK(BM_ReadyListSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BulkPost300(benchmark::State& state) {
    test::LocalServerFixture server;
    if (!server.start({.demo = true})) {
        state.SkipWithError("the local server did not start");
        return;
    }
    const qint64 shop = local::demoShopId(*server);
    // The token is issued for the owner the demo shop's own row names, so the id and the shop
    // agree.
    const qint64 owner =
        server->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong();
    const QString token = server->issueToken("owner", owner, shop, "owner");
    int round = 0;
    for (auto _ : state) {
        // Building the entries and their JSON is kept out of the time; what counts is the request
        // and the check of its reply.
        state.PauseTiming();
        QJsonArray entries;
        // `round` is part of the name, so entries stay distinct on a server that keeps the earlier
        // rounds: "Ready 0-299" is followed by "Ready 1-0". With i % 40 the first 20 categories
        // get 8 entries and the others 7.
        for (int i = 0; i < 300; ++i)
            entries.append(QJsonObject{{"name", QString("Ready %1-%2").arg(round).arg(i)},
                                       {"price_santim", 1000 + i},
                                       {"check", true},
                                       {"category", QString("Category %1").arg(i % 40)}});
        const QByteArray body = test::jsonBytes(QJsonObject{{"services", entries}});
        ++round;
        state.ResumeTiming();
        // Both the status and the length are checked, so a reply that lists fewer than the 300
        // entries counts as a failure too.
        const test::Reply reply = test::callRoute(*server, "POST", "/services/bulk", body, token);
        if (reply.status != 201 || reply.array().size() != 300)
            state.SkipWithError("the bulk write did not add 300 items");
    }
    state.SetLabel("300 entries, one request");
}
BENCHMARK(BM_BulkPost300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
