/*
 * Draws the payments waiting in the inbox, with chips that begin as paint and become widgets
 * later. A PaymentCard keeps a description and a size for each chip and paints them through
 * InboxChip::paintChip. Its first paint queues makeChips, which puts InboxChip widgets in the same
 * places. chipRects is the single source of those places for the card's height, the painting and
 * the widgets, so the change from paint to widget moves nothing. InboxChip measures and draws with
 * one font for the same reason.
 */
#include "till/screens/inbox/inbox_widgets.h"

#include <QHash>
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
#include "till/screens/provider_badge.h"

namespace zamo {

namespace {

// Pixels shared by painting and layout. Badge and button are drawn 6 lower than the middle of
// kTopRow, which leaves space at the card's top edge: the badge spans 14 to 54, the button 12 to
// 56, and the chips start at 60.
constexpr int kTopRow = 56;
constexpr int kBadge = 40;
constexpr int kPad = 16;

}  // namespace

// Used for measuring in sizeFor and for drawing in paintChip. If the two differed, texts would be
// cut off or leave a gap.
QFont InboxChip::chipFont() {
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize InboxChip::sizeFor(const QString& text) {
    // One font for every chip: a font made per call would look up its engine each time.
    static const QFontMetrics fm(chipFont());
    // Most chips of an inbox say the same few things ("Not a sale", a regular's visits), and
    // shaping a text costs more than the rest of a card: each text is measured once.
    static QHash<QString, int> advances;
    auto found = advances.constFind(text);
    if (found == advances.constEnd()) {
        // Bounds the table: at 4096 texts it is emptied and fills again as texts are asked for.
        // This happens before the insert, so `found` points into the table as it now is.
        if (advances.size() >= 4096) advances.clear();
        found = advances.insert(text, fm.horizontalAdvance(text));
    }
    // From left to right: margin 12, icon 16, gap 6, the text, margin 12. A text 50 wide gives a
    // chip of 96 by 32.
    return {12 + 16 + 6 + *found + 12, 32};
}

void InboxChip::paintChip(QPainter& p, const QRectF& box, const QString& text, const QString& icon,
                          const QColor& tint, bool pressable, bool hot, bool focused) {
    const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(pressable ? colorWithOpacity(tint, 0.45) : AppCard::borderColor(), 1));
    p.setBrush(hot ? colorWithOpacity(tint, 0.10) : QColor(Qt::transparent));
    p.drawRoundedRect(r, 10, 10);
    if (focused) {
        p.setPen(QPen(accentColor(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 9, 9);
    }
    paintIcon(p, QRectF(box.left() + 12, box.center().y() - 8, 16, 16), icon, tint);
    p.setFont(chipFont());
    p.setPen(textColor());
    // The same sums as in sizeFor: the text starts at 12 + 16 + 6 = 34, and 34 + 12 = 46 is what
    // is not text. A chip 96 wide leaves exactly 50.
    p.drawText(QRectF(box.left() + 34, box.top(), box.width() - 46, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text);
}

// `pressable` is not stored: the focus policy set here records it, and paintEvent reads it back
// from there. Giving a plain chip a focus policy later would also make it look pressable.
InboxChip::InboxChip(const QString& text, const QString& icon, const QColor& color, bool pressable,
                     QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color) {
    setText(text);
    setAccessibleName(text);
    setFont(chipFont());
    if (pressable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    } else {
        // Shown, not pressed: a plain chip takes no presses and no focus.
        setFocusPolicy(Qt::NoFocus);
        // The press goes to the widget behind instead, so on a payment card it counts as a press
        // on the card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Resolved at each paint rather than in the constructor, so a chip without a colour follows the
// current theme.
QColor InboxChip::tint() const {
    return color_.isValid() ? color_ : textColor();
}

QSize InboxChip::sizeHint() const {
    return sizeFor(text());
}

void InboxChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintChip(p, rect(), text(), icon_, tint(), focusPolicy() != Qt::NoFocus,
              isDown() || underMouse(), hasFocus());
}

// The texts are worked out once here, so painting a card formats nothing. describe() comes last
// because it reads the amount, the subtitle and the button text.
PaymentCard::PaymentCard(const QJsonObject& payment, QString subtitle, QWidget* parent)
    : QAbstractButton(parent),
      payment_(payment),
      amount_(formatSantim(intOf(payment, QStringLiteral("amount_santim")))),
      subtitle_(std::move(subtitle)),
      assign_(zamo::tr("Assign")) {
    const QString provider = textOf(payment, QStringLiteral("provider"));
    letters_ = ProviderBadge::lettersFor(provider);
    providerColor_ = ProviderBadge::colorFor(provider);
    setObjectName(QStringLiteral("payment-%1").arg(textOf(payment, QStringLiteral("id"))));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Vertically fixed: the layout gives the card exactly the height heightForWidth returns and
    // does not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    static const QFont pill = [] {
        QFont f;
        f.setPixelSize(16);
        f.setWeight(QFont::DemiBold);
        return f;
    }();
    pillFont_ = pill;
    describe();
}

QSize PaymentCard::sizeHint() const {
    return {360, heightForWidth(360)};
}

// The size is taken before `chip` is moved from. Sizes and descriptions are parallel lists and
// must grow together. The stored height is dropped by setting its width to -1, which no real width
// equals. Chips are added before the card first shows, since makeChips goes through the list once.
void PaymentCard::addChip(Chip chip) {
    chipSizes_ << InboxChip::sizeFor(chip.text);
    chipSpecs_ << std::move(chip);
    heightFor_ = {-1, 0};
    updateGeometry();
}

// Where the chips go at this card width: in rows, as FlowRow places them.
QList<QRect> PaymentCard::chipRects(int width) const {
    QList<QRect> out;
    const int left = kPad, right = width - kPad;
    int x = left, y = kTopRow + 4, line = 0;
    for (const QSize& size : chipSizes_) {
        // The first chip of a row stays there even if it is wider than the card; without `x >
        // left` it would leave an empty row above it. On a card 300 wide the chips may reach 284.
        // Three chips 120 wide: the first starts at 16, the second at 144 and ends at 264, the
        // third would end at 392 and so starts a new row at x 16, y 60 + 32 + 8 = 100.
        if (x > left && x + size.width() > right) {
            x = left;
            y += line + 8;
            line = 0;
        }
        out << QRect(QPoint(x, y), size);
        x += size.width() + 8;
        line = std::max(line, size.height());
    }
    return out;
}

// Until makeChips has run, chips_ is empty and this moves nothing; the next paint uses the new
// width by itself.
void PaymentCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    const QList<QRect> places = chipRects(width());
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setGeometry(places[i]);
}

int PaymentCard::heightForWidth(int width) const {
    // Without chips the height is 56 + 12 = 68. The early return also keeps last() below from
    // being called on an empty list.
    if (chipSpecs_.isEmpty()) return kTopRow + 12;
    // Asked many times per layout pass, always for the same width.
    if (heightFor_.first != width) heightFor_ = {width, chipRects(width).last().bottom() + 1 + 12};
    return heightFor_.second;
}

// Runs once, from the event queue, after the first paint. chips_ is filled in the order of
// chipSpecs_, which lets resizeEvent match chips and places by index.
void PaymentCard::makeChips() {
    makeQueued_ = false;
    if (chipsMade_) return;
    chipsMade_ = true;
    // Made only now, and placed where they were drawn: a list of thousands of cards then
    // has widgets only for the chips that were on screen.
    const QList<QRect> places = chipRects(width());
    for (int i = 0; i < chipSpecs_.size(); ++i) {
        const Chip& spec = chipSpecs_[i];
        auto* chip = new InboxChip(spec.text, spec.icon, spec.color, bool(spec.press), this);
        chip->setObjectName(spec.objectName);
        if (spec.press) connect(chip, &QAbstractButton::clicked, this, spec.press);
        chip->setGeometry(places[i]);
        // Needed because the card is already visible: a child added to a visible parent stays
        // hidden until it is shown.
        chip->show();
        chips_ << chip;
    }
    // Repaints the card without its painted chips. The widgets have transparent backgrounds, so
    // the painted copies would show through them.
    update();
}

// Sits at the right edge, as wide as its text plus 20 on each side. For a text 50 wide on a card
// of 360 it is 90 wide and starts at 360 - 16 - 90 = 254.
QRectF PaymentCard::pillRect() const {
    const qreal w = QFontMetrics(pillFont_).horizontalAdvance(assign_) + 40;
    return {width() - kPad - w, kTopRow / 2.0 - 22 + 6, w, 44};
}

// The card is painted, so a screen reader learns its content only from here. Call it again
// whenever one of these texts changes, as setSubtitle does.
void PaymentCard::describe() {
    const QString provider = ProviderBadge::nameFor(textOf(payment_, QStringLiteral("provider")));
    setText(assign_);
    setAccessibleName(QStringLiteral("%1 · %2 · %3").arg(assign_, amount_, provider));
    setAccessibleDescription(subtitle_);
}

// Only the top row is repainted; the chips and the height do not depend on the subtitle.
void PaymentCard::setSubtitle(const QString& subtitle) {
    if (subtitle == subtitle_) return;
    subtitle_ = subtitle;
    describe();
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

    const QRectF badge(kPad, kTopRow / 2.0 - kBadge / 2.0 + 6, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(colorWithOpacity(providerColor_, 0.12));
    p.drawEllipse(badge);
    QFont small = font();
    small.setPixelSize(12);
    small.setBold(true);
    p.setFont(small);
    p.setPen(providerColor_);
    p.drawText(badge, Qt::AlignCenter, letters_);

    // "Assign": the card's own action, drawn as the filled button it is.
    const QRectF pill = pillRect();
    p.setPen(Qt::NoPen);
    p.setBrush(accentColor());
    p.drawRoundedRect(pill, 12, 12);
    p.setFont(pillFont_);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, assign_);

    // The texts get what lies between badge and button. With the button starting at 254 that is
    // from 68 to 242.
    const qreal left = badge.right() + 12;
    const qreal right = pill.left() - 12;
    QFont big = font();
    big.setPixelSize(22);
    big.setWeight(QFont::DemiBold);
    QFont sub = font();
    sub.setPixelSize(14);
    const QFontMetrics fb(big), fs(sub);
    if (!chipsMade_) {
        const QList<QRect> places = chipRects(width());
        for (int i = 0; i < chipSpecs_.size(); ++i) {
            const Chip& chip = chipSpecs_[i];
            InboxChip::paintChip(p, places[i], chip.text, chip.icon,
                                 chip.color.isValid() ? chip.color : textColor(), bool(chip.press),
                                 false, false);
        }
        // On screen now: the chips become widgets right after this frame.
        if (!chipSpecs_.isEmpty() && !makeQueued_) {
            // The card may be painted again before the queue is worked off; the flag keeps
            // makeChips from being queued twice. Queuing keeps the creation of child widgets out
            // of the paint event, and since `this` is the receiver the call is dropped if the card
            // is destroyed first.
            makeQueued_ = true;
            QMetaObject::invokeMethod(
                this, [this] { makeChips(); }, Qt::QueuedConnection);
        }
    }
    // Centres the two lines as one block on the badge's middle, y 34: with line heights of 26 and
    // 16 the block starts at 34 - 21 = 13.
    const qreal top = badge.center().y() - (fb.height() + fs.height()) / 2.0;
    p.setFont(big);
    p.setPen(textColor());
    p.drawText(QRectF(left, top, right - left, fb.height()), Qt::AlignLeft | Qt::AlignVCenter,
               amount_);
    p.setFont(sub);
    p.setPen(mutedTextColor());
    p.drawText(QRectF(left, top + fb.height(), right - left, fs.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               fs.elidedText(subtitle_, Qt::ElideRight, int(right - left)));
}

}  // namespace zamo
