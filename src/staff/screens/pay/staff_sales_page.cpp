/*
 * Shows one person's sales over a chosen number of days, on a page that sits in a sheet whose
 * height can be dragged. The page keeps the last reply in data_, and its render() turns that
 * reply, the period, the sort order and the busy flag into header, chips, totals and cards. The
 * cards are painted by one widget, where layout, painting and hit tests share the same stored tops
 * and heights and must agree on every measure. Pressing an editable tip leads through a dialog to
 * a PATCH request and then a reload. Coroutines copy alive_ before waiting and test it before
 * touching the page again.
 */
#include "staff/screens/pay/staff_sales_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flow_row.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "staff/pay/staff_sales.h"

namespace zamo {

namespace {

// Card measures in pixels. cardHeight(), tipRect() and paintEvent() each add them up on their own,
// so a change to the card's structure has to be made in all three.
constexpr int kPadding = 14;
constexpr int kGap = 10;
constexpr int kTopRow = 24;
constexpr int kChipRow = 28;
constexpr int kPayerRow = 18;
constexpr int kMaxLines = 4;

// Used for measuring as well as painting; a text must be measured with the same size and weight it
// is drawn with, or it will not fit its space.
QFont fontOf(int px, int weight) {
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QString payerOf(const QJsonObject& sale) {
    const QJsonValue payment = sale.value(QStringLiteral("payment"));
    // A null or missing payment gives an empty name, which both cardHeight() and paintEvent() take
    // to mean that there is no payer row.
    if (!payment.isObject()) return {};
    return textOf(payment.toObject(), QStringLiteral("payer_name")).trimmed();
}

QString tipText(const QJsonObject& sale) {
    return zamo::tr("Tip") + u' ' + formatSantim(intOf(sale, QStringLiteral("tip_santim")));
}

bool showsTip(const QJsonObject& sale, bool canEditTips) {
    // A zero tip still gets a pill when tips can be edited, so there is something to press to
    // enter one. Without that right, only tips above zero show.
    return intOf(sale, QStringLiteral("tip_santim")) > 0 || canEditTips;
}

QString methodIcon(const QString& method) {
    if (method == u"cash") return QStringLiteral("banknotes");
    if (method == u"telebirr") return QStringLiteral("smartphone");
    // Every other method, an empty one included, gets the bank icon; "cbe" differs from the rest
    // only by its colour below.
    return QStringLiteral("bank");
}

QColor methodColor(const QString& method) {
    if (method == u"telebirr") return telebirrColor();
    if (method == u"cbe") return cbeColor();
    return mutedTextColor();
}

// What was sold, broken into at most four lines, the last one cut with an ellipsis.
QStringList wrappedLines(const QString& text, const QFont& font, int width) {
    QStringList out;
    // Gives no lines for an empty text or no width; callers that need a row anyway count at least
    // one themselves.
    if (text.isEmpty() || width <= 0) return out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With three lines out, the fourth takes all the remaining text and is cut to the width. A
        // text that needs ten lines thus shows its first three whole and the start of the rest;
        // one that needs exactly four is not cut, since elidedText() leaves fitting text alone.
        if (out.size() == kMaxLines - 1) {
            const QString rest = text.mid(line.textStart());
            out << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The space at which the line was broken belongs to the line, so it is trimmed off.
        out << text.mid(line.textStart(), line.textLength()).trimmed();
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(start);
    return out;
}

QSize tipPillSize(const QJsonObject& sale, bool editable) {
    const QFontMetrics fm(fontOf(14, 700));
    // 16 is the side padding, 8 on each side, and 20 the room for the edit icon. A text 60 px wide
    // gives a pill of 60 + 20 + 16 = 96 when editable and 76 when not; paintEvent() insets the
    // text by the same amounts.
    return {fm.horizontalAdvance(tipText(sale)) + (editable ? 20 : 0) + 16, 26};
}

QAbstractButton* chipFor(const QString& name, const QString& label, QWidget* parent) {
    auto* chip = new ChoiceChip(name, label, parent);
    return chip;
}

}  // namespace

// --- the painted cards ---------------------------------------------------------------------

SaleCardList::SaleCardList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("staffSalesCards"));
    // The cards are painted, not widgets, so this one widget must take the focus for the arrow
    // keys to work.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(zamo::tr("Sales"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SaleCardList::setSales(QList<QJsonObject> sales, int days, bool canEditTips) {
    // Otherwise heights stay cached by sale id, so a new sort order does not break the texts into
    // lines again.
    if (days != days_ || canEditTips != canEditTips_) heightById_.clear();
    sales_ = std::move(sales);
    days_ = days;
    canEditTips_ = canEditTips;
    // The index belongs to the old list and order, so the selection is dropped instead of moving
    // to another sale.
    current_ = -1;
    laidOutWidth_ = -1;
    layOut();
    update();
}

// Adds up the same parts that paintEvent() draws and remembers the result by sale id. The cache
// holds for one width only, because the width decides how the text wraps, and it is emptied when
// another width is asked for.
int SaleCardList::cardHeight(const QJsonObject& sale, int width) const {
    if (width != measuredWidth_) {
        heightById_.clear();
        measuredWidth_ = width;
    }
    // A sale without an id gets -1 and is measured each time; cached, all such sales would share
    // one height.
    const qint64 id = intOf(sale, QStringLiteral("id"), -1);
    if (id >= 0) {
        const auto it = heightById_.constFind(id);
        if (it != heightById_.constEnd()) return *it;
    }
    const QFont linesFont = fontOf(14, 400);
    // An empty text still takes one row, and paintEvent() skips one row to match.
    const int lineCount = std::max<qsizetype>(
        1, wrappedLines(saleLinesText(sale), linesFont, width - 2 * kPadding).size());
    // With a line spacing of 17, two lines and a payer this comes to 14 + 24 + 4 + 34, then 18,
    // then 6 + 28 + 14, so 142 in all.
    int h = kPadding + kTopRow + 4 + lineCount * QFontMetrics(linesFont).lineSpacing();
    if (!payerOf(sale).isEmpty()) h += kPayerRow;
    h += 6 + kChipRow + kPadding;
    if (id >= 0) heightById_.insert(id, h);
    return h;
}

void SaleCardList::layOut() {
    // Before the widget has a width the cards are laid out for 360, the same width sizeHint()
    // reports; the first real resize corrects it.
    const int w = width() > 0 ? width() : 360;
    tops_.clear();
    heights_.clear();
    tops_.reserve(sales_.size());
    heights_.reserve(sales_.size());
    int y = 0;
    for (const QJsonObject& sale : std::as_const(sales_)) {
        const int h = cardHeight(sale, w);
        tops_ << y;
        heights_ << h;
        y += h + kGap;
    }
    // Each card adds a gap after itself, so the last gap is taken off again. Heights of 100 and
    // 120 give tops 0 and 110, y ends at 240 and the total is 230.
    total_ = sales_.isEmpty() ? 0 : y - kGap;
    // Stored before setFixedHeight(), which can cause a resize event that compares the width with
    // this value and would otherwise lay out again.
    laidOutWidth_ = w;
    setFixedHeight(total_);
    updateGeometry();
}

int SaleCardList::heightForWidth(int) const {
    // The argument is ignored: total_ fits the width of the last layOut(), and resizeEvent() lays
    // out again when the real width differs.
    return total_;
}

QSize SaleCardList::sizeHint() const {
    return {360, total_};
}

void SaleCardList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Height changes come from layOut() itself, so only a new width calls for another pass.
    if (width() != laidOutWidth_) layOut();
}

