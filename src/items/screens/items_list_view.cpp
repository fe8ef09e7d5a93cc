/*
 * Turns item records into rows of painted tiles and turns mouse releases on those tiles into
 * signals. The model holds two parallel lists, records and the keys derived from them, so each
 * write to a record has to refresh the keys of the same row. The proxy decides which rows appear
 * and in what order from the keys alone, while the delegate fetches the whole record and the
 * online state through the model's roles. Nothing here changes an item in answer to a press: the
 * delegate emits a signal, and new state comes back in through setItems, mergeInto or
 * setOnlineShown, which notify the views.
 */
#include "items/screens/items_list_view.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "core/api/api_session.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/icons.h"
#include "core/ui/tag_chip.h"
#include "core/ui/thumbnail_loader.h"

namespace zamo {

QColor tagToneColor(TagTone tone) {
    switch (tone) {
        case TagTone::Blue:
            return infoColor();
        case TagTone::Amber:
            return warningColor();
        case TagTone::Red:
            return dangerColor();
        case TagTone::Muted:
            break;
    }
    // Muted shares this return with any value outside the enum. With no default label in the
    // switch, a compiler can still warn when a new tone is left unhandled.
    return mutedTextColor();
}

// --- model -------------------------------------------------------------------------------

ItemsListModel::ItemsListModel(QObject* parent) : QAbstractListModel(parent) {}

// Reads positions_, so that must already match the current categories. The last key, onlineShown,
// always starts empty because it is not part of the record; callers that rebuild keys have to put
// it back themselves.
ItemsListModel::Keys ItemsListModel::keysOf(const ItemRecord& item) const {
    return {itemName(item), itemCategory(item), itemListedOnline(item),
            categoryPosition(item, positions_), std::nullopt};
}

void ItemsListModel::setItems(QList<ItemRecord> items, const QStringList& categories) {
    beginResetModel();
    // Changes on their way keep showing across a reload.
    QHash<qint64, bool> shown;
    // Collects the pending switch states by item id, since row numbers mean nothing once the list
    // is replaced. This has to run before items_ is overwritten, while items_ and keys_ still
    // describe the same rows.
    for (int row = 0; row < items_.size(); ++row)
        if (keys_[row].onlineShown)
            shown.insert(itemId(items_[row]).value_or(0), *keys_[row].onlineShown);
    items_ = std::move(items);
    // Set before the loop below, because keysOf looks each category's position up in it.
    positions_ = categoryPositions(categories);
    keys_.clear();
    keys_.reserve(items_.size());
    for (const ItemRecord& item : std::as_const(items_)) {
        Keys k = keysOf(item);
        const qint64 id = itemId(item).value_or(0);
        if (shown.contains(id)) k.onlineShown = shown.value(id);
        keys_.append(std::move(k));
    }
    endResetModel();
}

// A linear scan that returns the first match. An item without an id has an empty optional, which
// equals no number, so it is never found.
int ItemsListModel::rowOf(qint64 id) const {
    for (int row = 0; row < items_.size(); ++row)
        if (itemId(items_[row]) == id) return row;
    return -1;
}

// Fields in the reply overwrite those of the record and fields it lacks stay as they were, so a
// partial reply is enough. A row out of range, such as the -1 from rowOf, is ignored.
void ItemsListModel::mergeInto(int row, const QJsonObject& reply) {
    if (row < 0 || row >= items_.size()) return;
    ItemRecord& item = items_[row];
    for (auto it = reply.begin(); it != reply.end(); ++it) item.insert(it.key(), it.value());
    // keysOf returns an empty onlineShown, so the pending state is carried over by hand; otherwise
    // the switch would jump back while a change is still on its way.
    const std::optional<bool> shown = keys_[row].onlineShown;
    keys_[row] = keysOf(item);
    keys_[row].onlineShown = shown;
    // No roles are named, which means everything may have changed: name, category and online state
    // all feed the proxy's filter and order.
    Q_EMIT dataChanged(index(row), index(row));
}

// Overrides only what is displayed; an empty value returns the switch to the record's own state.
// The online key stays untouched, and since the proxy sorts by that key, the tile keeps its place
// until the record itself changes.
void ItemsListModel::setOnlineShown(int row, std::optional<bool> shown) {
    if (row < 0 || row >= items_.size()) return;
    keys_[row].onlineShown = shown;
    Q_EMIT dataChanged(index(row), index(row), {OnlineShownRole});
}

int ItemsListModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant ItemsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size()) return {};
    const ItemRecord& item = items_[index.row()];
    const Keys& k = keys_[index.row()];
    // The pending state wins over the record. With online true and onlineShown false, the switch
    // is drawn off and the accessible text says "Hidden".
    const bool online = k.onlineShown.value_or(k.online);
    switch (role) {
        case Qt::DisplayRole:
            return k.name;
        case Qt::AccessibleTextRole: {
            QStringList parts{k.name, itemPriceText(item)};
            if (k.category) parts << *k.category;
            for (const ItemTag& tag : itemTags(item)) parts << tag.text;
            parts << (online ? zamo::tr("Online") : zamo::tr("Hidden"));
            // Follows the model's own findOffered_, while painting and clicks follow the
            // delegate's flag of the same name. Both must be set alike, or the spoken text and the
            // tile disagree.
            if (findOffered_ && !itemPhotoUrl(item)) parts << zamo::tr("Find a photo online");
            return zamo::joinList(parts);
        }
        case RecordRole:
            return QVariant::fromValue(item);
        case OnlineShownRole:
            return online;
        default:
            return {};
    }
}

