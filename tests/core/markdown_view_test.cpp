// The markdown blocks on screen: sizes and colours of each kind, table columns, list markers
// and ticks, search hits over bold and code, the code block's Copy, malformed texts with
// random hits, and the pictures of a manual in both languages.
#include "core/ui/markdown_view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "core/desktop/qt_clipboard.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/check_toggle.h"
#include "core/ui/message_bar.h"
#include "markdown_samples.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"

using namespace zamo;

namespace {

// One run of a laid-out text as drawn: its characters, weight, background and font.
struct Drawn {
    // The values are resolved for comparing: the weight is the one in effect, the background is an
    // invalid colour where none is set, and the families are empty where the run names none of its
    // own.
    QString text;
    int weight;
    QColor background;
    QStringList families;
};

// Walks the document's blocks and, in each, its fragments. A fragment is a stretch of one
// character format, so the pieces found here are cut where the format changes, not where the
// markdown was.
QList<Drawn> drawnRuns(const MarkdownText* view) {
    QList<Drawn> out;
    const QTextDocument& doc = view->document();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            // An unset background would still give a default brush with a real colour. Asking for
            // the property first keeps "no background" apart from a painted one.
            const QColor background = format.hasProperty(QTextFormat::BackgroundBrush)
                                          ? format.background().color()
                                          : QColor();
            // A run that sets no weight is drawn in that of the widget's font, which matters in
            // headings and table headers, where the boldness lies in the font.
            const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight()
                                                                           : view->font().weight();
            out << Drawn{f.text(), weight, background, format.fontFamilies().toStringList()};
        }
    }
    return out;
}

QList<MarkdownText*> textsIn(QWidget* view) {
    // Finds descendants but not the view itself. Where the block's root widget is the text, as for
    // a paragraph, this is empty and the caller has to look at the root too.
    return view->findChildren<MarkdownText*>();
}

// A page of blocks, one under the other, as the document reader lays them out.
QWidget* page(const QString& markdown, int width, const MarkdownHighlights& highlights = {},
              qreal scale = 1.0) {
    // Returned without a parent, so the caller owns the page and, through it, its blocks.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("markdownPage"));
    column->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // A block's position in this list is the first number of its highlight key, so "8:6" means the
    // seventh part of the ninth block.
    const QList<MarkdownBlock> blocks = parseMarkdownBlocks(markdown);
    for (qsizetype i = 0; i < blocks.size(); ++i)
        layout->addWidget(renderMarkdownBlock(blocks[i], int(i), width, highlights, scale, column));
    // Takes up spare height, so the blocks stay together at the top when the page is taller than
    // they need.
    layout->addStretch(1);
    // The 32 are the left and right margins of 16, which leaves the blocks the full width they
    // were made for: 560 gives a page of 592.
    column->setFixedWidth(width + 32);
    return column;
}

// Renders the first block of the text and leaves out the rest. blockIndex is passed on as given,
// so a test can pretend that the block stands elsewhere in a document. The widget has no parent
// and belongs to the caller; a text without blocks gives null.
QWidget* renderOne(const QString& markdown, int width = 400, qreal scale = 1.0, int blockIndex = 0,
                   const MarkdownHighlights& highlights = {}) {
    const QList<MarkdownBlock> blocks = parseMarkdownBlocks(markdown);
    if (blocks.isEmpty()) return nullptr;
    return renderMarkdownBlock(blocks.first(), blockIndex, width, highlights, scale);
}

}  // namespace

