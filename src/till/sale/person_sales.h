#pragma once

#include <QJsonObject>
#include <functional>

namespace zamo {

// Opens one person's sales, given their staff record; the till's screens get it from their
// owner, and offer nothing that leads there while it is empty.
using OpenPersonSales = std::function<void(const QJsonObject& person)>;

}  // namespace zamo
