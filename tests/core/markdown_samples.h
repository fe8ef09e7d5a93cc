/*
 * Supplies input for markdown tests as plain strings and hit ranges, parsing nothing itself. Two
 * fixed manuals hold ordinary blocks, while the malformed list joins hand-written texts with ones
 * assembled from markup fragments, and a last helper turns that list into QTest data rows.
 * Randomness comes through a generator passed by reference, so a result depends on the seed and on
 * the draws made before it. The functions are inline, so several test sources can include them.
 */
#pragma once

// Texts for the markdown tests: a small manual with every kind of block, and malformed texts,
// generated from a fixed seed and picked by hand.
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>
#include <utility>

#include "core/text/markdown.h"

namespace zamo::test {

// Some irregular input sits among the ordinary blocks: the list passes from numbered to bulleted
// to check items without a blank line, the `| Card |` row has one cell under a three-column
// header, and the fenced code contains markers and leading spaces.
inline QString sampleManual() {
    return QStringLiteral(
        "# Selling on the till\n"
        "A sale takes **three steps** and the `Pay` button.\n"
        "\n"
        "## Before you start\n"
        "> Keep the till connected: sales made offline wait on this computer.\n"
        "### Steps\n"
        "1. Pick the items.\n"
        "2. Press **Pay** and choose `cash` or `Telebirr`.\n"
        "- Receipts are printed at once\n"
        "- Refunds need the **owner**\n"
        "- [ ] Count the drawer\n"
        "- [x] Check the printer paper\n"
        "\n"
        "| Payment | Fee | Arrives |\n"
        "|---|:-:|---|\n"
        "| Cash | none | at once |\n"
        "| Telebirr | **1 %** | the same day |\n"
        "| Card |\n"
        "\n"
        "```\n"
        "zamo-local-server --port 8765 --demo\n"
        "  `keep` **as is**\n"
        "```\n"
        "#### Not a heading\n");
}

// The manual in Amharic, for the pictures of the Amharic screen.
inline QString sampleManualAmharic() {
    // Not line for line the English text: the one-cell table row, the second code line and the
    // closing four-hash line are absent, so block counts and positions taken from one manual do
    // not fit the other.
    return QStringLiteral(
        "# በካዝናው መሸጥ\n"
        "ሽያጭ **ሦስት ደረጃዎች** እና የ`ክፈል` ቁልፍ ይወስዳል።\n"
        "## ከመጀመርዎ በፊት\n"
        "> ካዝናውን አገናኝተው ያቆዩ፤ ያለ ኢንተርኔት የተሠሩ ሽያጮች በዚህ ኮምፒውተር ይቆያሉ።\n"
        "### ደረጃዎች\n"
        "1. ዕቃዎቹን ይምረጡ።\n"
        "2. **ክፈል** ይጫኑ፤ `ጥሬ ገንዘብ` ወይም `ቴሌብር` ይምረጡ።\n"
        "- ደረሰኝ ወዲያው ይታተማል\n"
        "- ገንዘብ መመለስ **ባለቤቱን** ይጠይቃል\n"
        "- [ ] መሳቢያውን ይቁጠሩ\n"
        "- [x] የአታሚውን ወረቀት ያረጋግጡ\n"
        "\n"
        "| ክፍያ | ክፍያ ተቀናሽ | የሚደርስበት |\n"
        "|---|:-:|---|\n"
        "| ጥሬ ገንዘብ | የለም | ወዲያው |\n"
        "| ቴሌብር | **1 %** | በዚያው ቀን |\n"
        "\n"
        "```\n"
        "zamo-local-server --port 8765 --demo\n"
        "```\n");
}

// Length counts UTF-16 units, not copies, and the last copy may be cut: 2000 units of a 21-unit
// piece give 95 whole copies and 5 units of the next. The piece must not be empty, or the loop
// would never end.
inline QString repeated(const QString& piece, qsizetype length) {
    QString out;
    // The loop overshoots by less than one piece, so this room covers it without growing again.
    out.reserve(length + piece.size());
    while (out.size() < length) out += piece;
    out.truncate(length);
    return out;
}

// Texts built from the pieces the parser reacts to, from a fixed seed.
inline QString generatedText(QRandomGenerator& random, int pieces) {
    // The repeated "\n" entries weight the draw towards line breaks, so that line-start markers
    // more often land at a line start. The two surrogate halves are separate entries: they usually
    // stand alone, but D800 followed directly by DC00 forms a valid pair. Adding, removing or
    // reordering entries changes the texts a seed yields.
    static const QStringList alphabet{"```",
                                      "|",
                                      "||",
                                      "#",
                                      "## ",
                                      "#### ",
                                      "**",
                                      "*",
                                      "`",
                                      "- ",
                                      "* ",
                                      "1. ",
                                      "12. ",
                                      "> ",
                                      "- [ ] ",
                                      "- [x] ",
                                      "\n",
                                      "\n",
                                      "\n",
                                      "\r\n",
                                      "\r",
                                      " ",
                                      "  ",
                                      "\t",
                                      "-",
                                      ":",
                                      "word",
                                      "ሽያጭ",
                                      QString(QChar(0)),
                                      QString(QChar(0xD800)),
                                      QString(QChar(0xDC00)),
                                      QStringLiteral("\U0001F600"),
                                      "|---|",
                                      "| a | b |"};
    QString out;
    // The count is of fragments, not characters, since one entry can hold several.
    for (int i = 0; i < pieces; ++i) out += alphabet[int(random.bounded(alphabet.size()))];
    return out;
}

// (name, text) of every malformed text the tests run through.
inline QList<std::pair<QString, QString>> malformedMarkdownTexts() {
    // NUL is added as a QChar because a QString made from a C string stops at the first zero byte.
    // The "split pair" row puts the low half of an emoji before its high half, so the two do not
    // combine.
    QList<std::pair<QString, QString>> texts{
        {"unclosed fence", "```\n| a |\n# not a heading"},
        {"unclosed fence at the end", "text\n```"},
        {"fence with language only", "```cpp"},
        {"lone bar", "|"},
        {"three bars", "|||"},
        {"bars and spaces", "| |\n|   |   |\n|:|"},
        {"ragged table", "| a |\n| b | c | d |\n|\n| e |"},
        {"wide table row", repeated("|a", 4000)},
        {"10000 asterisks", QString(10000, u'*')},
        {"asterisk pairs", repeated("** ", 6000)},
        {"back-ticks only", QString(999, u'`')},
        {"back-tick lines", "```\n```\n```\n``\n`"},
        {"CR LF", "# Title\r\n> quote\r\n- a\r\n| x |\r\n|---|\r\n```\r\ncode\r\n```\r\n"},
        {"CR alone", "# Title\r- a\r> b\r| c |"},
        {"NUL", QStringLiteral("a") + QChar(0) + "b\n# " + QChar(0) + "\n| " + QChar(0) +
                    " |\n- **" + QChar(0) + "**"},
        {"lone surrogates", QString(QChar(0xD800)) + "**" + QChar(0xDFFF) + "**`" + QChar(0xDBFF) +
                                "`\n- " + QChar(0xDC00) + "\n| " + QChar(0xD801) + " |"},
        {"split pair",
         QStringLiteral("\U0001F600").right(1) + QStringLiteral("\U0001F600").left(1)},
        {"1 MB line", repeated("word **bold** `code` ", 1 << 20)},
        {"1 MB word", QString(1 << 20, u'x')},
        {"deep headings", repeated("#", 300) + " x\n" + repeated("> ", 300)},
        {"list kinds alternate", repeated("- a\n1. b\n- [ ] c\n* d\n", 2000)},
        {"only blank lines", repeated("\n \t\r\n", 1000)},
    };
    // Created anew in each call, so the list is the same every time. All 60 texts share it, in
    // sizes from 20 to 610 fragments; changing the size of one also changes those after it.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 60; ++i)
        texts.append({"generated " + QString::number(i), generatedText(random, 20 + 10 * i)});
    return texts;
}

// The texts above as the rows of a table with one column, "text".
inline void addMalformedTextRows() {
    // QTest needs the column before any row, so call this from a test's _data function, and fetch
    // "text" there as a QString.
    QTest::addColumn<QString>("text");
    for (const auto& [name, text] : malformedMarkdownTexts())
        QTest::newRow(qPrintable(name)) << text;
}

// Hits for a part of `length` characters: in range, reversed, outside, overlapping, empty.
inline QList<MarkdownHit> randomHits(QRandomGenerator& random, int length) {
    QList<MarkdownHit> hits;
    // Zero to four hits, in no sorted order.
    const int count = int(random.bounded(5));
    for (int i = 0; i < count; ++i) {
        // The upper bound is exclusive, so a length of 10 gives values from -5 to 15. Start and
        // end are drawn independently, which is how reversed and empty ranges arise.
        const int start = int(random.bounded(-5, length + 6));
        const int end = int(random.bounded(-5, length + 6));
        // The last field is true about one time in four, independently for each hit, so several
        // hits or none may carry it.
        hits << MarkdownHit{start, end, random.bounded(4) == 0};
    }
    return hits;
}

}  // namespace zamo::test
