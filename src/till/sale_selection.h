#pragma once

#include <QList>
#include <utility>

namespace zamo {

// Who served and what was sold, as the sale builder reports it: item id and quantity, in the
// order the items first went into the cart.
struct SaleSelection {
    qint64 personId = 0;
    QList<std::pair<qint64, int>> cart;
};

}  // namespace zamo