// --- proxy -------------------------------------------------------------------------------

ItemsListProxy::ItemsListProxy(ItemsListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source) {
    // source_ is already set in the initialiser list, which matters because filterAcceptsRow and
    // lessThan read their keys through it rather than through sourceModel().
    setSourceModel(source);
    setDynamicSortFilter(true);
    // A proxy keeps the source order until a sort column is chosen. Together with the dynamic
    // setting, this one call keeps rows ordered as the model changes.
    sort(0);
}

void ItemsListProxy::setFilter(const QString& search, const std::optional<QString>& category) {
    if (search == search_ && category == category_) return;
    search_ = search;
    category_ = category;
    invalidateFilter();
}

bool ItemsListProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const ItemsListModel::Keys& k = source_->keys(sourceRow);
    // An empty category_ lets every category through. Once one is set, an item without a category
    // fails too, because an empty optional differs from any value.
    if (category_ && k.category != category_) return false;
    return search_.isEmpty() || k.name.contains(search_, Qt::CaseInsensitive);
}

// The order of compareItems, read from the keys the model keeps.
bool ItemsListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const ItemsListModel::Keys& a = source_->keys(left.row());
    const ItemsListModel::Keys& b = source_->keys(right.row());
    // Online items come first, then the order of categories, then the name. The name comparison
    // goes by character code, so "Zebra" sorts before "apple".
    if (a.online != b.online) return a.online;
    if (a.categoryPosition != b.categoryPosition) return a.categoryPosition < b.categoryPosition;
    return a.name.compare(b.name, Qt::CaseSensitive) < 0;
}

// --- delegate ----------------------------------------------------------------------------

namespace {

constexpr int kMargin = 12;
constexpr int kTileGapY = 4;
constexpr int kSwitchWidth = 44;
constexpr int kSwitchHeight = 24;
constexpr int kRightColumn = 64;

// Takes the full row and returns the visible card: a row 124 high leaves a card of 116, with 4
// free above and below. Painting and hit testing both start from this box, so the gap does not
// react to clicks.
QRect tileBox(const QRect& row) {
    return row.adjusted(0, kTileGapY, 0, -kTileGapY);
}

void paintSwitch(QPainter& p, const QRect& box, bool on) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? accentColor() : colorWithOpacity(mutedTextColor(), 0.35));
    p.drawRoundedRect(QRectF(box), box.height() / 2.0, box.height() / 2.0);
    const int knob = box.height() - 6;
    // QRect::right() is left + width - 1, hence 2 on one side and 3 on the other for equal
    // margins. In a 44 by 24 box the knob is 18 wide and starts at left + 3 when off and left + 23
    // when on, leaving 3 free at either end.
    const int x = on ? box.right() - 2 - knob : box.left() + 3;
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(x, box.top() + 3, knob, knob));
    p.restore();
}

