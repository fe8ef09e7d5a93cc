/*
 * Reads single fields out of an item's JSON record, so the other item code need not repeat key
 * names or defaults. Optional results tell a missing value from a real one, while plain results
 * fall back to an empty text, a default mode or a flag's default. All functions read the record
 * without changing it, and itemAuctionRunning builds on itemAuction.
 */
#include "items/item_record.h"

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"

namespace zamo {
namespace {

// An empty text counts as missing, so callers have one case to handle for "no value". A number or
// null under the key gives none as well.
std::optional<QString> textOrNone(const ItemRecord& item, const QString& key) {
    const QJsonValue v = item.value(key);
    if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
    return v.toString();
}

std::optional<qint64> numberOrNone(const ItemRecord& item, const QString& key) {
    return wholeNumberOf(item.value(key));
}

}  // namespace

std::optional<qint64> itemId(const ItemRecord& item) {
    const std::optional<qint64> id = numberOrNone(item, QStringLiteral("id"));
    // Zero and negative ids are treated as no id, which makes the editor regard such a record as a
    // new item.
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

QString itemName(const ItemRecord& item) {
    return textOf(item, QStringLiteral("name"));
}

qint64 itemPriceSantim(const ItemRecord& item) {
    return intOf(item, QStringLiteral("price_santim"));
}

std::optional<QString> itemCategory(const ItemRecord& item) {
    return textOrNone(item, QStringLiteral("category"));
}

QString itemDescription(const ItemRecord& item) {
    // toString gives an empty text when the field is missing or is not a string, so the editor can
    // show it directly.
    return item.value(QStringLiteral("description")).toString();
}

std::optional<QString> itemPhotoUrl(const ItemRecord& item) {
    return textOrNone(item, QStringLiteral("photo_url"));
}

QStringList itemPhotos(const ItemRecord& item) {
    QStringList photos;
    // Entries that are not text or are empty are dropped, so a position in the result may differ
    // from the one in the record.
    for (const QJsonValue& v : listOf(item, QStringLiteral("photos")))
        if (v.isString() && !v.toString().isEmpty()) photos << v.toString();
    return photos;
}

// A record without the flag counts as not listed here, but as online in itemOnlineForEditor. Keep
// the two apart: swapping them changes what a record that lacks the flag means.
bool itemListedOnline(const ItemRecord& item) {
    return flagOf(item, QStringLiteral("online"), false);
}

bool itemOnlineForEditor(const ItemRecord& item) {
    return flagOf(item, QStringLiteral("online"), true);
}

// No number means the record has no stock count, which the editor keeps distinct from a count of
// 0.
std::optional<qint64> itemStock(const ItemRecord& item) {
    return numberOrNone(item, QStringLiteral("stock"));
}

QString itemSaleMode(const ItemRecord& item) {
    const QString mode = item.value(QStringLiteral("sale_mode")).toString();
    // A missing or unknown mode reads as fixed, so callers meet just three values.
    if (mode == QLatin1String("offer") || mode == QLatin1String("auction")) return mode;
    return QStringLiteral("fixed");
}

std::optional<qint64> itemMinOfferSantim(const ItemRecord& item) {
    return numberOrNone(item, QStringLiteral("min_offer_santim"));
}

bool itemNeedsCheck(const ItemRecord& item) {
    return flagOf(item, QStringLiteral("needs_check"), false);
}

std::optional<QString> itemOrigin(const ItemRecord& item) {
    return textOrNone(item, QStringLiteral("origin"));
}

QString itemBrand(const ItemRecord& item) {
    return item.value(QStringLiteral("brand")).toString();
}

QJsonArray itemOptions(const ItemRecord& item) {
    return listOf(item, QStringLiteral("options"));
}

std::optional<QJsonObject> itemSpecs(const ItemRecord& item) {
    const QJsonValue v = item.value(QStringLiteral("specs"));
    // Tells absent specs from an empty object, which is returned as it is.
    if (!v.isObject()) return std::nullopt;
    return v.toObject();
}

std::optional<QString> itemMarketDept(const ItemRecord& item) {
    return textOrNone(item, QStringLiteral("market_dept"));
}

std::optional<QString> itemMarketSub(const ItemRecord& item) {
    return textOrNone(item, QStringLiteral("market_sub"));
}

std::optional<QString> itemHiddenByAdmin(const ItemRecord& item) {
    return textOrNone(item, QStringLiteral("hidden_by_admin"));
}

bool itemMissesNothing(const ItemRecord& item) {
    // A record without the list counts as complete, the same as one whose list is empty.
    return listOf(item, QStringLiteral("missing")).isEmpty();
}

qint64 itemViews30d(const ItemRecord& item) {
    return intOf(item, QStringLiteral("views_30d"));
}

bool itemIsConsigned(const ItemRecord& item) {
    const QJsonValue v = item.value(QStringLiteral("consign_id"));
    // Any value but null counts, even 0 or an empty text; the id itself is not checked.
    return !v.isNull() && !v.isUndefined();
}

std::optional<QJsonObject> itemAuction(const ItemRecord& item) {
    const QJsonValue v = item.value(QStringLiteral("auction"));
    if (!v.isObject()) return std::nullopt;
    return v.toObject();
}

bool itemAuctionRunning(const ItemRecord& item) {
    const std::optional<QJsonObject> auction = itemAuction(item);
    // The auction is tested first, since reading the flag from an empty optional would be
    // undefined. A record with an auction that lacks the flag is not running.
    return auction && flagOf(*auction, QStringLiteral("running"), false);
}

QString timeLeftText(qint64 secondsLeft) {
    if (secondsLeft < 1) return zamo::tr("Ended");
    const qint64 days = secondsLeft / 86400;
    // The remainder is taken before the division: 90061 seconds leave 3661 after one day, so the
    // text is "1d 1h".
    const qint64 hours = secondsLeft % 86400 / 3600;
    const qint64 minutes = secondsLeft % 3600 / 60;
    // The two largest units are shown and the rest is cut off, not rounded; exactly one day reads
    // "1d 0h".
    if (days > 0) return zamo::tr("{d}d {h}h", {{"d", days}, {"h", hours}});
    if (hours > 0) return zamo::tr("{h}h {m}m", {{"h", hours}, {"m", minutes}});
    // Under a minute still reads "1m", because "0m" would look ended while time remains.
    return zamo::tr("{m}m", {{"m", std::max<qint64>(minutes, 1)}});
}

}  // namespace zamo
