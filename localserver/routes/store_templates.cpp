// Shop templates (list, detail, apply). Applying copies the ticked items with their photos,
// marked for a price check; a name the shop already has is skipped, so a template applied
// twice adds nothing the second time.
#include "routes/store_templates.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

#include "core/i18n/translate.h"
#include "routes/item_photos.h"
#include "routes/items.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/photo_store.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

constexpr int kPreviewPhotos = 3;

QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

HttpResponse templateNotFound() {
    return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Template not found")));
}

std::optional<qint64> templateId(const HttpRequest& r) {
    const QString text = r.params.value(QStringLiteral("id"));
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0 || text != QString::number(id)) return std::nullopt;
    return id;
}

QJsonValue photoOf(Database& db, const QVariant& libraryId) {
    if (libraryId.isNull()) return QJsonValue();
    const QVariant file = db.scalar("SELECT file FROM photo_library WHERE id = ?", {libraryId});
    return file.isNull() ? QJsonValue() : QJsonValue(photo_store::pathOf(file.toString()));
}

HttpResponse listTemplates(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    Database& db = server.db();
    const QString vertical =
        db.scalar("SELECT vertical FROM shops WHERE id = ?", {*shop}).toString();
    QJsonArray list;
    for (const Row& row : db.all("SELECT id, name, vertical FROM store_templates "
                                 "WHERE published = 1 ORDER BY id")) {
        const qint64 id = row.value("id").toLongLong();
        QJsonArray preview;
        for (const Row& item :
             db.all("SELECT library_id FROM store_template_items WHERE template_id = ? "
                    "AND library_id IS NOT NULL ORDER BY idx LIMIT ?",
                    {id, kPreviewPhotos})) {
            const QJsonValue photo = photoOf(db, item.value("library_id"));
            if (photo.isString()) preview.append(photo);
        }
        list.append(QJsonObject{
            {"id", id},
            {"name", row.value("name").toString()},
            {"fits", row.value("vertical").toString() == vertical},
            {"count",
             db.scalar("SELECT COUNT(*) FROM store_template_items WHERE template_id = ?", {id})
                 .toInt()},
            {"preview", preview}});
    }
    return HttpResponse::json(200, list);
}

std::optional<Row> publishedTemplate(Database& db, qint64 id) {
    return db.one("SELECT id, name FROM store_templates WHERE id = ? AND published = 1", {id});
}

HttpResponse templateDetail(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = templateId(r);
    Database& db = server.db();
    const std::optional<Row> found = id ? publishedTemplate(db, *id) : std::nullopt;
    if (!found) return templateNotFound();
    QJsonArray items;
    for (const Row& row : db.all("SELECT idx, name, price_santim, library_id, spec_line FROM "
                                 "store_template_items WHERE template_id = ? ORDER BY idx",
                                 {*id}))
        items.append(
            QJsonObject{{"index", row.value("idx").toLongLong()},
                        {"name", row.value("name").toString()},
                        {"price_santim", row.value("price_santim").toLongLong()},
                        {"photo_url", photoOf(db, row.value("library_id"))},
                        {"spec_line", row.value("spec_line").isNull()
                                          ? QJsonValue()
                                          : QJsonValue(row.value("spec_line").toString())}});
    return HttpResponse::json(
        200, QJsonObject{{"id", *id}, {"name", found->value("name").toString()}, {"items", items}});
}

HttpResponse applyTemplate(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = templateId(r);
    Database& db = server.db();
    if (!id || !publishedTemplate(db, *id)) return templateNotFound();
    const QJsonValue picked = r.jsonObject().value("items");
    if (!picked.isArray())
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Choose the items to add")),
                                        {QStringLiteral("body"), QStringLiteral("items")});
    QSet<qint64> wanted;
    for (const QJsonValue& v : picked.toArray()) {
        if (!v.isDouble() || v.toDouble() != double(v.toInteger()))
            return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Choose the items to add")),
                                            {QStringLiteral("body"), QStringLiteral("items")});
        wanted << v.toInteger();
    }
    int added = 0;
    db.transaction([&] {
        ShopItemNames names(db, *shop);
        qint64 position = names.lastPosition();
        for (const Row& row : db.all("SELECT idx, name, category, price_santim, library_id FROM "
                                     "store_template_items WHERE template_id = ? ORDER BY idx",
                                     {*id})) {
            if (!wanted.contains(row.value("idx").toLongLong())) continue;
            const QString name = row.value("name").toString();
            if (names.has(name)) continue;
            names.add(name);
            const qint64 item = db.insert(
                "INSERT INTO items (shop_id, name, category, price_santim, position, "
                "needs_check, created_at) VALUES (?, ?, ?, ?, ?, 1, ?)",
                {*shop, row.value("name"), row.value("category"), row.value("price_santim"),
                 ++position, nowIso()});
            if (!row.value("category").isNull())
                addStoreCategory(db, *shop, row.value("category").toString());
            if (!row.value("library_id").isNull())
                addLibraryPhoto(server, *shop, item, row.value("library_id").toLongLong());
            ++added;
        }
    });
    return HttpResponse::json(200, QJsonObject{{"added", added}});
}

