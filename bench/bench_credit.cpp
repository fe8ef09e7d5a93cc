// Credit: a ledger of 5,000 entries and a book of 2,000 owing customers from their replies to
// the first picture, and the local server's GET /credit/{id} over 5,000 stored entries.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "customers/screens/credit/credit_book_page.h"
#include "customers/screens/credit/credit_ledger_page.h"
#include "localserver/route_call.h"
#include "screen_bench_main.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"

using namespace zamo;

namespace {

// Builds the reply newest first: ids fall from 5000 to 1 and each day holds 20 entries, so i = 0
// to 19 fall on 31 December and i = 4999 falls 249 days earlier, on 26 April. Every third entry
// from i = 0 is a payment, which gives 1,667 payments and 3,333 takes; 52 entries are void.
QJsonObject ledgerOf5000() {
    QJsonArray entries;
    for (int i = 0; i < 5000; ++i) {
        const bool take = i % 3 != 0;
        QJsonObject e{
            {"id", 5000 - i},
            {"kind", take ? "take" : "pay"},
            {"amount_santim", 1000 + 17 * i},
            {"at",
             QDateTime(QDate(2026, 12, 31).addDays(-i / 20), QTime(10, 0)).toString(Qt::ISODate)},
            {"void", i % 97 == 0}};
        // Takes carry items and payments carry a method, never both, so the page gets two shapes
        // of row.
        if (take)
            e.insert("items", QJsonArray{QJsonObject{{"name", "Sugar"}, {"qty", 2}},
                                         QJsonObject{{"name", "Oil"}, {"qty", 1}}});
        else
            e.insert("method", "telebirr");
        entries.append(e);
    }
    // The totals are fixed figures, not sums of the entries. They agree with each other: 1000
    // opening + 9000000 taken - 8000000 paid = 1001000 closing. Change them together.
    return {{"customer", QJsonObject{{"phone", "+251911000000"}, {"credit_limit_santim", 500000}}},
            {"balance_now_santim", 123456},
            {"opening_santim", 1000},
            {"taken_santim", 9000000},
            {"paid_santim", 8000000},
            {"closing_santim", 1001000},
            {"from", "2026-01-01"},
            {"to", "2026-12-31"},
            {"text", "bill"},
            {"entries", entries}};
}

// Balances fall by 50 from 200000 to 100050, so every customer still owes and the list arrives
// sorted, largest debt first. One in 50, 40 in all, is over the limit.
QJsonObject bookOf2000() {
    QJsonArray customers;
    for (int i = 0; i < 2000; ++i)
        customers.append(QJsonObject{{"id", i + 1},
                                     {"name", QStringLiteral("Customer %1 Bekele").arg(i)},
                                     {"phone", "+251911000000"},
                                     {"balance_santim", 200000 - 50 * i},
                                     {"over_limit", i % 50 == 0},
                                     {"last_at", "2026-12-31T09:05:00Z"}});
    return {{"owed_santim", 100000000},
            {"month_given_santim", 500000},
            {"month_collected_santim", 300000},
            {"customers", customers}};
}

// Times show() together with the layout and the drawing it causes. The caller builds the reply
// beforehand and captures it in show, so making the JSON stays out of the figure.
template <class Page>
void firstPicture(benchmark::State& state, Page& page, const std::function<void()>& show) {
    page.resize(420, 900);
    page.show();
    // Made after the resize, because the image takes its size from the page.
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        show();
        // No event loop runs between passes, so the posted layout requests are delivered by hand,
        // which counts the layout in the timed work.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Called through QWidget so that QWidget::render is found even if Page declares a render
        // of its own, which would hide it.
        static_cast<QWidget&>(page).render(&frame);
        // Widgets dropped with deleteLater are freed only when their DeferredDelete events are
        // delivered. Without this they would pile up from pass to pass; the clock is paused so
        // that freeing them is not counted.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_CreditLedger5000FirstPicture(benchmark::State& state) {
    CreditLedgerPage page(nullptr, 1, "Almaz Bekele");  // its own load fails: no server is set
    const QJsonObject reply = ledgerOf5000();
    firstPicture(state, page, [&] { page.showLedger(reply); });
}
BENCHMARK(BM_CreditLedger5000FirstPicture)->Unit(benchmark::kMillisecond);

void BM_CreditBook2000FirstPicture(benchmark::State& state) {
    CreditBookPage page(nullptr);
    const QJsonObject reply = bookOf2000();
    firstPicture(state, page, [&] { page.showBook(reply); });
}
BENCHMARK(BM_CreditBook2000FirstPicture)->Unit(benchmark::kMillisecond);

void BM_ServerLedger5000Entries(benchmark::State& state) {
    test::LocalServerFixture server;
    if (!server.start({.demo = true, .copiedDemo = true})) {
        state.SkipWithError("the local server did not start");
        return;
    }
    const qint64 shop = local::demoShopId(*server);
    // The token is issued for the owner id stored on the demo shop, so the request below comes
    // from the owner of the shop that gets the entries.
    const QString owner = server->issueToken(
        "owner",
        server->db().scalar("SELECT owner_id FROM shops WHERE id = ?", {shop}).toLongLong(), shop,
        "owner");
    const qint64 customer = server->db().insert(
        "INSERT INTO customers (shop_id, name, created_at) VALUES (?, 'Busy Customer', 'now')",
        {shop});
    // One transaction holds all the rows, 5,000 entries and 3,333 item lines, rather than one for
    // each insert.
    server->db().transaction([&] {
        for (int i = 0; i < 5000; ++i) {
            // 20 entries a day over 250 days, 26 April to 31 December, so all of them fall inside
            // the year the request asks for.
            const QDate day = QDate(2026, 12, 31).addDays(-(i / 20));
            const qint64 entry = server->db().insert(
                "INSERT INTO credit_entries (shop_id, customer_id, kind, amount_santim, method, day, at) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {shop, customer, i % 3 ? "take" : "pay", 1000 + i,
                 i % 3 ? QVariant() : QVariant("cash"), day.toString(Qt::ISODate),
                 day.toString(Qt::ISODate) + "T10:00:00Z"});
            // i % 3 is non-zero for a take: only takes get an item line, tied to the id the insert
            // above returned, and only payments get a method.
            if (i % 3)
                server->db().exec(
                    "INSERT INTO credit_entry_items (entry_id, position, service_id, name, "
                    "qty, price_santim) VALUES (?, 0, 1, 'Sugar', 2, 500)",
                    {entry});
        }
    });
    const QString path =
        QStringLiteral("/credit/%1?start=2026-01-01&end=2026-12-31&lang=am").arg(customer);
    for (auto _ : state) {
        const test::Reply r = test::callRoute(*server, "GET", path, {}, owner);
        // A refusal marks the benchmark as failed, so the time of an error reply is not reported
        // as the time of a ledger.
        if (r.status != 200) state.SkipWithError("the ledger was refused");
        benchmark::DoNotOptimize(r.json);
    }
}
BENCHMARK(BM_ServerLedger5000Entries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runScreenBenchmarks(argc, argv);
}
