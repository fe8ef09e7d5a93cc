/*
 * Handles two owner-only edits that touch many rows at once: saving the shop's whole category
 * list, and making siblings of one item. Both handlers read and check the complete body first, so
 * a refused request has written nothing, and then do their database writes in a single
 * transaction. The category save moves the items to their new names before it rebuilds the list,
 * because it needs the old names for both. The variant handler copies the source item row by row
 * and renames the source last. Each reply is read back from the database after the writes.
 */
#include "routes/catalogue_edits.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/item_photos.h"
#include "routes/items.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/local_server.h"
#include "server/photo_store.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// The refusal texts below spell out 40, 60 and 15 in words of their own, so a changed limit needs
// its text changed too.
constexpr int kMaxCategoryLength = 40;
constexpr int kMaxCategories = 200;
constexpr int kMaxVariants = 15;
constexpr int kMaxLabelLength = 60;
constexpr int kMaxNameLength = 120;
constexpr qint64 kMaxPriceSantim = kMaxMoneySantim;

QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// A list of category names, each trimmed, not empty and not too long; none for anything else.
std::optional<QStringList> namesOf(const QJsonValue& value) {
    // An empty list passes and gives no names. Repeated names are kept, since saveCategories gives
    // a second appearance a meaning of its own.
    if (!value.isArray() || value.toArray().size() > kMaxCategories) return std::nullopt;
    QStringList names;
    for (const QJsonValue& v : value.toArray()) {
        const QString name = v.toString().trimmed();
        if (!v.isString() || name.isEmpty() || name.size() > kMaxCategoryLength)
            return std::nullopt;
        names << name;
    }
    return names;
}

// PUT /store-categories. The body's names are the server's: a rename applies to the first row
// that carries its name, so a new category named like a renamed one (A shown as B, then a new
// A) stays a category of its own. Renames are applied to the items before deletions, so a
// deleted name never takes the items of a row that was renamed away from it.
HttpResponse saveCategories(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const QJsonObject body = r.jsonObject();
    const std::optional<QStringList> order = namesOf(body.value("order"));
    if (!order)
        return refuse(ZAMO_TR_NOOP("A category needs a name of at most 40 characters"),
                      QStringLiteral("order"));
    // A body without this key deletes nothing, but a key that is present must hold a proper list;
    // null is refused.
    const std::optional<QStringList> deleted =
        body.contains("delete") ? namesOf(body.value("delete")) : QStringList();
    if (!deleted)
        return refuse(ZAMO_TR_NOOP("A category needs a name of at most 40 characters"),
                      QStringLiteral("delete"));
    QHash<QString, QString> rename;
    const QJsonValue renames = body.value("rename");
    // Absent means no renames, while null or a list is refused instead of being read as none.
    if (!renames.isUndefined() && !renames.isObject())
        return refuse(ZAMO_TR_NOOP("A category needs a name of at most 40 characters"),
                      QStringLiteral("rename"));
    const QJsonObject renameObject = renames.toObject();
    for (auto it = renameObject.begin(); it != renameObject.end(); ++it) {
        const QString to = it.value().toString().trimmed();
        if (!it.value().isString() || to.isEmpty() || to.size() > kMaxCategoryLength)
            return refuse(ZAMO_TR_NOOP("A category needs a name of at most 40 characters"),
                          QStringLiteral("rename"));
        rename.insert(it.key().trimmed(), to);
    }

    // The list as it will be stored. With order A, A and the rename A to B it becomes B, A. With
    // order Tea, Drinks and the rename Tea to Drinks both rows end up as one Drinks, because a
    // name already shown is not added again.
    QStringList shown;
    QSet<QString> renamedOnce;
    for (const QString& name : *order) {
        QString now = name;
        if (rename.contains(name) && !renamedOnce.contains(name)) {
            renamedOnce << name;
            now = rename.value(name);
        }
        if (!shown.contains(now)) shown << now;
    }
    // The final names, after renaming. A name that is both deleted and still in this set keeps its
    // items.
    const QSet<QString> kept(shown.begin(), shown.end());

    Database& db = server.db();
    db.transaction([&] {
        for (const Row& row : db.all("SELECT id, category FROM items WHERE shop_id = ? AND "
                                     "category IS NOT NULL",
                                     {*shop})) {
            const QString category = row.value("category").toString();
            QVariant next = row.value("category");
            // Looked up once, by the name the item had before the save, so renames do not chain:
            // with A to B and B to C, an item in A ends in B and one in B ends in C.
            if (rename.contains(category))
                next = rename.value(category);
            else if (deleted->contains(category) && !kept.contains(category))
                next = QVariant();
            // Items whose category stays the same are not written.
            if (next != row.value("category"))
                db.exec("UPDATE items SET category = ? WHERE id = ?", {next, row.value("id")});
        }
        // A category another device added meanwhile, which this body does not know, stays
        // at the end.
        QStringList later;
        for (const Row& row : db.all("SELECT name FROM store_categories WHERE shop_id = ? "
                                     "ORDER BY position",
                                     {*shop})) {
            const QString name = row.value("name").toString();
            if (!kept.contains(name) && !order->contains(name) && !deleted->contains(name) &&
                !rename.contains(name))
                later << name;
        }
        // The stored list is replaced as a whole, so the names in later must have been read before
        // this line, or they would be lost. They are added after the shown ones.
        db.exec("DELETE FROM store_categories WHERE shop_id = ?", {*shop});
        for (const QString& name : shown + later) addStoreCategory(db, *shop, name);
    });
    QJsonArray reply;
    for (const Row& row :
         db.all("SELECT name FROM store_categories WHERE shop_id = ? ORDER BY position", {*shop}))
        reply.append(row.value("name").toString());
    return HttpResponse::json(200, reply);
}

