// The app's markdown without widgets: blocks from a text, the bold and code marks of a part,
// a caller's search hits laid over them, and malformed texts of every sort.
#include "core/text/markdown.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "markdown_samples.h"

using namespace zamo;

namespace {

// One line per block: "kind: text", "kind: item; item" or "table: a, b / c, d".
QStringList describe(const QList<MarkdownBlock>& blocks) {
    // Overloaded on the list type, so blocks, spans and runs each become plain strings that a data
    // row can spell out and QCOMPARE can print when they differ.
    QStringList out;
    for (const MarkdownBlock& b : blocks) {
        QString line = markdownKindName(b.kind) + QStringLiteral(": ");
        if (b.kind == MarkdownKind::Table) {
            QStringList rows;
            for (const QStringList& row : b.rows) rows << row.join(QStringLiteral(", "));
            // Rows keep their own length here, so a short row shows as fewer cells: "a, b / c / d"
            // is one row of two cells and two rows of one.
            line += rows.join(QStringLiteral(" / "));
        } else if (b.kind == MarkdownKind::Ul || b.kind == MarkdownKind::Ol ||
                   b.kind == MarkdownKind::Tick) {
            // An empty list kind would still give its "ul: " prefix, so a block without items
            // shows up in a comparison instead of vanishing.
            line += b.items.join(QStringLiteral("; "));
        } else {
            line += b.text;
        }
        out << line;
    }
    return out;
}

// Any style that is neither bold nor code comes out as 'p', so a new style needs its own letter
// here or it reads as plain.
QChar styleLetter(MarkdownStyle style) {
    return style == MarkdownStyle::Bold ? u'b' : style == MarkdownStyle::Code ? u'c' : u'p';
}

// "b:bold" per span.
QStringList describe(const QList<MarkdownSpan>& spans) {
    QStringList out;
    for (const MarkdownSpan& s : spans) out << styleLetter(s.style) + QStringLiteral(":") + s.text;
    return out;
}

// "b+:text" per run: + a hit, # the current hit.
QStringList describe(const QList<MarkdownRun>& runs) {
    QStringList out;
    for (const MarkdownRun& r : runs) {
        // The mark stands between the style letter and the colon, so a bold run under a hit reads
        // "b+:ld" and one with no hit "b:bo".
        QString mark = r.mark == MarkdownMark::Hit          ? QStringLiteral("+")
                       : r.mark == MarkdownMark::CurrentHit ? QStringLiteral("#")
                                                            : QString();
        out << styleLetter(r.style) + mark + u':' + r.text;
    }
    return out;
}

// The inline marks read with the expression they are defined by, to hold the hand-written
// scanner to it.
QList<MarkdownSpan> spansByExpression(const QString& text) {
    // Matching goes from left to right and the earliest mark wins: in "`a **b**`" the backtick at
    // 0 takes everything up to its partner, and the asterisks stay code text. Both bodies need at
    // least one character, so "****" and "``" match nothing.
    static const QRegularExpression marks(QStringLiteral("\\*\\*([^*]+)\\*\\*|`([^`]+)`"));
    QList<MarkdownSpan> out;
    qsizetype at = 0;
    for (auto it = marks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The gap before a match becomes a plain span. Marks that touch, as in "**b**`c`", leave
        // no gap, and without this check an empty span would be added between them.
        if (m.capturedStart() > at)
            out << MarkdownSpan{text.mid(at, m.capturedStart() - at), MarkdownStyle::Plain};
        // A group that took no part in the match starts at -1, which tells bold (group 1) from
        // code (group 2).
        if (m.capturedStart(1) >= 0)
            out << MarkdownSpan{m.captured(1), MarkdownStyle::Bold};
        else
            out << MarkdownSpan{m.captured(2), MarkdownStyle::Code};
        at = m.capturedEnd();
    }
    // Text after the last mark, or the whole text if nothing matched. An empty text gives an empty
    // list, not one empty span.
    if (at < text.size()) out << MarkdownSpan{text.mid(at), MarkdownStyle::Plain};
    return out;
}

// The texts of every part of a block.
QStringList partsOf(const MarkdownBlock& block) {
    // Lists the strings that carry their own inline marks and hits: a table's cells row by row
    // with the header first, a list's entries, or the one text of the other kinds. A code block's
    // text is among the latter, so checkText runs the inline scanner over it too.
    switch (block.kind) {
        case MarkdownKind::Table: {
            QStringList cells;
            for (const QStringList& row : block.rows) cells << row;
            return cells;
        }
        case MarkdownKind::Ul:
        case MarkdownKind::Ol:
        case MarkdownKind::Tick:
            return block.items;
        default:
            return {block.text};
    }
}

// The text a reader sees, with the asterisks and backticks of the marks gone. Hit positions count
// in this text, not in the markdown source.
QString joined(const QList<MarkdownSpan>& spans) {
    QString out;
    for (const MarkdownSpan& s : spans) out += s.text;
    return out;
}

}  // namespace