// Qt Test calls initTestCase once at the start, and init and cleanup around every data row, so the
// language, theme and clipboard a row sets do not reach the next.
class MarkdownViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }

    void init() {
        // Held in a member because the sandbox has to outlast init and cover the test that
        // follows.
        sandbox_ = test::freshDevice();
        setAppLanguage("en");
    }

    void cleanup() {
        // Runs after a failed test as well, so a fake clipboard or the dark theme is taken back
        // even when a check returned early.
        platform::setClipboard(nullptr);
        ThemeController::instance().setMode("system");
        applyAppTheme();
    }

    void textSizesFollowTheScale_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("accent");
        QTest::newRow("h1") << "# Title" << 1.0 << 26 << 900 << false;
        // Pixel sizes are the base size times the scale: 26 x 1.5 = 39.
        QTest::newRow("h1 on a slide") << "# Title" << 1.5 << 39 << 900 << false;
        QTest::newRow("h2") << "## Part" << 1.0 << 22 << 900 << true;
        QTest::newRow("h3") << "### Step" << 1.0 << 17 << 800 << false;
        QTest::newRow("paragraph") << "Text" << 1.0 << 15 << 400 << false;
        QTest::newRow("paragraph on a slide") << "Text" << 2.0 << 30 << 400 << false;
        QTest::newRow("quote") << "> Said" << 1.0 << 15 << 400 << false;
        // The base size of code is 13, smaller than a paragraph's 15, so twice the scale gives 26.
        QTest::newRow("code") << "```\nls\n```" << 2.0 << 26 << 400 << false;
        QTest::newRow("no scale is one") << "Text" << 0.0 << 15 << 400 << false;
        // NaN compares false with everything, so a plain "scale <= 0" test would let it through;
        // it has to be caught on its own.
        QTest::newRow("nan scale is one")
            << "Text" << std::numeric_limits<qreal>::quiet_NaN() << 15 << 400 << false;
    }
    void textSizesFollowTheScale() {
        QFETCH(QString, markdown);
        QFETCH(qreal, scale);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(bool, accent);
        std::unique_ptr<QWidget> view(renderOne(markdown, 400, scale));
        const QList<MarkdownText*> texts = textsIn(view.get());
        // Some kinds wrap their text in a container and others are the text widget itself, so the
        // first child is taken if there is one and the root if not.
        MarkdownText* text = texts.isEmpty() ? qobject_cast<MarkdownText*>(view.get()) : texts[0];
        QVERIFY(text);
        QCOMPARE(text->font().pixelSize(), pixelSize);
        QCOMPARE(text->font().weight(), weight);
        // The colour is read from the first fragment's format, where the text carries it.
        const QColor color =
            text->document().begin().begin().fragment().charFormat().foreground().color();
        // Compared as a bool so that both directions are checked: the h2 must have the accent
        // colour and the others must not.
        QCOMPARE(color == accentColor(), accent);
    }

    void listsNumberFromOne_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("numbers as written are not kept")
            << "5. first\n9. second" << QStringList{"1.", "first", "2.", "second"};
        // A dash and an asterisk belong to the same list and get the same marker, and bold marks
        // inside an entry do not show in its plain text.
        QTest::newRow("bullets") << "- a\n* **b**" << QStringList{"•", "a", "•", "b"};
    }
    void listsNumberFromOne() {
        QFETCH(QString, markdown);
        QFETCH(QStringList, texts);
        std::unique_ptr<QWidget> view(renderOne(markdown));
        QStringList shown;
        for (MarkdownText* t : textsIn(view.get())) shown << t->plainText();
        // The marker is made after its entry's text, and shown before it.
        for (qsizetype i = 0; i + 1 < shown.size(); i += 2) shown.swapItemsAt(i, i + 1);
        QCOMPARE(shown, texts);
        // Fetched again in the order of making, without the swap above, so index 1 is the first
        // entry's marker and index 0 its text.
        const QList<MarkdownText*> all = textsIn(view.get());
        QCOMPARE(all[1]->font().weight(), 800);
        QCOMPARE(all[1]->document().begin().begin().fragment().charFormat().foreground().color(),
                 accentColor());
    }

    void ticksStartUntickedAndTick() {
        // A written "[x]" does not tick the box: both entries start empty, and each box takes its
        // entry's text as its accessible name.
        std::unique_ptr<QWidget> view(renderOne("- [x] Paper\n- [ ] Drawer"));
        const QList<CheckToggle*> ticks = view->findChildren<CheckToggle*>();
        QCOMPARE(ticks.size(), 2);
        QCOMPARE(ticks[0]->accessibleName(), "Paper");
        QCOMPARE(ticks[1]->accessibleName(), "Drawer");
        QVERIFY(!ticks[0]->isChecked() && !ticks[1]->isChecked());
        // Shown first, so the boxes have their place and size when the click is sent to the middle
        // of one.
        view->show();
        QTest::mouseClick(ticks[1], Qt::LeftButton);
        QVERIFY(ticks[1]->isChecked());
        QVERIFY(!ticks[0]->isChecked());
    }

    void tableColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("tableWidth");
        QTest::addColumn<QStringList>("cells");
        const QString two = "| Item | Price |\n|---|---|\n| Tea | 10 |";
        // 300 / 2 columns x 1.6 = 240 a column, and two of them make a table of 480, wider than
        // the 300 it is shown in.
        QTest::newRow("w/cols x 1.6")
            << 300 << two << 240 << 480 << QStringList{"Item", "Price", "Tea", "10"};
        // 1000 / 2 x 1.6 = 800 is cut to 380. Two such columns give 760, less than 998, so the
        // table takes the larger figure while the cells keep their 380.
        QTest::newRow("at most 380, at least the width less 2")
            << 1000 << two << 380 << 998 << QStringList{"Item", "Price", "Tea", "10"};
        // 200 / 3 x 1.6 is about 107 and is raised to 160. The short second row gets no widgets
        // for its missing cells, so four texts are expected and not six.
        QTest::newRow("at least 160")
            << 200 << "| a | b | c |\n| d |" << 160 << 480 << QStringList{"a", "b", "c", "d"};
        // The separator row is dropped, which leaves a table without rows. It counts as one
        // column, which keeps the division by the column count defined.
        QTest::newRow("no rows, one column") << 500 << "|---|" << 380 << 498 << QStringList{};
    }
    void tableColumns() {
        QFETCH(int, width);
        QFETCH(QString, markdown);
        QFETCH(int, columnWidth);
        QFETCH(int, tableWidth);
        QFETCH(QStringList, cells);
        std::unique_ptr<QWidget> view(renderOne(markdown, width));
        auto* table = view->findChild<QWidget*>("markdownTable");
        QVERIFY(table);
        QCOMPARE(table->width(), tableWidth);
        QStringList shown;
        const QList<MarkdownText*> texts = textsIn(table);
        for (MarkdownText* t : texts) {
            shown << t->plainText();
            // A cell's text is 18 pixels narrower than its column.
            QCOMPARE(t->width() + 18, columnWidth);
        }
        QCOMPARE(shown, cells);
        // The header row is bold; a text past the content width scrolls sideways.
        if (!texts.isEmpty()) QCOMPARE(texts.first()->font().weight(), 800);
        // With more than two texts in these samples the last one lies below the header and must
        // have normal weight.
        if (texts.size() > 2) QCOMPARE(texts.last()->font().weight(), 400);
        // The scroll bar gets its range when the area is laid out at a real size, so the view is
        // shown and resized before the range is read.
        view->show();
        view->resize(width, view->sizeHint().height());
        // Must hold both ways: 480 in 300 scrolls, and 998 in 1000 does not.
        QCOMPARE(qobject_cast<QScrollArea*>(view.get())->horizontalScrollBar()->maximum() > 0,
                 tableWidth > width);
    }

    void hitsAreMarkedOverBoldAndCode_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("blockIndex");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<MarkdownHit>>("hits");
        QTest::addColumn<int>("textIndex");  // which text of the block
        // "text|weight|hit", '+' a hit, '#' the current one.
        QTest::addColumn<QStringList>("runs");
        using H = QList<MarkdownHit>;
        QTest::newRow("across bold and plain")
            << "**bold** text" << 2 << "2:0" << H{{2, 7, false}} << 0
            << QStringList{"bo|800|", "ld|800|+", " te|400|+", "xt|400|"};
        // The hit 3 to 6 covers the space and "ls". The style changes in the middle, so one hit is
        // drawn as two runs, and the code run keeps its own font under the hit colour.
        QTest::newRow("current hit in inline code")
            << "run `ls` now" << 0 << "0:0" << H{{3, 6, true}} << 0
            << QStringList{"run|400|", " |400|#", "ls|400|#c", " now|400|"};
        // Parts count the cells as written: a, b, c, d are 0 to 3. The row with "c" alone leaves
        // no gap for its missing cell, so a key worked out as row times columns would miss "d".
        QTest::newRow("fourth cell written")
            << "| a | b |\n|---|---|\n| c |\n| d | e |" << 5 << "5:3" << H{{0, 1, false}} << 3
            << QStringList{"d|400|+"};
        // The part number and the text index differ in lists. The texts come as entry, marker,
        // entry, marker, so the second entry is part 1 but text 2.
        QTest::newRow("second list entry") << "- one\n- two" << 1 << "1:1" << H{{1, 3, false}} << 2
                                           << QStringList{"t|400|", "wo|400|+"};
        // In a code block the backticks are part of the visible text, so 5 to 8 covers all three
        // characters of "`x`".
        QTest::newRow("code block") << "```\nfind `x`\n```" << 0 << "0:0" << H{{5, 8, true}} << 0
                                    << QStringList{"find |400|", "`x`|400|#"};
        // The map does hold a matching "-1:0", so the negative index itself must switch the marks
        // off.
        QTest::newRow("a block without an index marks nothing")
            << "plain" << -1 << "-1:0" << H{{0, 5, true}} << 0 << QStringList{"plain|400|"};
        // Three ways to miss "abc": a reversed range, one wholly before the text, and one that
        // starts at 3, just past the last character.
        QTest::newRow("broken ranges skipped")
            << "abc" << 0 << "0:0" << H{{2, 1, true}, {-9, -1, true}, {3, 40, true}} << 0
            << QStringList{"abc|400|"};
    }
    void hitsAreMarkedOverBoldAndCode() {
        QFETCH(QString, markdown);
        QFETCH(int, blockIndex);
        QFETCH(QString, key);
        QFETCH(QList<MarkdownHit>, hits);
        QFETCH(int, textIndex);
        QFETCH(QStringList, runs);
        std::unique_ptr<QWidget> view(
            renderOne(markdown, 400, 1.0, blockIndex, MarkdownHighlights{{key, hits}}));
        QList<MarkdownText*> texts = textsIn(view.get());
        // The root goes first so that textIndex 0 means the main text, whether the block is a bare
        // text widget or a container.
        if (auto* self = qobject_cast<MarkdownText*>(view.get())) texts.prepend(self);
        QVERIFY(textIndex < texts.size());
        const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        QStringList shown;
        for (const Drawn& d : drawnRuns(texts[textIndex])) {
            // Comparing with the theme's own colours keeps the rows free of colour values. A run
            // without a background has an invalid colour, which equals neither.
            QString mark = d.background == currentSearchHitColor() ? "#"
                           : d.background == searchHitColor()      ? "+"
                                                                   : "";
            // Inline code is known by a monospaced run inside a widget whose own font is not. In a
            // code block the whole widget is monospaced, so its runs get no "c".
            const bool inlineCode =
                d.families.contains(mono) && !texts[textIndex]->font().families().contains(mono);
            if (inlineCode) mark += "c";
            shown << d.text + "|" + QString::number(d.weight) + "|" + mark;
        }
        QCOMPARE(shown, runs);
    }

    void codeBlockKeepsItsMarks() {
        std::unique_ptr<QWidget> view(renderOne("```\n  `x` **y**\n\tz\n```"));
        const QList<MarkdownText*> texts = textsIn(view.get());
        // One text widget alone: code is not cut into spans, and the Copy button is not a
        // MarkdownText.
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0]->plainText(), "  `x` **y**\n\tz");
        QCOMPARE(texts[0]->font().family(),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        QCOMPARE(texts[0]->font().pixelSize(), 13);
        QVERIFY(!texts[0]->hasHeightForWidth());  // it scrolls sideways instead of wrapping
    }

    // The last row has the clipboard refuse the text, which must lead to the error bar, not to
    // "Copied".
    void copyPutsTheCodeOnTheClipboard_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("clipboardTakes");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("bar");
        QTest::newRow("en") << "en" << true << "Copy"
                            << "Copied";
        QTest::newRow("am") << "am" << true << "ቅዳ"
                            << "ተቀድቷል";
        QTest::newRow("no clipboard") << "en" << false << "Copy"
                                      << "The text could not be copied.";
    }
    void copyPutsTheCodeOnTheClipboard() {
        QFETCH(QString, language);
        QFETCH(bool, clipboardTakes);
        QFETCH(QString, button);
        QFETCH(QString, bar);
        // Set before the block is made, so that its button is created in this language.
        setAppLanguage(language);
        auto fake = std::make_unique<FakeClipboard>();
        fake->answer = clipboardTakes;
        // Ownership moves to the platform below; this pointer is kept to read what was copied, and
        // is not used after the test ends.
        FakeClipboard* clipboard = fake.get();
        platform::setClipboard(std::move(fake));

        // The layout hands the block to the window, so both go when the window leaves the scope.
        QWidget window;
        window.resize(600, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(renderOne("```\nzamo --demo\n  two\n```", 560));
        window.show();
        auto* copy = window.findChild<QPushButton*>("markdownCopy");
        QVERIFY(copy);
        QCOMPARE(copy->text(), button);
        QCOMPARE(copy->accessibleName(), button);
        QTest::mouseClick(copy, Qt::LeftButton);
        // The text arrives without the fences and without a line break at its end, and the inner
        // line keeps its indent. A refused copy leaves the list empty.
        QCOMPARE(clipboard->copied,
                 clipboardTakes ? QStringList{"zamo --demo\n  two"} : QStringList{});
        // The bar is looked up through the window, not the block: the block asks for a message and
        // the window's host shows it.
        MessageBarHost* host = MessageBarHost::existing(&window);
        QVERIFY(host && host->currentBar());
        QCOMPARE(host->currentBar()->text(), bar);
        QCOMPARE(host->currentBar()->kind(),
                 clipboardTakes ? MessageBarKind::Plain : MessageBarKind::Error);
        QCOMPARE(host->shownForMs(), messageBarDurationMs);
    }

    void clipboards() {
        // Until the desktop installs the real one, nothing is reported as copied.
        platform::setClipboard(nullptr);
        // Passing null leaves a usable clipboard object behind, one that answers false, so callers
        // need no null check.
        QVERIFY(!platform::clipboard().setText("x"));
        QVERIFY(QtClipboard().setText("on the desktop"));
        QCOMPARE(QGuiApplication::clipboard()->text(), "on the desktop");
    }

    // No text, however broken, with any hits and at any width, crashes, hangs or widens the
    // column past its width (tables and code scroll sideways instead).
    void survivesMalformedTexts_data() { test::addMalformedTextRows(); }
    void survivesMalformedTexts() {
        QFETCH(QString, text);
        // The seed is fixed, so widths, scales and hits repeat from run to run and a failure can
        // be reproduced.
        QRandomGenerator random(99);
        // Long texts are laid out once, at a reader's width.
        renderAll(parseMarkdownBlocks(text), random, text.size() < 50000);
    }

    void survivesEveryPrefixOfAManual() {
        // Each block once: a longer prefix repeats the blocks of the shorter ones.
        QRandomGenerator random(5);
        const QString manual = test::sampleManual();
        // A block counts as seen when an equal one was drawn for a shorter prefix. A paragraph
        // that grows by a letter is a new block each time, so half-written forms are still drawn.
        QList<MarkdownBlock> seen;
        for (qsizetype n = 0; n <= manual.size(); ++n) {
            QList<MarkdownBlock> fresh;
            for (const MarkdownBlock& b : parseMarkdownBlocks(manual.left(n)))
                if (!seen.contains(b)) fresh << b;
            seen << fresh;
            renderAll(fresh, random, true);
            // A check that fails in renderAll leaves that function alone, so the loop stops here
            // and adds the prefix length to the report.
            if (QTest::currentTestFailed()) QFAIL(qPrintable("prefix " + QString::number(n)));
        }
    }

    void manualPictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::newRow("am") << "am"
                            << "light";
        QTest::newRow("en") << "en"
                            << "light";
        QTest::newRow("en-dark") << "en"
                                 << "dark";
    }
    void manualPictures() {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        // Language and theme are set before the page is built, since the widgets take their texts
        // and colours from them.
        setAppLanguage(language);
        ThemeController::instance().setMode(mode);
        applyAppTheme();
        const bool am = language == "am";
        // A search for "ሽያጭ"/"sale" and "ቴሌብር"/"Telebirr" as the reader would mark them: the
        // current hit in the first paragraph, one across bold and plain text, one in a cell.
        const MarkdownHighlights hits =
            am ? MarkdownHighlights{{"1:0", {{0, 3, true}, {9, 17, false}}},
                                    {"8:6", {{0, 4, false}}}}
               : MarkdownHighlights{{"1:0", {{2, 6, true}, {19, 28, false}}},
                                    {"8:6", {{0, 8, false}}}};
        std::unique_ptr<QWidget> view(
            page(am ? test::sampleManualAmharic() : test::sampleManual(), 560, hits));
        // Taller than the screen, as in the reader's scroll area: sized by hand, since a
        // window's adjustSize keeps to the screen.
        view->resize(view->width(), view->heightForWidth(view->width()));
        view->show();
        QVERIFY(view->findChild<QPushButton*>("markdownCopy"));
        QCOMPARE(test::missingGlyphs(view.get()), QString());
        // The data row's name ends the file name, so each row needs its own or one picture would
        // replace another.
        test::saveShot(view.get(), "markdown-manual-" + QString(QTest::currentDataTag()));
    }

