// The Inbox tab with 2,000 waiting payments, every third with hints, for an owner: the redraw
// after a poll that changed nothing (the shell signals one every 5 s), and the list built
// afresh after one that did, up to its first picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "screen_bench_main.h"
#include "support/fake_server.h"
#include "support/wait.h"
#include "till/panels_home.h"
#include "till/screens/inbox/payments_inbox.h"

namespace {

using zamo::test::FakeReply;

constexpr int kPayments = 2000;

QJsonArray payments() {
    QJsonArray out;
    for (int i = 0; i < kPayments; ++i)
        out << QJsonObject{{"id", i + 1},
                           {"provider", i % 2 ? "cbe" : "telebirr"},
                           {"amount_santim", 15000 + i * 50},
                           {"payer_name", QStringLiteral("Payer %1").arg(i + 1)},
                           {"received_at", QStringLiteral("2025-03-07T%1:%2:00Z")
                                               .arg(5 + i * 6 / kPayments, 2, 10, QLatin1Char('0'))
                                               .arg(i % 60, 2, 10, QLatin1Char('0'))}};
    return out;
}

QJsonObject hints() {
    QJsonObject out;
    for (int i = 0; i < kPayments; i += 3)
        out.insert(
            QString::number(i + 1),
            QJsonArray{QJsonObject{{"kind", "customer"}, {"name", "Abel"}, {"visits", 4}},
                       QJsonObject{{"kind", "credit"}, {"name", "Abel"}, {"amount_santim", 8000}}});
    return out;
}

struct Scene {
    zamo::test::FakeServer server;
    zamo::test::PanelsHome home;
    std::unique_ptr<zamo::PaymentsInbox> inbox;

    Scene() {
        server.on("GET", "/inbox", FakeReply::json(200, payments()));
        server.on("GET", "/inbox/hints", FakeReply::json(200, hints()));
        zamo::api().setBaseUrl(server.baseUrl());
        zamo::api().signInOnline(
            {.token = QStringLiteral("t"), .role = QStringLiteral("cashier"), .shopId = 1});
        home.roleName = QStringLiteral("owner");
        inbox = std::make_unique<zamo::PaymentsInbox>(home);
        inbox->resize(720, 900);
        inbox->show();
        zamo::test::wait(home.inbox().pollInbox());
        zamo::test::wait(home.inbox().pollInboxHints());
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_InboxUnchangedPoll(benchmark::State& state) {
    Scene& s = scene();
    if (s.inbox->cards().size() != kPayments) state.SkipWithError("payments did not load");
    for (auto _ : state) {
        Q_EMIT s.home.inbox().paymentsChanged();
        // What is on screen drawn again, as a poll's redraw is; grab() would also lay out
        // every card again, which a poll does not.
        s.inbox->repaint();
    }
}
BENCHMARK(BM_InboxUnchangedPoll)->Unit(benchmark::kMillisecond);

void BM_InboxRebuild(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.inbox->rebuild();
        benchmark::DoNotOptimize(s.inbox->grab());
        state.PauseTiming();  // the old list goes later, not while the cashier waits
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InboxRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return zamo::bench::runScreenBenchmarks(argc, argv);
}
