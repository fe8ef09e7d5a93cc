// The owner's Home tab: the page built from a 30-day reply with 50 staff and 200 best sellers,
// one frame of the bars growing, and the local server's GET /dashboard?days=30 over a year of
// 50,000 sales.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "http/http_request.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_view.h"
#include "money/screens/income_chart.h"
#include "routes/dashboard.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"
#include "till/panels_home.h"

using namespace zamo;

namespace {

// The money benchmarks start without an application; the screens need one.
void ensureApp() {
    // Each benchmark calls this, and the library may run a benchmark several times, but Qt allows
    // one application object per process. An application made elsewhere also counts, and then its
    // settings, language and theme are left as they are.
    if (QApplication::instance()) return;
    // Has to come before the QApplication is constructed, which is when Qt picks its platform;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static like the application itself. The name is a writable array because argv is not const.
    static int argc = 1;
    static char name[] = "bench_money";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // Static, so that the settings file's directory lasts until the process ends and not just
    // until this function returns.
    static QTemporaryDir dir;
    SettingsStore::useFile(dir.path() + "/settings.ini");
    setAppLanguage("am");
    applyAppTheme();
}

// Builds one reply whose main totals fit its rows: sales run from 10 to 39 over the 30 days, which
// adds up to the 735 in period_sales, and the three payment methods add up to
// period_income_santim, 4600000. Days run from 10 April to 9 May 2026.
QJsonObject bigReply() {
    QJsonArray days;
    for (int i = 0; i < 30; ++i)
        days.append(QJsonObject{{"day", QDate(2026, 4, 10).addDays(i).toString(Qt::ISODate)},
                                {"income_santim", 100000 + 3700 * i},
                                {"sales", 10 + i}});
    QJsonArray staff;
    // Figures fall from person to person, sales from 900000 to 410000 and cuts from 80 to 31.
    // Beyond 81 people the cuts would go negative.
    for (int i = 0; i < 50; ++i)
        staff.append(QJsonObject{{"id", i + 1},
                                 {"name", QStringLiteral("Person %1").arg(i + 1)},
                                 {"sales_santim", 900000 - 10000 * i},
                                 {"cuts", 80 - i},
                                 {"tips_santim", 1000 * i}});
    QJsonArray best;
    // Also in falling order: quantity from 400 to 201, money from 2000000 to 209000.
    for (int i = 0; i < 200; ++i)
        best.append(QJsonObject{{"name", QStringLiteral("Item number %1").arg(i + 1)},
                                {"qty", 400 - i},
                                {"santim", 2000000 - 9000 * i}});
    QJsonArray working;
    for (int i = 0; i < 30; ++i)
        working.append(QJsonObject{{"name", QStringLiteral("Person %1").arg(i + 1)},
                                   {"start", "08:00"},
                                   {"end", "17:00"}});
    return {
        {"days", days},
        {"period_income_santim", 4600000},
        {"period_sales", 735},
        {"month_income_santim", 1200000},
        {"month_sales", 160},
        {"busiest_hour", 15},
        {"money_month", QJsonObject{{"income_santim", 1200000},
                                    {"expenses_santim", 400000},
                                    {"commission_santim", 20000},
                                    {"profit_santim", 500000}}},
        {"money_prev_month", QJsonObject{{"expenses_santim", 380000}, {"commission_santim", 0}}},
        {"period_by_method_santim",
         QJsonObject{{"telebirr", 2000000}, {"cbe", 600000}, {"cash", 2000000}}},
        {"top_staff", staff},
        {"top_services", best},
        {"working_today", working},
        {"away_today", QJsonArray{QJsonObject{{"name", "Person 40"}, {"status", "sick"}}}},
        {"today_income_santim", 180000},
        {"yesterday_income_santim", 150000},
        {"today_sales", 12},
        {"today_tips_santim", 3000},
        {"unassigned_payments", 3},
        {"to_review", 1},
        {"tips_owed_santim", 12000},
        {"setup", QJsonObject{{"services", 200},
                              {"staff", 50},
                              {"accounts", 2},
                              {"sms_phone", true},
                              {"unchecked", 4}}}};
}

// Arg 1: with "More details" unfolded (its 50 staff, 200 best sellers and 30 tiles built).
void BM_DashboardPageFrom30DayReply(benchmark::State& state) {
    ensureApp();
    test::PanelsHome home;
    DashboardView view(home);  // its own first load fails at once: no server is set
    view.resize(900, 1400);
    view.show();
    // Set once before the loop, so unfolding is not timed by itself; each pass then applies the
    // reply with the details already open or closed.
    view.setDetailsOpen(state.range(0) == 1);
    const QJsonObject reply = bigReply();
    for (auto _ : state) {
        view.applyReply(reply);
        // Delivers the layout requests that applyReply posted, as no event loop runs here. The
        // loop does not render the view to an image, so the figure stands for building and layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Freeing the widgets released with deleteLater is kept out of the time, but it must
        // happen each pass or they would accumulate.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DashboardPageFrom30DayReply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IncomeChartFrame(benchmark::State& state) {
    ensureApp();
    IncomeChart chart;
    chart.resize(720, chart.sizeHint().height());
    // The days are worked out once, here, so the loop times the drawing and not the reading of the
    // reply.
    chart.setDays(chartDays(bigReply()), false, std::nullopt);
    QImage frame(chart.size(), QImage::Format_ARGB32_Premultiplied);
    int ms = 0;
    for (auto _ : state) {
        // Steps 16 ms at a time and wraps below 900: 16, 32, up to 896, then 912 % 900 = 12. The
        // mean therefore covers many moments of the animation and not one fixed picture.
        chart.showMomentAt(ms = (ms + 16) % 900);
        // render paints over what the image already holds, so the previous moment's picture is
        // cleared first. The clearing is part of the measured time.
        frame.fill(Qt::transparent);
        chart.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_IncomeChartFrame)->Unit(benchmark::kMillisecond);

void BM_LocalServerDashboard30DaysOfAYear(benchmark::State& state) {
    ensureApp();
    test::LocalServerFixture server;
    if (!server.start()) {
        // Reports the server's own error text and returns before anything touches its database.
        state.SkipWithError(qPrintable(server.error()));
        return;
    }
    local::Database& db = server->db();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // The owner goes in first because the shop's row needs the id this insert returns.
    const qint64 owner = db.insert(
        "INSERT INTO owners (phone, name, password_hash, created_at) VALUES ('+251900000001', "
        "'Bench Owner', 'x', ?)",
        {now});
    const qint64 shop = db.insert(
        "INSERT INTO shops (name, vertical, owner_id, created_at) VALUES ('Bench', 'barbershop', "
        "?, ?)",
        {owner, now});
    // Staff, items and sales go in as one transaction, with the staff and items already present
    // when the sales history is filled.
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
        const QDate today = local::ethiopianDayOf(QDateTime::currentSecsSinceEpoch());
        // Both end days are given, and 364 days back to today makes 365 days when both are
        // counted.
        local::fillSalesHistory(db, shop, today.addDays(-364), today, 112, 7,
                                QDateTime::currentSecsSinceEpoch());
    });
    // The loop code here does not fix how many sales are made, so the count is read back and
    // reported beside the timing.
    const qint64 sales = db.scalar("SELECT COUNT(*) FROM sales").toLongLong();
    const QString token = server->issueToken("owner", owner, shop, "owner");
    // The request is put together by hand and passed straight to handle, so no socket or HTTP
    // parsing of the request is in the figure. The query is decoded from rawQuery so that the two
    // forms cannot disagree.
    http::HttpRequest request;
    request.method = "GET";
    request.path = request.rawPath = "/dashboard";
    request.rawQuery = "days=30";
    request.query = http::decodeQuery(request.rawQuery);
    request.headers = {{"Authorization", ("Bearer " + token).toUtf8()}};
    for (auto _ : state) {
        const http::HttpResponse response = server->handle(request);
        // A refused request is reported as a failure, as its timing would say nothing about the
        // dashboard.
        if (response.status != 200) state.SkipWithError("the dashboard was refused");
        benchmark::DoNotOptimize(response.body.data());
    }
    // Shows the size of the data in the results, so that runs with different amounts of sales are
    // not compared as equals.
    state.counters["sales"] = double(sales);
}
BENCHMARK(BM_LocalServerDashboard30DaysOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace
