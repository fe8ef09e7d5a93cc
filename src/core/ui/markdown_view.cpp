/*
 * Turns one parsed markdown block into a tree of widgets. renderMarkdownBlock() makes a
 * BlockRenderer for the length of the call; it picks a builder by the block's kind, and the
 * builders put MarkdownText widgets into plain columns, tinted boxes, list rows or a table laid
 * out by hand. On the way each source text is cut into runs by partRuns(), which looks up search
 * hits by block and part number, so the builders and whoever fills the highlights have to count
 * parts alike. Code and tables may be wider than the column, so they sit in a SidewaysScroll
 * instead of widening it.
 */
#include "core/ui/markdown_view.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/check_toggle.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"

namespace zamo {

namespace {

// Pixel sizes at scale 1. Text sizes go through scaled() before use, while the box radius and the
// cell padding stay the same at every text scale.
constexpr int bodySize = 15;
constexpr int boxRadius = 12;
constexpr int cellPadding = 9;

// The system is asked once, on the first call, and the name is kept for the life of the process; a
// fixed font changed later in the system settings is not picked up.
QString monospaceFamily() {
    static const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family;
}

// A rounded panel painted behind its children: the fill, an optional bar along the left side
// (quotes) and an optional border.
class MarkdownBox : public QWidget {
public:
    MarkdownBox(QColor fill, int radius, QWidget* parent = nullptr)
        : QWidget(parent), fill_(fill), radius_(radius) {}
    // A width of 0, the initial value, means no bar, and paintEvent() then leaves the colour
    // unused.
    void setBar(QColor color, int width) {
        bar_ = color;
        barWidth_ = width;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius_, radius_);
        p.fillPath(shape, fill_);
        if (barWidth_ > 0) {
            // The bar is a plain rectangle, so it is clipped to the panel's shape; without the
            // clip its square corners would stick out of the rounded ones on the left.
            p.setClipPath(shape);
            p.fillRect(QRectF(0, 0, barWidth_, height()), bar_);
        }
    }

private:
    QColor fill_;
    int radius_;
    QColor bar_;
    int barWidth_ = 0;
};

// Scrolls its content sideways and is exactly as high as the content, plus the scroll bar
// while one is needed.
class SidewaysScroll : public QScrollArea {
public:
    // The scroll area takes ownership of the content, which is why callers may build it without a
    // parent. The content has to know its size hint by now, as it is resized to it once here.
    explicit SidewaysScroll(QWidget* content, QWidget* parent = nullptr) : QScrollArea(parent) {
        setObjectName(QStringLiteral("markdownSideways"));
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The content keeps its own width. If the area resized it to the viewport, it would never
        // be wider than the viewport and there would be nothing to scroll.
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        content->resize(content->sizeHint());
        setWidget(content);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // This first height rests on the width the area has before any layout placed it;
        // resizeEvent() corrects it once the real width is known.
        fitHeight();
    }
    QSize sizeHint() const override { return {widget()->width(), neededHeight()}; }
    // A minimum width of 0 lets the column be narrower than the content, so a long code line
    // scrolls instead of pushing the page wider.
    QSize minimumSizeHint() const override { return {0, neededHeight()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }

private:
    // Content 960 wide and 200 high in an area 600 wide needs 200 plus the height of the scroll
    // bar; in an area 960 wide it needs just 200, since equal widths do not scroll.
    int neededHeight() const {
        const bool scrolls = widget()->width() > width();
        return widget()->height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    }
    void fitHeight() {
        // Setting a fixed height can resize the area and so lead back here through resizeEvent().
        // The height depends on the width alone, so the comparison ends that round trip after one
        // step.
        if (height() != neededHeight()) setFixedHeight(neededHeight());
    }
};

// Qt looks for the end of a word before it breaks one that is longer than the line, once per
// line, which takes seconds for a word of a megabyte. An invisible break chance every so many
// letters of a long word keeps that search short; shorter words are untouched.
QString withBreaks(const QString& text, qsizetype& wordLength) {
    constexpr qsizetype longestUnbroken = 80;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace()) {
            wordLength = 0;
        } else if (++wordLength > longestUnbroken && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            wordLength = 1;
        }
        out += c;
    }
    return out;
}

