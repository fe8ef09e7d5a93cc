// What a member of staff waits on when the staff app opens from a saved session: the shell and
// its four tabs made, their five first requests answered over loopback HTTP, and Today drawn
// with its replies. The server is in-process and scripted.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/api/api_session.h"
#include "core/platform/platform.h"
#include "screen_bench_main.h"
#include "staff/app/staff_app_session.h"
#include "staff/screens/app/staff_app_shell.h"
#include "staff/screens/app/staff_me_tab.h"
#include "staff/screens/app/staff_today_tab.h"
#include "support/fake_server.h"
#include "support/wait.h"

namespace {

using zamo::test::FakeReply;

// The week starts on the day of the run, with the third day off. The figures agree with each
// other: 40 percent of 900,000 santim in sales is the 360,000 of commission, and 30 sales of
// 30,000 from `sales` make the same 900,000.
QJsonObject home() {
    QJsonArray week;
    for (int i = 0; i < 7; ++i)
        week.append(QJsonObject{{"date", QDate::currentDate().addDays(i).toString(Qt::ISODate)},
                                {"status", i == 2 ? "weekly_off" : "work"},
                                {"start", "08:30"}});
    return QJsonObject{{"name", "Yonas Bekele"},
                       {"photo_url", QJsonValue()},
                       {"shop", "Demo Barbershop"},
                       {"commission_pct", 40},
                       {"tips_owed_santim", 12500},
                       {"today", QJsonObject{{"sales", 30},
                                             {"sales_santim", 900000},
                                             {"tips_santim", 7500},
                                             {"commission_santim", 360000}}},
                       {"month", QJsonObject{{"tips_santim", 64000}}},
                       {"week", week},
                       {"bookings", QJsonArray{}},
                       {"latest_review", QJsonValue()}};
}

// Six rows to the hour, ten minutes apart, from eight o'clock: row 29 is at 12:50 (8 + 29 / 6 =
// 12, 29 % 6 * 10 = 50). Kinds, states and tips vary by the index, so every third row has a tip
// and every ninth is pending.
QJsonObject sales(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"time", QStringLiteral("%1:%2").arg(8 + i / 6).arg(i % 6 * 10)},
                                {"kind", i % 7 ? "sale" : "tip"},
                                {"items", "Haircut, Beard trim"},
                                {"status", i % 9 ? "verified" : "pending"},
                                {"bill_santim", 30000},
                                {"tip_santim", i % 3 ? 0 : 2500}});
    return QJsonObject{{"sales", list}};
}

// The scripted replies, the store and the login are all in place before the loop, so an iteration
// starts from a signed-in session and times the opening alone.
void BM_StaffAppToToday(benchmark::State& state) {
    zamo::test::FakeServer server;
    server.on("GET", "/me/home", FakeReply::json(200, home()));
    server.on("GET", "/me/sales", FakeReply::json(200, sales(int(state.range(0)))));
    server.on("GET", "/me/pay", FakeReply::json(200, QJsonObject{{"commission_pct", 0}}));
    server.on(
        "GET", "/me/schedule",
        FakeReply::json(200, QJsonObject{{"days", QJsonArray{}}, {"requests", QJsonArray{}}}));
    server.on("GET", "/me/reviews", FakeReply::json(200, QJsonArray{}));
    // Set before the login, so that whatever it keeps through the secure store stays in this
    // process's memory.
    zamo::platform::setSecureStore(std::make_unique<zamo::MemorySecureStore>());
    zamo::api().setBaseUrl(server.baseUrl());
    zamo::test::wait(zamo::applyStaffAppLogin(
        QJsonObject{{"token", "t"}, {"name", "Yonas Bekele"}, {"shop", "Demo Barbershop"}}));
    for (auto _ : state) {
        // The shell has no parent, so it is deleted by hand at the end of each iteration.
        auto* shell = new zamo::StaffAppShell;
        shell->resize(480, 900);
        shell->show();
        // The wait below reads this tab, so Today has to stay at index 0 of the shell.
        auto* today = qobject_cast<zamo::StaffTodayTab*>(shell->tabAt(0));
        // Home and sales come in separate replies, in either order, so both are waited for. The
        // number of sales must equal the argument the reply was built with, or the loop would not
        // end. Each pass sleeps until an event comes, for at most about 5 ms.
        while (!today->home() || today->sales().size() != state.range(0))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(shell->grab());
        state.PauseTiming();  // closing the app is not what anybody waits on
        delete shell;
        // Deferred deletions left by the closed shell are carried out while the clock is still
        // stopped, so they do not run in the next opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
// Wall-clock time, since part of the opening is spent waiting for replies rather than computing.
BENCHMARK(BM_StaffAppToToday)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
