#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

#include "items/item_editor_state.h"

class QWidget;

namespace zamo {

// What a panel of a higher folder gets of the open item editor.
class ItemEditorHost {
public:
    virtual ItemEditorState& editorState() = 0;
    virtual QWidget* editorPage() = 0;
    // Sets every text and look from the state again.
    virtual void redrawEditor() = 0;
    // Makes sure the item exists on the server (a new one is created first).
    virtual QCoro::Task<bool> createItemFromEditor() = 0;
    // A reply that returns the item becomes the working item.
    virtual void setWorkingItem(const ItemRecord& item) = 0;
    virtual void setEditorBusy(bool busy) = 0;
    virtual void closeEditor() = 0;

protected:
    ~ItemEditorHost() = default;
};

// The places in the item editor that the market listings and the online store fill. A slot
// left empty shows nothing (and its rule is not applied); the editor works without them.
struct ItemEditorPanels {
    using Panel = std::function<QWidget*(ItemEditorHost&)>;
    // market: "Paste your Telegram post", under the needs-check notice.
    Panel pastePost;
    // market: the usual-price hint under the price.
    Panel priceGuide;
    // market: the car or property details form.
    Panel listingForms;
    // market: "Boost" and "Sold"/"Rented" of a classified listing.
    Panel listingActions;
    // market: "Sell it online" (the online switch, department and kind, stock, origin,
    // brand). While it is empty the editor shows its own online switch and stock.
    Panel sellOnline;
    // store: "Sell in a shop" of a seller's item.
    Panel sellInShop;
    // market: the auction panel in mode "auction"; while it is empty "Auction" is offered only
    // for an item that is already sold by auction.
    Panel auctionPanel;
    // items: the choices block and the variants button, under the item's details.
    Panel choices;
    // market: the keys the listing forms add to the store body (property, car).
    std::function<OrderedBody(ItemEditorHost&)> listingKeys;
    // market: before saving an online item, the almost-ready check; false stops the save.
    std::function<QCoro::Task<bool>(ItemEditorHost&)> beforeOnlineSave;
    // market: at open (the bids, the market catalogue) and at each 30-second tick.
    std::function<void(ItemEditorHost&)> atOpen;
    std::function<void(ItemEditorHost&)> auctionTick;
    // market: the price's label for a listing ("Rent per month"); empty keeps the editor's.
    std::function<QString(ItemEditorHost&)> priceLabel;
};

ItemEditorPanels& itemEditorPanels();

}  // namespace zamo
