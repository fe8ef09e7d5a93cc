#pragma once

#include <QList>
#include <QtGlobal>

namespace zamo {

// One line of a cart: an item and how many, always above 0.
struct CartEntry {
    qint64 itemId = 0;
    int quantity = 0;
    friend bool operator==(const CartEntry&, const CartEntry&) = default;
};
// In the order the items were first put in: the order of the sale's lines.
using Cart = QList<CartEntry>;

// Who served and what they sold, as the sale builder reports it; there is none without a
// person or without an item.
struct SaleSelection {
    qint64 person = 0;
    Cart cart;
    friend bool operator==(const SaleSelection&, const SaleSelection&) = default;
};

}  // namespace zamo
