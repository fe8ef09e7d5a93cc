/*
 * Carries an item through the editor: itemEditorStateFor fills the state from a record, small
 * checks decide what is still needed, and the body builders turn the state into requests. Field
 * texts stay as typed and are trimmed or parsed when a check or a body reads them. The builders
 * for a service take an already parsed price, so the caller must run parsePriceSantim first.
 * Nothing here sends a request or changes the working item.
 */
#include "items/item_editor_state.h"

#include <QJsonArray>
#include <QSet>

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

std::optional<qint64> parsePriceSantim(const QString& typed) {
    const std::optional<qint64> santim = parseBirr(typed, CommaRule::DropThousands);
    // The limit is tested after rounding, so a positive amount that rounds to 0 santim is refused
    // as well.
    if (!santim || *santim < 1) return std::nullopt;
    return santim;
}

// Grouping commas are taken out of the formatted amount: 125050 santim shows as "1250.50", which
// parsePriceSantim reads back as 125050.
QString santimToPlainNumber(qint64 santim) {
    return formatAmount(santim).remove(QLatin1Char(','));
}

// QJsonObject sorts its keys, so the list's order does not survive this step. If a key occurs
// twice, the later value replaces the earlier one.
QJsonObject toJsonObject(const OrderedBody& body) {
    QJsonObject out;
    for (const auto& [key, value] : body) out.insert(key, value);
    return out;
}

ItemEditorState itemEditorStateFor(const std::optional<ItemRecord>& item,
                                   const QStringList& categoryNames) {
    ItemEditorState s;
    QSet<QString> seen;
    // First occurrences are kept in the given order, and the set spares a search through the list
    // for each name.
    for (const QString& name : categoryNames)
        if (!seen.contains(name)) {
            seen.insert(name);
            s.categoryChoices << name;
        }
    // A new item keeps the struct's defaults: online, fixed price, stock not counted.
    if (!item) return s;
    const ItemRecord& i = *item;
    s.item = i;
    s.nameText = itemName(i);
    // A record without a numeric price leaves the field blank instead of showing a zero the owner
    // never typed.
    if (i.value(QStringLiteral("price_santim")).isDouble())
        s.priceText = santimToPlainNumber(itemPriceSantim(i));
    s.descriptionText = itemDescription(i);
    s.category = itemCategory(i);
    // The item's own category may be absent from the given names; it is added so the current
    // choice can still be shown.
    if (s.category && !seen.contains(*s.category)) s.categoryChoices << *s.category;
    s.online = itemOnlineForEditor(i);
    s.saleMode = itemSaleMode(i);
    if (const auto minOffer = itemMinOfferSantim(i))
        s.minOfferText = santimToPlainNumber(*minOffer);
    if (const auto stock = itemStock(i)) {
        s.stockText = QString::number(*stock);
        // A record that carries a stock number turns counting on; without one the text stays empty
        // and counting stays off.
        s.countStock = true;
    }
    s.marketDept = itemMarketDept(i);
    s.marketSub = itemMarketSub(i);
    s.origin = itemOrigin(i);
    s.brandText = itemBrand(i);
    s.specs = itemSpecsFromJson(itemSpecs(i));
    s.options = itemOptions(i);
    return s;
}

// A working item without a usable id falls through to createdId, so a retry after creation still
// finds the item.
std::optional<qint64> editedItemId(const ItemEditorState& state) {
    if (state.item)
        if (const auto id = itemId(*state.item)) return id;
    return state.createdId;
}

// createdId is not consulted, so an item created during this editing session still counts as new
// until the working item has an id.
bool isNewItem(const ItemEditorState& state) {
    return !state.item || !itemId(*state.item);
}

QString itemEditorTitle(const ItemEditorState& state) {
    return isNewItem(state) ? zamo::tr("New item") : zamo::tr("Edit item");
}

// Length is measured after trimming, so a single letter padded with spaces is still too short.
bool itemNameNeeded(const ItemEditorState& state) {
    return state.nameText.trimmed().size() < 2;
}

