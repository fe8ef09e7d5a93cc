/*
 * Draws the label's text by hand: each paint asks the stored function for a colour, while QLabel
 * still does the sizing from the same font and wrap setting. That function must be callable, since
 * calling an empty std::function throws.
 */
#include "core/ui/theme_label.h"

#include <QPainter>

namespace zamo {

ThemeLabel::ThemeLabel(const QString& text, ColorFn color, QWidget* parent)
    : QLabel(text, parent), color_(std::move(color)) {
    setTextFormat(Qt::PlainText);
}

void ThemeLabel::setTextStyle(int pixelSize, int weight) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    setFont(f);
}

void ThemeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_());
    p.setFont(font());
    int flags = int(alignment());
    // alignment() carries no wrap flag, so without this long text would be drawn past the rect.
    if (wordWrap()) flags |= Qt::TextWordWrap;
    p.drawText(contentsRect(), flags, text());
}

ThemeLabel* themeLabel(const QString& objectName, const QString& text, ThemeLabel::ColorFn color,
                       int px, int weight) {
    auto* l = new ThemeLabel(text, std::move(color));
    l->setObjectName(objectName);
    l->setTextStyle(px, weight);
    l->setWordWrap(true);
    return l;
}

}  // namespace zamo
