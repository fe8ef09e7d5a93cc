/*
 * Draws the inbox's payment cards and the wrapping row of chips under each. A PaymentCard is one
 * large button that paints its badge, amount and subtitle itself, while a real layout holds the
 * Assign button and the FlowRow; the two must agree on the height of the top row. FlowRow places
 * its items line by line in arrange, which both measures and positions. Assign forwards its click
 * to the card, so a listener needs only the card's own signal.
 */
#include "till/inbox_widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "till/provider_badge.h"

namespace zamo {

namespace {

// The painted band at the top of a card; the layout in the constructor and the partial repaint in
// setSubtitle both depend on it.
constexpr int kTopRow = 56;
constexpr int kBadge = 40;
constexpr int kPad = 16;

}  // namespace

FlowRow::FlowRow(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and takeAt returns null once the list is empty, which ends the loop.
FlowRow::~FlowRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::addItem(QLayoutItem* item) {
    items_.append(item);
}

// Null for an index out of range is what Qt expects of a layout; callers use it to find the end.
QLayoutItem* FlowRow::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// The widest and the tallest single item, not their sum, so the row can shrink until each line
// holds one chip.
QSize FlowRow::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowRow::setGeometry(const QRect& rect) {
    // The base class must store the rectangle, or geometry() would go on reporting the old one.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height used; with place off it only measures and moves nothing. In a width of 200
// with a gap of 8, three chips of 90 by 32 start at 0 and 98, then the third wraps to y 40, for a
// height of 72.
int FlowRow::arrange(const QRect& rect, bool place) const {
    int x = rect.x();
    int y = rect.y();
    int line = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        // The first test keeps an item wider than the whole row on its own line instead of leaving
        // an empty line before it. QRect's right() is one less than the true edge, hence the + 1.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += line + gap_;
            line = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap_;
        line = std::max(line, hint.height());
    }
    return items_.isEmpty() ? 0 : y + line - rect.y();
}

InboxChip::InboxChip(const QString& text, const QString& icon, const QColor& color, bool pressable,
                     QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color) {
    setText(text);
    setAccessibleName(text);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setEnabled(true);
    if (pressable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    } else {
        // Shown, not pressed: a plain chip takes no presses and no focus.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QColor InboxChip::tint() const {
    // An invalid colour means none was given, so the chip follows the theme's text colour.
    return color_.isValid() ? color_ : textColor();
}

QSize InboxChip::sizeHint() const {
    const QFontMetrics fm(font());
    // Left margin, icon, gap, text, right margin. paintEvent uses the same numbers: the text
    // starts at 34 and loses 46 of the width in all, so change them together.
    return {12 + 16 + 6 + fm.horizontalAdvance(text()) + 12, 32};
}

void InboxChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Whether the chip can be pressed is not stored but read back from the focus policy the
    // constructor set; changing that policy later changes the border too.
    const bool pressable = focusPolicy() != Qt::NoFocus;
    p.setPen(QPen(pressable ? colorWithOpacity(tint(), 0.45) : AppCard::borderColor(), 1));
    p.setBrush(isDown() || underMouse() ? colorWithOpacity(tint(), 0.10) : QColor(Qt::transparent));
    p.drawRoundedRect(r, 10, 10);
    if (hasFocus()) {
        p.setPen(QPen(accentColor(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 9, 9);
    }
    paintIcon(p, QRectF(12, height() / 2.0 - 8, 16, 16), icon_, tint());
    p.setPen(textColor());
    p.drawText(QRectF(34, 0, width() - 46, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

PaymentCard::PaymentCard(const QJsonObject& payment, QString subtitle, QWidget* parent)
    : QAbstractButton(parent),
      payment_(payment),
      amount_(formatSantim(intOf(payment, QStringLiteral("amount_santim")))),
      subtitle_(std::move(subtitle)) {
    const QString provider = textOf(payment, QStringLiteral("provider"));
    letters_ = ProviderBadge::lettersFor(provider);
    providerColor_ = ProviderBadge::colorFor(provider);
    setObjectName(QStringLiteral("payment-%1").arg(textOf(payment, QStringLiteral("id"))));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPad, 8, kPad, 12);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addStretch();
    assign_ = styledButton(QStringLiteral("assign"), zamo::tr("Assign"), "primary");
    top->addWidget(assign_, 0, Qt::AlignVCenter);
    auto* topBox = new QWidget;
    // With the top margin of 8 this box ends at kTopRow, so the chips begin below the painted
    // text.
    topBox->setFixedHeight(kTopRow - 8);
    topBox->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    topBox->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    column->addWidget(topBox);
    // Made without a parent because addLayout hands it to the column, which then owns it.
    chips_ = new FlowRow(nullptr, 8);
    column->addLayout(chips_);
    // Pressing Assign counts as pressing the card, so both emit the card's clicked signal.
    connect(assign_, &QPushButton::clicked, this, &QAbstractButton::click);
    describe();
}

// The amount and subtitle are painted by hand, so a screen reader learns of them only through
// these properties; run it again whenever either changes.
void PaymentCard::describe() {
    const QString provider = ProviderBadge::nameFor(textOf(payment_, QStringLiteral("provider")));
    setText(amount_);
    setAccessibleName(QStringLiteral("%1, %2").arg(amount_, provider));
    setAccessibleDescription(subtitle_);
}

void PaymentCard::setSubtitle(const QString& subtitle) {
    // An unchanged subtitle costs no repaint, so this can be called often, for instance as the
    // minutes pass.
    if (subtitle == subtitle_) return;
    subtitle_ = subtitle;
    describe();
    // The subtitle lies wholly in the top band, so the chips need no repaint.
    update(QRect(0, 0, width(), kTopRow));
}

void PaymentCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppCard::borderColor(), 1));
    p.setBrush(isDown() ? colorWithOpacity(textColor(), 0.06) : cardColor());
    p.drawRoundedRect(card, 16, 16);
    if (hasFocus()) {
        p.setPen(QPen(accentColor(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 15, 15);
    }

    // Top edge at 28 - 20 + 2 = 10, so the circle spans 10 to 50 and its centre, 30, is also the
    // centre of the two text lines.
    const QRectF badge(kPad, kTopRow / 2.0 - kBadge / 2.0 + 2, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(colorWithOpacity(providerColor_, 0.12));
    p.drawEllipse(badge);
    QFont small = font();
    small.setPixelSize(12);
    small.setBold(true);
    p.setFont(small);
    p.setPen(providerColor_);
    p.drawText(badge, Qt::AlignCenter, letters_);

    const qreal left = badge.right() + 12;
    const qreal right = assign_->geometry().left() - 12;
    QFont big = font();
    big.setPixelSize(22);
    big.setWeight(QFont::DemiBold);
    QFont sub = font();
    sub.setPixelSize(14);
    const QFontMetrics fb(big), fs(sub);
    // Centres the amount and subtitle as one block, whatever heights the fonts have.
    const qreal top = kTopRow / 2.0 + 2 - (fb.height() + fs.height()) / 2.0;
    p.setFont(big);
    p.setPen(textColor());
    p.drawText(QRectF(left, top, right - left, fb.height()), Qt::AlignLeft | Qt::AlignVCenter,
               amount_);
    p.setFont(sub);
    p.setPen(mutedTextColor());
    // Only the subtitle is shortened with an ellipsis when space is tight; the amount is drawn
    // without one, so a cut figure is never marked as such.
    p.drawText(QRectF(left, top + fb.height(), right - left, fs.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               fs.elidedText(subtitle_, Qt::ElideRight, int(right - left)));
}

}  // namespace zamo
