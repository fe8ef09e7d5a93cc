#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// The shop's items, both halves: the till half under /services (name, price, category,
// minutes) and the store half under /store/items; the store categories and the ready lists
// of the business types. The schema step adds the store categories; the demo gives the demo
// items their store half.
void itemsSchema(Database& db);
void seedItemsDemo(LocalServer& server);

// The joined record of one of the shop's items that is not deleted, as GET /store/items
// lists it; none for another shop's item or a deleted one.
std::optional<QJsonObject> storeItemRecord(Database& db, qint64 shopId, qint64 itemId);

// Puts a category name the shop does not have yet at the end of its store categories.
void addStoreCategory(Database& db, qint64 shopId, const QString& name);

}  // namespace zamo::local