private:
    // Builds each block with random hits, checks it on its own, then lays all of them out in one
    // column. Without paint it uses the one width of 900 and skips the drawing at the end.
    void renderAll(const QList<MarkdownBlock>& blocks, QRandomGenerator& random, bool paint) {
        // A width of 1 leaves no room for a single letter and tries the lower limits of the
        // layout.
        static const int widths[] = {1, 320, 900};
        static const qreal scales[] = {0.5, 1.0, 2.5};
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const MarkdownBlock& block = blocks[i];
            MarkdownHighlights hits;
            // Tables get eight keys whatever their size. Keys beyond the last cell name no part
            // and must do no harm; cells from the ninth on stay unmarked. A kind without items
            // still gets key 0.
            const qsizetype parts =
                block.kind == MarkdownKind::Table ? 8 : std::max<qsizetype>(1, block.items.size());
            for (qsizetype part = 0; part < parts; ++part)
                hits[markdownPartKey(int(i), int(part))] =
                    test::randomHits(random, int(std::max(block.text.size(), qsizetype(40))));
            const int width = paint ? widths[random.bounded(3)] : 900;
            // The column is the parent from the start, so the widget is freed even if a check
            // below returns before it is in the layout.
            QWidget* view =
                renderMarkdownBlock(block, int(i), width, hits, scales[random.bounded(3)], &column);
            QVERIFY(view);
            QCOMPARE(view->property("markdownKind").toString(), markdownKindName(block.kind));
            layout->addWidget(view);
            // What a screen reader reads is the visible text, whatever the layout added.
            if (auto* text = qobject_cast<MarkdownText*>(view)) {
                // The text without its marks is built from the spans again and compared with both
                // the widget's text and its accessible name, so anything added for line breaking
                // must not show in either.
                QString visible;
                for (const MarkdownSpan& span : markdownInlineSpans(block.text))
                    visible += span.text;
                QCOMPARE(text->plainText(), visible);
                QCOMPARE(text->accessibleName(), visible);
            }
            // A negative height is Qt's answer for "does not depend on width", which would
            // contradict hasHeightForWidth.
            if (view->hasHeightForWidth()) QVERIFY(view->heightForWidth(width) >= 0);
            // Below 400 the limit stays at 400, so at widths 1 and 320 a block may ask for more
            // than it was given, but not beyond that.
            QVERIFY(view->minimumSizeHint().width() <= std::max(width, 400));
        }
        if (!paint) return;
        // Narrower than the blocks made for 900, so they are laid out again at a width they were
        // not built for.
        column.resize(360, column.sizeHint().height());
        // Grabbing the column lays it out and paints it with its children without putting a window
        // on screen, so drawing code runs for every block.
        QVERIFY(!column.grab().isNull());
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

// Starts a full application, which widgets, fonts and the clipboard need.
QTEST_MAIN(MarkdownViewTest)
#include "markdown_view_test.moc"
