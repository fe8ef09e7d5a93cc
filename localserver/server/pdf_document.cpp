/*
 * Paints text, tables and pictures from top to bottom into a PDF held in memory. The constructor
 * opens the buffer, the writer and the painter in that order and sets ok once the painter has
 * begun; without ok the drawing methods do nothing. A block measures its height, starts a new page
 * when the rest of this one is too short, draws at y and moves y below itself. finish() closes the
 * chain and hands over the bytes, after which the document takes no more content.
 */
#include "server/pdf_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace zamo::local {

namespace {

// Points: the writer runs at 72 dots per inch, so a unit of the painter is a point.
constexpr int kResolution = 72;
constexpr qreal kMargin = 40;
constexpr qreal kRowGap = 3;

// Registers the embedded fonts on the first call and keeps the family name for the rest of the
// process. The loop goes on after a name is found, because the bold file must be registered too
// for setBold to find its own face.
QString fontFamily() {
    static const QString family = [] {
        QString name;
        for (const char* file : {":/zamo/server-fonts/NotoSansEthiopic-Regular.ttf",
                                 ":/zamo/server-fonts/NotoSansEthiopic-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id >= 0 && name.isEmpty()) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty()) name = families.first();
            }
        }
        return name.isEmpty() ? QStringLiteral("Noto Sans Ethiopic") : name;
    }();
    return family;
}

}  // namespace

// y is the top of the next block, bottom the lowest point a page's content should reach. Members
// are destroyed in reverse order, so the painter goes before the writer it paints on, and the
// writer before its buffer and bytes.
struct PdfDocument::State {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    qreal y = kMargin;
    qreal width = 0;
    qreal bottom = 0;
    bool ok = false;

    QFont font(qreal size, bool bold) const {
        QFont f(fontFamily());
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    }
    void ensure(qreal height) {
        if (y + height <= bottom) return;
        writer->newPage();
        y = kMargin;
    }
    // Text wrapped into the width, starting at y; moves y below it.
    void write(const QString& text, qreal size, bool bold, const QColor& color) {
        painter->setFont(font(size, bold));
        painter->setPen(color);
        // The very tall rectangle lets the text wrap to its full height before a page is chosen.
        // Just the height is used, so that ensure can move the block to the next page as a whole.
        const QRectF bounds =
            painter->boundingRect(QRectF(kMargin, 0, width, 1e6), Qt::TextWordWrap, text);
        ensure(bounds.height());
        painter->drawText(QRectF(kMargin, y, width, bounds.height()), Qt::TextWordWrap, text);
        y += bounds.height() + kRowGap;
    }
};

PdfDocument::PdfDocument(const QString& title) : d_(std::make_unique<State>()) {
    if (!available()) return;
    d_->buffer.open(QIODevice::WriteOnly);
    d_->writer = std::make_unique<QPdfWriter>(&d_->buffer);
    d_->writer->setResolution(kResolution);
    d_->writer->setPageSize(QPageSize(QPageSize::A4));
    // With no page margins the paint rectangle is the whole sheet, 595 by 842 points; kMargin then
    // leaves a width of 515 and a bottom of 802.
    d_->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    d_->writer->setTitle(title);
    d_->writer->setCreator(QStringLiteral("My Zamo"));
    d_->painter = std::make_unique<QPainter>();
    // On failure ok stays false, so the drawing methods return at once and finish() gives empty
    // bytes.
    if (!d_->painter->begin(d_->writer.get())) return;
    const QRectF page = QRectF(d_->writer->pageLayout().paintRectPixels(kResolution));
    d_->width = page.width() - 2 * kMargin;
    d_->bottom = page.height() - kMargin;
    d_->ok = true;
}

PdfDocument::~PdfDocument() {
    if (d_->painter && d_->painter->isActive()) d_->painter->end();
}

bool PdfDocument::available() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void PdfDocument::heading(const QString& text) {
    if (d_->ok) d_->write(text, 18, true, Qt::black);
}

void PdfDocument::subheading(const QString& text) {
    if (!d_->ok) return;
    // Added before ensure, which resets y on a new page, so the gap does not push down a heading
    // that opens a page.
    d_->y += 10;
    d_->ensure(40);  // a heading never stays alone at the foot of a page
    d_->write(text, 13, true, Qt::black);
}

void PdfDocument::paragraph(const QString& text, bool muted) {
    if (d_->ok) d_->write(text, 10, false, muted ? QColor(Qt::darkGray) : QColor(Qt::black));
}

void PdfDocument::line(const QString& label, const QString& value, bool bold) {
    if (!d_->ok) return;
    QPainter& p = *d_->painter;
    p.setFont(d_->font(11, bold));
    p.setPen(Qt::black);
    // The height of a single line: label and value are not wrapped, and take 65% and 35% of the
    // width.
    const qreal h = QFontMetricsF(p.font()).height();
    d_->ensure(h);
    p.drawText(QRectF(kMargin, d_->y, d_->width * 0.65, h), Qt::AlignLeft | Qt::AlignVCenter,
               label);
    p.drawText(QRectF(kMargin + d_->width * 0.65, d_->y, d_->width * 0.35, h),
               Qt::AlignRight | Qt::AlignVCenter, value);
    d_->y += h + kRowGap;
}

