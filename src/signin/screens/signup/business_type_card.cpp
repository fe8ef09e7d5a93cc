/*
 * Paints a business type as a card-shaped button, with no child widgets. The type, the selection
 * and the "Coming soon" state are fixed in the constructor, so a change of selection takes a new
 * card. heightForWidth gives the layout the card's shape, and paintEvent works from the top down:
 * background and border, icon tile, tag, name, then the description, with drawLines wrapping the
 * last two.
 */
#include "signin/screens/signup/business_type_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

constexpr qreal kRatio = 0.95;  // width to height

// Up to `maxLines` lines of `text` in `rect`, the last cut with an ellipsis.
void drawLines(QPainter& p, const QRectF& rect, const QString& text, int maxLines) {
    const QFontMetricsF metrics(p.font());
    QTextLayout layout(text, p.font());
    layout.beginLayout();
    qreal y = rect.top();
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(rect.width());
        ++lines;
        // True only on the last permitted line with text still left over. A text that breaks into
        // three lines, drawn with maxLines 2, gets its first line as broken and an ellipsis on the
        // second.
        const bool last = lines == maxLines && line.textStart() + line.textLength() < text.size();
        if (last) {
            // All the remaining text is taken, not just this line's share: the share alone would
            // fit the width and get no ellipsis.
            const QString rest = text.mid(line.textStart());
            p.drawText(QPointF(rect.left(), y + metrics.ascent()),
                       metrics.elidedText(rest, Qt::ElideRight, rect.width()));
        } else {
            p.drawText(QPointF(rect.left(), y + metrics.ascent()),
                       text.mid(line.textStart(), line.textLength()));
        }
        y += metrics.lineSpacing();
    }
    layout.endLayout();
}

}  // namespace

BusinessTypeCard::BusinessTypeCard(BusinessType type, bool selected, bool comingSoon,
                                   QWidget* parent)
    : QAbstractButton(parent),
      type_(std::move(type)),
      selected_(selected),
      comingSoon_(comingSoon) {
    // Reads the member, because the parameter was moved from in the initializer list.
    setObjectName(QStringLiteral("typeCard_") + type_.key);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QString name = localTypeName(type_);
    // The painted tag is only pixels to a screen reader, so the words go into the accessible name
    // as well.
    if (comingSoon_) name += QStringLiteral(" · ") + zamo::tr("Coming soon");
    setText(name);
    setAccessibleName(name);
    setAccessibleDescription(localTypeBlurb(type_));
    setCheckable(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(240);
}

QSize BusinessTypeCard::sizeHint() const {
    return {200, heightForWidth(200)};
}

int BusinessTypeCard::heightForWidth(int width) const {
    // A card 200 wide is int(200 / 0.95) = 210 high, and one at the 240 maximum is 252.
    return int(width / kRatio);
}

void BusinessTypeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = comingSoon_ ? mutedTextColor() : QColor::fromRgba(type_.color);
    // Inset by one pixel so the 2 px border, which is centred on the outline, is not cut off at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(box, 18, 18);
    p.fillPath(outline, selected_ ? colorWithOpacity(colour, 0.10) : cardColor());
    p.setPen(selected_ ? QPen(colour, 2) : QPen(lineColor(), 1));
    // The focus border replaces the selection border, but the tinted fill still shows that the
    // card is selected.
    if (hasFocus()) p.setPen(QPen(accentColor(), 2, Qt::DashLine));
    p.drawPath(outline);

    const qreal pad = 14;
    const QRectF tile(box.left() + pad, box.top() + pad, 48, 48);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 14, 14);
    p.fillPath(tilePath, colorWithOpacity(colour, 0.14));
    QFont glyph = font();
    glyph.setPixelSize(24);
    p.setFont(glyph);
    p.setPen(colour);
    p.drawText(tile, Qt::AlignCenter, iconGlyph(type_.icon));

    if (comingSoon_) {
        QFont tagFont = font();
        tagFont.setPixelSize(11);
        tagFont.setWeight(QFont::DemiBold);
        p.setFont(tagFont);
        const QString tag = zamo::tr("Coming soon");
        // Seven pixels of room on each side of the words. The tag is then placed from the right,
        // so a longer translation grows towards the tile.
        const qreal w = QFontMetricsF(tagFont).horizontalAdvance(tag) + 14;
        const QRectF tagRect(box.right() - pad - w, box.top() + pad + 12, w, 22);
        QPainterPath tagPath;
        tagPath.addRoundedRect(tagRect, 11, 11);
        p.fillPath(tagPath, colorWithOpacity(mutedTextColor(), 0.16));
        p.setPen(mutedTextColor());
        p.drawText(tagRect, Qt::AlignCenter, tag);
    }

    QFont nameFont = font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::Bold);
    p.setFont(nameFont);
    p.setPen(textColor());
    const QRectF text(box.left() + pad, tile.bottom() + 10, box.width() - 2 * pad,
                      box.bottom() - tile.bottom() - 10 - pad);
    drawLines(p, QRectF(text.left(), text.top(), text.width(), 40), localTypeName(type_), 2);
    // drawLines does not report how many lines it used, so the room for the name is worked out
    // from its full width. On a card 200 wide the text has 198 - 28 = 170: a name of 150 reserves
    // one line and a name of 180 reserves two, and the description starts 4 px below.
    const qreal nameHeight =
        QFontMetricsF(nameFont).lineSpacing() *
        (QFontMetricsF(nameFont).horizontalAdvance(localTypeName(type_)) > text.width() ? 2 : 1);
    QFont blurbFont = font();
    blurbFont.setPixelSize(13);
    p.setFont(blurbFont);
    p.setPen(mutedTextColor());
    drawLines(p, QRectF(text.left(), text.top() + nameHeight + 4, text.width(), 80),
              localTypeBlurb(type_), 4);
}

}  // namespace zamo