struct VariantRow {
    QString label;
    std::optional<qint64> priceSantim;
};

// POST /store/items/{id}/variants. Each sibling is named after the item and its label, gets
// the item's description, photos and details, and its own price (the item's when none came).
HttpResponse makeVariants(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const QString idText = r.params.value(QStringLiteral("id"));
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    Database& db = server.db();
    // The text must be the plain form of the number, so 7 is looked up while 007 and +7 are not
    // found. An item of another shop or a deleted one gives the same 404.
    const std::optional<Row> item =
        ok && id > 0 && idText == QString::number(id)
            ? db.one("SELECT * FROM items WHERE id = ? AND shop_id = ? AND deleted_at IS NULL",
                     {id, *shop})
            : std::nullopt;
    if (!item) return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Item not found")));

    const QJsonObject body = r.jsonObject();
    const QString thisLabel = body.value("this_label").toString().trimmed();
    if (thisLabel.size() > kMaxLabelLength)
        return refuse(ZAMO_TR_NOOP("A label has at most 60 characters"),
                      QStringLiteral("this_label"));
    const QJsonValue list = body.value("variants");
    if (!list.isArray() || list.toArray().isEmpty() || list.toArray().size() > kMaxVariants)
        return refuse(ZAMO_TR_NOOP("Give from 1 to 15 sizes, colours or kinds"),
                      QStringLiteral("variants"));
    QList<VariantRow> rows;
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject o = v.toObject();
        const QString label = o.value("label").toString().trimmed();
        if (label.isEmpty() || label.size() > kMaxLabelLength)
            return refuse(ZAMO_TR_NOOP("A label has at most 60 characters"),
                          QStringLiteral("variants"));
        VariantRow row{label, std::nullopt};
        if (o.contains("price_santim")) {
            const QJsonValue price = o.value("price_santim");
            // toInteger gives 0 for a fraction, so 12.5 is compared with 0 and refused. A key that
            // is present with null is refused as well; leaving the key out is how a row asks for
            // the item's price.
            if (!price.isDouble() || price.toDouble() != double(price.toInteger()) ||
                price.toInteger() < 0 || price.toInteger() > kMaxPriceSantim)
                return refuse(ZAMO_TR_NOOP("The price must be a whole amount"),
                              QStringLiteral("variants"));
            row.priceSantim = price.toInteger();
        }
        rows << row;
    }

    const QString base = item->value("name").toString();
    // The name is cut at its end, so a long base costs the label characters: a base of 118 leaves
    // room for the space and one character of the label. Two labels may then give the same name.
    const auto named = [&](const QString& label) {
        return (base + QLatin1Char(' ') + label).left(kMaxNameLength);
    };
    QJsonArray created;
    QJsonArray already;
    db.transaction([&] {
        ShopItemNames names(db, *shop);
        qint64 position = names.lastPosition();
        // Read once, before any sibling exists; the same photos are then given to each new
        // sibling.
        const QJsonArray photos = itemPhotoPaths(db, id);
        for (const VariantRow& row : rows) {
            const QString name = named(row.label);
            // A name the shop already has is reported and skipped, not refused, so the remaining
            // rows are still made.
            if (names.has(name)) {
                already.append(name);
                continue;
            }
            // Recorded at once, so that the following rows and the renaming at the end are checked
            // against this name too.
            names.add(name);
            // The database copies the columns straight from the source row. What differs is bound
            // as a value: name, price, position and creation time; stock is set to NULL and not
            // taken over from the source.
            const qint64 sibling = db.insert(
                "INSERT INTO items (shop_id, name, category, price_santim, active, minutes, "
                "position, created_at, description, online, stock, sale_mode, min_offer_santim, "
                "needs_check, origin, brand, options, specs, market_dept, market_sub) "
                "SELECT shop_id, ?, category, ?, active, minutes, ?, ?, description, online, "
                "NULL, sale_mode, min_offer_santim, needs_check, origin, brand, options, specs, "
                "market_dept, market_sub FROM items WHERE id = ?",
                {name, row.priceSantim.value_or(item->value("price_santim").toLongLong()),
                 ++position, nowIso(), id});
            for (const QJsonValue& path : photos) {
                // Each sibling gets a file of its own, not a second row pointing at the source's
                // file. When no copy comes back, that photo is left out and the sibling stays.
                const QString copied =
                    photo_store::copy(server, photo_store::nameOfPath(path.toString()));
                if (copied.isEmpty()) continue;
                db.exec(
                    "INSERT INTO item_photos (shop_id, item_id, file, library_id, position, "
                    "created_at) SELECT shop_id, ?, ?, library_id, position, ? "
                    "FROM item_photos WHERE item_id = ? AND file = ?",
                    {sibling, copied, nowIso(), id, photo_store::nameOfPath(path.toString())});
            }
            created.append(*storeItemRecord(db, *shop, sibling));
        }
        // The source takes its own label last, when the sibling names are settled. The endsWith
        // test keeps a repeated request from adding the label twice: Shirt Red with the label Red
        // stays as it is. If the new name is taken, the source keeps its old one.
        if (!thisLabel.isEmpty() && !base.endsWith(thisLabel) && !names.has(named(thisLabel)))
            db.exec("UPDATE items SET name = ? WHERE id = ?", {named(thisLabel), id});
    });
    return HttpResponse::json(200, QJsonObject{{"item", *storeItemRecord(db, *shop, id)},
                                               {"created", created},
                                               {"already", already}});
}

}  // namespace

void registerCatalogueEditRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // The returned lambda copies the handler pointer, since the parameter is gone once route
    // returns, but holds the server by reference, so the server must outlive the routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.put("/store-categories", route(saveCategories));
    r.post("/store/items/{id}/variants", route(makeVariants));
}

}  // namespace zamo::local
