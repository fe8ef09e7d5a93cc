/*
 * Measures and paints a small pill with a label and an optional icon. The work is in free
 * functions, so a tag can be drawn on any painter without a widget, and TagChip only keeps the
 * values and calls them. tagSize and paintTag rely on the same paddings and must change together,
 * or labels get cut.
 */
#include "core/ui/tag_chip.h"

#include <QPainter>

#include "core/theme/theme_controller.h"

namespace zamo {

namespace {
constexpr int iconSize = 14;
constexpr int gap = 4;
constexpr int padX = 10;
constexpr int padY = 4;
constexpr qreal pillRadius = 30;
}  // namespace

TagChip::TagChip(const QString& label, const QColor& color, const QIcon& icon, bool filled,
                 QWidget* parent)
    : QWidget(parent), label_(label), color_(color), icon_(icon), filled_(filled) {
    // sizeHint measures with the widget's font and paintEvent draws with it, so it is set once
    // here for both.
    setFont(tagFont(font()));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor TagChip::backgroundColor() const {
    // paintTag applies the same rule on its own, so a change here has to be made there too.
    return filled_ ? color_ : colorWithOpacity(color_, 0.12);
}
QColor TagChip::foregroundColor() const {
    return filled_ ? QColor(Qt::white) : color_;
}

QFont tagFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize tagSize(const QFontMetrics& fm, const QString& label, bool withIcon) {
    // A label 40 px wide with an icon gives 20 + 40 + 18 = 78; a font 15 px high gives 15 + 8 =
    // 23.
    int w = 2 * padX + fm.horizontalAdvance(label);
    if (withIcon) w += iconSize + gap;
    const int h = std::max(fm.height(), withIcon ? iconSize : 0) + 2 * padY;
    return {w, h};
}

void paintTag(QPainter& p, const QRect& box, const QString& label, const QColor& color,
              const QIcon& icon, bool filled, qreal dpr) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half the height makes full round ends, 11 for a box 22 high; the cap matters only above 60.
    const qreal r = std::min(pillRadius, box.height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(filled ? color : colorWithOpacity(color, 0.12));
    p.drawRoundedRect(QRectF(box), r, r);

    const QColor ink = filled ? QColor(Qt::white) : color;
    int x = box.x() + padX;
    if (!icon.isNull()) {
        // The icon takes the label's colour, whatever colours it was drawn in.
        QPixmap tinted = icon.pixmap(QSize(iconSize, iconSize), dpr);
        {
            // SourceIn keeps the icon's transparency and replaces its colours. The inner block
            // ends this painter before the pixmap is drawn.
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), ink);
        }
        p.drawPixmap(QRect(x, box.y() + (box.height() - iconSize) / 2, iconSize, iconSize), tinted);
        x += iconSize + gap;
    }
    p.setPen(ink);
    // right() is one less than x plus width. In a box 78 wide at x = 0, text after an icon starts
    // at 28 and gets 77 - 28 - 10 + 2 = 41 px, one more than its 40 px label.
    p.drawText(QRect(x, box.y(), box.right() - x - padX + 2, box.height()),
               Qt::AlignVCenter | Qt::AlignLeft, label);
    p.restore();
}

QSize TagChip::sizeHint() const {
    return tagSize(fontMetrics(), label_, !icon_.isNull());
}

void TagChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTag(p, rect(), label_, color_, icon_, filled_, devicePixelRatioF());
}

}  // namespace zamo