QRect SaleCardList::cardRect(int index) const {
    // An unknown index gives a null rectangle, so callers such as setCurrent() need no check of
    // their own.
    if (index < 0 || index >= tops_.size()) return {};
    return QRect(0, tops_.at(index), width(), heights_.at(index));
}

// Painting and mouse handling both take the pill from here, so the area that reacts is the area
// drawn. A null rectangle means the sale shows no pill.
QRect SaleCardList::tipRect(int index) const {
    if (index < 0 || index >= sales_.size() || !showsTip(sales_.at(index), canEditTips_)) return {};
    const QRect card = cardRect(index);
    const QJsonObject& sale = sales_.at(index);
    const QSize size = tipPillSize(sale, tipEditable(sale, canEditTips_));
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. On a card 360 wide a
    // pill of 96 starts at 359 - 14 - 96 + 1 = 250 and ends at 345, which leaves the 14 px
    // padding. Vertically it is centred in the chip row.
    return QRect(card.right() - kPadding - size.width() + 1,
                 card.bottom() - kPadding - kChipRow + 1 + (kChipRow - size.height()) / 2,
                 size.width(), size.height());
}

// Finds the first top below y by binary search and steps back one. With tops 0 and 110 and a first
// height of 100, y = 105 yields card 0, but lies past its end in the gap, so the result is -1. A y
// above the first card or below the last also gives -1.
int SaleCardList::cardAt(int y) const {
    const auto it = std::upper_bound(tops_.begin(), tops_.end(), y);
    const int index = int(it - tops_.begin()) - 1;
    if (index < 0 || index >= tops_.size()) return -1;
    return y < tops_.at(index) + heights_.at(index) ? index : -1;
}

