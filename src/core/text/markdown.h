#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The app's guide texts, manuals and lesson slides are written in a small markdown of its own
// (not CommonMark: "####" stays text, every quote line is a block, list numbers are not kept).
// This is the widget-free half: the text into blocks, a part's text into styled segments, and
// a caller's search hits laid over those segments. core/ui/markdown_view.h draws the result.
namespace zamo {

enum class MarkdownKind { H1, H2, H3, Quote, Code, Table, Ul, Ol, Tick, P };

// "h1", "quote", "tick", ...
QString markdownKindName(MarkdownKind kind);

struct MarkdownBlock {
    MarkdownKind kind = MarkdownKind::P;
    QString text;             // heading, quote, code block, paragraph
    QStringList items;        // ul, ol, tick
    QList<QStringList> rows;  // table, separator rows left out

    bool operator==(const MarkdownBlock&) const = default;
};

// The blocks of the whole text in reading order.
QList<MarkdownBlock> parseMarkdownBlocks(const QString& text);

enum class MarkdownStyle { Plain = 0, Bold = 1, Code = 2 };

struct MarkdownSpan {
    QString text;
    MarkdownStyle style = MarkdownStyle::Plain;

    bool operator==(const MarkdownSpan&) const = default;
};

// "**bold**" and "`code`" read left to right; what lies between is plain. An empty text
// gives no segment.
QList<MarkdownSpan> markdownInlineSpans(const QString& text);

// A search hit in the visible text of one part (the text without its marks): offsets in
// UTF-16 units, end exclusive.
struct MarkdownHit {
    int start = 0;
    int end = 0;
    bool current = false;
};

// Hits by "block:part" (markdownPartKey). A part is the text of a heading, quote, code block
// or paragraph (0), a list entry (its position) or a table cell (counted over the cells that
// are written, row by row).
using MarkdownHighlights = QHash<QString, QList<MarkdownHit>>;
QString markdownPartKey(int blockIndex, int partIndex);

enum class MarkdownMark { None, Hit, CurrentHit };

struct MarkdownRun {
    QString text;
    MarkdownStyle style = MarkdownStyle::Plain;
    MarkdownMark mark = MarkdownMark::None;

    bool operator==(const MarkdownRun&) const = default;
};

// The segments cut at the hits, each piece keeping its segment's style. Hits come from a
// caller's search and are not trusted: each is clipped to every segment it touches; one that
// is empty there, reversed, or starts before the previous hit ended is skipped.
QList<MarkdownRun> markdownMarkedRuns(const QList<MarkdownSpan>& spans,
                                      const QList<MarkdownHit>& hits);

}  // namespace zamo
