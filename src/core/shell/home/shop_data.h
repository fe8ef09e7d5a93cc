#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "core/catalog/shop_catalog.h"

namespace zamo {

// What the home shell loads for the tabs to share: the shop record of GET
// /shop and the two lists of GET /employees and GET /services as the server
// sent them.
struct ShopData {
    QJsonObject shop;
    QList<QJsonObject> staff;
    QList<QJsonObject> services;
};

// The shopCache copy: {"shop", "staff", "services"}.
QJsonObject shopCacheValue(const ShopData& data);
// The copy read back; nothing when it is not of that shape.
std::optional<ShopData> shopDataFromCache(const QJsonValue& cached);

// What fetchShopData brings: the data, or why there is none.
struct ShopFetch {
    std::optional<ShopData> data;
    QString failure;  // a sentence for the error bar when there is no data
};

// The three lists from the server, copied to the shopCache; when the server
// cannot give them, the copy of the last good load, which keeps the till
// working offline. An operator's support visit neither reads nor writes the
// copy. Stops, with nothing, once `guard` is gone.
QCoro::Task<ShopFetch> fetchShopData(QPointer<QObject> guard);

// The name of the shop the home shell last loaded, for share texts of other
// screens; empty before the first load.
QString currentShopName();
void setCurrentShopName(const QString& name);

}  // namespace zamo
