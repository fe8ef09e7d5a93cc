#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "items/item_record.h"

namespace zamo {

// The rules of the items list, apart from its widgets: order, filter, the tile's texts and
// tags, and the one-change-at-a-time rule of the online switch.

// Each element of a decoded JSON list copied as a map; nothing when an element is no object.
std::optional<QList<ItemRecord>> toMapList(const QJsonValue& list);

// Category name -> its place in the store's order.
using CategoryPositions = QHash<QString, int>;
CategoryPositions categoryPositions(const QStringList& names);
// 999 for an item without a category or with one the store does not list.
int categoryPosition(const ItemRecord& item, const CategoryPositions& positions);

// Negative when a comes first: online items first, then by the category's place, then by
// the names' character codes.
int compareItems(const ItemRecord& a, const ItemRecord& b, const CategoryPositions& positions);
// The category filter (exact), then the name holding the search text as typed, in any case.
bool itemMatchesFilter(const ItemRecord& item, const QString& search,
                       const std::optional<QString>& category);

// "Top bid {amount}" for an auction with a top bid, else the price.
QString itemPriceText(const ItemRecord& item);

// The tile's tags, in their order.
enum class TagTone { Blue, Amber, Red, Muted };
struct ItemTag {
    QString text;
    TagTone tone;
    QString icon;  // an icon name of core/ui/icons.h; empty for none
};
QList<ItemTag> itemTags(const ItemRecord& item);

// How many items are online (a stored true only) and how many have no photo.
int onlineCount(const QList<ItemRecord>& items);
int itemsWithoutPhoto(const QList<ItemRecord>& items);

// The online switch sends one change per item at a time; a value wanted meanwhile goes after
// it, and only the last one wanted. So two quick taps end where the last tap left the switch,
// and the switch never shows the opposite of the server.
class OnlineChanges {
public:
    // The value to send now, or none while a change of this item is in flight (it is kept
    // for later, replacing any earlier wish).
    std::optional<bool> want(qint64 item, bool online);
    // The change in flight ended; the value to send next, if the last wish differs from what
    // the server now says.
    std::optional<bool> finished(qint64 item, bool serverSays);
    bool inFlight(qint64 item) const { return inFlight_.contains(item); }
    // What the switch shows: the wish waiting or in flight, else the record's value.
    std::optional<bool> shown(qint64 item) const;

private:
    QHash<qint64, bool> inFlight_;  // the value sent
    QHash<qint64, bool> next_;      // the last wish while one was in flight
};

}  // namespace zamo
