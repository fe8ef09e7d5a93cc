#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace zamo::local {

// A plain A4 document the server hands out as a file (reports, bills, posters): headings,
// lines of label and amount, paragraphs and tables, written top to bottom onto as many pages
// as they need. The text is set in the embedded Noto Sans Ethiopic, so Amharic is shaped and
// its glyphs are embedded in the file. Painting text needs a QGuiApplication (the server
// starts one on the offscreen platform); without one finish() gives nothing.
class PdfDocument {
public:
    explicit PdfDocument(const QString& title);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void heading(const QString& text);     // the document's title, large
    void subheading(const QString& text);  // a section's title
    void paragraph(const QString& text, bool muted = false);
    // A label on the left, its value on the right.
    void line(const QString& label, const QString& value, bool bold = false);
    // Columns share the width by the weights; right-aligned columns hold numbers. The header
    // row is repeated on each new page.
    struct Column {
        QString title;
        int weight = 1;
        bool right = false;
    };
    void table(const QList<Column>& columns, const QList<QStringList>& rows);
    void space(int points = 8);
    // A picture centred across the page, `side` points wide, its height in proportion; drawn
    // without smoothing, so a QR code's modules stay sharp.
    void picture(const QImage& image, qreal side);

    // The PDF's bytes; empty when it could not be made.
    QByteArray finish();

    // Whether this process can paint text at all.
    static bool available();

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace zamo::local
