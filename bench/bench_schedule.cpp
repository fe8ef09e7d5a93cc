// The schedule: the week and the month of 50 people from their replies to the first picture,
// and the local server's GET /schedule of 50 people over 42 days.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "screen_bench_main.h"
#include "server/local_server.h"
#include "staff/screens/schedule/month_schedule_page.h"
#include "staff/screens/schedule/week_schedule_page.h"
#include "support/local_server_fixture.h"

using namespace zamo;

namespace {

// The demo shop with 50 active people, weekly hours each and time off here and there.
struct FiftyPeople {
    // Declared before `tokens` because the tokens are made from the running server. Both live as
    // long as the struct, so the requests in `get` reach the same database that the constructor
    // filled.
    test::LocalServerFixture server;
    test::DemoTokens tokens;

    // Starts the server on a copy of the demo data, then tops its shop up to 50 active people. A
    // server that does not start ends the process through qFatal, as no benchmark here can run
    // without it.
    FiftyPeople() {
        if (!server.start({.copiedDemo = true})) qFatal("%s", qPrintable(server.error()));
        tokens = test::demoTokens(server);
        local::Database& db = server->db();
        // Counts the active people already in the shop, so that the loop adds just the missing
        // ones. With 50 or more there, it adds nobody.
        const int have =
            db.scalar("SELECT COUNT(*) FROM employees WHERE shop_id = ? AND active = 1",
                      {tokens.shop})
                .toInt();
        for (int i = have; i < 50; ++i) {
            // The new row's id ties the weekly hours and the time off below to this person, so
            // this insert has to come first.
            const qint64 id = db.insert(
                "INSERT INTO employees (shop_id, name, role, active, created_at) "
                "VALUES (?, ?, 'barber', 1, '2026-01-01')",
                {tokens.shop, QStringLiteral("Barber %1").arg(i + 1)});
            // One row per weekday, with null times on a day that moves with `i`. For i = 10, 10 %
            // 7 is 3, so weekday 3 has no hours and the other six run from 08:30 to 18:00.
            for (int d = 0; d < 7; ++d)
                db.exec(
                    "INSERT INTO weekly_hours (employee_id, weekday, start_time, end_time) "
                    "VALUES (?, ?, ?, ?)",
                    {id, d, d == i % 7 ? QVariant() : QVariant("08:30"),
                     d == i % 7 ? QVariant() : QVariant("18:00")});
            // Leave from 4 to 10 March covers five days of the benchmarked week of 2 to 8 March,
            // and lies wholly inside the 42 days from 23 February.
            if (i % 3 == 0)
                db.exec(
                    "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, "
                    "created_at) VALUES (?, ?, '2026-03-04', '2026-03-10', 'leave', '2026-01-01')",
                    {tokens.shop, id});
        }
    }

    // Hands the request straight to the server's handler, with no socket between. The status is
    // not looked at, and a body that is not a JSON object comes back as an empty object.
    QJsonObject get(const QString& pathAndQuery) {
        http::HttpRequest request;
        request.method = "GET";
        // Splits at the question mark and drops it: "/schedule?start=2026-03-02&days=7" gives the
        // path "/schedule" and the query "start=2026-03-02&days=7". Callers pass both parts.
        const qsizetype mark = pathAndQuery.indexOf(u'?');
        request.path = request.rawPath = pathAndQuery.left(mark);
        request.rawQuery = pathAndQuery.mid(mark + 1);
        request.query = http::decodeQuery(request.rawQuery);
        request.headers.append({"Authorization", ("Bearer " + tokens.owner).toUtf8()});
        return QJsonDocument::fromJson(server->handle(request).body).object();
    }
};

// Built on the first call and then shared, so the server start and the inserts are paid once. Each
// benchmark calls it before its timed loop.
FiftyPeople& fifty() {
    static FiftyPeople shop;
    return shop;
}

void BM_WeekOfFiftyFirstPicture(benchmark::State& state) {
    const QJsonObject reply = fifty().get("/schedule?start=2026-03-02&days=7");
    WeekSchedulePage page(true, CalendarSettings{"ethiopian", "gregorian", true});
    page.resize(760, 1000);
    page.show();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.showWeek(QDate(2026, 3, 2), reply);
        // No event loop runs here, so the posted layout requests are delivered by hand, before the
        // page is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The cast picks QWidget's own `render`, whatever the page class declares under that name.
        static_cast<QWidget&>(page).render(&frame);
        state.PauseTiming();
        // Objects given to deleteLater wait for this event. Sending it with the clock stopped
        // keeps old widgets from piling up between iterations without charging their removal to
        // the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WeekOfFiftyFirstPicture)->Unit(benchmark::kMillisecond);

void BM_MonthOfFiftyFirstPicture(benchmark::State& state) {
    const QJsonObject month =
        fifty().get("/calendar/month?calendar=ethiopian&year=2018&month=7&lang=am");
    // The month's reply comes first because its `start` is the first day asked for here, which
    // makes the 30 days of the schedule begin with the month shown.
    const QJsonObject schedule = fifty().get(
        QStringLiteral("/schedule?start=%1&days=30").arg(month.value("start").toString()));
    MonthSchedulePage page(true, CalendarSettings{"ethiopian", "gregorian", true});
    page.resize(760, 1000);
    page.show();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.showMonth(month, schedule);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        static_cast<QWidget&>(page).render(&frame);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonthOfFiftyFirstPicture)->Unit(benchmark::kMillisecond);

void BM_ServerScheduleFiftyBy42(benchmark::State& state) {
    FiftyPeople& shop = fifty();
    // The time includes building the request and parsing the reply, since `get` does both.
    for (auto _ : state) benchmark::DoNotOptimize(shop.get("/schedule?start=2026-02-23&days=42"));
}
BENCHMARK(BM_ServerScheduleFiftyBy42)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runScreenBenchmarks(argc, argv);
}
