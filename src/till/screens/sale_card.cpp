/*
 * Paints one sale as a rounded card: the time at the left, the title and the lines under it in the
 * middle, the amount over the status at the right. The constructor works out the summary and the
 * fonts once, and painting then only measures and draws them. The size hints, the painting and the
 * margin above the controls all take the row's height from rowHeight(), which keeps the controls
 * clear of the painted text.
 */
#include "till/screens/sale_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"

namespace zamo {

namespace {

constexpr int padX = 14;
constexpr int padY = 10;
constexpr int gap = 12;
constexpr int lineGap = 2;
constexpr qreal radius = 14;

QFont sized(QFont f, int px, int weight) {
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace

SaleCard::SaleCard(const QJsonObject& sale, const StaffNameLookup& nameOf, QWidget* controls,
                   QWidget* parent)
    : QWidget(parent), summary_(saleSummary(sale, nameOf)), controls_(controls) {
    setObjectName(QStringLiteral("saleCard"));
    const QFont base = font();
    titleFont_ = sized(base, 15, QFont::Medium);
    subtitleFont_ = sized(base, 13, QFont::Normal);
    amountFont_ = sized(base, 15, QFont::DemiBold);
    statusFont_ = sized(base, 12, QFont::Medium);
    timeFont_ = sized(base, 14, QFont::DemiBold);

    // Painted text gives a screen reader no labels to find, so the accessible name carries the
    // same words, the reasons only when they are painted too.
    QStringList spoken{summary_.time, summary_.title, summary_.subtitle};
    if (showsReasons()) spoken << summary_.reasons;
    spoken << summary_.amount << summary_.status;
    setAccessibleName(zamo::joinList(spoken));
    // The painted reasons may be cut short; the tooltip has them whole.
    if (showsReasons()) setToolTip(summary_.reasons);

    if (controls_) {
        auto* layout = new QVBoxLayout(this);
        // The top margin is the whole painted row, so the fonts must be set before this.
        layout->setContentsMargins(padX, rowHeight(), padX, padY);
        layout->addWidget(controls_);
    }
    setSizePolicy(QSizePolicy::Preferred, controls_ ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

// With a title 18 px high and lines of 16, two lines take 18 + 2 + 16 = 36, and 56 with the
// padding; reasons add 2 + 16, which makes 74.
int SaleCard::rowHeight() const {
    const int title = QFontMetrics(titleFont_).height();
    const int line = QFontMetrics(subtitleFont_).height();
    const int lines = title + lineGap + line + (showsReasons() ? lineGap + line : 0);
    return 2 * padY + lines;
}

QSize SaleCard::sizeHint() const {
    // Only a card with controls has a layout, and its margins already count the row. Without one
    // QWidget has no useful size to offer, so the row gives its own.
    if (layout()) return QWidget::sizeHint();
    return {320, rowHeight()};
}

QSize SaleCard::minimumSizeHint() const {
    if (layout()) return QWidget::minimumSizeHint();
    return {200, rowHeight()};
}

void SaleCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppCard::borderColor(), 1));
    p.setBrush(cardColor());
    // A 1 px pen is centred on its path: the half pixel inwards keeps the whole border inside the
    // widget and sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QColor text = textColor();
    const QColor muted = mutedTextColor();
    const QFontMetrics titleMetrics(titleFont_), subMetrics(subtitleFont_);
    const QFontMetrics amountMetrics(amountFont_), statusMetrics(statusFont_);
    const QFontMetrics timeMetrics(timeFont_);
    const int rowH = rowHeight();

    // Leading: the time, centred on the row.
    const int timeW = timeMetrics.horizontalAdvance(QStringLiteral("00:00"));
    p.setFont(timeFont_);
    p.setPen(muted);
    p.drawText(QRect(padX, 0, timeW, rowH), Qt::AlignVCenter | Qt::AlignLeft, summary_.time);

    // Trailing: the amount over the verdict, aligned to the end.
    const int trailW = std::max(amountMetrics.horizontalAdvance(summary_.amount),
                                statusMetrics.horizontalAdvance(summary_.status));
    const int trailX = width() - padX - trailW;
    const int trailTop = (rowH - amountMetrics.height() - lineGap - statusMetrics.height()) / 2;
    p.setFont(amountFont_);
    p.setPen(text);
    p.drawText(QRect(trailX, trailTop, trailW, amountMetrics.height()),
               Qt::AlignRight | Qt::AlignVCenter, summary_.amount);
    p.setFont(statusFont_);
    p.setPen(toneColor(summary_.statusTone));
    p.drawText(
        QRect(trailX, trailTop + amountMetrics.height() + lineGap, trailW, statusMetrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, summary_.status);

    // Middle: the title, the way of paying and the reasons, each cut to the room left.
    const int x = padX + timeW + gap;
    // The time column is as wide as "00:00" whatever the time says, so titles start at the same x
    // in each card. At width 320 with a time of 40 and an amount of 80, trailX is 226 and x is 66,
    // which leaves 148. A very wide amount would make this negative, hence the floor of 0.
    const int w = std::max(0, trailX - gap - x);
    int y = padY;
    p.setFont(titleFont_);
    p.setPen(text);
    p.drawText(QRect(x, y, w, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(summary_.title, Qt::ElideRight, w));
    y += titleMetrics.height() + lineGap;
    p.setFont(subtitleFont_);
    p.setPen(muted);
    p.drawText(QRect(x, y, w, subMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               subMetrics.elidedText(summary_.subtitle, Qt::ElideRight, w));
    if (showsReasons()) {
        y += subMetrics.height() + lineGap;
        p.setPen(toneColor(summary_.statusTone));
        p.drawText(QRect(x, y, w, subMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   subMetrics.elidedText(summary_.reasons, Qt::ElideRight, w));
    }
}

}  // namespace zamo
