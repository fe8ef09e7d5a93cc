#pragma once

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QString>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// The photos of the shop's items and the service's own photo library: the tables, the
// library the demo draws, and the routes that upload, pick, order and delete an item's
// photos, suggest and fill pictures from the library, and list what has none.
void itemPhotosSchema(Database& db);
void seedItemPhotosDemo(LocalServer& server);

// The paths of an item's photos, the main one first; of every item of a shop in one query.
QJsonArray itemPhotoPaths(Database& db, qint64 itemId);
QHash<qint64, QJsonArray> shopPhotoPaths(Database& db, qint64 shopId);

// The library picture that fits a name best (most words in common); none when no word of the
// name is one of a picture's words.
std::optional<qint64> bestLibraryPicture(Database& db, const QString& name);
// Copies a library picture onto an item as its last photo; false when the disk refuses.
bool addLibraryPhoto(LocalServer& server, qint64 shopId, qint64 itemId, qint64 libraryId,
                     bool asMain = false);

// The names of a shop's items, compared trimmed and in any case, for the writes that skip a
// name the shop has; and the last place in its order, after which new items go.
class ShopItemNames {
public:
    ShopItemNames(Database& db, qint64 shopId);
    bool has(const QString& name) const;
    void add(const QString& name);
    qint64 lastPosition() const { return lastPosition_; }

private:
    QSet<QString> names_;
    qint64 lastPosition_ = 0;
};

}  // namespace zamo::local