struct DemoTemplateItem {
    const char* name;
    const char* category;
    qint64 priceSantim;
    const char* libraryName;  // the library picture it comes with; null for none
    const char* specLine;
};

struct DemoTemplate {
    const char* name;
    const char* vertical;
    QList<DemoTemplateItem> items;
};

const QList<DemoTemplate>& demoTemplates() {
    static const QList<DemoTemplate> templates = {
        {"Barbershop shelf",
         "barbershop",
         {{"Pomade", "Care products", 30000, "Pomade tin", "100 g"},
          {"Comb", "Care products", 5000, "Comb", nullptr},
          {"Hair clipper", "Tools", 250000, "Hair clipper", "Cordless"},
          {"Towel", "Care products", 20000, "Towel", "Cotton, 50 × 90 cm"},
          {"Beard oil", "Care products", 28000, "Hair oil bottle", "30 ml"}}},
        {"Café menu",
         "cafe",
         {{"Macchiato", "Hot drinks", 4000, "Macchiato", nullptr},
          {"Coffee", "Hot drinks", 3000, "Coffee cup", nullptr},
          {"Slice of cake", "Food", 7000, "Slice of cake", nullptr},
          {"Avocado juice", "Cold drinks", 9000, "Avocado juice", "400 ml"},
          {"Bottled water", "Cold drinks", 2000, nullptr, "500 ml"}}},
        {"Boutique basics",
         "boutique",
         {{"T-shirt", "Clothes", 45000, "T-shirt", "Cotton"},
          {"Jeans", "Clothes", 120000, "Jeans", nullptr},
          {"Sneakers", "Shoes", 250000, "Sneakers", nullptr},
          {"Scarf", "Accessories", 35000, "Scarf", nullptr}}},
    };
    return templates;
}

}  // namespace

void storeTemplatesSchema(Database& db) {
    db.exec(R"(CREATE TABLE store_templates (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        vertical TEXT NOT NULL,
        published INTEGER NOT NULL DEFAULT 1,
        created_at TEXT NOT NULL))");
    db.exec(R"(CREATE TABLE store_template_items (
        template_id INTEGER NOT NULL REFERENCES store_templates (id),
        idx INTEGER NOT NULL,
        name TEXT NOT NULL,
        category TEXT,
        price_santim INTEGER NOT NULL CHECK (price_santim >= 0),
        library_id INTEGER REFERENCES photo_library (id),
        spec_line TEXT,
        PRIMARY KEY (template_id, idx)))");
}

void seedStoreTemplatesDemo(LocalServer& server) {
    Database& db = server.db();
    for (const DemoTemplate& t : demoTemplates()) {
        const qint64 id =
            db.insert("INSERT INTO store_templates (name, vertical, created_at) VALUES (?, ?, ?)",
                      {QString::fromUtf8(t.name), QString::fromUtf8(t.vertical), nowIso()});
        int index = 0;
        for (const DemoTemplateItem& item : t.items) {
            const QVariant library = item.libraryName
                                         ? db.scalar("SELECT id FROM photo_library WHERE name = ?",
                                                     {QString::fromUtf8(item.libraryName)})
                                         : QVariant();
            // Numbered in tens, so an operator can put an item between two.
            index += 10;
            db.exec(
                "INSERT INTO store_template_items (template_id, idx, name, category, "
                "price_santim, library_id, spec_line) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {id, index, QString::fromUtf8(item.name), QString::fromUtf8(item.category),
                 item.priceSantim, library,
                 item.specLine ? QVariant(QString::fromUtf8(item.specLine)) : QVariant()});
        }
    }
}

void registerStoreTemplateRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/store/templates", route(listTemplates));
    r.get("/store/templates/{id}", route(templateDetail));
    r.post("/store/templates/{id}/apply", route(applyTemplate));
}

}  // namespace zamo::local
