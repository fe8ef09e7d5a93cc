// Which writes change the shell's copy of the catalogue: each declared write, sent to a real
// path, tells what it changed; reads, other writes and near-miss paths tell nothing; and every
// declared write is a route the local server really answers.
#include <QTest>

#include "core/api/catalog_routes.h"
#include "support/local_server_fixture.h"

using namespace zamo;

Q_DECLARE_METATYPE(zamo::CatalogParts)

namespace {

constexpr CatalogParts kItems = CatalogPart::Items;
constexpr CatalogParts kItemsAndCategories = CatalogPart::Items | CatalogPart::Categories;

}  // namespace

class CatalogWritesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aWriteTellsWhatItChanged_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<CatalogParts>("changes");
        auto row = [](const char* method, const char* path, CatalogParts changes) {
            QTest::addRow("%s %s", method, path) << method << path << changes;
        };
        // One row for each declared write, so leaving one out of the table fails here.
        row("POST", "/services", kItemsAndCategories);
        row("POST", "/services/bulk", kItemsAndCategories);
        row("PATCH", "/services/7", kItemsAndCategories);
        row("DELETE", "/services/7", kItemsAndCategories);
        row("POST", "/services/7/photo-from-link", kItems);
        row("POST", "/services/7/photo-from-search", kItems);
        row("POST", "/photo-finder/fill", kItems);
        row("PATCH", "/store/items/7", kItemsAndCategories);
        row("POST", "/store/items/7/variants", kItemsAndCategories);
        row("POST", "/store/items/7/photos", kItems);
        row("POST", "/store/items/7/photos/use", kItems);
        row("POST", "/store/items/7/photos/a1b2/main", kItems);
        row("DELETE", "/store/items/7/photos/a1b2", kItems);
        row("POST", "/store/templates/3/apply", kItemsAndCategories);
        row("POST", "/store/saved-business/3/restore", kItemsAndCategories);
        row("PUT", "/store-categories", kItemsAndCategories);
        row("PATCH", "/profit/items/7", kItems);
        row("POST", "/profit/items/bulk", kItems);
        row("POST", "/purchases", kItems);
        row("DELETE", "/purchases/9", kItems);
        row("POST", "/employees", CatalogPart::Staff);
        row("PATCH", "/employees/4", CatalogPart::Staff);
        row("DELETE", "/employees/4", CatalogPart::Staff);
        row("POST", "/employees/4/photo", CatalogPart::Staff);
        // Papers and feedback leave the staff as they were.
        row("POST", "/employees/4/documents", {});
        row("POST", "/employees/4/reviews", {});
        // A query does not hide the route.
        row("PATCH", "/profit/items/7?lang=am", kItems);
        // Reads, writes of other records and paths that only look alike.
        row("GET", "/services", {});
        row("GET", "/profit/items", {});
        row("POST", "/sales", {});
        row("PATCH", "/profit/settings", {});
        row("PATCH", "/shop", {});
        row("POST", "/profit/link", {});
        row("POST", "/servicesx", {});
        row("PATCH", "/services/7/extra", {});
        row("PATCH", "/services/", {});
        row("PUT", "/store-categories/2", {});
    }
    void aWriteTellsWhatItChanged() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(CatalogParts, changes);
        QCOMPARE(catalogChangesOf(method, path), changes);
    }

    // A declared write the server does not answer (a typo, a route renamed on one side) would
    // leave the real write undeclared.
    void everyDeclaredWriteIsARouteOfTheServer() {
        test::LocalServerFixture server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QStringList routes = server->router().routeNames();
        for (const CatalogWrite& write : catalogWrites()) {
            const QString name = QLatin1String(write.method) + u' ' + QLatin1String(write.pattern);
            QVERIFY2(routes.contains(name), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(CatalogWritesTest)
#include "catalog_writes_test.moc"
