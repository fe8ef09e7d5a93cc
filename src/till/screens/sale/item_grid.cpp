/*
 * Draws a catalogue as a grid of tappable tiles while creating widgets only for the rows near the
 * visible area. setItems supplies the catalogue and setShown the indexes to display; relayout then
 * computes each row's top and height, and placeTiles assigns pooled tiles to the rows in reach.
 * Scrolling, resizing and showing lead back to placeTiles, which fills the same tiles with other
 * items. A tile therefore reports the id it holds at the moment of the click, and the grid passes
 * that on as its own signal.
 */
#include "till/screens/sale/item_grid.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "till/sale/sale_builder_model.h"
#include "till/screens/sale/second_gesture.h"

namespace zamo {

namespace {

constexpr int kPad = 10;
constexpr int kSide = 34;  // the add sign, or the quantity and its minus
// Leaves room for the right-hand side beside a one-line name: the minus button starts at kPad + 30
// = 40 and ends at 66.
constexpr int kMinHeight = 78;
constexpr int kMaxLines = 4;
constexpr int kRadius = 14;

QFont nameFont() {
    QFont f;
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    return f;
}

QFont priceFont() {
    QFont f;
    f.setPixelSize(13);
    return f;
}

// A tile 120 px wide leaves 120 - 20 - 34 = 66 px for the name. Measuring and painting both use
// this width, so the lines counted are the lines drawn.
int nameWidth(int tileWidth) {
    return std::max(20, tileWidth - 2 * kPad - kSide);
}

// The name's lines as drawn, the last one cut with an ellipsis when there is more.
QStringList layoutName(const QString& name, const QFont& font, int width) {
    QStringList lines;
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < kMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The line has no text range until its width is set, so textStart and textLength are read
        // only afterwards.
        line.setLineWidth(width);
        lines << name.mid(line.textStart(), line.textLength());
        // On the fourth line, if text is left over, the line is rebuilt from everything that
        // remains, so the ellipsis falls where the width runs out and not at the last word break.
        if (lines.size() == kMaxLines && line.textStart() + line.textLength() < name.size())
            lines.last() =
                QFontMetrics(font).elidedText(name.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    // Even an empty name counts as one line; callers rely on a result from 1 to kMaxLines.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

}  // namespace

// --- ItemTile

ItemTile::ItemTile(QWidget* parent)
    : QAbstractButton(parent), minus_(new QToolButton(this)), gesture_(new SecondGesture(this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    minus_->setIcon(zamo::icon(QStringLiteral("remove"), Qt::white, 16));
    minus_->setAutoRaise(true);
    minus_->setFixedSize(26, 26);
    minus_->setToolTip(zamo::tr("One less"));
    minus_->setAccessibleName(minus_->toolTip());
    minus_->setCursor(Qt::PointingHandCursor);
    // Reads id_ when clicked, because a pooled tile shows different items over time.
    connect(minus_, &QToolButton::clicked, this, [this] { Q_EMIT minusClicked(id_); });
    connect(gesture_, &SecondGesture::triggered, this, [this] {
        // The gesture does nothing on an item that is not in the cart.
        if (quantity_ > 0) Q_EMIT removeAsked(id_);
    });
}

// Rewrites everything that depends on the item, since the tile may have shown another one before.
// A new per-item property must be set here too, or it would linger from the previous item.
void ItemTile::showItem(const CatalogItem& item, int quantity) {
    id_ = item.id;
    name_ = item.name;
    price_ = formatSantim(item.priceSantim);
    quantity_ = quantity;
    const QString id = QString::number(id_);
    setObjectName(QStringLiteral("itemTile-") + id);
    minus_->setObjectName(QStringLiteral("itemMinus-") + id);
    minus_->setVisible(quantity_ > 0);
    QStringList spoken{name_, price_};
    if (quantity_ > 0) spoken << QStringLiteral("×") + QString::number(quantity_);
    setAccessibleName(zamo::joinList(spoken));
    placeMinus();
    update();
}

// The sum has to follow paintEvent: padding, name lines, a gap of 4, the price, padding. A change
// in one without the other would cut off the price or leave it adrift.
int ItemTile::heightFor(int lines) {
    const int name = QFontMetrics(nameFont()).lineSpacing() * lines;
    const int price = QFontMetrics(priceFont()).lineSpacing();
    return std::max(kMinHeight, kPad + name + 4 + price + kPad);
}

int ItemTile::nameLines(const QString& name, int tileWidth) {
    const QFont font = nameFont();
    const int width = nameWidth(tileWidth);
    // Most names fit one line; only the others are laid out.
    if (QFontMetrics(font).horizontalAdvance(name) <= width) return 1;
    return int(layoutName(name, font, width).size());
}

void ItemTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeMinus();
}

void ItemTile::placeMinus() {
    // Centres the 26 px button in the side strip: at a tile width of 120, x = 120 - 10 - 34 + 4 =
    // 80. Its top at 40 clears the quantity badge, which spans 10 to 34.
    minus_->move(width() - kPad - kSide + (kSide - minus_->width()) / 2, kPad + 30);
}

void ItemTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor();
    const bool inCart = quantity_ > 0;
    const qreal border = inCart ? 2 : 1;
    // Moved inward by half the pen width, so the whole border lies inside the tile and is not
    // clipped.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(inCart ? accent : lineColor(), border));
    p.setBrush(inCart ? colorWithOpacity(accent, 0.14) : cardColor());
    // Overrides the brush chosen above while the tile is pressed.
    if (isDown()) p.setBrush(colorWithOpacity(accent, inCart ? 0.24 : 0.08));
    p.drawRoundedRect(frame, kRadius, kRadius);
    if (hasFocus()) {
        p.setPen(QPen(accent, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(3, 3, -3, -3), kRadius - 3, kRadius - 3);
    }

    const QFont nf = nameFont();
    const QFontMetrics nm(nf);
    p.setFont(nf);
    p.setPen(textColor());
    int y = kPad;
    for (const QString& line : layoutName(name_, nf, nameWidth(width()))) {
        p.drawText(QRect(kPad, y, nameWidth(width()), nm.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter, line.trimmed());
        y += nm.lineSpacing();
    }
    p.setFont(priceFont());
    p.setPen(mutedTextColor());
    p.drawText(QRect(kPad, y + 4, nameWidth(width()), QFontMetrics(priceFont()).lineSpacing()),
               Qt::AlignLeft | Qt::AlignVCenter, price_);

    const int side = width() - kPad - kSide;
    if (!inCart) {
        paintIcon(p, QRectF(side + (kSide - 22) / 2.0, kPad, 22, 22), QStringLiteral("add"),
                  mutedTextColor());
        return;
    }
    QFont bf;
    bf.setPixelSize(13);
    bf.setWeight(QFont::ExtraBold);
    const QString badge = QStringLiteral("×") + QString::number(quantity_);
    // The badge grows to the left with its number, as its right edge stays at the padding.
    const int badgeWidth = std::max(26, QFontMetrics(bf).horizontalAdvance(badge) + 10);
    const QRectF badgeRect(width() - kPad - badgeWidth, kPad, badgeWidth, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(badgeRect, 12, 12);
    p.setFont(bf);
    p.setPen(Qt::white);
    p.drawText(badgeRect, Qt::AlignCenter, badge);
    // The minus button's round ground; the button draws its sign.
    p.setPen(Qt::NoPen);
    p.setBrush(colorWithOpacity(accent, 0.85));
    // Taken from the button's geometry, so the circle follows placeMinus. Child widgets paint
    // after their parent, which puts the sign on top.
    p.drawEllipse(QRectF(minus_->geometry()));
}

// --- ItemGrid

ItemGrid::ItemGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("itemGrid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The list is borrowed, not copied, and must outlive its use here. The cached line counts belong
// to the old list and are dropped. Nothing is laid out yet: setShown has to follow, because shown_
// still holds indexes into the former list.
void ItemGrid::setItems(const QList<CatalogItem>* items) {
    items_ = items;
    lines_.clear();
    linesWidth_ = -1;
}

// The indexes must be valid for the current items. The quantity function is kept and called each
// time tiles are placed, scrolling included, so what it captures must stay alive. Calling this
// again is also how changed quantities reach the tiles.
void ItemGrid::setShown(QList<int> shown, std::function<int(qint64)> quantity) {
    shown_ = std::move(shown);
    quantity_ = std::move(quantity);
    relayout();
}

int ItemGrid::columns() const {
    return itemGridColumns(width());
}

int ItemGrid::tileWidth() const {
    const int c = columns();
    return std::max(1, (width() - (c - 1) * gap) / c);
}

// Cached by the index in the catalogue, not by the position on screen, so another filter at the
// same width reuses the counts. A new tile width discards them all, as names wrap differently.
int ItemGrid::linesOf(int index, int tileWidth) const {
    if (tileWidth != linesWidth_) {
        lines_.clear();
        linesWidth_ = tileWidth;
    }
    auto found = lines_.constFind(index);
    if (found != lines_.cend()) return *found;
    const int n = ItemTile::nameLines((*items_)[index].name, tileWidth);
    lines_.insert(index, n);
    return n;
}

QList<ItemGrid::Row> ItemGrid::rowsFor(int width) const {
    QList<Row> rows;
    if (!items_ || shown_.isEmpty() || width <= 0) return rows;
    const int c = itemGridColumns(width);
    // The same formula as tileWidth, but for the width passed in; the two must stay equal, or rows
    // would be measured for tiles of another size. Three columns, for example, lose two gaps
    // before the division.
    const int tw = std::max(1, (width - (c - 1) * gap) / c);
    // Heights by line count, measured once: the rows of a filter cost a lookup per item.
    QList<int> heights(kMaxLines + 1);
    for (int l = 1; l <= kMaxLines; ++l) heights[l] = ItemTile::heightFor(l);
    int top = 0;
    for (qsizetype i = 0; i < shown_.size(); i += c) {
        // The tallest tile sets the height for its whole row.
        int h = 0;
        for (qsizetype j = i; j < std::min(shown_.size(), i + c); ++j)
            h = std::max(h, heights[linesOf(shown_[j], tw)]);
        rows << Row{top, h};
        top += h + gap;
    }
    return rows;
}

QSize ItemGrid::sizeHint() const {
    return {400, minimumHeight()};
}

void ItemGrid::relayout() {
    rows_ = rowsFor(width());
    // Recorded before the minimum height changes, so the resize this may cause finds the same
    // width and does not lay out again.
    laidOutWidth_ = width();
    // Ends at the last row's bottom edge, without a gap after it.
    const int h = rows_.isEmpty() ? 0 : rows_.last().top + rows_.last().height;
    if (minimumHeight() != h) setMinimumHeight(h);
    updateGeometry();
    placeTiles();
}

void ItemGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the width affects columns and wrapping; a change of height just alters which rows are
    // in reach.
    if (width() != laidOutWidth_) {
        relayout();
    } else {
        placeTiles();
    }
}

void ItemGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchAncestors();
    placeTiles();
}

bool ItemGrid::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) watchAncestors();
    return QWidget::event(event);
}

// Starts over each time, because the chain of parents may have changed. The QPointers skip former
// ancestors that have since been destroyed.
void ItemGrid::watchAncestors() {
    for (const QPointer<QWidget>& w : watched_)
        if (w) w->removeEventFilter(this);
    watched_.clear();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_ << w;
    }
}

bool ItemGrid::eventFilter(QObject*, QEvent* event) {
    // A scroll moves the grid's holder; what is in view changes with it.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
        event->type() == QEvent::Show)
        placeTiles();
    // The ancestors still get their events; the grid only listens.
    return false;
}