// Puts into words what the painted card shows, since assistive tools find no child widgets to
// read. The hint about correcting the tip appears only where pressing it would work.
QString SaleCardList::cardDescription(int index) const {
    if (index < 0 || index >= sales_.size()) return {};
    const QJsonObject& sale = sales_.at(index);
    QStringList parts{personSaleTimeText(textOf(sale, QStringLiteral("created_at")), days_),
                      formatSantim(intOf(sale, QStringLiteral("bill_santim"))), saleLinesText(sale),
                      saleStatusChip(sale).text};
    if (showsTip(sale, canEditTips_)) parts << tipText(sale);
    if (tipEditable(sale, canEditTips_)) parts << zamo::tr("Correct the tip");
    return parts.join(QStringLiteral(" · "));
}

void SaleCardList::setCurrent(int index) {
    current_ = index;
    // One widget stands for all the cards, so its description is replaced with that of the current
    // card on each move.
    setAccessibleDescription(cardDescription(index));
    if (index >= 0) {
        // Keep the current card in view inside the scrolling sheet.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                const QRect r = cardRect(index);
                // The margin is half the card's height plus 8, measured from its centre, so the
                // whole card comes into view and not just its middle. A card 142 high gets 71 + 8
                // = 79 on either side.
                area->ensureVisible(0, mapTo(area->widget(), r.center()).y(), 0,
                                    r.height() / 2 + 8);
                break;
            }
        }
    }
    update();
}

void SaleCardList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    const QColor muted = mutedTextColor();
    // Starts at the card under the top of the exposed strip, so a long list does not repaint from
    // its beginning. If that edge lies in a gap, cardAt() gives -1, the loop starts at 0 and the
    // test below skips the cards above.
    for (int i = std::max(0, cardAt(exposed.top())); i < sales_.size(); ++i) {
        const QRect card = cardRect(i);
        if (card.bottom() < exposed.top()) continue;
        if (card.top() > exposed.bottom()) break;
        const QJsonObject& sale = sales_.at(i);
        const bool voided = textOf(sale, QStringLiteral("status")) == u"void";
        // Opacity, pen and font change per card; save and restore keep a voided sale's half
        // opacity from reaching the next card.
        p.save();
        if (voided) p.setOpacity(0.5);
        QPainterPath shape;
        // The half pixel inset keeps the 1 px border inside the card's rectangle.
        shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), AppCard::radius,
                             AppCard::radius);
        p.fillPath(shape, cardColor());
        p.setPen(QPen(i == current_ && hasFocus() ? accentColor() : AppCard::borderColor(),
                      i == current_ && hasFocus() ? 2 : 1));
        p.drawPath(shape);

        const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const QString method = textOf(sale, QStringLiteral("method"));
        icon(methodIcon(method), methodColor(method), 18)
            .paint(&p, QRect(inner.left(), inner.top() + 3, 18, 18));
        p.setPen(muted);
        p.setFont(fontOf(13, 500));
        // The text starts after the 18 px icon and a 6 px gap. Time and amount share this
        // rectangle, one aligned left and the other right.
        const QRect top(inner.left() + 24, inner.top(), inner.width() - 24, kTopRow);
        p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                   personSaleTimeText(textOf(sale, QStringLiteral("created_at")), days_));
        p.setPen(textColor());
        p.setFont(fontOf(16, 800));
        p.drawText(top, Qt::AlignRight | Qt::AlignVCenter,
                   formatSantim(intOf(sale, QStringLiteral("bill_santim"))));

        int y = inner.top() + kTopRow + 4;
        const QFont linesFont = fontOf(14, 400);
        const int spacing = QFontMetrics(linesFont).lineSpacing();
        p.setFont(linesFont);
        for (const QString& line : wrappedLines(saleLinesText(sale), linesFont, inner.width())) {
            p.drawText(QRect(inner.left(), y, inner.width(), spacing),
                       Qt::AlignLeft | Qt::AlignVCenter, line);
            y += spacing;
        }
        // An empty text draws nothing, but cardHeight() has counted one row for it, so y moves on
        // and the payer row stays in its place.
        if (wrappedLines(saleLinesText(sale), linesFont, inner.width()).isEmpty()) y += spacing;
        const QString payer = payerOf(sale);
        if (!payer.isEmpty()) {
            p.setPen(muted);
            p.setFont(fontOf(12, 400));
            p.drawText(QRect(inner.left(), y, inner.width(), kPayerRow),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       zamo::tr("From {name}", {{"name", payer}}));
        }

        const SaleStatusChip chip = saleStatusChip(sale);
        const QColor chipColor = toneColor(chip.tone);
        p.setFont(tagFont(font()));
        const QFontMetrics tagMetrics(p.font());
        const QSize tag = tagSize(tagMetrics, chip.text, true);
        // Measured from the card's bottom, not from y, so the status chip lies in the same row as
        // the tip pill however many text lines come before.
        const QRect chipBox(inner.left(),
                            inner.bottom() - kChipRow + 1 + (kChipRow - tag.height()) / 2,
                            tag.width(), tag.height());
        paintTag(p, chipBox, chip.text, chipColor, icon(chip.icon, chipColor, 14), false,
                 devicePixelRatioF());

        const QRect pill = tipRect(i);
        if (!pill.isNull()) {
            const bool editable = tipEditable(sale, canEditTips_);
            p.setPen(Qt::NoPen);
            p.setBrush(colorWithOpacity(accentColor(), 0.12));
            p.drawRoundedRect(QRectF(pill), pill.height() / 2.0, pill.height() / 2.0);
            p.setPen(accentColor());
            p.setFont(fontOf(14, 700));
            // The 28 on the right is a 4 px gap, the 16 px icon and 8 px of padding. In a pill
            // from 250 to 345 the text runs from 258 to 317 and the icon from 322 to 337.
            const QRect text = pill.adjusted(8, 0, editable ? -28 : -8, 0);
            p.drawText(text, Qt::AlignCenter, tipText(sale));
            if (editable)
                icon(QStringLiteral("edit"), accentColor(), 16)
                    .paint(&p,
                           QRect(text.right() + 5, pill.top() + (pill.height() - 16) / 2, 16, 16));
        }
        p.restore();
    }
}