bool itemNeedsPriceCheck(const ItemEditorState& state) {
    return state.item && itemNeedsCheck(*state.item);
}

// A readable price is not enough while the record asks for a check, so a filled-in field can still
// count as needed.
bool itemPriceNeeded(const ItemEditorState& state) {
    return !parsePriceSantim(state.priceText) || itemNeedsPriceCheck(state);
}

bool isClassifiedListing(const ItemEditorState& state) {
    const QString dept = state.marketDept.value_or(QString());
    // Any property listing qualifies, but in the auto department the kind must be cars; other auto
    // kinds keep ordinary stock.
    return dept == QLatin1String("property") ||
           (dept == QLatin1String("auto") && state.marketSub == QStringLiteral("cars"));
}

void addCategoryChoice(ItemEditorState& state, const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return;
    // A name already listed is not added again but is still chosen. The match is exact, so a
    // different letter case makes a new entry.
    if (!state.categoryChoices.contains(name)) state.categoryChoices << name;
    state.category = name;
}

// An unknown mode is ignored and the previous one stays.
void setSaleModeChoice(ItemEditorState& state, const QString& mode) {
    if (mode == QLatin1String("fixed") || mode == QLatin1String("offer") ||
        mode == QLatin1String("auction"))
        state.saleMode = mode;
}

qint64 itemStockValue(const ItemEditorState& state) {
    if (isClassifiedListing(state)) return -1;
    // An online item uses its stock text even with counting switched off; offline, the text is
    // ignored unless counting is on.
    if (!state.countStock && !state.online) return -1;
    bool whole = false;
    // The conversion fails for an empty text or "12.5", and both then give -1.
    const qint64 stock = state.stockText.trimmed().toLongLong(&whole);
    return whole ? stock : -1;
}

QJsonObject newServiceBody(const ItemEditorState& state, qint64 priceSantim) {
    QJsonObject body{{"name", state.nameText.trimmed()}, {"price_santim", priceSantim}};
    // With no category the key is left out; savedServiceBody sends "" instead, so a save can say
    // that the item has none.
    if (state.category) body.insert("category", *state.category);
    return body;
}

QJsonObject savedServiceBody(const ItemEditorState& state, qint64 priceSantim) {
    return QJsonObject{{"name", state.nameText.trimmed()},
                       {"price_santim", priceSantim},
                       {"category", state.category.value_or(QString())}};
}

OrderedBody storeItemBody(const ItemEditorState& state, const OrderedBody& listingKeys) {
    OrderedBody body{{"online", state.online},
                     {"description", state.descriptionText.trimmed()},
                     {"stock", itemStockValue(state)}};
    // The listing's keys must go in here, straight after stock, to keep the request's key order.
    body.append(listingKeys);
    if (state.marketDept) body.append({"market_dept", *state.marketDept});
    // A missing origin is sent as an empty text, unlike the department above, whose key is left
    // out.
    body.append({"origin", state.origin.value_or(QString())});
    body.append({"brand", state.brandText.trimmed()});
    body.append({"options", state.options});
    body.append({"specs", itemSpecsToJson(state.specs)});
    // Present only while the record asks for a check, so an ordinary save makes no statement about
    // it.
    if (itemNeedsPriceCheck(state)) body.append({"checked", true});
    // An auction is started by its own request.
    if (state.saleMode != QLatin1String("auction")) body.append({"sale_mode", state.saleMode});
    // A minimum typed before switching away from offers is not sent: any other mode gives 0, and
    // so does an unreadable text.
    const qint64 minOffer = state.saleMode == QLatin1String("offer")
                                ? parsePriceSantim(state.minOfferText).value_or(0)
                                : 0;
    body.append({"min_offer_santim", minOffer});
    return body;
}

bool marketSubNeedsResend(const ItemEditorState& state, const ItemRecord& reply) {
    // A reply without a kind also differs from a chosen one, so it asks for the resend too.
    return state.marketDept && state.marketSub && itemMarketSub(reply) != state.marketSub;
}

}  // namespace zamo