// Qt Test runs a slot once for each row its "_data" partner adds. The names given to addColumn
// must match those in QFETCH, and a row streams its values in column order.
class MarkdownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesBlocks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("headings") << "# One\n## Two\n### Three"
                                  << QStringList{"h1: One", "h2: Two", "h3: Three"};
        // Each line misses a heading for its own reason: one hash too many, no space after the
        // hash, no title after the space. The three then join as one paragraph, and the last loses
        // its trailing space.
        QTest::newRow("four hashes stay a paragraph")
            << "#### Four\n#NoSpace\n# " << QStringList{"p: #### Four #NoSpace #"};
        QTest::newRow("separator row dropped") << "| Item | Price |\n| --- | :-: |\n| Tea | 10 |"
                                               << QStringList{"table: Item, Price / Tea, 10"};
        // A row whose cells are all blank is dropped, while "|c|" shows that spaces around a cell
        // are optional and that a short row is not filled up to the header's width.
        QTest::newRow("empty row dropped")
            << "| a | b |\n|  |  |\n|c|\n| d |" << QStringList{"table: a, b / c / d"};
        QTest::newRow("table ends at a line without a bar")
            << "| a |\n# After\n| b |" << QStringList{"table: a", "h1: After", "table: b"};
        // The language word and the spaces after it are dropped with the fence line. Without a
        // closing fence the code runs to the end of the text, with its spaces, tab and marks as
        // written.
        QTest::newRow("unclosed fence keeps its spaces")
            << "Before\n```sh   \n  indented  \n\tx **y** `z`"
            << QStringList{"p: Before", "code:   indented  \n\tx **y** `z`"};
        QTest::newRow("closed fence")
            << "```\na\n\nb\n```\nafter" << QStringList{"code: a\n\nb", "p: after"};
        QTest::newRow("empty fence") << "```\n```" << QStringList{"code: "};
        QTest::newRow("bullets then a number")
            << "- one\n* two\n1. three" << QStringList{"ul: one; two", "ol: three"};
        // The block holds the entries alone; the numbers shown are counted afresh when the list is
        // drawn.
        QTest::newRow("written numbers not kept") << "5. a\n9. b" << QStringList{"ol: a; b"};
        // Quote lines are not joined as paragraph lines are: each one is a block of its own, which
        // also shifts the index of the blocks after it.
        QTest::newRow("two quote lines") << "> a\n> b" << QStringList{"quote: a", "quote: b"};
        QTest::newRow("quote needs its space") << ">a" << QStringList{"p: >a"};
        QTest::newRow("paragraph line splits a list")
            << "- a\ntext\n- b" << QStringList{"ul: a", "p: text", "ul: b"};
        QTest::newRow("empty line ends a list") << "1. a\n\n2. b" << QStringList{"ol: a", "ol: b"};
        QTest::newRow("paragraph lines joined")
            << "one\n   two   \n\nthree" << QStringList{"p: one two", "p: three"};
        // The ticked state is not kept in the item, so "[ ]" and "[x]" read alike. A capital X is
        // no tick: the line becomes a bullet with "[X] c" as its text, and the change of kind
        // starts a new block.
        QTest::newRow("ticks either way, then bullets")
            << "- [ ] a\n- [x] b\n- [X] c" << QStringList{"tick: a; b", "ul: [X] c"};
        QTest::newRow("indented bullets join the list")
            << "- a\n    * b\n\t- c" << QStringList{"ul: a; b; c"};
        QTest::newRow("heading closes a paragraph")
            << "para\n## H\nmore" << QStringList{"p: para", "h2: H", "p: more"};
        // A number must be followed at once by its dot, and the dot by a space.
        QTest::newRow("not a numbered entry") << "1.no\n1 . no" << QStringList{"p: 1.no 1 . no"};
        // Neither a carriage return nor trailing spaces may be left in a block's text, and a line
        // holding just CR LF still separates blocks.
        QTest::newRow("CR LF") << "# T\r\n- a\r\n\r\nb  \r\n"
                               << QStringList{"h1: T", "ul: a", "p: b"};
        QTest::newRow("nothing") << "" << QStringList{};
        QTest::newRow("blank lines only") << "\n \n\t\n" << QStringList{};
    }
    void parsesBlocks() {
        QFETCH(QString, text);
        QFETCH(QStringList, blocks);
        QCOMPARE(describe(parseMarkdownBlocks(text)), blocks);
    }

    void readsInlineMarks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("spans");
        QTest::newRow("bold and code")
            << "a **b** c `d`" << QStringList{"p:a ", "b:b", "p: c ", "c:d"};
        // A bold body cannot hold an asterisk, so the single one after "a" spoils the opening
        // pair, and the closing pair finds no partner of its own.
        QTest::newRow("asterisk inside is not bold") << "**a*b** x" << QStringList{"p:**a*b** x"};
        QTest::newRow("four asterisks") << "****" << QStringList{"p:****"};
        QTest::newRow("empty code") << "`` x" << QStringList{"p:`` x"};
        QTest::newRow("bold inside code stays") << "`a **b**`" << QStringList{"c:a **b**"};
        QTest::newRow("back to back") << "**b**`c`" << QStringList{"b:b", "c:c"};
        QTest::newRow("unclosed") << "**b `c" << QStringList{"p:**b `c"};
        // At position 0 the pair is followed by a third asterisk and fails; reading goes on one
        // character later, where "**b**" matches. A scanner that skipped the whole failed pair
        // would miss it.
        QTest::newRow("bold after a failed start") << "***b**" << QStringList{"p:*", "b:b"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void readsInlineMarks() {
        QFETCH(QString, text);
        QFETCH(QStringList, spans);
        QCOMPARE(describe(markdownInlineSpans(text)), spans);
        // The first comparison holds the scanner to results written by hand, this one to the
        // expression, so a row whose expected spans are wrong cannot pass by agreeing with the
        // scanner alone.
        QCOMPARE(markdownInlineSpans(text), spansByExpression(text));
    }

    void marksHits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<MarkdownHit>>("hits");
        QTest::addColumn<QStringList>("runs");
        using H = QList<MarkdownHit>;
        // A hit runs from its start up to but not including its end, counted in the visible text.
        // In "bold text", 2 to 7 covers "ld" and " te", so one hit is cut into two runs where the
        // style changes.
        QTest::newRow("across bold and plain") << "**bold** text" << H{{2, 7, false}}
                                               << QStringList{"b:bo", "b+:ld", "p+: te", "p:xt"};
        QTest::newRow("current hit inside code")
            << "run `ls -l` now" << H{{4, 6, true}}
            << QStringList{"p:run ", "c#:ls", "c: -l", "p: now"};
        QTest::newRow("two hits in one segment") << "tea and tea" << H{{0, 3, false}, {8, 11, true}}
                                                 << QStringList{"p+:tea", "p: and ", "p#:tea"};
        QTest::newRow("reversed skipped") << "abcdef" << H{{4, 1, true}} << QStringList{"p:abcdef"};
        QTest::newRow("empty skipped") << "abcdef" << H{{3, 3, false}} << QStringList{"p:abcdef"};
        QTest::newRow("outside skipped") << "abc" << H{{10, 20, false}} << QStringList{"p:abc"};
        // Hits that reach past the text are cut to it: -5 to 1 leaves "a", and 2 to 99 leaves "c".
        QTest::newRow("clipped at both ends")
            << "abc" << H{{-5, 1, false}, {2, 99, false}} << QStringList{"p+:a", "p:b", "p+:c"};
        // The second hit starts at 2, before the first ends at 4, and is left out whole instead of
        // being trimmed to 4 to 6, even though it is the current one.
        QTest::newRow("overlap skipped")
            << "abcdefgh" << H{{0, 4, false}, {2, 6, true}} << QStringList{"p+:abcd", "p:efgh"};
        QTest::newRow("overlap skipped across segments")
            << "**ab**cdef" << H{{0, 3, false}, {1, 5, false}}
            << QStringList{"b+:ab", "p+:c", "p:def"};
        // Hits are taken in the order given. After 4 to 5 has been laid, 0 to 2 starts too early
        // and is lost, so callers must pass them sorted by start.
        QTest::newRow("out of order: the earlier one skipped")
            << "abcdef" << H{{4, 5, false}, {0, 2, false}} << QStringList{"p:abcd", "p+:e", "p:f"};
        // Working out a length as end minus start would overflow int here; the bounds have to be
        // clipped to the text first.
        QTest::newRow("whole range of int")
            << "a`b`" << H{{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true}}
            << QStringList{"p#:a", "c#:b"};
        QTest::newRow("no hits") << "x **y**" << H{} << QStringList{"p:x ", "b:y"};
    }
    void marksHits() {
        QFETCH(QString, text);
        QFETCH(QList<MarkdownHit>, hits);
        QFETCH(QStringList, runs);
        QCOMPARE(describe(markdownMarkedRuns(markdownInlineSpans(text), hits)), runs);
    }

    void partKeys() {
        // Block index, colon, part index, both from zero. The view looks up its highlights under
        // the same key.
        QCOMPARE(markdownPartKey(3, 0), "3:0");
        QCOMPARE(markdownPartKey(12, 7), "12:7");
    }

    // Whatever the text, the parser ends, gives blocks of the ten kinds with no separator row
    // left, and every part's segments and marked runs give back its visible text.
    void survivesMalformedTexts_data() { test::addMalformedTextRows(); }
    void survivesMalformedTexts() {
        QFETCH(QString, text);
        // A fixed seed gives the same hits on every run, so a failing row fails again in the same
        // way.
        QRandomGenerator random(1432);
        checkText(text, random);
    }

    void survivesEveryPrefixOfAManual() {
        QRandomGenerator random(77);
        const QString manual = test::sampleManual();
        // Both ends count: the empty text and the whole manual. The cuts between them leave marks,
        // fences and table rows half written.
        for (qsizetype n = 0; n <= manual.size(); ++n) {
            checkText(manual.left(n), random);
            // A failed check inside checkText returns from that function alone, so the loop has to
            // ask for itself, then stops and names the prefix length.
            if (QTest::currentTestFailed()) QFAIL(qPrintable("prefix " + QString::number(n)));
        }
    }