void SaleCardList::mouseReleaseEvent(QMouseEvent* event) {
    const int index = cardAt(event->position().toPoint().y());
    if (index < 0) return;
    // A press anywhere on a card makes it current; only one on an editable pill goes on to emit
    // tipPressed.
    setCurrent(index);
    if (tipRect(index).contains(event->position().toPoint()) &&
        tipEditable(sales_.at(index), canEditTips_))
        Q_EMIT tipPressed(sales_.at(index));
}

// Gives the keyboard the same reach as the mouse. With nothing selected, current_ is -1 and both
// arrows lead to the first card. At either end the index stays put, and the key still counts as
// handled, so it does not pass on to the parent.
void SaleCardList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
            if (!sales_.isEmpty()) setCurrent(std::min<int>(int(sales_.size()) - 1, current_ + 1));
            return;
        case Qt::Key_Up:
            if (!sales_.isEmpty()) setCurrent(std::max(0, current_ - 1));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (current_ >= 0 && current_ < sales_.size() &&
                tipEditable(sales_.at(current_), canEditTips_))
                Q_EMIT tipPressed(sales_.at(current_));
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// --- the page ---------------------------------------------------------------------------------

StaffSalesPage::StaffSalesPage(QJsonObject person, QWidget* parent)
    : QWidget(parent), person_(std::move(person)) {
    setObjectName(QStringLiteral("staffSalesPage"));
    QVBoxLayout* column = scrollingColumn(this, 760, QMargins(16, 0, 16, 16));
    column->setSpacing(0);

    // The slot keeps the header's place in the column, since render() replaces the header widget
    // each time; totalsSlot_ does the same for the totals.
    headerSlot_ = new QVBoxLayout;
    headerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(headerSlot_);
    column->addSpacing(10);

    auto* periods = new QWidget;
    auto* periodRow = new FlowRow(periods, 6);
    const QList<std::pair<int, QString>> periodChoices{
        {1, zamo::tr("Today")}, {7, zamo::tr("7 days")}, {30, zamo::tr("30 days")}};
    for (const auto& [n, label] : periodChoices) {
        // The number of days is part of the object name, and render() compares that name with
        // days_ to find the checked chip. The sort chips work the same way with their key.
        QAbstractButton* chip = chipFor(QStringLiteral("staffSalesDays_%1").arg(n), label, periods);
        // A plain copy for the lambda, since structured bindings could not be captured before
        // C++20.
        const int days = n;
        connect(chip, &QAbstractButton::clicked, this, [this, days] { setDays(days); });
        periodRow->addWidget(chip);
        periodChips_ << chip;
    }
    column->addWidget(periods);

    totalsSlot_ = new QVBoxLayout;
    totalsSlot_->setContentsMargins(0, 10, 0, 0);
    column->addLayout(totalsSlot_);
    column->addSpacing(10);

    auto* sortBox = new QWidget;
    auto* sortRow = new QHBoxLayout(sortBox);
    sortRow->setContentsMargins(0, 0, 0, 0);
    sortRow->setSpacing(6);
    sortRow->addWidget(themeLabel(QStringLiteral("staffSalesSortLabel"), zamo::tr("Sort:"),
                                  mutedTextColor, 13, 500));
    const QList<std::pair<QString, QString>> sorts{{QStringLiteral("new"), zamo::tr("Newest")},
                                                   {QStringLiteral("old"), zamo::tr("Oldest")},
                                                   {QStringLiteral("high"), zamo::tr("Highest")},
                                                   {QStringLiteral("low"), zamo::tr("Lowest")}};
    for (const auto& [key, label] : sorts) {
        QAbstractButton* chip = chipFor(QStringLiteral("staffSalesSort_") + key, label, sortBox);
        const QString k = key;
        connect(chip, &QAbstractButton::clicked, this, [this, k] { setSort(k); });
        sortRow->addWidget(chip);
        sortChips_ << chip;
    }
    sortRow->addStretch();
    auto* sortScroll = new QScrollArea;
    sortScroll->setObjectName(QStringLiteral("staffSalesSortRow"));
    sortScroll->setFrameShape(QFrame::NoFrame);
    sortScroll->setWidgetResizable(true);
    sortScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sortScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sortScroll->setWidget(sortBox);
    // Holds the scroll area to the height of its one row; left free, it could take vertical room
    // from the column.
    sortScroll->setFixedHeight(sortBox->sizeHint().height() + 4);
    sortScroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(sortScroll);
    column->addSpacing(6);

    busyBox_ = new QWidget;
    auto* busyColumn = new QVBoxLayout(busyBox_);
    busyColumn->setContentsMargins(0, 32, 0, 32);
    busyColumn->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
    column->addWidget(busyBox_);
    empty_ = themeLabel(QStringLiteral("staffSalesEmpty"), zamo::tr("No sales in this time."),
                        mutedTextColor, 14, 500);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(0, 32, 0, 32);
    column->addWidget(empty_);
    cards_ = new SaleCardList;
    connect(cards_, &SaleCardList::tipPressed, this, [this](const QJsonObject& sale) {
        // The zero timer lets the card list finish its mouse or key handler before the dialog
        // opens. The sale is captured by copy, because a reload replaces the list it came from.
        QTimer::singleShot(0, this, [this, sale] { correctTip(sale); });
    });
    column->addWidget(cards_);
    column->addStretch();

    // Comes last, as render() uses the slots, chips, spinner, empty text and cards made above.
    render();
    loadStaffSales();
}

