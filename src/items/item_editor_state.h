#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "items/item_record.h"
#include "items/item_specs.h"

namespace zamo {

// A typed item price in santim: thousands commas dropped, the nearest santim with halves
// away from zero; nothing for an empty text, no number, or less than 1 santim ("0.004"
// rounds to nothing and is no price).
std::optional<qint64> parsePriceSantim(const QString& typed);
// Santim as a plain birr number for a field: "1250.50", "1500".
QString santimToPlainNumber(qint64 santim);

// A request body whose keys keep the order they were put in (the order the service's
// reference lists them), turned into a JSON object when it is sent.
using OrderedBody = QList<std::pair<QString, QJsonValue>>;
QJsonObject toJsonObject(const OrderedBody& body);

// Everything the item editor holds while it is open. The working item changes only by the
// server's replies; the texts keep what was typed.
struct ItemEditorState {
    std::optional<ItemRecord> item;  // none for an item not created yet
    // The id a creating POST gave, kept at once: after a failed first store write a second
    // Save must not make a second item.
    std::optional<qint64> createdId;
    QString nameText;
    QString priceText;
    QString descriptionText;
    std::optional<QString> category;
    QStringList categoryChoices;
    bool online = true;
    QString saleMode = QStringLiteral("fixed");
    QString minOfferText;
    QString stockText;
    bool countStock = false;
    std::optional<QString> marketDept;
    std::optional<QString> marketSub;
    std::optional<QString> origin;
    QString brandText;
    ItemSpecs specs;
    QJsonArray options;  // the item's choices, sent back unchanged until they can be edited
    bool busy = false;
};

ItemEditorState itemEditorStateFor(const std::optional<ItemRecord>& item,
                                   const QStringList& categoryNames);

// The working item's id, else the id its creation already got; none before that.
std::optional<qint64> editedItemId(const ItemEditorState& state);
bool isNewItem(const ItemEditorState& state);
QString itemEditorTitle(const ItemEditorState& state);
bool itemNameNeeded(const ItemEditorState& state);
bool itemPriceNeeded(const ItemEditorState& state);
bool itemNeedsPriceCheck(const ItemEditorState& state);
// A listing of a car or a property, whose details and stock the market's forms keep.
bool isClassifiedListing(const ItemEditorState& state);

// Adds a typed category at the end of the choices (unless there already) and chooses it.
void addCategoryChoice(ItemEditorState& state, const QString& typed);
void setSaleModeChoice(ItemEditorState& state, const QString& mode);

// −1 means "not counted": a classified listing, or uncounted stock on an item that is not
// online; otherwise the typed whole number, or −1 when it is none.
qint64 itemStockValue(const ItemEditorState& state);

// POST /services of a new item: the name, the price and the category when one is chosen.
QJsonObject newServiceBody(const ItemEditorState& state, qint64 priceSantim);
// PATCH /services/{id} of a save: the category "" when none is chosen.
QJsonObject savedServiceBody(const ItemEditorState& state, qint64 priceSantim);
// PATCH /store/items/{id} of a save, in the service's key order. `extra` holds the keys the
// market's forms add (property, car) in their place after `stock`.
OrderedBody storeItemBody(const ItemEditorState& state, const OrderedBody& listingKeys = {});
// Whether the store reply's kind differs from the chosen one, so it is sent once more alone.
bool marketSubNeedsResend(const ItemEditorState& state, const ItemRecord& reply);

}  // namespace zamo
