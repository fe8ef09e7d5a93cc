#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "core/catalog/shop_catalog.h"

namespace zamo {

// One line of a cart: an item and how many, always above 0.
struct CartEntry {
    qint64 itemId = 0;
    int quantity = 0;
    friend bool operator==(const CartEntry&, const CartEntry&) = default;
};
// In the order the items were first put in: the order of the sale's lines.
using Cart = QList<CartEntry>;

// Who served and what they sold; there is none without a person or without an item.
struct SaleSelection {
    qint64 person = 0;
    Cart cart;
    friend bool operator==(const SaleSelection&, const SaleSelection&) = default;
};

// Units this device has sold of an item; the usual items come first in the grid.
using ItemUsage = std::function<qint64(qint64 itemId)>;

// What the owner of a sale builder fixes: the people and items to offer, an amount
// already paid (for the price-match suggestions) and where to start.
struct SaleBuilderInputs {
    QList<StaffMember> staff;  // in the owner's order; photo_url read from the record
    QList<CatalogItem> items;  // in the server's order
    std::optional<qint64> paymentAmount;
    std::optional<qint64> initialPerson;
    Cart initialCart;
    ItemUsage usage;  // none: every item counts 0
};

// A category as compared: trimmed, lower case; "Drinks" and "drinks " are one.
QString categoryKey(const QString& category);
// The grid's columns at a width: wider than 560 four, than 380 three, else two.
int itemGridColumns(int width);
// The bill: price × quantity of every cart line whose item is in the list.
qint64 cartTotal(const Cart& cart, const QList<CatalogItem>& items);

// The sale builder's state and rules, without widgets: the chosen person, the cart, the
// category and the search, and what the grid shows from them. The lists are indexed once per
// build, so a keystroke only filters.
class SaleBuilderModel {
public:
    // Less than this between two taps on one person opens their sales.
    static constexpr qint64 doubleTapMs = 400;
    // Above this many items the grid gets a search field.
    static constexpr int searchFrom = 9;

    explicit SaleBuilderModel(SaleBuilderInputs inputs);

    // A new identity: everything as at the start, from these inputs.
    void restart(SaleBuilderInputs inputs);
    // New lists from the owner, the person, cart, category and search kept. True when this
    // chose the only member of a new one-person staff, which the owner then hears of.
    bool setLists(QList<StaffMember> staff, QList<CatalogItem> items);
    // The use counts changed (they load after the panel starts): the order follows them.
    void setUsage(ItemUsage usage);

    const SaleBuilderInputs& inputs() const { return in_; }
    const QList<StaffMember>& staff() const { return in_.staff; }
    const QList<CatalogItem>& items() const { return in_.items; }

    std::optional<qint64> person() const { return person_; }
    // The staff record of the chosen person; empty when none or not in the list.
    QJsonObject personRecord() const;
    QJsonObject staffRecord(qint64 id) const;
    // One member who is the chosen one: the compact row instead of the tiles.
    bool showsSinglePerson() const;
    // The owner hears of the start without a tap: a person or a cart to begin with.
    bool reportsAtStart() const { return person_ || !cart_.isEmpty(); }

    // Chooses the person; true when it was the second of two quick taps on them, and then
    // a third quick tap counts as a first one again.
    bool tapPerson(qint64 id, const QDateTime& now);

    const Cart& cart() const { return cart_; }
    int quantity(qint64 itemId) const { return quantities_.value(itemId, 0); }
    // Adds `change` (negative takes away); at 0 or below the item leaves the cart.
    void changeQuantity(qint64 itemId, int change);
    void removeItem(qint64 itemId) { changeQuantity(itemId, -quantity(itemId)); }
    void clearCart();

    std::optional<SaleSelection> selection() const;
    qint64 bill() const { return cartTotal(cart_, in_.items); }

    // Category chips: the first spelling met of each category key, in order of appearance.
    const QStringList& categories() const { return categories_; }
    bool showsCategories() const { return categories_.size() >= 2; }
    const std::optional<QString>& category() const { return category_; }
    void setCategory(std::optional<QString> category);

    bool showsSearch() const { return in_.items.size() >= searchFrom; }
    const QString& search() const { return search_; }
    // The field's text; kept trimmed and in lower case.
    void setSearch(const QString& text);

    // Indices into items() of what the grid shows, the most sold first.
    QList<int> shownItems() const;
    bool isItemShown(int index) const;
    // Up to three items (indices, in the server's order) priced exactly the amount paid,
    // while the cart is empty.
    QList<int> priceMatchSuggestions() const;

private:
    void index();
    void sortByUsage();

    SaleBuilderInputs in_;
    std::optional<qint64> person_;
    Cart cart_;
    QHash<qint64, int> quantities_;
    std::optional<QString> category_;
    QString categoryKey_;
    QString search_;
    std::optional<qint64> lastTappedPerson_;
    QDateTime lastTapTime_;

    // Per item, by index: its category key and lower-case name; and the order by use.
    QStringList keys_;
    QStringList names_;
    QList<int> byUsage_;
    QStringList categories_;
};

}  // namespace zamo