StaffSalesPage::~StaffSalesPage() {
    *alive_ = false;
}

// Fetches the period in days_ and redraws. Without a path it returns before setting busy_, and
// loaded() is not emitted. A failed request leaves data_ as it was, but still clears busy_,
// redraws and emits loaded().
QCoro::Task<> StaffSalesPage::loadStaffSales() {
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> path = staffSalesPath(person_, days_);
    if (!path) co_return;
    busy_ = true;
    render();
    try {
        const QJsonValue reply = co_await api().apiGet(*path);
        if (!*alive) co_return;
        // A reply that is not an object becomes an empty one; data_ is then set, so the page shows
        // the empty text and not the spinner.
        data_ = reply.toObject();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
    busy_ = false;
    render();
    Q_EMIT loaded();
}

// Takes the same path as a successful load, without a request and without emitting loaded().
void StaffSalesPage::showReply(const QJsonObject& reply) {
    data_ = reply;
    busy_ = false;
    render();
}

void StaffSalesPage::setDays(int days) {
    days_ = days;
    // Marks the chosen chip at once, even when loadStaffSales() finds no path and returns before
    // its own render.
    render();
    loadStaffSales();
}

void StaffSalesPage::setSort(const QString& sort) {
    // Sorting works on the reply already held, so no request is needed.
    sort_ = sort;
    render();
}

// Asks for the new tip, sends it and reloads, so that totals and cards come from the server and
// not from a local change. The sale is taken by value to last through the waits.
QCoro::Task<> StaffSalesPage::correctTip(QJsonObject sale) {
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> path = tipCorrectionPath(sale);
    if (!path) co_return;
    // The dialog is a child of the page and can be deleted with it while open; the QPointer then
    // turns null.
    QPointer<TipCorrectionDialog> dialog = new TipCorrectionDialog(sale, this);
    const int answer = co_await openAndWait(dialog);
    if (!*alive || !dialog) co_return;
    // The fields are read before the dialog is given up for deletion, since it may be gone after
    // the next wait.
    const std::optional<qint64> tip = typedTipSantim(dialog->tipField()->text());
    const QString reason = dialog->reasonField()->text();
    dialog->deleteLater();
    // Tests whether an amount was read, not whether it is above zero: a tip read as 0 is still
    // sent. Cancelling, or a text that yields no amount, ends here without a request.
    if (answer != QDialog::Accepted || !tip) co_return;
    const QJsonObject body = tipCorrectionBody(*tip, reason);
    try {
        co_await api().apiPatch(*path, body);
        if (!*alive) co_return;
        Q_EMIT tipSaved();
        co_await loadStaffSales();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
}

QWidget* StaffSalesPage::buildHeader() {
    // The reply's own record of the person wins once there is one; until then the header shows
    // what the caller passed in.
    const QJsonValue given = data_ ? data_->value(QStringLiteral("employee")) : QJsonValue();
    const QJsonObject person = given.isObject() ? given.toObject() : person_;
    const QString phone = textOf(person, QStringLiteral("phone")).trimmed();

    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new PersonAvatar(person, 19), 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    who->addWidget(themeLabel(QStringLiteral("staffSalesName"),
                              textOf(person, QStringLiteral("name")), textColor, 21, 800));
    who->addWidget(
        themeLabel(QStringLiteral("staffSalesWord"), staffWord(), mutedTextColor, 13, 400));
    if (!phone.isEmpty())
        who->addWidget(themeLabel(QStringLiteral("staffSalesPhone"), phone, textColor, 14, 600));
    row->addLayout(who, 1);
    if (!phone.isEmpty()) {
        auto* call = new IconButton(QStringLiteral("call"), zamo::tr("Call"));
        call->setObjectName(QStringLiteral("staffSalesCall"));
        connect(call, &QAbstractButton::clicked, this, [phone] { callPhone(phone); });
        row->addWidget(call, 0, Qt::AlignTop);
    }
    column->addLayout(row);

    auto* chips = new QWidget;
    auto* flow = new FlowRow(chips, 6);
    const qint64 pct = intOf(person, QStringLiteral("commission_pct"));
    if (pct > 0)
        flow->addWidget(new TagChip(zamo::tr("{pct}% commission", {{"pct", pct}}), accentColor(),
                                    icon(QStringLiteral("percent"), accentColor(), 14)));
    if (flagOf(person, QStringLiteral("staff_app")))
        flow->addWidget(new TagChip(zamo::tr("Uses the staff app"), infoColor(),
                                    icon(QStringLiteral("smartphone"), infoColor(), 14)));
    if (!textOf(person, QStringLiteral("telegram_id")).isEmpty())
        flow->addWidget(new TagChip(zamo::tr("Telegram reports"), telegramColor(),
                                    icon(QStringLiteral("send"), telegramColor(), 14)));
    // Known only from the reply, so before the first load it counts as 0 and no chip appears.
    const qint64 unpaid = data_ ? intOf(*data_, QStringLiteral("tips_unpaid_santim")) : 0;
    if (unpaid > 0)
        flow->addWidget(
            new TagChip(zamo::tr("Tips to pay out {amount}", {{"amount", formatSantim(unpaid)}}),
                        warningColor()));
    if (flow->count() > 0) {
        column->addSpacing(10);
        column->addWidget(chips);
    } else {
        // The container has no parent until it is added to the column, so an unused one has to be
        // deleted by hand.
        delete chips;
    }
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("staffSalesHeader"));
    return card;
}

QWidget* StaffSalesPage::buildTotals(const QJsonObject& totals) {
    auto* inside = new QWidget;
    auto* row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    // Adds one figure to the row, all with the same stretch. An empty second line adds no label,
    // which is how the tips column goes without one.
    const auto columnOf = [&](const QString& key, const QString& label, const QString& value,
                              const QString& second) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("staffSalesTotal_") + key);
        auto* c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(2);
        c->addWidget(themeLabel(QStringLiteral("staffSalesTotalLabel_") + key, label,
                                mutedTextColor, 12, 400));
        c->addWidget(
            themeLabel(QStringLiteral("staffSalesTotalValue_") + key, value, accentColor, 17, 800));
        if (!second.isEmpty())
            c->addWidget(themeLabel(QStringLiteral("staffSalesTotalSecond_") + key, second,
                                    mutedTextColor, 11, 400));
        row->addWidget(box, 1, Qt::AlignTop);
    };
    columnOf(QStringLiteral("sales"), zamo::tr("Sales"),
             QString::number(intOf(totals, QStringLiteral("sales"))),
             formatSantim(intOf(totals, QStringLiteral("sales_santim"))));
    columnOf(QStringLiteral("tips"), zamo::tr("Tips"),
             formatSantim(intOf(totals, QStringLiteral("tips_santim"))), {});
    columnOf(QStringLiteral("proven"), zamo::tr("Proven"),
             QString::number(intOf(totals, QStringLiteral("verified"))), provenSecondLine(totals));
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("staffSalesTotals"));
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return card;
}