void paintPhoto(QPainter& p, const QRect& square, const ItemRecord& item, bool findOffered) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(square), 14, 14);
    p.setClipPath(clip);
    const QColor accent = accentColor();
    p.fillRect(square, colorWithOpacity(accent, 0.10));
    const std::optional<QString> photo = itemPhotoUrl(item);
    // Without a photo or an offer to find one, the tinted square is the whole picture. Each early
    // return needs its own restore, or the clip would cut off everything painted after it.
    if (!photo && !findOffered) {
        p.restore();
        return;
    }
    if (!photo) {
        const QRect iconBox(square.center().x() - 11, square.top() + 14, 22, 22);
        paintIcon(p, iconBox, QStringLiteral("search"), accent);
        p.setPen(accent);
        p.setFont(pixelFont(p.font(), 13, 700));
        p.drawText(square.adjusted(0, 40, 0, -8), Qt::AlignHCenter | Qt::AlignTop,
                   zamo::tr("Find"));
        p.restore();
        return;
    }
    const QUrl address(api().photoUrl(*photo, true).value_or(QString()));
    ThumbnailLoader& loader = ThumbnailLoader::instance();
    // A null image can mean not loaded yet or failed; only the failed state gets an icon, and
    // until then the tint shows through.
    const QImage image = loader.image(address);
    if (!image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales the image to cover the square and lets the clip trim the excess. A 200 by 100
        // image in a 72 square becomes 144 by 72, losing about 36 on each side.
        const QSizeF size =
            QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(square.center().x() - size.width() / 2 + 0.5,
                            square.center().y() - size.height() / 2 + 0.5, size.width(),
                            size.height());
        p.drawImage(target, image);
    } else if (loader.state(address) == ThumbnailLoader::State::Failed) {
        paintIcon(p, QRect(square.center().x() - 14, square.center().y() - 14, 28, 28),
                  QStringLiteral("block"), mutedTextColor());
    }
    // Stands outside the image branches, so the count is drawn even while the thumbnail is
    // missing. A single photo gets no badge.
    const int photos = int(itemPhotos(item).size());
    if (photos >= 2) {
        const QString count = QString::number(photos);
        p.setFont(pixelFont(p.font(), 11, 700));
        const int w = p.fontMetrics().horizontalAdvance(count) + 10;
        const QRect badge(square.right() - w - 3, square.bottom() - 20, w, 17);
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(Qt::black, 140 / 255.0));
        p.drawRoundedRect(QRectF(badge), 8, 8);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, count);
    }
    p.restore();
}

}  // namespace

ItemTileDelegate::ItemTileDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Expects the full row rectangle, not the card. Painting, the tooltip and the click test all call
// it, so a change here moves the picture and its active area together.
QRect ItemTileDelegate::photoRect(const QRect& tile) {
    const QRect box = tileBox(tile);
    return {box.left() + kMargin, box.center().y() - kPhotoSide / 2, kPhotoSide, kPhotoSide};
}

QRect ItemTileDelegate::switchRect(const QRect& tile) {
    const QRect box = tileBox(tile);
    // Centres the 44 wide switch in the 64 wide right column, which adds (64 - 44) / 2 = 10 to the
    // margin. In a row 400 wide starting at 0 its left edge is 399 - 12 - 44 - 10 = 333. The extra
    // 8 upwards makes room for the word below it.
    return {box.right() - kMargin - kSwitchWidth - (kRightColumn - kSwitchWidth) / 2,
            box.center().y() - kSwitchHeight / 2 - 8, kSwitchWidth, kSwitchHeight};
}

QSize ItemTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kTileHeight};
}

void ItemTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QPainter& p = *painter;
    const ItemRecord item = index.data(ItemsListModel::RecordRole).value<ItemRecord>();
    const bool online = index.data(ItemsListModel::OnlineShownRole).toBool();
    const QRect box = tileBox(option.rect);
    const qreal dpr = option.widget ? option.widget->devicePixelRatioF() : 1.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    p.setPen(QPen(focused ? accentColor() : lineColor(), focused ? 2 : 1));
    p.setBrush(cardColor());
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.restore();

    paintPhoto(p, photoRect(option.rect), item, findOffered_);

    // The text column lies between the photo and the switch column. For a row 400 wide starting at
    // 0, left is 83 + 12 = 95 and right is 399 - 12 - 64 - 8 = 315, so width is 220. In a very
    // narrow row the difference goes negative and is held at zero.
    const int left = photoRect(option.rect).right() + kMargin;
    const int right = box.right() - kMargin - kRightColumn - 8;
    const int width = std::max(0, right - left);
    int y = box.top() + 12;

    p.save();
    const QFont base = option.font;
    p.setFont(pixelFont(base, 15, 700));
    p.setPen(textColor());
    const QFontMetrics nameMetrics = p.fontMetrics();
    p.drawText(QRect(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(itemName(item), Qt::ElideRight, width));
    y += nameMetrics.height() + 2;

    p.setFont(pixelFont(base, 13, 700));
    const QFontMetrics priceMetrics = p.fontMetrics();
    const QString price = itemPriceText(item);
    // The price takes its space first and the category is shortened to whatever remains, down to
    // nothing.
    const int priceWidth = std::min(width, priceMetrics.horizontalAdvance(price));
    p.setPen(accentColor());
    p.drawText(QRect(left, y, priceWidth, priceMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               price);
    if (const std::optional<QString> category = itemCategory(item)) {
        p.setFont(pixelFont(base, 13, 400));
        p.setPen(mutedTextColor());
        const int rest = width - priceWidth - 4;
        p.drawText(QRect(left + priceWidth + 4, y, std::max(0, rest), priceMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(QStringLiteral("· ") + *category, Qt::ElideRight,
                                              std::max(0, rest)));
    }
    y += priceMetrics.height() + 6;

    // Tags wrap onto a second line; what does not fit in two is left out.
    const QFont tags = tagFont(base);
    p.setFont(tags);
    const QFontMetrics tagMetrics(tags);
    int x = left;
    int line = 0;
    for (const ItemTag& tag : itemTags(item)) {
        const QIcon glyph = tag.icon.isEmpty() ? QIcon() : zamo::icon(tag.icon, Qt::black, 14);
        QSize size = tagSize(tagMetrics, tag.text, !glyph.isNull());
        // Keeps one long tag from running under the switch.
        size.setWidth(std::min(size.width(), width));
        // The x > left test keeps the first tag of a line from wrapping and leaving an empty line
        // behind. With left 95 and right 315, tags 120 and 90 wide share a line (the second ends
        // at 311), and a third 60 wide would start at 317 and wraps.
        if (x > left && x + size.width() > right) {
            // Counts wraps, so the second one would open a third line. The loop ends there, and
            // later tags are dropped even if they are short enough to fit.
            if (++line == 2) break;
            x = left;
            y += size.height() + 4;
        }
        paintTag(p, QRect(QPoint(x, y), size), tag.text, tagToneColor(tag.tone), glyph, false, dpr);
        x += size.width() + 6;
    }
    p.restore();

    const QRect toggle = switchRect(option.rect);
    paintSwitch(p, toggle, online);
    p.save();
    p.setFont(pixelFont(base, 11, 600));
    p.setPen(online ? accentColor() : mutedTextColor());
    p.drawText(QRect(toggle.center().x() - kRightColumn / 2, toggle.bottom() + 4, kRightColumn, 16),
               Qt::AlignHCenter | Qt::AlignTop, online ? zamo::tr("Online") : zamo::tr("Hidden"));
    p.restore();
}

bool ItemTileDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Uses the same three conditions as findPressed in editorEvent, so the tooltip appears just
    // where a click would start the search. Everything else goes to the base class.
    if (event && event->type() == QEvent::ToolTip && findOffered_ &&
        photoRect(option.rect).contains(event->pos()) &&
        !itemPhotoUrl(index.data(ItemsListModel::RecordRole).value<ItemRecord>())) {
        QToolTip::showText(event->globalPos(), zamo::tr("Find a photo online"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool ItemTileDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only the release of the left button counts; returning false marks the other events as not
    // handled here.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    if (!tileBox(option.rect).contains(at)) return false;
    // The switch answers on a generous area around it, as a finger would need.
    if (switchRect(option.rect).adjusted(-10, -10, 10, 24).contains(at)) {
        Q_EMIT switchPressed(index);
    } else if (findOffered_ && photoRect(option.rect).contains(at) &&
               !itemPhotoUrl(index.data(ItemsListModel::RecordRole).value<ItemRecord>())) {
        Q_EMIT findPressed(index);
    } else {
        // The index belongs to the model the view shows. Behind a proxy it must be mapped to the
        // source before its row is handed to setOnlineShown or mergeInto, as filtering and sorting
        // give rows other numbers.
        Q_EMIT tilePressed(index);
    }
    return true;
}

}  // namespace zamo
