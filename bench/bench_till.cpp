// What a cashier waits on in the sale builder of a big shop (10,000 items, 50 staff): the
// panel built and drawn, a keystroke in the search field, and a category chip.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>

#include "till/screens/sale/sale_builder_panel.h"

namespace {

constexpr int kStaff = 50;

zamo::SaleBuilderInputs bigShop(int items) {
    zamo::SaleBuilderInputs in;
    for (int i = 0; i < kStaff; ++i)
        in.staff << zamo::staffMemberOf(
            QJsonObject{{"id", i + 1},
                        {"name", QStringLiteral("Person %1").arg(i + 1)},
                        {"photo_url", QJsonValue()}});
    for (int i = 0; i < items; ++i)
        in.items << zamo::catalogItemOf(
            QJsonObject{{"id", i + 1},
                        {"name", QStringLiteral("Item number %1").arg(i + 1)},
                        {"category", QStringLiteral("Group %1").arg(i % 12)},
                        {"price_santim", 500 + i * 25}});
    in.usage = [](qint64 id) { return id % 7; };
    return in;
}

// The panel in a till's scrolling column, on screen.
struct Till {
    QScrollArea scroll;
    zamo::SaleBuilderPanel* panel;
    explicit Till(int items) : panel(new zamo::SaleBuilderPanel(bigShop(items), {true, {}, {}})) {
        scroll.setWidgetResizable(true);
        scroll.setWidget(panel);
        scroll.resize(800, 900);
        scroll.show();
        QCoreApplication::processEvents();
    }
};

void BM_BuilderBuild(benchmark::State& state) {
    for (auto _ : state) {
        Till till(int(state.range(0)));
        till.scroll.repaint();
    }
}
BENCHMARK(BM_BuilderBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One letter more in the search field, filtered and drawn.
void BM_SearchKeystroke(benchmark::State& state) {
    Till till(int(state.range(0)));
    auto* search = till.panel->findChild<QLineEdit*>("itemSearch");
    const QStringList steps{
        "", "i", "it", "ite", "item", "item n", "item number 1", "item number 12"};
    int at = 0;
    for (auto _ : state) {
        search->setText(steps[at++ % steps.size()]);
        till.scroll.repaint();
    }
}
BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

// A tap on a category chip and back on "All", each filtered and drawn.
void BM_CategoryChip(benchmark::State& state) {
    Till till(int(state.range(0)));
    auto* group = till.panel->findChild<QAbstractButton*>("categoryChip-group 3");
    auto* all = till.panel->findChild<QAbstractButton*>("categoryChip-all");
    bool flip = false;
    for (auto _ : state) {
        ((flip = !flip) ? group : all)->click();
        till.scroll.repaint();
    }
}
BENCHMARK(BM_CategoryChip)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