// Brings the whole page in line with its state; every change of state ends in a call to it. Header
// and totals are built anew, while the chips, spinner, empty text and card list stay and are only
// updated.
void StaffSalesPage::render() {
    QWidget* header = buildHeader();
    if (header_) {
        // deleteLater() acts only when the event loop runs again, so the old header is hidden
        // first and is not seen beside the new one.
        header_->hide();
        header_->deleteLater();
    }
    header_ = header;
    headerSlot_->addWidget(header_);

    // The checked state is set from days_, not left to the click, so exactly the chip in force is
    // marked even if a click toggled another state.
    for (QAbstractButton* chip : std::as_const(periodChips_))
        chip->setChecked(chip->objectName() == QStringLiteral("staffSalesDays_%1").arg(days_));
    for (QAbstractButton* chip : std::as_const(sortChips_))
        chip->setChecked(chip->objectName() == QStringLiteral("staffSalesSort_") + sort_);

    if (totals_) {
        totals_->hide();
        totals_->deleteLater();
        totals_ = nullptr;
    }
    const QJsonValue totals = data_ ? data_->value(QStringLiteral("totals")) : QJsonValue();
    if (totals.isObject()) {
        totals_ = buildTotals(totals.toObject());
        totalsSlot_->addWidget(totals_);
    }

    QList<QJsonObject> sales;
    if (data_)
        for (const QJsonValue& v : listOf(*data_, QStringLiteral("sales"))) sales << v.toObject();
    // The spinner is for the time before any reply; a later reload keeps the old cards on screen.
    // Once data is there, either the empty text or the cards show. After a first load that failed,
    // none of the three does.
    busyBox_->setVisible(busy_ && !data_);
    empty_->setVisible(data_.has_value() && sales.isEmpty());
    const bool canEdit = data_ && flagOf(*data_, QStringLiteral("can_edit_tips"));
    cards_->setSales(sortedSales(std::move(sales), sort_), days_, canEdit);
    // Read after setSales(), so it reflects the new list.
    cards_->setVisible(!cards_->sales().isEmpty());
}

