// The items list of a shop with 10,000 items: the reply decoded, sorted and painted for the
// first time; a search keystroke; a scrolled frame; and GET /store/items of 10,000 items on
// the local server.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>

#include "items/items_list.h"
#include "items/screens/items_list_view.h"
#include "route_call.h"
#include "screen_bench_main.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

namespace {

using namespace zamo;

// Sizes the scripted reply and the rows put in the database, and is the least number of items the
// GET must return.
constexpr int kItems = 10000;

// Returns bytes rather than a QJsonArray, so that a benchmark can time the decoding as well. The
// name starts with i % 97, which keeps name order apart from id order: id 98 (i = 97) is "Item 0
// 97" and belongs before id 2, "Item 1 1".
QByteArray bigReply() {
    QJsonArray items;
    for (int i = 0; i < kItems; ++i) {
        QJsonObject item{{"id", i + 1},
                         {"name", QString("Item %1 %2").arg(i % 97).arg(i)},
                         {"price_santim", 1000 + i},
                         {"category", QString("Category %1").arg(i % 40)},
                         {"online", i % 3 != 0},
                         {"photo_url", QJsonValue()},
                         {"photos", QJsonArray{}},
                         {"views_30d", i % 7},
                         {"sale_mode", i % 11 == 0 ? "offer" : "fixed"}};
        // Only every fifth item has a `stock` key, with values from 0 to 8; the others lack the
        // key altogether, so the list meets zero stock and no stock figure as separate cases.
        if (i % 5 == 0) item["stock"] = i % 9;
        items.append(item);
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

// The same 40 names that bigReply() gives out by i % 40. Keep the two in step, or items will carry
// a category the model was not told of.
QStringList categories() {
    QStringList names;
    for (int c = 0; c < 40; ++c) names << QString("Category %1").arg(c);
    return names;
}

// The order of the members matters: the proxy takes the model's address and the view is set on the
// proxy. They are destroyed in reverse, so the view goes first and never refers to a model that is
// gone.
struct ListView {
    ItemsListModel model;
    ItemsListProxy proxy{&model};
    QListView view;
    ListView() {
        view.setModel(&proxy);
        // Lets the view measure one row and use that size for all, instead of asking the delegate
        // 10,000 times during layout.
        view.setUniformItemSizes(true);
        // setItemDelegate() does not take ownership; the view deletes the delegate because it is
        // its parent.
        view.setItemDelegate(new ItemTileDelegate(&view));
        view.resize(620, 1000);
        view.show();
    }
};

void BM_DecodeSortFirstPaint(benchmark::State& state) {
    const QByteArray reply = bigReply();
    for (auto _ : state) {
        // A new list each round, since a second paint of the same view could reuse its layout.
        // Making and destroying the widgets is therefore part of the time.
        ListView list;
        const auto items = toMapList(QJsonDocument::fromJson(reply).array());
        list.model.setItems(*items, categories());
        // grab() paints at once into a pixmap, so layout and painting finish inside the round
        // instead of waiting for the event loop.
        benchmark::DoNotOptimize(list.view.viewport()->grab());
    }
    state.SetLabel("10,000 items: decode, sort, first paint");
}
BENCHMARK(BM_DecodeSortFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    ListView list;
    list.model.setItems(*toMapList(QJsonDocument::fromJson(bigReply()).array()), categories());
    // Apart from letter case, the first four texts begin every name, while "item 4" begins only
    // those where i % 97 is 4 or 40 to 49. The rounds so cover a filter that keeps everything and
    // one that drops most rows; after "item 42" it widens to "i" again.
    const QStringList typed{"i", "it", "ite", "item", "item 4", "item 42"};
    int n = 0;
    for (auto _ : state) {
        list.proxy.setFilter(typed[n++ % typed.size()], std::nullopt);
        benchmark::DoNotOptimize(list.view.viewport()->grab());
    }
    state.SetLabel("filter 10,000 and paint");
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ScrolledFrame(benchmark::State& state) {
    ListView list;
    list.model.setItems(*toMapList(QJsonDocument::fromJson(bigReply()).array()), categories());
    QScrollBar* bar = list.view.verticalScrollBar();
    // The view puts its layout off until events run. Forcing it here gives the scroll bar its real
    // range before that is read below.
    list.view.doItemsLayout();
    QCoreApplication::processEvents();
    // A maximum of 0 would also make the remainder in the loop a division by zero, so the run
    // stops here.
    if (bar->maximum() <= 0) {
        state.SkipWithError("the list did not scroll");
        return;
    }
    for (auto _ : state) {
        // Moves on by 900 and wraps round before the end: with a maximum of 10,000, a value of
        // 9,900 becomes 10,800 % 10,000 = 800. The view so keeps scrolling however many rounds are
        // run.
        bar->setValue((bar->value() + 900) % bar->maximum());
        benchmark::DoNotOptimize(list.view.viewport()->grab());
    }
    state.SetLabel("a page down, painted");
}
BENCHMARK(BM_ScrolledFrame)->Unit(benchmark::kMillisecond);

void BM_GetStoreItems(benchmark::State& state) {
    test::LocalServerFixture server;
    if (!server.start({.demo = true})) {
        state.SkipWithError("the local server did not start");
        return;
    }
    const qint64 shop = local::demoShopId(*server);
    // One transaction for all the rows, so the setup pays for a single commit rather than 10,000.
    server->db().transaction([&] {
        for (int i = 0; i < kItems; ++i)
            server->db().exec(
                "INSERT INTO items (shop_id, name, category, price_santim, position, created_at) "
                "VALUES (?, ?, ?, ?, ?, '2025-01-01T00:00:00Z')",
                {shop, QString("Bench item %1").arg(i), QString("Category %1").arg(i % 40),
                 1000 + i, 100 + i});
    });
    const qint64 owner =
        server->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong();
    const QString token = server->issueToken("owner", owner, shop, "owner");
    for (auto _ : state) {
        const test::Reply reply = test::callRoute(*server, "GET", "/store/items", {}, token);
        // At least kItems, not exactly: the demo shop may have items of its own beside the ones
        // added here.
        if (reply.status != 200 || reply.array().size() < kItems)
            state.SkipWithError("the list did not come");
    }
    state.SetLabel("10,000 items, one request");
}
BENCHMARK(BM_GetStoreItems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
