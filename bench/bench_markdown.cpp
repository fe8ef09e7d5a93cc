// What a reader waits on when a manual opens: the text parsed into blocks, and the blocks
// built and laid out in the reader's column (200 blocks, a long chapter).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "core/text/markdown.h"
#include "core/theme/theme_controller.h"
#include "core/ui/markdown_view.h"

namespace {

// A manual of `lines` lines with every kind of block, marks in most lines.
QString manual(int lines) {
    static const QStringList chapter{
        "# Selling on the till",
        "A sale takes **three steps** and the `Pay` button; the receipt prints at once.",
        "The till keeps every sale, also while the internet is away.",
        "",
        "## Before you start",
        "> Keep the till connected: sales made offline wait on this computer.",
        "### Steps",
        "1. Pick the items from the list or scan them.",
        "2. Press **Pay** and choose `cash` or `Telebirr`.",
        "3. Give the change the till shows.",
        "- Receipts are printed at once",
        "- Refunds need the **owner**",
        "- [ ] Count the drawer",
        "- [x] Check the printer paper",
        "",
        "| Payment | Fee | Arrives |",
        "|---|:-:|---|",
        "| Cash | none | at once |",
        "| Telebirr | **1 %** | the same day |",
        "",
        "```",
        "zamo-local-server --port 8765 --demo",
        "```",
        "",
    };
    QStringList out;
    out.reserve(lines);
    while (out.size() < lines) out << chapter[out.size() % chapter.size()];
    return out.join(u'\n');
}

void BM_ParseManual(benchmark::State& state) {
    const QString text = manual(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zamo::parseMarkdownBlocks(text));
    state.counters["blocks"] = double(zamo::parseMarkdownBlocks(text).size());
}
BENCHMARK(BM_ParseManual)->Arg(5000)->Unit(benchmark::kMillisecond);

// Built, and with `layOut` also laid out at the reader's width, as the first frame needs.
void renderBlocks(benchmark::State& state, bool layOut) {
    constexpr int width = 720;
    QList<zamo::MarkdownBlock> blocks = zamo::parseMarkdownBlocks(manual(5000));
    blocks = blocks.mid(0, state.range(0));
    const zamo::MarkdownHighlights hits{{"1:0", {{2, 6, true}}}, {"12:3", {{0, 4, false}}}};
    for (auto _ : state) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        for (qsizetype i = 0; i < blocks.size(); ++i)
            layout->addWidget(
                zamo::renderMarkdownBlock(blocks[i], int(i), width, hits, 1.0, &column));
        if (layOut) {
            column.resize(width, column.heightForWidth(width));
            layout->activate();
        }
        benchmark::DoNotOptimize(column.height());
    }
}
void BM_RenderBlocks(benchmark::State& state) {
    renderBlocks(state, false);
}
BENCHMARK(BM_RenderBlocks)->Arg(200)->Unit(benchmark::kMillisecond);
void BM_RenderAndLayOutBlocks(benchmark::State& state) {
    renderBlocks(state, true);
}
BENCHMARK(BM_RenderAndLayOutBlocks)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zamo::applyAppTheme();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
