// The reports: the local server's GET /reports over a year of about 50,000 sales, the reports
// page from a reply to its first picture, and a PDF export of the year.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QTemporaryDir>

#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "http/http_request.h"
#include "money/screens/reports/reports_page.h"
#include "routes/dashboard.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"
#include "till/panels_home.h"

using namespace zamo;

namespace {

// Does nothing when an application already exists, whoever made it; in that case the settings
// file, language and theme stay as they are.
void ensureApp() {
    if (QApplication::instance()) return;
    // Read by Qt while the QApplication is constructed, so it has no effect if set later.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // These must outlive the application, which holds on to them by reference; hence static, not
    // local.
    static int argc = 1;
    static char name[] = "bench_money";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static QTemporaryDir dir;
    // Points the settings at a temporary file before the language and theme are set, which keeps
    // the run apart from the person's own settings.
    SettingsStore::useFile(dir.path() + "/settings.ini");
    setAppLanguage("am");
    applyAppTheme();
}

// A shop of 50 people and 60 items with a year of sales, on a fresh server.
struct YearOfSales {
    // Owned here, so the database and the token last as long as this object; each benchmark that
    // makes one starts from an empty server.
    test::LocalServerFixture server;
    QString token;
    QDate today;
    // Holds the number of rows in sale_lines, not in sales; a sale may have more than one line.
    qint64 sales = 0;
    // Turns true only at the end of the constructor. While it is false the token and the date are
    // empty, so check it before calling request() or yearQuery().
    bool ok = false;

    YearOfSales() {
        // A constructor has no result to return, so a failed start shows only as `ok` left false.
        if (!server.start()) return;
        local::Database& db = server->db();
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        const qint64 owner = db.insert(
            "INSERT INTO owners (phone, name, password_hash, created_at) VALUES ('+251900000001', "
            "'Bench Owner', 'x', ?)",
            {now});
        const qint64 shop = db.insert(
            "INSERT INTO shops (name, vertical, owner_id, created_at) VALUES ('Bench', "
            "'barbershop', ?, ?)",
            {owner, now});
        // Taken once and kept: the filled days and the days asked for later come from the same
        // date, also when the run passes midnight.
        today = local::ethiopianDayOf(QDateTime::currentSecsSinceEpoch());
        // People, items and the whole year of sales share one transaction, which spares the setup
        // a commit for each row.
        db.transaction([&] {
            for (int i = 0; i < 50; ++i)
                db.insert(
                    "INSERT INTO employees (shop_id, name, role, created_at) "
                    "VALUES (?, ?, 'barber', ?)",
                    {shop, QStringLiteral("Person %1").arg(i + 1), now});
            for (int i = 0; i < 60; ++i)
                db.insert(
                    "INSERT INTO items (shop_id, name, price_santim, position, created_at) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {shop, QStringLiteral("Item %1").arg(i + 1), 5000 + 500 * i, i, now});
            local::fillSalesHistory(db, shop, today.addDays(-364), today, 112, 7,
                                    QDateTime::currentSecsSinceEpoch());
        });
        // Counted after the transaction, as the number of lines depends on what fillSalesHistory()
        // put in.
        sales = db.scalar("SELECT COUNT(*) FROM sale_lines").toLongLong();
        token = server->issueToken("owner", owner, shop, "owner");
        ok = true;
    }
    // Makes by hand what handle() would otherwise get from a parsed connection: both forms of the
    // path, the query raw and decoded, and the owner's token. Needs `ok`, since the token is
    // issued last.
    http::HttpRequest request(const QString& method, const QString& path, const QString& query,
                              const QJsonObject& body = {}) const {
        http::HttpRequest r;
        r.method = method;
        r.path = r.rawPath = path;
        r.rawQuery = query;
        r.query = http::decodeQuery(query);
        r.headers = {{"Authorization", ("Bearer " + token).toUtf8()}};
        // An empty object means no body at all, and then no Content-Type either, as for the GET
        // requests here.
        if (!body.isEmpty()) {
            r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            r.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        }
        return r;
    }
    // Both days are included, so 364 days back makes 365: in a common year, 31 December gives a
    // start of 1 January. It is the same span the constructor filled.
    QString yearQuery() const {
        return "start=" + today.addDays(-364).toString(Qt::ISODate) +
               "&end=" + today.toString(Qt::ISODate);
    }
};

void BM_LocalServerReportOfAYear(benchmark::State& state) {
    ensureApp();
    // The year is filled before the loop and not timed, but the library may call this function
    // several times while it looks for a good number of rounds, and each call fills a new server.
    YearOfSales shop;
    if (!shop.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    const http::HttpRequest request = shop.request("GET", "/reports", shop.yearQuery());
    for (auto _ : state) {
        const http::HttpResponse response = shop.server->handle(request);
        if (response.status != 200) state.SkipWithError("the report was refused");
        benchmark::DoNotOptimize(response.body.data());
    }
    state.counters["sale_lines"] = double(shop.sales);
}
BENCHMARK(BM_LocalServerReportOfAYear)->Unit(benchmark::kMillisecond);

void BM_ReportPdfOfAYear(benchmark::State& state) {
    ensureApp();
    YearOfSales shop;
    if (!shop.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    // The same 365 days as yearQuery(), here as fields of a JSON body, with the query left empty.
    const http::HttpRequest request =
        shop.request("POST", "/export/link", {},
                     {{"kind", "pdf"},
                      {"start", shop.today.addDays(-364).toString(Qt::ISODate)},
                      {"end", shop.today.toString(Qt::ISODate)},
                      {"lang", "am"}});
    for (auto _ : state) {
        const http::HttpResponse response = shop.server->handle(request);
        if (response.status != 200) state.SkipWithError("the export was refused");
        benchmark::DoNotOptimize(response.body.data());
    }
    state.counters["sale_lines"] = double(shop.sales);
}
// A fixed single round keeps the library from calling the function again with growing counts,
// which would fill the year anew each time.
BENCHMARK(BM_ReportPdfOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);

// A year's reply with 50 people and 60 items: the page shows it and paints once.
void BM_ReportsPageFromAYearsReply(benchmark::State& state) {
    ensureApp();
    YearOfSales shop;
    if (!shop.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    // The reply comes from the real route, so the page gets the shape the server sends. It is
    // fetched and decoded once, outside the timing.
    const QJsonObject reply =
        QJsonDocument::fromJson(
            shop.server->handle(shop.request("GET", "/reports", shop.yearQuery())).body)
            .object();
    // Declared before the page, which is given its address, so the page is destroyed first.
    test::PanelsHome home;
    ReportsPage page(&home);
    page.resize(720, 1200);
    page.show();
    // Lets the events from show() run before the timing starts, so the first round does not carry
    // them.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        page.applyReport(reply);
        // No event loop runs between rounds, so objects released with deleteLater() would pile up
        // and slow the later ones. This deletes them now and counts that as part of showing a
        // report.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QPixmap picture = page.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    // Shows beside the time how many people the reply covered; 0 would mean the page was timed
    // without any staff rows.
    state.counters["staff"] = double(reply.value("staff_analysis").toArray().size());
}
BENCHMARK(BM_ReportsPageFromAYearsReply)->Unit(benchmark::kMillisecond);

}  // namespace
