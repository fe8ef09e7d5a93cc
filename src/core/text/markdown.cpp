/*
 * Works in three separate stages: lines into blocks, a part's text into styled spans, and spans
 * into runs cut at search hits. The block stage is a single forward pass that keeps at most one
 * paragraph or list open and closes it when something else begins. The last two stages are joined
 * by the caller, who passes the spans on together with hits counted in their visible text. No
 * input is refused: a line that fits no pattern becomes paragraph text, and a delimiter without
 * its partner stays as written.
 */
#include "core/text/markdown.h"

#include <QStringView>
#include <algorithm>
#include <optional>

namespace zamo {

namespace {

bool startsWithFence(QStringView line) {
    // Only at the very start of the line; anything after the three backticks is ignored, so both
    // "```" and "```cpp" open or close a block.
    return line.startsWith(u"```");
}

// "^#{1,3} ": the level, or nothing.
int headingLevel(QStringView line) {
    int hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#') ++hashes;
    // "## Care" gives 2. "####" and a bare "##" give 0 and end up as paragraph text.
    if (hashes < 1 || hashes > 3 || hashes >= line.size() || line[hashes] != u' ') return 0;
    return hashes;
}

// "^- \[( |x)\] "
bool isTickEntry(QStringView line) {
    // The size test comes first because it guards the indexing up to line[5]. A tick box without
    // text has lost its last blank by now, so "- [x]" fails here and is read as a bullet with the
    // text "[x]".
    return line.size() >= 6 && line.startsWith(u"- [") && (line[3] == u' ' || line[3] == u'x') &&
           line[4] == u']' && line[5] == u' ';
}

// "^\s*[-*] ": where the entry's text starts, or -1.
qsizetype bulletTextStart(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i].isSpace()) ++i;
    // Indentation is skipped but not kept, so "  - a" returns 4 and lists never nest.
    if (i + 1 < line.size() && (line[i] == u'-' || line[i] == u'*') && line[i + 1] == u' ')
        return i + 2;
    return -1;
}

// "^\d+\. "
bool isNumberedEntry(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
    return i > 0 && i + 1 < line.size() && line[i] == u'.' && line[i + 1] == u' ';
}

// Every cell only "-", ":" and spaces (empty cells included).
bool isSeparatorRow(const QStringList& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const QString& cell) {
        return std::all_of(cell.begin(), cell.end(),
                           [](QChar c) { return c == u'-' || c == u':' || c == u' '; });
    });
}

QStringList tableCells(QStringView line) {
    // The outer pipes are removed first, or the split would add an empty cell at each end: "| a |
    // b |" gives "a" and "b". There is no escape for a pipe inside a cell.
    QStringView row = line.trimmed();
    if (row.startsWith(u'|')) row = row.mid(1);
    if (row.endsWith(u'|')) row.chop(1);
    QStringList cells;
    for (QStringView cell : row.split(u'|')) cells << cell.trimmed().toString();
    return cells;
}

MarkdownBlock blockOf(MarkdownKind kind) {
    MarkdownBlock block;
    block.kind = kind;
    return block;
}

// Serves one run, since run() moves the blocks out. paragraph_ and list_ are never filled at the
// same time: a paragraph line closes the list first, and a list entry closes the paragraph first.
class Parser {
public:
    explicit Parser(const QString& text) : lines_(QStringView(text).split(u'\n')) {}

    QList<MarkdownBlock> run() {
        // Each step returns an index beyond i, which is what ends this loop.
        for (qsizetype i = 0; i < lines_.size();) i = step(i);
        // A paragraph or list on the last lines has no later line to close it.
        closePending();
        return std::move(blocks_);
    }

private:
    // Reads the block starting at line i; the index of the next line to read.
    qsizetype step(qsizetype i) {
        // Drops trailing blanks, including the '\r' of CRLF text, so a line of blanks counts as
        // empty. Leading blanks stay, because most patterns must start at the first character.
        QStringView line = lines_[i];
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);