// --- the tip dialog ---------------------------------------------------------------------------

TipCorrectionDialog::TipCorrectionDialog(const QJsonObject& sale, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("tipCorrectionDialog"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("tipCorrectionTitle"), zamo::tr("Correct the tip"));
    auto* text =
        themeLabel(QStringLiteral("tipCorrectionText"), tipDialogText(sale), textColor, 14, 400);
    column->addWidget(text);
    column->addSpacing(10);
    tip_ = hintField(QStringLiteral("tipCorrectionTip"));
    tip_->setText(tipFieldText(intOf(sale, QStringLiteral("tip_santim"))));
    // Only steers on-screen keyboards and checks nothing; the text is parsed by typedTipSantim()
    // after the dialog closes.
    tip_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* tipRow = new QWidget;
    auto* tipLayout = new QHBoxLayout(tipRow);
    tipLayout->setContentsMargins(0, 0, 0, 0);
    tipLayout->addWidget(tip_, 1);
    tipLayout->addWidget(themeLabel(QStringLiteral("tipCorrectionSuffix"), zamo::tr("Birr"),
                                    mutedTextColor, 14, 500));
    column->addWidget(captioned(zamo::tr("Tip"), tipRow));
    tip_->setAccessibleName(zamo::tr("Tip"));
    column->addSpacing(8);
    reason_ = hintField(QStringLiteral("tipCorrectionReason"), zamo::tr("Gave change back"));
    column->addWidget(captioned(zamo::tr("Why? (kept in the history)"), reason_));
    reason_->setAccessibleName(zamo::tr("Why? (kept in the history)"));
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("tipCorrection"), zamo::tr("Save"));
    // accept() yields QDialog::Accepted, the one answer for which correctTip() goes on to save.
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    tip_->setFocus();
}