QRect ItemGrid::inView() const {
    // The grid clipped by every holder up to the window, in the grid's own coordinates (a
    // window that is still being shown has no visible region yet, but its geometry is set).
    QRect view = rect();
    QPoint offset;
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        // With the grid at y = -300 in a parent 500 px tall, the offset is -300 and the clip
        // covers 300 to 799 in grid coordinates.
        view &= QRect(-offset, w->parentWidget()->size());
    }
    return view;
}

void ItemGrid::placeTiles() {
    // placing_ keeps a call that arrives during placement from reassigning the pool halfway
    // through.
    if (placing_ || !items_) return;
    placing_ = true;
    // A hidden grid gets an empty view, so the loop at the end hides every pooled tile.
    QRect view = isVisible() ? inView() : QRect();
    if (!view.isEmpty()) {
        const QWidget* window = this->window();
        const int margin = window ? window->height() : 600;
        // One window height more above and below, so nearby rows already have tiles when a scroll
        // begins.
        view.adjust(0, -margin, 0, margin);
    }
    const int c = columns();
    const int tw = tileWidth();
    int used = 0;
    if (!view.isEmpty()) {
        // The first row in view, found by its top.
        auto first = std::lower_bound(rows_.cbegin(), rows_.cend(), view.top(),
                                      [](const Row& r, int y) { return r.top + r.height < y; });
        // The search compares bottom edges, so a row that is only partly cut off at the top is
        // included. It needs rows_ in ascending order, as rowsFor builds it.
        for (auto row = first; row != rows_.cend() && row->top <= view.bottom(); ++row) {
            // Row 2 of a three-column grid starts at position 6 in shown_.
            const qsizetype start = (row - rows_.cbegin()) * c;
            for (qsizetype j = start; j < std::min(shown_.size(), start + c); ++j) {
                // The pool grows when the view needs more tiles and keeps them for reuse, so the
                // signals are connected once per tile.
                if (used == pool_.size()) {
                    auto* tile = new ItemTile(this);
                    connect(tile, &QAbstractButton::clicked, this,
                            [this, tile] { Q_EMIT tapped(tile->itemId()); });
                    connect(tile, &ItemTile::minusClicked, this, &ItemGrid::minusClicked);
                    connect(tile, &ItemTile::removeAsked, this, &ItemGrid::removeAsked);
                    pool_ << tile;
                }
                ItemTile* tile = pool_[used++];
                const CatalogItem& item = (*items_)[shown_[j]];
                tile->showItem(item, quantity_ ? quantity_(item.id) : 0);
                tile->setGeometry(int(j - start) * (tw + gap), row->top, tw, row->height);
                tile->show();
            }
        }
    }
    // Tiles left over are hidden and lose their object name, so a search by name does not find a
    // spare tile that still carries an item's name.
    for (qsizetype i = used; i < pool_.size(); ++i) {
        pool_[i]->hide();
        pool_[i]->setObjectName(QString());
    }
    placing_ = false;
}

// Finds an item only while it has a tile; null means it is filtered out or too far from the view.
ItemTile* ItemGrid::tileFor(qint64 itemId) const {
    for (ItemTile* t : pool_)
        if (!t->isHidden() && t->itemId() == itemId) return t;
    return nullptr;
}

// Includes the tiles placed in the extra margin above and below. isHidden reads a tile's own
// state, regardless of whether its parents are shown.
QList<ItemTile*> ItemGrid::tilesInView() const {
    QList<ItemTile*> out;
    for (ItemTile* t : pool_)
        if (!t->isHidden()) out << t;
    return out;
}

}  // namespace zamo
