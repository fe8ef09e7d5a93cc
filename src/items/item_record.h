#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// An item of the shop's catalogue as GET /store/items and the item writes under /store/items
// send it: both halves of the item under the id of its /services record. It stays the
// decoded map (a save's reply may be merged into it); these read it key by key with the
// defaults every item screen shares.
using ItemRecord = QJsonObject;

// The item's id, or nothing for a record without a whole id above 0.
std::optional<qint64> itemId(const ItemRecord& item);
QString itemName(const ItemRecord& item);
qint64 itemPriceSantim(const ItemRecord& item);
// The store category's name; none for a missing, null or empty one.
std::optional<QString> itemCategory(const ItemRecord& item);
QString itemDescription(const ItemRecord& item);
std::optional<QString> itemPhotoUrl(const ItemRecord& item);
QStringList itemPhotos(const ItemRecord& item);
// Lists count only a stored true as online.
bool itemListedOnline(const ItemRecord& item);
// The editor starts an item that says nothing as online.
bool itemOnlineForEditor(const ItemRecord& item);
// How many are left; none when the stock is not counted.
std::optional<qint64> itemStock(const ItemRecord& item);
// "fixed", "offer" or "auction"; anything else reads as "fixed".
QString itemSaleMode(const ItemRecord& item);
std::optional<qint64> itemMinOfferSantim(const ItemRecord& item);
bool itemNeedsCheck(const ItemRecord& item);
std::optional<QString> itemOrigin(const ItemRecord& item);
QString itemBrand(const ItemRecord& item);
QJsonArray itemOptions(const ItemRecord& item);
// The details object as stored; none when the item has none.
std::optional<QJsonObject> itemSpecs(const ItemRecord& item);
std::optional<QString> itemMarketDept(const ItemRecord& item);
std::optional<QString> itemMarketSub(const ItemRecord& item);
std::optional<QString> itemHiddenByAdmin(const ItemRecord& item);
// Whether the item lacks nothing to appear on the shared market.
bool itemMissesNothing(const ItemRecord& item);
qint64 itemViews30d(const ItemRecord& item);
bool itemIsConsigned(const ItemRecord& item);

// The item's auction, when it has one.
std::optional<QJsonObject> itemAuction(const ItemRecord& item);
// Only a stored true counts as running.
bool itemAuctionRunning(const ItemRecord& item);

// The short text of an auction's time left: "Ended", "{d}d {h}h", "{h}h {m}m", "{m}m" (at
// least 1m while any time is left).
QString timeLeftText(qint64 secondsLeft);

}  // namespace zamo