        if (startsWithFence(line)) {
            closePending();
            QStringList body;
            qsizetype next = i + 1;
            // Takes the lines raw, so code keeps its blanks and its marks are not read as
            // markdown.
            for (; next < lines_.size() && !startsWithFence(lines_[next]); ++next)
                body << lines_[next].toString();
            MarkdownBlock code = blockOf(MarkdownKind::Code);
            code.text = body.join(u'\n');
            blocks_ << std::move(code);
            // Steps over the closing fence; without one the code block runs to the end of the
            // text.
            return next < lines_.size() ? next + 1 : next;
        }
        if (line.startsWith(u'|')) {
            closePending();
            MarkdownBlock table = blockOf(MarkdownKind::Table);
            qsizetype next = i;
            // The first pass always matches line i again, so at least one line is consumed.
            for (; next < lines_.size() && lines_[next].startsWith(u'|'); ++next) {
                QStringList cells = tableCells(lines_[next]);
                if (!isSeparatorRow(cells)) table.rows << std::move(cells);
            }
            blocks_ << std::move(table);
            return next;
        }
        if (const int level = headingLevel(line)) {
            closePending();
            static constexpr MarkdownKind headings[] = {MarkdownKind::H1, MarkdownKind::H2,
                                                        MarkdownKind::H3};
            MarkdownBlock heading = blockOf(headings[level - 1]);
            // Skips the hashes and the blank: level 2 starts at 3.
            heading.text = line.mid(level + 1).toString();
            blocks_ << std::move(heading);
            return i + 1;
        }
        if (line.startsWith(u"> ")) {
            closePending();
            MarkdownBlock quote = blockOf(MarkdownKind::Quote);
            quote.text = line.mid(2).toString();
            blocks_ << std::move(quote);
            return i + 1;
        }
        // Must be tested before the bullet, whose pattern "- [ ] text" also fits.
        if (isTickEntry(line)) {
            addEntry(MarkdownKind::Tick, line.mid(6));
        } else if (const qsizetype start = bulletTextStart(line); start >= 0) {
            addEntry(MarkdownKind::Ul, line.mid(start));
        } else if (isNumberedEntry(line)) {
            // The first blank is the one after the point: in "12. Wash" it is at 3, and the text
            // starts at 4.
            addEntry(MarkdownKind::Ol, line.mid(line.indexOf(u' ') + 1));
        } else if (const QStringView words = line.trimmed(); !words.isEmpty()) {
            // Closes only the list; closePending here would turn every line into a paragraph of
            // its own.
            closeList();
            paragraph_ << words;
        } else {
            closePending();
        }
        return i + 1;
    }

    void addEntry(MarkdownKind kind, QStringView text) {
        // Neighbouring entries of one kind share a block. Another kind, a paragraph or a blank
        // line in between starts a new one.
        if (!list_ || list_->kind != kind) {
            closePending();
            list_ = blockOf(kind);
        }
        list_->items << text.toString();
    }

    void closeList() {
        if (list_) blocks_ << std::move(*list_);
        list_.reset();
    }

    void closePending() {
        if (!paragraph_.isEmpty()) {
            MarkdownBlock p = blockOf(MarkdownKind::P);
            // One joining blank fewer than there are lines, plus their lengths: lines of 3 and 4
            // characters need 1 + 3 + 4 = 8.
            qsizetype size = paragraph_.size() - 1;
            for (QStringView line : paragraph_) size += line.size();
            p.text.reserve(size);
            for (QStringView line : paragraph_) {
                // Works as a test for the first line because empty lines never enter paragraph_.
                if (!p.text.isEmpty()) p.text += u' ';
                p.text += line;
            }
            blocks_ << std::move(p);
            paragraph_.clear();
        }
        closeList();
    }

    // Views into the caller's string, which must outlive the parser.
    const QList<QStringView> lines_;
    QList<MarkdownBlock> blocks_;
    QList<QStringView> paragraph_;
    std::optional<MarkdownBlock> list_;
};

}  // namespace

