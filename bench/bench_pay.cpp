// Pay: the local server's GET /payroll for 50 people over a month of about 20,000 sales, and
// one person's sales sheet with 2,000 sales over 30 days, from the reply to the first picture
// and on a change of sort.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTemporaryDir>

#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "http/http_request.h"
#include "routes/dashboard.h"
#include "server/local_server.h"
#include "staff/screens/pay/staff_sales_page.h"
#include "support/local_server_fixture.h"

using namespace zamo;

namespace {

// Each benchmark calls this first, as widgets and pixmaps need a QApplication. The first call sets
// everything up; later ones find the instance and return.
void ensureApp() {
    if (QApplication::instance()) return;
    // Must come before the QApplication is made, because Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "bench_pay";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // Made after the application and so destroyed before it; the directory and its settings file
    // are removed at exit.
    static QTemporaryDir dir;
    // Set before the language and the theme, so that the settings used from here on come from the
    // temporary file and not from those of the person running the benchmark.
    SettingsStore::useFile(dir.path() + "/settings.ini");
    setAppLanguage("am");
    applyAppTheme();
}

void BM_LocalServerPayrollOfAMonth(benchmark::State& state) {
    ensureApp();
    test::LocalServerFixture server;
    if (!server.start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    local::Database& db = server->db();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Rows go in from the top down: insert() gives back the new id, which the shop needs as its
    // owner_id, and the shop's id is needed in turn by the people and items.
    const qint64 owner = db.insert(
        "INSERT INTO owners (phone, name, password_hash, created_at) VALUES ('+251900000001', "
        "'Bench Owner', 'x', ?)",
        {now});
    const qint64 shop = db.insert(
        "INSERT INTO shops (name, vertical, owner_id, created_at) VALUES ('Bench', 'barbershop', ?, ?)",
        {owner, now});
    const QDate today = local::ethiopianDayOf(QDateTime::currentSecsSinceEpoch());
    // Both ends count, so going back 29 days makes 30: a month that ends on the 30th starts on the
    // 1st.
    const QDate first = today.addDays(-29);
    db.transaction([&] {
        // People 1, 4, 7 and so on, 17 of the 50, earn no commission and the other 33 get 25
        // percent, so the payroll has both cases to work out.
        for (int i = 0; i < 50; ++i)
            db.insert(
                "INSERT INTO employees (shop_id, name, role, commission_pct, created_at) "
                "VALUES (?, ?, 'barber', ?, ?)",
                {shop, QStringLiteral("Person %1").arg(i + 1), i % 3 == 0 ? 0 : 25, now});
        // Sixty prices from 5000 to 5000 + 500 * 59 = 34500 santim.
        for (int i = 0; i < 60; ++i)
            db.insert(
                "INSERT INTO items (shop_id, name, price_santim, position, created_at) "
                "VALUES (?, ?, ?, ?, ?)",
                {shop, QStringLiteral("Item %1").arg(i + 1), 5000 + 500 * i, i, now});
        local::fillSalesHistory(db, shop, first, today, 520, 7, QDateTime::currentSecsSinceEpoch());
    });
    // The request goes straight to handle() with no socket between, so nothing else fills its
    // fields: the path is set in both forms, and `query` is decoded from `rawQuery` to keep the
    // two in agreement.
    http::HttpRequest r;
    r.method = "GET";
    r.path = r.rawPath = "/payroll";
    r.rawQuery = "start=" + first.toString(Qt::ISODate) + "&end=" + today.toString(Qt::ISODate);
    r.query = http::decodeQuery(r.rawQuery);
    r.headers = {{"Authorization",
                  ("Bearer " + server->issueToken("owner", owner, shop, "owner")).toUtf8()}};
    // The same request is used again each round; the token and the rows were made before the
    // timing.
    for (auto _ : state) {
        const http::HttpResponse response = server->handle(r);
        if (response.status != 200) state.SkipWithError("the payroll was refused");
        benchmark::DoNotOptimize(response.body.data());
    }
    // Read back from the table, since it is fillSalesHistory() that settles how many sales there
    // are.
    state.counters["sales"] = double(db.scalar("SELECT COUNT(*) FROM sales").toLongLong());
}
BENCHMARK(BM_LocalServerPayrollOfAMonth)->Unit(benchmark::kMillisecond);

QJsonObject busyMonth() {
    // "verified" stands three times, so about half of the sales have it. The six statuses and
    // three methods are both picked by i and move together: a pending sale is always cash, a
    // flagged one telebirr and a void one cbe.
    static const QStringList statuses{"verified", "verified", "verified",
                                      "pending",  "flagged",  "void"};
    static const QStringList methods{"cash", "telebirr", "cbe"};
    QJsonArray sales;
    const QDateTime start(QDate(2026, 4, 10), QTime(8, 0));
    for (int i = 0; i < 2000; ++i) {
        // Steps of 1290 seconds, 21.5 minutes, spread the 2,000 sales over just under 30 days, day
        // and night alike. A QDateTime in local time prints no offset, which is why "+03:00" can
        // be added to the text below.
        const QDateTime at = start.addSecs(qint64(i) * 1290);
        QJsonArray lines{QJsonObject{{"name", "Haircut"}, {"qty", 1}}};
        // Every third sale gets a second line with a longer name and a quantity of 2, so the cards
        // do not all have the same content.
        if (i % 3 == 0)
            lines.append(QJsonObject{{"name", "Beard trim and a long name"}, {"qty", 2}});
        // What was paid is the bill plus the tip, from the same expressions: i = 5 gives a bill of
        // 15000 + 185 = 15185, a tip of 500 and 15685 paid. One sale in five has a payer; for the
        // others `payment` is null, not left out.
        sales.append(
            QJsonObject{{"id", i + 1},
                        {"status", statuses[i % statuses.size()]},
                        {"method", methods[i % methods.size()]},
                        {"created_at", at.toString(Qt::ISODate) + "+03:00"},
                        {"bill_santim", 15000 + (i * 37) % 30000},
                        {"tip_santim", (i % 4) * 500},
                        {"paid_santim", 15000 + (i * 37) % 30000 + (i % 4) * 500},
                        {"kind", "sale"},
                        {"lines", lines},
                        {"payment", i % 5 == 1 ? QJsonValue(QJsonObject{{"payer_name", "Hirut"}})
                                               : QJsonValue()}});
    }
    // The totals are fixed figures, not summed from the sales above, so a change to the loop does
    // not reach them.
    return {{"employee", QJsonObject{{"id", 4}, {"name", "Yonas Bekele"}, {"commission_pct", 30}}},
            {"can_edit_tips", true},
            {"tips_unpaid_santim", 13000},
            {"totals", QJsonObject{{"sales", 2000},
                                   {"sales_santim", 60000000},
                                   {"tips_santim", 1500000},
                                   {"verified", 1000},
                                   {"waiting", 333},
                                   {"flagged", 333}}},
            {"sales", sales}};
}

// The sheet's page as the reply arrives: the cards laid out and the first picture painted.
void BM_PersonSalesFirstPicture(benchmark::State& state) {
    ensureApp();
    // Built once outside the loop; the page below is new each round, so its construction and
    // removal are timed along with the cards.
    const QJsonObject reply = busyMonth();
    for (auto _ : state) {
        StaffSalesPage page(QJsonObject{{"id", 4}, {"name", "Yonas Bekele"}});
        page.resize(480, 900);
        page.show();
        page.showReply(reply);
        // Forces the layout and the painting now. Without it the round would end with both still
        // waiting for the event loop.
        const QPixmap picture = page.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_PersonSalesFirstPicture)->Unit(benchmark::kMillisecond);

void BM_PersonSalesSortChange(benchmark::State& state) {
    ensureApp();
    StaffSalesPage page(QJsonObject{{"id", 4}, {"name", "Yonas Bekele"}});
    page.resize(480, 900);
    page.show();
    page.showReply(busyMonth());
    // Clears what showing the page and its reply left waiting, so the first change of sort does
    // not pay for it.
    QCoreApplication::processEvents();
    bool high = false;
    for (auto _ : state) {
        // Flipped before use, so the rounds go "high", "new", "high": from the second on, each
        // asks for another order than the one shown.
        high = !high;
        page.setSort(high ? QStringLiteral("high") : QStringLiteral("new"));
        const QPixmap picture = page.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_PersonSalesSortChange)->Unit(benchmark::kMillisecond);

}  // namespace

// The main this expands to makes no QApplication, so a benchmark added here has to call
// ensureApp() itself.
BENCHMARK_MAIN();