// Rounds to whole pixels, halves upwards: 13.5 at scale 1 gives 14, and 15 at scale 1.5 gives 23.
// The floor of 1 is there because a font's pixel size must be greater than zero.
int scaled(qreal px, qreal scale) {
    return std::max(1, int(std::lround(px * scale)));
}

// What a part of a block shows: its segments cut at the hits for its key.
QList<MarkdownRun> partRuns(const QList<MarkdownSpan>& spans, int blockIndex, int partIndex,
                            const MarkdownHighlights& highlights) {
    // A block without an index has no key to look up, so its runs are made with an empty list of
    // hits.
    if (blockIndex < 0) return markdownMarkedRuns(spans, {});
    return markdownMarkedRuns(spans, highlights.value(markdownPartKey(blockIndex, partIndex)));
}

// Builds the widgets of one block; holds what every part of it needs.
class BlockRenderer {
public:
    // The highlights are held by reference, so the renderer must not outlive the caller's object.
    // A width below 1 becomes 1, and a scale that is zero, negative, infinite or not a number
    // becomes 1.0, so the builders can calculate with both unchecked.
    BlockRenderer(int blockIndex, int width, const MarkdownHighlights& highlights, qreal scale)
        : index_(blockIndex),
          width_(std::max(1, width)),
          highlights_(highlights),
          scale_(std::isfinite(scale) && scale > 0 ? scale : 1.0) {}

    QWidget* render(const MarkdownBlock& block, QWidget* parent) {
        QWidget* view = nullptr;
        // There is no default case and the view is used right after the switch, so a kind added to
        // the enum needs its own case here.
        switch (block.kind) {
            case MarkdownKind::H1:
                view = text(block.text, 0, 26, 900, textColor(), width_, parent);
                break;
            case MarkdownKind::H2:
                view = text(block.text, 0, 22, 900, accentColor(), width_, parent);
                break;
            case MarkdownKind::H3:
                view = heading3(block.text, parent);
                break;
            case MarkdownKind::P:
                view = text(block.text, 0, bodySize, 400, textColor(), width_, parent);
                break;
            case MarkdownKind::Quote:
                view = quote(block.text, parent);
                break;
            case MarkdownKind::Code:
                view = code(block.text, parent);
                break;
            case MarkdownKind::Table:
                view = table(block.rows, parent);
                break;
            case MarkdownKind::Ul:
            case MarkdownKind::Ol:
            case MarkdownKind::Tick:
                view = list(block.kind, block.items, parent);
                break;
        }
        // Set on the outermost widget of the block; for a table that is the scroll area and not
        // the table inside it.
        view->setProperty("markdownKind", markdownKindName(block.kind));
        return view;
    }

private:
    // Parses the inline markup of `source` and marks the hits of the given part. Headings,
    // paragraphs and quotes have a single text and pass part 0; lists pass the item's index and
    // tables a running cell number.
    MarkdownText* text(const QString& source, int part, qreal px, int weight, QColor color,
                       int widthHint, QWidget* parent) const {
        MarkdownText::Look look;
        look.pixelSize = scaled(px, scale_);
        look.weight = weight;
        look.color = color;
        look.scale = scale_;
        return new MarkdownText(partRuns(markdownInlineSpans(source), index_, part, highlights_),
                                look, widthHint, parent);
    }

    QWidget* heading3(const QString& source, QWidget* parent) const {
        auto* view = new QWidget(parent);
        auto* column = new QVBoxLayout(view);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(scaled(6, scale_));
        column->addWidget(text(source, 0, 17, 800, textColor(), width_, view));
        // The line under the heading is an empty box without rounding, one pixel high at every
        // text scale.
        auto* rule = new MarkdownBox(AppCard::borderColor(), 0, view);
        rule->setFixedHeight(1);
        column->addWidget(rule);
        return view;
    }

    QWidget* quote(const QString& source, QWidget* parent) const {
        constexpr int bar = 4;
        auto* box = new MarkdownBox(markdownTint(), boxRadius, parent);
        box->setBar(accentColor(), bar);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(bar + 12, 10, 12, 10);
        // The text gets what the margins leave: 16 on the left, bar included, and 12 on the right
        // make 28, so a column of 600 leaves 572. The width has to follow the margins set above
        // when either changes.
        column->addWidget(text(source, 0, bodySize, 400, textColor(), width_ - bar - 24, box));
        return box;
    }