QString markdownKindName(MarkdownKind kind) {
    switch (kind) {
        case MarkdownKind::H1:
            return QStringLiteral("h1");
        case MarkdownKind::H2:
            return QStringLiteral("h2");
        case MarkdownKind::H3:
            return QStringLiteral("h3");
        case MarkdownKind::Quote:
            return QStringLiteral("quote");
        case MarkdownKind::Code:
            return QStringLiteral("code");
        case MarkdownKind::Table:
            return QStringLiteral("table");
        case MarkdownKind::Ul:
            return QStringLiteral("ul");
        case MarkdownKind::Ol:
            return QStringLiteral("ol");
        case MarkdownKind::Tick:
            return QStringLiteral("tick");
        case MarkdownKind::P:
            return QStringLiteral("p");
    }
    return {};
}

QList<MarkdownBlock> parseMarkdownBlocks(const QString& text) {
    return Parser(text).run();
}

// The leftmost match of "\*\*([^*]+)\*\*|`([^`]+)`", tried at each position in turn. Neither
// inner part may hold its own delimiter, so each attempt ends at the next delimiter and the
// whole scan stays linear, even over thousands of asterisks.
QList<MarkdownSpan> markdownInlineSpans(const QString& text) {
    QList<MarkdownSpan> spans;
    const qsizetype n = text.size();
    // Start of the plain text not yet written out; it moves on only when a styled span is closed.
    qsizetype plainFrom = 0;
    auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            spans << MarkdownSpan{text.mid(plainFrom, upTo - plainFrom), MarkdownStyle::Plain};
    };
    for (qsizetype i = 0; i < n;) {
        if (text[i] == u'*' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype close = text.indexOf(u'*', i + 2);
            // Also rejects an empty inner part and the -1 of a failed search. In "***a**" the try
            // at 0 finds its next asterisk at 2 and fails; the try at 1 succeeds, giving a plain
            // "*" and a bold "a".
            if (close > i + 2 && close + 1 < n && text[close + 1] == u'*') {
                flushPlain(i);
                spans << MarkdownSpan{text.mid(i + 2, close - i - 2), MarkdownStyle::Bold};
                // Continues behind the closing marks, so backticks inside bold text stay literal.
                i = plainFrom = close + 2;
                continue;
            }
        }
        if (text[i] == u'`') {
            const qsizetype close = text.indexOf(u'`', i + 1);
            if (close > i + 1) {
                flushPlain(i);
                spans << MarkdownSpan{text.mid(i + 1, close - i - 1), MarkdownStyle::Code};
                i = plainFrom = close + 1;
                continue;
            }
        }
        ++i;
    }
    flushPlain(n);
    return spans;
}

QString markdownPartKey(int blockIndex, int partIndex) {
    return QString::number(blockIndex) + u':' + QString::number(partIndex);
}

QList<MarkdownRun> markdownMarkedRuns(const QList<MarkdownSpan>& spans,
                                      const QList<MarkdownHit>& hits) {
    QList<MarkdownRun> runs;
    qsizetype offset = 0;  // of the segment in the part's visible text
    for (const MarkdownSpan& span : spans) {
        const qsizetype end = offset + span.text.size();
        qsizetype drawn = offset;  // how far this segment is laid out
        for (const MarkdownHit& hit : hits) {
            // Clips the hit to this segment. With segments "ab" and "cd", a hit from 1 to 3 marks
            // "b" in the first and "c" in the second, leaving "a" and "d" unmarked.
            const qsizetype from = std::max<qsizetype>(hit.start, offset);
            const qsizetype to = std::min<qsizetype>(hit.end, end);
            // Hits are expected in ascending order; one that begins before text already laid out
            // is dropped, so no text is written twice.
            if (to <= from || from < drawn) continue;
            if (from > drawn)
                runs << MarkdownRun{span.text.mid(drawn - offset, from - drawn), span.style,
                                    MarkdownMark::None};
            runs << MarkdownRun{span.text.mid(from - offset, to - from), span.style,
                                hit.current ? MarkdownMark::CurrentHit : MarkdownMark::Hit};
            drawn = to;
        }
        // Writes what follows the last hit, so the runs joined together always equal the segments'
        // text.
        if (end > drawn)
            runs << MarkdownRun{span.text.mid(drawn - offset), span.style, MarkdownMark::None};
        offset = end;
    }
    return runs;
}

}  // namespace zamo
