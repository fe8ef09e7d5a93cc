#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace zamo {

// What the home shell loads for the tabs to share: the shop record of GET
// /shop and the two lists of GET /employees and GET /services as the server
// sent them.
struct ShopData {
    QJsonObject shop;
    QList<QJsonObject> staff;
    QList<QJsonObject> services;
};

// The workers: people with the worker role "barber" who are active.
bool isActiveBarber(const QJsonObject& employee);
// Offered items: only an explicit true counts.
bool isActiveRecord(const QJsonObject& record);

QList<QJsonObject> activeWorkers(const QList<QJsonObject>& staff);
QList<QJsonObject> activeServices(const QList<QJsonObject>& services);

// The shopCache copy: {"shop", "staff", "services"}.
QJsonObject shopCacheValue(const ShopData& data);
// The copy read back; nothing when it is not of that shape.
std::optional<ShopData> shopDataFromCache(const QJsonValue& cached);

// The name of the shop the home shell last loaded, for share texts of other
// screens; empty before the first load.
QString currentShopName();
void setCurrentShopName(const QString& name);

}  // namespace zamo
