/*
 * Shows priced items as painted cards in a list that can be searched and filtered. PriceListModel
 * keeps the full list and a second list of the row numbers that pass the filter, and itemAt() goes
 * from a visible row to its item. The delegate and the model's data() both take their wording from
 * priceCardTexts(), so the painted card and the accessible text agree. PriceListView ties them
 * together and emits itemOpened with the item behind the clicked or current row.
 */
#include "money/screens/price_list_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/icons.h"
#include "money/price_math.h"
#include "money/profit_prices.h"

namespace zamo {
namespace {

// The gap belongs to the row and not to the card: a row is 76 + 8 = 84 pixels high, and paint()
// leaves the last 8 empty.
constexpr int kCardHeight = 76;
constexpr int kGap = 8;
constexpr int kPadding = 16;

}  // namespace

// Turns the item's JSON into display strings and a profit colour. It runs on each paint and each
// text request, so it should stay cheap.
PriceCardTexts priceCardTexts(const QJsonObject& item) {
    PriceCardTexts t;
    t.name = textOf(item, "name");
    const QJsonValue cost = item.value("cost_santim");
    // A missing or null cost counts as not set, while a cost of 0 is a number and is shown as a
    // cost.
    t.noCost = !cost.isDouble();
    if (t.noCost) {
        t.costLine = zamo::tr("Cost not set");
    } else {
        t.costLine = zamo::tr("Cost") + u' ' + formatSantim(intOf(item, "cost_santim"));
        const QString mode = textOf(item, "price_mode");
        const QString rate = formatBpPlain(intOf(item, "price_pct_bp")) + u'%';
        // In other modes the line ends after the cost, since no rate made the price.
        if (mode == QLatin1String("markup"))
            t.costLine += QStringLiteral(" · ") + zamo::tr("Markup") + u' ' + rate;
        else if (mode == QLatin1String("margin"))
            t.costLine += QStringLiteral(" · ") + zamo::tr("Margin") + u' ' + rate;
    }
    t.price = formatSantim(intOf(item, "price_santim"));
    // Without a numeric profit, profitLine stays empty and profitColor stays invalid. Readers test
    // profitLine before they use either.
    if (item.value("profit_santim").isDouble()) {
        t.profitLine = formatSantim(intOf(item, "profit_santim")) + QStringLiteral(" · ") +
                       formatMarginPct(marginTenthsOf(item.value("margin_pct")));
        // The order matters: an item flagged both below cost and low margin gets the danger
        // colour.
        t.profitColor = flagOf(item, "below_cost")   ? dangerColor()
                        : flagOf(item, "low_margin") ? warningColor()
                                                     : accentColor();
    }
    return t;
}

// Replaces the list under the current search and filter. The row numbers are picked again inside
// the reset, because the old ones refer to the old list.
void PriceListModel::setItems(QList<QJsonObject> items) {
    beginResetModel();
    items_ = std::move(items);
    pick();
    endResetModel();
}

void PriceListModel::setFilter(const QString& search, const QString& filter) {
    // A reset makes the view drop its current item and selection, so a call that changes nothing
    // must not cause one. The page calls this on each refresh of its header.
    if (search == search_ && filter == filter_) return;
    beginResetModel();
    search_ = search;
    filter_ = filter;
    pick();
    endResetModel();
}

// Stores positions in items_ rather than copies of the items, and keeps their order. It must run
// after any change to items_, search_ or filter_, within a model reset.
void PriceListModel::pick() {
    shown_.clear();
    for (int i = 0; i < items_.size(); ++i)
        if (priceItemMatchesFilter(items_.at(i), search_, filter_)) shown_ << i;
}

// A valid parent means a card, and cards have no children in a flat list.
int PriceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

// Gives the whole card as one joined text for display and for assistive technology. The profit is
// left out when there is none, so no empty part is joined.
QVariant PriceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const PriceCardTexts t = priceCardTexts(itemAt(index.row()));
        QStringList parts{t.name, t.costLine, t.price};
        if (!t.profitLine.isEmpty()) parts << t.profitLine;
        return zamo::joinList(parts);
    }
    return {};
}

void PriceCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // itemAt() belongs to PriceListModel, so nothing is painted for another model, such as a proxy
    // placed in between.
    const auto* model = qobject_cast<const PriceListModel*>(index.model());
    if (!model) return;
    const PriceCardTexts t = priceCardTexts(model->itemAt(index.row()));
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The half pixels centre a one-pixel border on whole pixels. For a row 84 high the rectangle
    // is 84 - 0.5 - 8.5 = 75 high, and the border brings the card to 76.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -kGap - 0.5);
    const bool focused = option.state & QStyle::State_HasFocus;
    p->setPen(QPen(focused ? accentColor() : AppCard::borderColor(), focused ? 2 : 1));
    p->setBrush(option.state & QStyle::State_MouseOver ? colorWithOpacity(accentColor(), 0.05)
                                                       : cardColor());
    p->drawRoundedRect(card, 16, 16);

    const QRect inner = card.toRect().adjusted(kPadding, 10, -kPadding, -10);
    const int chevron = 20;
    paintIcon(*p,
              QRectF(inner.right() - chevron, inner.center().y() - chevron / 2, chevron, chevron),
              QStringLiteral("chevron_right"), mutedTextColor());
    // Keeps 28 pixels free on the right: 20 for the chevron and 8 for space.
    const QRect body = inner.adjusted(0, 0, -chevron - 8, 0);
    QFont bold = option.font;
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    QFont small = option.font;
    small.setPixelSize(12);
    QFont heavy = bold;
    heavy.setPixelSize(16);
    heavy.setWeight(QFont::ExtraBold);
    QFont smallBold = small;
    smallBold.setWeight(QFont::Bold);

    // The right side is as wide as the longer of price and profit, so the amounts are not cut. The
    // name and cost get the rest and are elided: with a body of 300 and amounts of 90, they have
    // 300 - 90 - 12 = 198 pixels.
    const int rightWidth = std::max(QFontMetrics(heavy).horizontalAdvance(t.price),
                                    QFontMetrics(smallBold).horizontalAdvance(t.profitLine));
    const QRect right(body.right() - rightWidth, body.top(), rightWidth, body.height());
    const QRect left(body.left(), body.top(), body.width() - rightWidth - 12, body.height());
    const int half = body.height() / 2;
    p->setFont(bold);
    p->setPen(textColor());
    p->drawText(QRect(left.left(), left.top(), left.width(), half),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(bold).elidedText(t.name, Qt::ElideRight, left.width()));
    p->setFont(small);
    p->setPen(t.noCost ? warningColor() : mutedTextColor());
    p->drawText(QRect(left.left(), left.top() + half, left.width(), half),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(t.costLine, Qt::ElideRight, left.width()));
    p->setFont(heavy);
    p->setPen(textColor());
    // With no profit line the price is centred over the full height instead of the upper half.
    p->drawText(QRect(right.left(), right.top(), right.width(),
                      t.profitLine.isEmpty() ? body.height() : half),
                Qt::AlignRight | Qt::AlignVCenter, t.price);
    if (!t.profitLine.isEmpty()) {
        p->setFont(smallBold);
        p->setPen(t.profitColor);
        p->drawText(QRect(right.left(), right.top() + half, right.width(), half),
                    Qt::AlignRight | Qt::AlignVCenter, t.profitLine);
    }
    p->restore();
}

QSize PriceCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kCardHeight + kGap};
}

PriceListView::PriceListView(QWidget* parent)
    : QListView(parent), model_(new PriceListModel(this)) {
    setObjectName(QStringLiteral("priceList"));
    setAccessibleName(zamo::tr("Prices"));
    setModel(model_);
    setItemDelegate(new PriceCardDelegate(this));
    // Lets the view measure one row for all. This is valid because sizeHint() returns the same
    // height for every item.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The cards take the list's width; a sideways bar only showed at its foot when a card
    // asked for a few pixels more than the view had.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Room under the last card, so the floating button never covers it.
    setViewportMargins(0, 0, 0, 96);
    // The index is a visible row, which itemAt() maps to the item. The signal carries a reference
    // into the model's list, so a receiver that waits or reloads needs its own copy.
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT itemOpened(model_->itemAt(index.row())); });
}

// Opens the current card from the keyboard and keeps the key from the base class. Other keys, and
// these three when no card is current, go on to QListView.
void PriceListView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                              event->key() == Qt::Key_Space)) {
        Q_EMIT itemOpened(model_->itemAt(current.row()));
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace zamo
