// The sign-up wizard's items step with a ready list of 500 rows in 25 categories: building the
// step, grouping the rows, and one keystroke in a price field, which changes its row only (the
// step is not built again; a frame is 16 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

#include "core/api/api_session.h"
#include "core/catalog/business_types.h"
#include "core/shell/navigator.h"
#include "core/ui/painted_rows.h"
#include "screen_bench_main.h"
#include "signin/screens/signup/signup_wizard_page.h"
#include "support/fake_server.h"

using namespace zamo;

namespace {

constexpr int kRows = 500;

QJsonObject readyCatalog() {
    QJsonArray entries;
    for (int i = 0; i < kRows; ++i)
        entries.append(QJsonObject{{"name_en", QString("Item %1").arg(i)},
                                   {"name_am", QString("ዕቃ %1").arg(i)},
                                   {"price_santim", 1000 + i * 25},
                                   {"category_en", QString("Group %1").arg(i % 25)},
                                   {"category_am", QString("ምድብ %1").arg(i % 25)},
                                   {"selected", i % 3 != 0}});
    return {{"barbershop", entries}};
}

// A wizard on the items step, its list loaded from a loopback server.
struct ItemsStep {
    test::FakeServer server;
    Navigator nav;
    SignupWizardPage* page = nullptr;

    ItemsStep() {
        server.on("GET", "/catalog", test::FakeReply::json(200, readyCatalog()));
        api().setBaseUrl(server.baseUrl());
        nav.resize(560, 1000);
        nav.show();
        page = new SignupWizardPage(true);
        nav.push(page, "signup");
        page->chooseType(businessTypeFor("barbershop"));
        page->loadReadyItems();
        QElapsedTimer waited;
        waited.start();
        while (page->itemRows().size() < kRows && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        page->goToStep(2);
        QCoreApplication::processEvents();
    }
};

ItemsStep& itemsStep() {
    static ItemsStep* step = new ItemsStep;  // lives to the end: the app owns its widgets
    return *step;
}

void BM_BuildItemsStep(benchmark::State& state) {
    ItemsStep& s = itemsStep();
    for (auto _ : state) {
        s.page->goToStep(2);
        QCoreApplication::processEvents();  // the layout of the new step
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_BuildItemsStep)->Unit(benchmark::kMillisecond);

void BM_GroupItemRows(benchmark::State& state) {
    const QList<SignupItemRow> rows = itemsStep().page->itemRows();
    for (auto _ : state) benchmark::DoNotOptimize(groupItemRows(rows));
}
BENCHMARK(BM_GroupItemRows)->Unit(benchmark::kMicrosecond);

void BM_PriceKeystroke(benchmark::State& state) {
    ItemsStep& s = itemsStep();
    s.page->goToStep(2);
    QCoreApplication::processEvents();
    // The rows are painted: the price field of the middle row opens the one editor.
    const auto shownRows = [&s]() -> PaintedRowsView* {
        // The step before this one may still wait for its deletion.
        for (auto* view : s.page->findChildren<PaintedRowsView*>("itemRows"))
            if (view->isVisible()) return view;
        return nullptr;
    };
    PaintedRowsView* rows = shownRows();
    if (!rows) {
        state.SkipWithError("no painted rows");
        return;
    }
    const QString name = s.page->itemRows()[kRows / 2].name;
    std::optional<PaintedRowsView::Control> tick;
    for (const PaintedRowsView::Control& c : rows->controls())
        if (!rows->isField(c) && rows->controlName(c) == name) tick = c;
    if (!tick) {
        state.SkipWithError("no row for the middle item");
        return;
    }
    const PaintedRowsView::Control price{tick->row, 2};
    if (!rows->isControlChecked(*tick)) rows->press(*tick);
    rows->press(price);
    QLineEdit* editor = rows->editor();
    editor->clear();
    int typed = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QCoreApplication::sendEvent(editor, &press);
        QCoreApplication::processEvents();
        if (++typed % 6 == 0) editor->clear();
    }
    // The same rows still there and the keystrokes in the item: nothing was built again.
    if (shownRows() != rows)
        state.SkipWithError("the step was built again");
    else if (!editor->isVisible())
        state.SkipWithError("the editor closed");
    else if (!s.page->itemRows()[kRows / 2].price.startsWith(QLatin1Char('5')))
        state.SkipWithError("the keystrokes missed the item");
}
BENCHMARK(BM_PriceKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runScreenBenchmarks(argc, argv);
}