// --- the sheet ----------------------------------------------------------------------------------

namespace {

// The bar at the sheet's top that drags its height.
class SheetHandle : public QWidget {
public:
    explicit SheetHandle(PersonSalesSheet* sheet) : QWidget(sheet), sheet_(sheet) {
        setObjectName(QStringLiteral("staffSalesHandle"));
        setFixedHeight(20);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(lineColor());
        p.drawRoundedRect(QRectF((width() - 40) / 2.0, 8, 40, 4), 2, 2);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Global coordinates are needed because the handle moves with the sheet during the drag,
        // so positions relative to it would shift under the pointer.
        startY_ = e->globalPosition().y();
        startHeight_ = sheet_->height();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        // Screen y grows downwards, so moving up makes the sheet taller: from 600 high, a move
        // from y = 500 to 450 asks for 600 + 50 = 650. dragTo() applies the limits.
        sheet_->dragTo(startHeight_ - int(e->globalPosition().y() - startY_));
    }

private:
    PersonSalesSheet* sheet_;
    double startY_ = 0;
    int startHeight_ = 0;
};

// Share of heights is taken from the parent's window; without a parent, 800 stands in for it.
int windowHeightOf(const QWidget* sheet) {
    const QWidget* parent = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    return parent ? parent->height() : 800;
}

}  // namespace

PersonSalesSheet::PersonSalesSheet(const QJsonObject& person, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("personSalesSheet"));
    setAccessibleName(textOf(person, QStringLiteral("name")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 8, 0);
    top->addSpacing(40);
    top->addWidget(new SheetHandle(this), 1);
    auto* close = new IconButton(QStringLiteral("close"), zamo::tr("Close"));
    close->setObjectName(QStringLiteral("staffSalesClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    column->addLayout(top);
    page_ = new StaffSalesPage(person, this);
    column->addWidget(page_, 1);
    const QWidget* window = parent ? parent->window() : nullptr;
    const int width = window ? std::min(760, window->width()) : 480;
    // The size has to be set before the move below, which uses height().
    resize(width, windowHeightOf(this) * 85 / 100);
    if (window) {
        // The dialog is a window of its own and needs screen coordinates. Over a window of 1000 by
        // 800, the sheet is 760 by 680 and starts 120 px from the window's left and top, so its
        // lower edge meets the window's.
        const QPoint bottom = window->mapToGlobal(QPoint(window->width() / 2, window->height()));
        move(bottom.x() - width / 2, bottom.y() - height());
    }
}

int PersonSalesSheet::minimumSheetHeight() const {
    // In a window 800 high the sheet may be dragged between 200 and, by the next method, 760.
    return windowHeightOf(this) * 25 / 100;
}

int PersonSalesSheet::maximumSheetHeight() const {
    return windowHeightOf(this) * 95 / 100;
}

void PersonSalesSheet::dragTo(int h) {
    const int held = std::clamp(h, minimumSheetHeight(), maximumSheetHeight());
    const int bottom = geometry().bottom();
    // The lower edge stays where it is and only the top moves. bottom() is the last row inside,
    // hence the + 1: with bottom 799 and 600 held, the sheet starts at 200.
    setGeometry(x(), bottom - held + 1, width(), held);
}

QCoro::Task<> showPersonSalesSheet(QWidget* context, QJsonObject person) {
    auto* sheet = new PersonSalesSheet(person, context ? context->window() : nullptr);
    // The sheet deletes itself on closing, so it must not be used after the wait below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    co_await openAndWait(sheet);
}

}  // namespace zamo