    QWidget* code(const QString& source, QWidget* parent) const {
        auto* box = new MarkdownBox(codeBlockColor(), boxRadius, parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(14, 12, 8, 12);
        row->setSpacing(8);
        MarkdownText::Look look;
        look.pixelSize = scaled(13, scale_);
        look.color = Qt::white;
        look.lineHeight = 1.4;
        look.wrap = false;
        look.monospace = true;
        // The source goes in as a single plain span and not through the inline parser, so
        // asterisks or backticks inside code stay visible as typed.
        const QList<MarkdownSpan> whole{{source, MarkdownStyle::Plain}};
        // No parent is given because the scroll area below adopts the widget. With wrapping off,
        // the width passed here does not affect the size hint, which is that of the longest line.
        auto* body = new MarkdownText(partRuns(whole, index_, 0, highlights_), look, width_);
        row->addWidget(new SidewaysScroll(body, box), 1);

        const QColor faint = colorWithOpacity(Qt::white, 0.7);
        auto* copy = new QPushButton(zamo::tr("Copy"), box);
        copy->setObjectName(QStringLiteral("markdownCopy"));
        copy->setAccessibleName(copy->text());
        copy->setIcon(icon(QStringLiteral("copy"), faint, 16));
        copy->setCursor(Qt::PointingHandCursor);
        row->addWidget(copy, 0, Qt::AlignTop);
        // The button is the context of the connection, so the handler goes away with it. The
        // source is captured by value, as the reference ends long before a click, and it is the
        // block's own text, free of highlights.
        QObject::connect(copy, &QPushButton::clicked, copy, [copy, source] {
            if (platform::clipboard().setText(source))
                showMessageBar(copy, zamo::tr("Copied"));
            else
                showErrorSnack(copy, zamo::tr("The text could not be copied."));
        });
        return box;
    }

    QWidget* table(const QList<QStringList>& rows, QWidget* parent) const;
    QWidget* list(MarkdownKind kind, const QStringList& items, QWidget* parent) const;

    // Number of the block in its document, or negative for a block that takes no highlights.
    int index_;
    int width_;
    const MarkdownHighlights& highlights_;
    qreal scale_;
};

// A bordered card of cells in columns of one width: the first row tinted as the header, thin
// rules between rows and columns, cells laid out by hand so the table knows its size at once.
class MarkdownTable : public QWidget {
public:
    MarkdownTable(int columns, int columnWidth, int minWidth, QWidget* parent = nullptr)
        : QWidget(parent), columns_(columns), columnWidth_(columnWidth), minWidth_(minWidth) {
        setObjectName(QStringLiteral("markdownTable"));
    }

    // The cells must already be children of the table, which keeps only pointers to them. The
    // first row added is the header, and rows may differ in length; layOut() has to run once all
    // rows are in.
    void addRow(const QList<MarkdownText*>& cells) { rows_ << cells; }

