/*
 * Works out the order, filtering, texts, tags and counts of the items list from plain records,
 * reading them through the shared item accessors so that a missing field gets the same default
 * everywhere. Category positions are built from the store's order and then passed to each
 * comparison. OnlineChanges is the one part with state: two maps keyed by item id. Its caller
 * sends whatever want or finished returns and must report the end of each change to finished,
 * since until then new wishes for that item only wait.
 */
#include "items/items_list.h"

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {
constexpr int kNoCategoryPosition = 999;
}  // namespace

std::optional<QList<ItemRecord>> toMapList(const QJsonValue& list) {
    if (!list.isArray()) return std::nullopt;
    const QJsonArray array = list.toArray();
    QList<ItemRecord> items;
    items.reserve(array.size());
    for (const QJsonValue& v : array) {
        // One element of the wrong kind rejects the whole list, so a caller never takes a
        // shortened list for a full one. An empty array is still a list and gives an empty result,
        // not none.
        if (!v.isObject()) return std::nullopt;
        items.append(v.toObject());
    }
    return items;
}

CategoryPositions categoryPositions(const QStringList& names) {
    CategoryPositions positions;
    // A repeated name keeps its first place: "Drinks", "Food", "Drinks" gives Drinks 0 and Food 1.
    for (int i = 0; i < names.size(); ++i)
        if (!positions.contains(names[i])) positions.insert(names[i], i);
    return positions;
}

int categoryPosition(const ItemRecord& item, const CategoryPositions& positions) {
    const std::optional<QString> category = itemCategory(item);
    return category ? positions.value(*category, kNoCategoryPosition) : kNoCategoryPosition;
}

// Each key decides only when the ones before it are equal. Two items with the same state, place
// and name compare as 0, so only a stable sort keeps their order from changing.
int compareItems(const ItemRecord& a, const ItemRecord& b, const CategoryPositions& positions) {
    const bool aOnline = itemListedOnline(a);
    if (aOnline != itemListedOnline(b)) return aOnline ? -1 : 1;
    const int aPos = categoryPosition(a, positions);
    const int bPos = categoryPosition(b, positions);
    if (aPos != bPos) return aPos < bPos ? -1 : 1;
    return itemName(a).compare(itemName(b), Qt::CaseSensitive);
}

bool itemMatchesFilter(const ItemRecord& item, const QString& search,
                       const std::optional<QString>& category) {
    // The optionals are compared whole, so an item without a category differs from any chosen one
    // and drops out. No chosen category skips the test.
    if (category && itemCategory(item) != category) return false;
    if (search.isEmpty()) return true;
    return itemName(item).contains(search, Qt::CaseInsensitive);
}

QString itemPriceText(const ItemRecord& item) {
    if (itemSaleMode(item) == QLatin1String("auction")) {
        const std::optional<QJsonObject> auction = itemAuction(item);
        const QJsonValue top = auction ? auction->value("top_santim") : QJsonValue();
        // A missing or null top bid is no number, so an auction nobody has bid on falls through to
        // the item's price.
        if (top.isDouble())
            return zamo::tr("Top bid {amount}", {{"amount", formatSantim(top.toInteger())}});
    }
    return formatSantim(itemPriceSantim(item));
}

QList<ItemTag> itemTags(const ItemRecord& item) {
    QList<ItemTag> tags;
    const QString mode = itemSaleMode(item);
    if (mode == QLatin1String("offer"))
        tags.append({zamo::tr("Offers"), TagTone::Blue, QStringLiteral("quote")});
    if (mode == QLatin1String("auction")) {
        const std::optional<QJsonObject> auction = itemAuction(item);
        // Both conditions are needed: an item in auction mode without an auction object has no
        // seconds to read and shows as ended.
        const QString text = auction && itemAuctionRunning(item)
                                 ? zamo::tr("Auction") + QStringLiteral(" · ") +
                                       timeLeftText(auction->value("seconds_left").toInteger())
                                 : zamo::tr("Auction ended");
        tags.append({text, TagTone::Amber, QStringLiteral("history")});
    }
    // The two tags exclude each other: once a hiding reason is given, the market tag is not
    // considered, even for an online item that lacks something.
    if (const std::optional<QString> why = itemHiddenByAdmin(item))
        tags.append({zamo::tr("Hidden by My Zamo: {why}", {{"why", *why}}), TagTone::Red,
                     QStringLiteral("block")});
    else if (itemListedOnline(item) && !itemMissesNothing(item))
        tags.append({zamo::tr("Not on the market yet"), TagTone::Red, QStringLiteral("info")});
    if (const qint64 views = itemViews30d(item); views > 0)
        tags.append({zamo::tr("{n} views", {{"n", QString::number(views)}}), TagTone::Muted,
                     QStringLiteral("insights")});
    if (itemNeedsCheck(item))
        tags.append({zamo::tr("Check price"), TagTone::Amber, QStringLiteral("receipt")});
    if (const std::optional<QString> origin = itemOrigin(item))
        tags.append({*origin, TagTone::Muted, QStringLiteral("public")});
    // An uncounted stock adds no tag. A count of 0 or less reads as sold out, 1 to 3 is amber, and
    // 4 or more is muted.
    if (const std::optional<qint64> stock = itemStock(item)) {
        if (*stock <= 0)
            tags.append({zamo::tr("Sold out"), TagTone::Red, {}});
        else
            tags.append({zamo::tr("{n} left", {{"n", QString::number(*stock)}}),
                         *stock <= 3 ? TagTone::Amber : TagTone::Muted,
                         {}});
    }
    return tags;
}

int onlineCount(const QList<ItemRecord>& items) {
    return int(std::count_if(items.begin(), items.end(), itemListedOnline));
}

int itemsWithoutPhoto(const QList<ItemRecord>& items) {
    return int(std::count_if(items.begin(), items.end(),
                             [](const ItemRecord& item) { return !itemPhotoUrl(item); }));
}

// A returned value is already recorded as in flight, so the caller has to send it. Tapping on,
// off, on returns true once; the next two wishes only overwrite each other in next_, leaving true.
std::optional<bool> OnlineChanges::want(qint64 item, bool online) {
    if (inFlight_.contains(item)) {
        next_.insert(item, online);
        return std::nullopt;
    }
    inFlight_.insert(item, online);
    return online;
}

// The item is freed before anything else, so it can change again even when nothing follows. With
// true waiting, a server that says true ends the matter, while one that says false makes true the
// next change in flight. Without a waiting wish, a failed change is not sent again.
std::optional<bool> OnlineChanges::finished(qint64 item, bool serverSays) {
    inFlight_.remove(item);
    if (!next_.contains(item)) return std::nullopt;
    const bool wanted = next_.take(item);
    if (wanted == serverSays) return std::nullopt;
    inFlight_.insert(item, wanted);
    return wanted;
}

// The waiting wish is looked up first because it is newer than the value in flight.
std::optional<bool> OnlineChanges::shown(qint64 item) const {
    if (next_.contains(item)) return next_.value(item);
    if (inFlight_.contains(item)) return inFlight_.value(item);
    return std::nullopt;
}

}  // namespace zamo
