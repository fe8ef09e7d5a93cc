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
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor TagChip::backgroundColor() const {
    return filled_ ? color_ : colorWithOpacity(color_, 0.12);
}
QColor TagChip::foregroundColor() const {
    return filled_ ? QColor(Qt::white) : color_;
}

QSize TagChip::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    int w = 2 * padX + fm.horizontalAdvance(label_);
    if (!icon_.isNull()) w += iconSize + gap;
    const int h = std::max(fm.height(), icon_.isNull() ? 0 : iconSize) + 2 * padY;
    return {w, h};
}

void TagChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const qreal r = std::min(pillRadius, box.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(backgroundColor());
    p.drawRoundedRect(box, r, r);

    const QColor ink = foregroundColor();
    int x = padX;
    if (!icon_.isNull()) {
        // The icon takes the label's colour, whatever colours it was drawn in.
        const qreal dpr = devicePixelRatioF();
        QPixmap tinted = icon_.pixmap(QSize(iconSize, iconSize), dpr);
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), ink);
        }
        p.drawPixmap(QRect(x, (height() - iconSize) / 2, iconSize, iconSize), tinted);
        x += iconSize + gap;
    }
    p.setPen(ink);
    p.drawText(QRect(x, 0, width() - x - padX + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
               label_);
}

}  // namespace zamo