    // Places the cells; the table's size follows from them.
    void layOut() {
        const int inner = columnWidth_ - 2 * cellPadding;
        int y = 0;
        // Holds the top of every row and, as its last entry, the bottom of the last one. Two rows
        // with texts 22 and 44 high give 0, 40 and 102, each row being its tallest text plus 18 of
        // padding.
        rowTops_.clear();
        for (const QList<MarkdownText*>& row : rows_) {
            rowTops_ << y;
            int tallest = 0;
            // The heights of a whole row are needed before any cell of it can be placed, since all
            // of them get the height of the tallest.
            for (MarkdownText* cell : row) tallest = std::max(tallest, cell->heightForWidth(inner));
            for (int c = 0; c < int(row.size()); ++c)
                row[c]->setGeometry(c * columnWidth_ + cellPadding, y + cellPadding, inner,
                                    tallest);
            y += tallest + 2 * cellPadding;
        }
        rowTops_ << y;
        // Few columns are filled up to the minimum width, and the spare room then falls to the
        // right of the last column. A table without rows still gets the height of its padding, 18.
        setFixedSize(std::max(minWidth_, columns_ * columnWidth_), std::max(y, 2 * cellPadding));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel inwards puts the middle of the one-pixel border on the middle of a pixel,
        // which keeps it sharp under antialiasing; the 0.5 added to the rules below does the same.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), boxRadius, boxRadius);
        p.fillPath(shape, cardColor());
        p.save();
        p.setClipPath(shape);
        // Two entries mean at least one row, so the second one is the bottom of the header.
        if (rowTops_.size() > 1) p.fillRect(QRect(0, 0, width(), rowTops_[1]), markdownTint());
        p.setPen(QPen(AppCard::borderColor(), 1));
        // Starts after the top edge and stops before the last entry, because the card's border
        // already draws both.
        for (int r = 1; r + 1 < int(rowTops_.size()); ++r)
            p.drawLine(QPointF(0, rowTops_[r] + 0.5), QPointF(width(), rowTops_[r] + 0.5));
        for (int c = 1; c < columns_; ++c)
            p.drawLine(QPointF(c * columnWidth_ + 0.5, 0),
                       QPointF(c * columnWidth_ + 0.5, height()));
        // The clip has to be gone before the border is drawn, or the outer half of its line would
        // be cut off.
        p.restore();
        p.setPen(QPen(AppCard::borderColor(), 1));
        p.drawPath(shape);
    }

private:
    int columns_;
    int columnWidth_;
    int minWidth_;
    QList<QList<MarkdownText*>> rows_;
    QList<int> rowTops_;
};

// Builds every cell at its final column width, lays the grid out and only then wraps it, because
// the scroll area takes over the grid's size as it is constructed.
QWidget* BlockRenderer::table(const QList<QStringList>& rows, QWidget* parent) const {
    qsizetype columns = 1;
    for (const QStringList& row : rows) columns = std::max(columns, row.size());
    // Columns get 1.6 times an even share, kept between 160 and 380. In a width of 600, three
    // columns come to 320 each, so the table is 960 wide and scrolls; ten would get 96 and are
    // raised to 160.
    const int columnWidth = std::clamp(int(std::lround(width_ / double(columns) * 1.6)), 160, 380);
    // A widget is at most QWIDGETSIZE_MAX wide; cells past that could not be seen anyway.
    const int drawnColumns = int(std::min<qsizetype>(columns, QWIDGETSIZE_MAX / columnWidth));
    auto* grid = new MarkdownTable(drawnColumns, columnWidth, width_ - 2);
    int part = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<MarkdownText*> cells;
        // The part number goes up for cells that are not drawn too, and only for cells that exist.
        // With rows of three and two cells the second row has parts 3 and 4; skipping any would
        // shift the highlights of all later cells.
        for (qsizetype c = 0; c < rows[r].size(); ++c, ++part)
            if (c < drawnColumns)
                cells << text(rows[r][c], part, bodySize, r == 0 ? 800 : 400, textColor(),
                              columnWidth - 2 * cellPadding, grid);
        grid->addRow(cells);
    }
    grid->layOut();
    return new SidewaysScroll(grid, parent);
}

// Each row is a marker box of fixed width beside the item's text, so all texts start at the same x
// whatever the marker looks like.
QWidget* BlockRenderer::list(MarkdownKind kind, const QStringList& items, QWidget* parent) const {
    const int markerWidth = scaled(26, scale_);
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(scaled(4, scale_));
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        // Made before the marker because the tick takes its accessible name from the entry's text,
        // which is already free of markup.
        MarkdownText* entry =
            text(items[i], int(i), bodySize, 400, textColor(), width_ - markerWidth, view);
        QWidget* marker;
        if (kind == MarkdownKind::Tick) {
            auto* tick = new CheckToggle(view);
            tick->setObjectName(QStringLiteral("markdownTick"));
            tick->setAccessibleName(entry->plainText());
            marker = tick;
        } else {
            // Numbers follow the position in the list, starting at 1.
            const QString mark =
                kind == MarkdownKind::Ul ? QStringLiteral("•") : QString::number(i + 1) + u'.';
            MarkdownText::Look look;
            look.pixelSize = scaled(bodySize, scale_);
            look.weight = 800;
            look.color = accentColor();
            marker = new MarkdownText({MarkdownRun{mark, MarkdownStyle::Plain, MarkdownMark::None}},
                                      look, markerWidth, view);
        }
        auto* box = new QWidget(view);
        box->setFixedWidth(markerWidth);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(marker, 0, Qt::AlignLeft | Qt::AlignTop);
        // Takes up the height left over beside an item of several lines, which keeps the marker
        // level with the first line.
        boxLayout->addStretch(1);
        row->addWidget(box);
        row->addWidget(entry, 1);
        column->addLayout(row);
    }
    return view;
}

}  // namespace