private:
    static void checkText(const QString& text, QRandomGenerator& random) {
        static const QSet<QString> kinds{"h1",    "h2", "h3", "quote", "code",
                                         "table", "ul", "ol", "tick",  "p"};
        // QVERIFY and QCOMPARE return on failure, so the first broken block ends the check of this
        // text.
        for (const MarkdownBlock& block : parseMarkdownBlocks(text)) {
            QVERIFY(kinds.contains(markdownKindName(block.kind)));
            for (const QStringList& row : block.rows) {
                // all_of is true for nothing at all, so a row without cells or with blank cells
                // alone is refused here as well as one of dashes and colons.
                const bool separator = std::all_of(row.begin(), row.end(), [](const QString& c) {
                    return std::all_of(c.begin(), c.end(), [](QChar ch) {
                        return ch == u'-' || ch == u':' || ch == u' ';
                    });
                });
                QVERIFY2(!separator, qPrintable(row.join('|')));
            }
            if (block.kind == MarkdownKind::P) QVERIFY(!block.text.trimmed().isEmpty());
            for (const QString& part : partsOf(block)) {
                // The spans are read once and then serve both checks: against the expression, for
                // parts below 20000 characters, and as the source of the marked runs, for parts of
                // any length.
                const QList<MarkdownSpan> spans = markdownInlineSpans(part);
                // The expression matches nothing in text that is not valid UTF-16.
                if (part.size() < 20000 && part.isValidUtf16())
                    QCOMPARE(spans, spansByExpression(part));
                const QString visible = joined(spans);
                const QList<MarkdownHit> hits = test::randomHits(random, int(visible.size()));
                QString shown;
                // Laying hits over spans may cut the text into more pieces, but must not drop,
                // repeat or reorder a character, whichever hits are skipped or clipped.
                for (const MarkdownRun& run : markdownMarkedRuns(spans, hits)) shown += run.text;
                QCOMPARE(shown, visible);
            }
        }
    }
};

// Starts a QCoreApplication without a GUI, so nothing tested here may need a window or a font. The
// moc file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(MarkdownTest)
#include "markdown_test.moc"