void PdfDocument::table(const QList<Column>& columns, const QList<QStringList>& rows) {
    if (!d_->ok || columns.isEmpty()) return;
    QPainter& p = *d_->painter;
    int weights = 0;
    // A weight below 1 counts as 1, here and in the edges below, so the sum is never zero.
    for (const Column& c : columns) weights += std::max(1, c.weight);
    // Holds one edge more than there are columns, so x[i + 1] exists for the last one too. Weights
    // 2, 1, 1 over 515 points give 40, 297.5, 426.25 and 555.
    QList<qreal> x{kMargin};
    for (const Column& c : columns) x << x.last() + d_->width * std::max(1, c.weight) / weights;
    const QFont headFont = d_->font(9, true);
    const QFont bodyFont = d_->font(9, false);
    const QFontMetricsF headMetrics(headFont);
    const QFontMetricsF bodyMetrics(bodyFont);
    const qreal h = std::max(headMetrics.height(), bodyMetrics.height());
    // A year's report lists tens of thousands of rows. Each cell's text is shaped once per
    // column (names and amounts repeat), elided to the column when it is wider, and its
    // glyphs drawn from then on: drawing the text itself shapes it again on every row.
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal ascent = 0;
    };
    // One cache per column, as the room a text is elided to differs between columns. Titles and
    // body are kept apart because their fonts differ.
    QList<QHash<QString, Shaped>> headShaped(columns.size());
    QList<QHash<QString, Shaped>> bodyShaped(columns.size());
    const auto shape = [&](QString text, const QFont& font, const QFontMetricsF& metrics,
                           qreal room) {
        if (metrics.horizontalAdvance(text) > room)
            text = metrics.elidedText(text, Qt::ElideRight, room);
        QTextLayout layout(text, font, p.device());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Aligned by the same measure as the text always was, so the page looks as it did.
        return Shaped{layout.glyphRuns(), metrics.horizontalAdvance(text),
                      line.isValid() ? line.ascent() : 0.0};
    };
    const auto drawRow = [&](const QStringList& cells, const QFont& font) {
        // Told apart by address, so a header call must pass headFont itself and not a copy.
        const bool head = &font == &headFont;
        const QFontMetricsF& metrics = head ? headMetrics : bodyMetrics;
        QList<QHash<QString, Shaped>>& shaped = head ? headShaped : bodyShaped;
        const qreal baseline = d_->y + (h - metrics.height()) / 2 + metrics.ascent();
        for (int i = 0; i < columns.size(); ++i) {
            const qreal left = x[i] + 2;
            const qreal room = x[i + 1] - x[i] - 4;
            // value() gives an empty text where a row has too few cells; cells beyond the columns
            // are not drawn.
            const QString text = cells.value(i);
            auto known = shaped[i].constFind(text);
            if (known == shaped[i].constEnd())
                known = shaped[i].insert(text, shape(text, font, metrics, room));
            // The glyph positions already include the line's ascent, so it is taken off again to
            // set the glyphs on the baseline.
            const QPointF at(columns[i].right ? left + room - known->width : left,
                             baseline - known->ascent);
            for (const QGlyphRun& run : known->runs) p.drawGlyphRun(at, run);
        }
        d_->y += h + kRowGap;
    };
    QStringList titles;
    for (const Column& c : columns) titles << c.title;
    const auto header = [&] {
        p.setPen(Qt::black);
        drawRow(titles, headFont);
        p.setPen(QPen(Qt::gray, 0.5));
        // drawRow has already moved y on, so the rule lies halfway through the gap under the
        // titles.
        p.drawLine(QPointF(kMargin, d_->y - kRowGap / 2),
                   QPointF(kMargin + d_->width, d_->y - kRowGap / 2));
        p.setPen(Qt::black);
    };
    // Room for the titles and one row, so the header does not start the table alone at the foot of
    // a page.
    d_->ensure(2 * (h + kRowGap));
    header();
    for (const QStringList& row : rows) {
        // The gap after the row is left out of the test, so a page's last row may end exactly at
        // bottom.
        if (d_->y + h > d_->bottom) {
            d_->writer->newPage();
            d_->y = kMargin;
            header();
        }
        drawRow(row, bodyFont);
    }
}

void PdfDocument::space(int points) {
    // Only moves y; if that passes the bottom, the next block's own height test starts a new page.
    if (d_->ok) d_->y += points;
}

void PdfDocument::picture(const QImage& image, qreal side) {
    if (!d_->ok || image.isNull() || image.width() <= 0) return;
    // An image 200 wide and 100 high at side 150 becomes 75 points high.
    const qreal height = side * image.height() / image.width();
    d_->ensure(height);
    const QRectF box(kMargin + (d_->width - side) / 2, d_->y, side, height);
    d_->painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    d_->painter->drawImage(box, image);
    d_->y += height + kRowGap;
}

QByteArray PdfDocument::finish() {
    if (!d_->ok) return {};
    // Ending the painter completes the PDF through the writer, so both the writer and the open
    // buffer must still be there.
    d_->painter->end();
    d_->writer.reset();
    d_->buffer.close();
    // Later drawing calls now do nothing, and a second finish() gives empty bytes.
    d_->ok = false;
    return d_->bytes;
}

}  // namespace zamo::local