QColor markdownTint() {
    return calmSurfaceColor();
}

// Fonts, colours and hit marks are written into the document here and not looked up again when
// painting, so a new theme or new hits need a new widget.
MarkdownText::MarkdownText(const QList<MarkdownRun>& runs, const Look& look, int widthHint,
                           QWidget* parent)
    : QWidget(parent),
      doc_(new QTextDocument(this)),
      wrap_(look.wrap),
      widthHint_(std::max(1, widthHint)) {
    setObjectName(QStringLiteral("markdownText"));
    QFont base = font();
    if (look.monospace) base.setFamilies({monospaceFamily()});
    base.setPixelSize(look.pixelSize);
    base.setWeight(QFont::Weight(look.weight));
    setFont(base);
    doc_->setDefaultFont(base);
    // The document's own margin would add to every measured height and shift the text against the
    // padding the containers already give.
    doc_->setDocumentMargin(0);
    doc_->setUndoRedoEnabled(false);
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc_->setDefaultTextOption(option);

    QTextCursor cursor(doc_);
    // One edit: outside it every insert measures the whole line again, which makes a long
    // line with many marks take quadratic time.
    cursor.beginEditBlock();
    QTextBlockFormat block;
    // Qt takes the proportional height in percent, so 1.45 becomes 145. It is set before any text
    // goes in, and the blocks that line feeds start later take it over.
    block.setLineHeight(look.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    const QString mono = monospaceFamily();
    qsizetype wordLength = 0;  // of the word the next run continues
    for (const MarkdownRun& run : runs) {
        QTextCharFormat format;
        format.setForeground(look.color);
        if (run.style == MarkdownStyle::Bold) format.setFontWeight(800);
        if (run.style == MarkdownStyle::Code) {
            format.setFontFamilies(QStringList{mono});
            format.setProperty(QTextFormat::FontPixelSize, scaled(13.5, look.scale));
            format.setBackground(markdownTint());
        }
        // Comes after the style, so that a hit replaces the text colour and the tint of inline
        // code while the font and weight stay as they were.
        if (run.mark != MarkdownMark::None) {
            format.setForeground(QColor(Qt::black));
            format.setBackground(run.mark == MarkdownMark::CurrentHit ? currentSearchHitColor()
                                                                      : searchHitColor());
        }
        // The plain text is collected without the break characters, which go into the document
        // alone. Positions in the two can therefore differ once a word is longer than 80 letters.
        plain_ += run.text;
        cursor.insertText(wrap_ ? withBreaks(run.text, wordLength) : run.text, format);
    }
    cursor.endEditBlock();
    setAccessibleName(plain_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

MarkdownText::~MarkdownText() = default;

QString MarkdownText::plainText() const {
    return plain_;
}

// Measures by laying the shared document out anew, so this const method changes its text width.
// The height is rounded up, or the last line could lose a fraction of a pixel.
int MarkdownText::heightForWidth(int width) const {
    if (wrap_) doc_->setTextWidth(std::max(1, width));
    return int(std::ceil(doc_->size().height()));
}

QSize MarkdownText::sizeHint() const {
    if (!wrap_) {
        // A width of -1 lifts the limit, so the document reports the width of its longest line.
        doc_->setTextWidth(-1);
        return doc_->size().toSize();
    }
    return {widthHint_, heightForWidth(widthHint_)};
}

QSize MarkdownText::minimumSizeHint() const {
    if (!wrap_) return sizeHint();
    // About four average letters and no height: a layout may squeeze wrapping text far below its
    // hint, whereas text that does not wrap keeps its full size.
    return {std::min(widthHint_, fontMetrics().averageCharWidth() * 4), 0};
}

void MarkdownText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Size queries may have left the document at another width, so it is set back to the real one
    // before drawing.
    if (wrap_) doc_->setTextWidth(width());
    doc_->drawContents(&p, QRectF(rect()));
}

QWidget* renderMarkdownBlock(const MarkdownBlock& block, int blockIndex, int width,
                             const MarkdownHighlights& highlights, qreal textScale,
                             QWidget* parent) {
    // The renderer is a temporary that ends with this call, and the widgets keep none of its
    // references.
    return BlockRenderer(blockIndex, width, highlights, textScale).render(block, parent);
}

}  // namespace zamo
