#pragma once

#include <QColor>
#include <QWidget>

#include "core/text/markdown.h"

class QTextDocument;

namespace zamo {

// The display element of one block of the app's markdown (core/text/markdown.h), for a column
// `width` wide. Hits for "blockIndex:part" in `highlights` are marked over the text, bold and
// code included; a block without an index (-1) marks none. Sizes are multiplied by
// `textScale` (a lesson slide's scale; 1 in the document reader). Callers lay the blocks out
// one under the other and rebuild them when the width, the hits or the theme change.
QWidget* renderMarkdownBlock(const MarkdownBlock& block, int blockIndex, int width,
                             const MarkdownHighlights& highlights = {}, qreal textScale = 1.0,
                             QWidget* parent = nullptr);

// Behind quotes, the header row of tables and inline code.
QColor markdownTint();
// The box of code blocks, in either theme.
// Behind a search hit: the current one and the others.

// Text of one part laid out in a QTextDocument, wrapping anywhere when a word is longer than the
// line, so no text widens the column. Its accessible name is the visible text.
class MarkdownText : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int pixelSize = 15;
        int weight = 400;
        QColor color;
        qreal lineHeight = 1.45;
        bool wrap = true;
        bool monospace = false;
        qreal scale = 1.0;  // of the inline code's size
    };
    MarkdownText(const QList<MarkdownRun>& runs, const Look& look, int widthHint,
                 QWidget* parent = nullptr);
    ~MarkdownText() override;

    QString plainText() const;
    // The document as laid out, for tests that read the formats of the runs.
    const QTextDocument& document() const { return *doc_; }

    bool hasHeightForWidth() const override { return wrap_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTextDocument* doc_;
    QString plain_;
    bool wrap_;
    int widthHint_;
};

}  // namespace zamo
