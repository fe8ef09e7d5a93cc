#include "core/api/catalog_routes.h"

#include <QStringView>

namespace zamo {

namespace {

constexpr CatalogParts kItems = CatalogPart::Items;
constexpr CatalogParts kStaff = CatalogPart::Staff;
constexpr CatalogParts kItemsAndCategories = CatalogPart::Items | CatalogPart::Categories;

bool segmentsMatch(QStringView pattern, QStringView path) {
    // Both start with "/"; a pattern segment in braces takes any non-empty one.
    const auto want = pattern.split(u'/');
    const auto have = path.split(u'/');
    if (want.size() != have.size()) return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QStringView w = want[i];
        if (w.startsWith(u'{') && w.endsWith(u'}')) {
            if (have[i].isEmpty()) return false;
        } else if (w != have[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

const QList<CatalogWrite>& catalogWrites() {
    static const QList<CatalogWrite> writes{
        // The item editor, the ready lists and the photo finder.
        {"POST", "/services", kItemsAndCategories},
        {"POST", "/services/bulk", kItemsAndCategories},
        {"PATCH", "/services/{id}", kItemsAndCategories},
        {"DELETE", "/services/{id}", kItemsAndCategories},
        {"POST", "/services/{id}/photo-from-link", kItems},
        {"POST", "/services/{id}/photo-from-search", kItems},
        {"POST", "/photo-finder/fill", kItems},
        {"PATCH", "/store/items/{id}", kItemsAndCategories},
        {"POST", "/store/items/{id}/variants", kItemsAndCategories},
        {"POST", "/store/items/{id}/photos", kItems},
        {"POST", "/store/items/{id}/photos/use", kItems},
        {"POST", "/store/items/{id}/photos/{key}/main", kItems},
        {"DELETE", "/store/items/{id}/photos/{key}", kItems},
        {"POST", "/store/templates/{id}/apply", kItemsAndCategories},
        {"POST", "/store/saved-business/{id}/restore", kItemsAndCategories},
        // Category edits rename or drop the category on the items too.
        {"PUT", "/store-categories", kItemsAndCategories},
        // Profit & prices: a price, a bulk change, a purchase's cost and stock.
        {"PATCH", "/profit/items/{id}", kItems},
        {"POST", "/profit/items/bulk", kItems},
        {"POST", "/purchases", kItems},
        {"DELETE", "/purchases/{id}", kItems},
        {"POST", "/employees", kStaff},
        // The staff editor: a person's details, turning off or deleting, the photo.
        {"PATCH", "/employees/{id}", kStaff},
        {"DELETE", "/employees/{id}", kStaff},
        {"POST", "/employees/{id}/photo", kStaff},
    };
    return writes;
}

CatalogParts catalogChangesOf(const QString& method, const QString& path) {
    QStringView bare(path);
    if (const qsizetype query = bare.indexOf(u'?'); query >= 0) bare = bare.left(query);
    CatalogParts changes;
    for (const CatalogWrite& write : catalogWrites()) {
        if (method == QLatin1String(write.method) &&
            segmentsMatch(QString::fromLatin1(write.pattern), bare))
            changes |= write.changes;
    }
    return changes;
}

}  // namespace zamo
