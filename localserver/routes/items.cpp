// The shop's items: both halves of an item under one id, and the store categories.
#include "routes/items.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/item_photos.h"
#include "routes/ready_lists.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// Serves a shop's items over HTTP from one items table: name and price through the /services
// handlers, stock and sale details through the /store/items handlers, plus store categories and
// ready lists. A handler first resolves the owner's shop, then checks the item and the body, turns
// the body into column values, writes them and answers with the record read back from the
// database. The two patch handlers gather their columns in ColumnWrites; new items go through
// tillHalfOf and insertItem, whether they come singly or in bulk. Queries on items leave out rows
// with deleted_at set, except the demo seed and the count of places.
constexpr int kMaxDescriptionLength = 1000;
constexpr int kMaxShortTextLength = 120;

// Every column of the record, in one place so the list and a single item read alike.
constexpr auto kItemColumns =
    "id, name, category, price_santim, active, minutes, description, online, stock, sale_mode, "
    "min_offer_santim, needs_check, origin, brand, options, specs, market_dept, market_sub";

// Keeps "no value" apart from an empty text: a database NULL becomes a JSON null, while toString()
// alone would give the client "".
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// The same for numbers, where toLongLong() would turn NULL into 0. For the stock that matters: 0
// is sold out, null is not counted.
QJsonValue numberOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong());
}

// A JSON text the client sent, given back as it was; null for none or for what no longer
// parses.
QJsonValue storedJson(const QVariant& v) {
    // The NULL check comes first because an absent value would otherwise go through the parser as
    // an empty text.
    if (v.isNull()) return QJsonValue();
    const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
    if (doc.isArray()) return doc.array();
    if (doc.isObject()) return doc.object();
    return QJsonValue();
}

// Builds the joined record for both the list and a single item, so the row must carry every column
// of kItemColumns. The photos come from the caller, and the first of them doubles as photo_url; an
// item without photos has a null photo_url and an empty list. The auction, hidden_by_admin,
// missing, views_30d and consign_id fields are constants here and do not depend on the row.
QJsonObject itemRecordOf(const Row& row, const QJsonArray& photos) {
    return QJsonObject{
        {"id", row.value("id").toLongLong()},
        {"name", row.value("name").toString()},
        {"price_santim", row.value("price_santim").toLongLong()},
        {"category", textOrNull(row.value("category"))},
        {"active", row.value("active").toInt() != 0},
        {"minutes", numberOrNull(row.value("minutes"))},
        {"description", textOrNull(row.value("description"))},
        {"photo_url", photos.isEmpty() ? QJsonValue() : photos.first()},
        {"photos", photos},
        {"online", row.value("online").toInt() != 0},
        {"stock", numberOrNull(row.value("stock"))},
        {"sale_mode", row.value("sale_mode").toString()},
        {"min_offer_santim", numberOrNull(row.value("min_offer_santim"))},
        {"auction", QJsonValue()},
        {"needs_check", row.value("needs_check").toInt() != 0},
        {"origin", textOrNull(row.value("origin"))},
        {"brand", textOrNull(row.value("brand"))},
        {"options", storedJson(row.value("options"))},
        {"specs", storedJson(row.value("specs"))},
        {"market_dept", textOrNull(row.value("market_dept"))},
        {"market_sub", textOrNull(row.value("market_sub"))},
        {"hidden_by_admin", QJsonValue()},
        {"missing", QJsonArray()},
        {"views_30d", 0},
        {"consign_id", QJsonValue()},
    };
}

// The reply when the body is absent, does not parse, or is a list or a bare value.
HttpResponse notAnObject() {
    return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")));
}

// One answer for an unusable id, a deleted item and an item of another shop, so the client cannot
// tell them apart.
HttpResponse itemNotFound() {
    return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Item not found")));
}

// The columns a store-half write sets, with their values; the first refusal wins.
struct ColumnWrites {
    // Entries such as "stock = ?", which the callers join with commas into the SET part of an
    // UPDATE. The entry at an index belongs to the value at the same index, so the two lists grow
    // only together.
    QStringList columns;
    QVariantList values;
    // Set once something in the body was wrong. A caller must look at it before it runs the
    // UPDATE, because valid fields are still collected after a refusal.
    std::optional<HttpResponse> refusal;

    // The column name goes into the SQL text as it is and only the value is bound, so the name has
    // to be one written in the code, not one taken from a request.
    void set(const QString& column, const QVariant& value) {
        columns << column + QStringLiteral(" = ?");
        values << value;
    }
    // Later refusals are dropped, so the reply names the first bad field in the order
    // storeHalfWrites checks them, not in the order the client sent them.
    void refuseWith(HttpResponse reply) {
        if (!refusal) refusal = std::move(reply);
    }
};

// A text of at most maxLength after trimming; an empty one or null is stored as NULL.
void writeText(ColumnWrites& w, const QJsonObject& body, const QString& key, int maxLength,
               const char* tooLong) {
    // The key serves as both the JSON field and the column name, so it only suits fields whose two
    // names agree. A field that was not sent is left out of the UPDATE and keeps its stored value.
    const QJsonValue v = body.value(key);
    if (v.isUndefined()) return;
    if (!v.isNull() && !v.isString())
        return w.refuseWith(refuse(ZAMO_TR_NOOP("Must be a text"), key));
    // A null reads as an empty text here, so null, "" and "   " all end as NULL in the last line.
    // The length is counted after trimming, in UTF-16 units, so a character outside the basic
    // plane counts as two.
    const QString text = v.toString().trimmed();
    if (text.size() > maxLength) return w.refuseWith(refuse(tooLong, key));
    if (const auto problem = textProblem(text, maxLength, true))
        return w.refuseWith(HttpResponse::validation(*problem, {QStringLiteral("body"), key}));
    w.set(key, text.isEmpty() ? QVariant() : QVariant(text));
}

// A list or object kept as the JSON text the client sent; null is none.
void writeJson(ColumnWrites& w, const QJsonObject& body, const QString& key, QJsonValue::Type type,
               const char* refusal) {
    // As in writeText, an absent field changes nothing and the key is also the column name.
    const QJsonValue v = body.value(key);
    if (v.isUndefined()) return;
    if (!v.isNull() && v.type() != type) return w.refuseWith(refuse(refusal, key));
    // By now the value is null or of the asked type. A null makes an empty object document here,
    // which the next step ignores in favour of NULL.
    const QJsonDocument doc =
        v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    // Compact text drops the client's spacing, and storedJson parses it again when the record is
    // read.
    w.set(key, v.isNull() ? QVariant()
                          : QVariant(QString::fromUtf8(doc.toJson(QJsonDocument::Compact))));
}

// JSON numbers arrive as doubles, so wholeness is tested on the double: 5 and 5.0 give 5, while
// 5.5 gives none. The bound of 9e15 lies just under 2^53, up to which a double holds every whole
// number exactly, and it keeps the cast within qint64. Text such as "5" and null give none, so
// callers that accept null test for it themselves.
std::optional<qint64> wholeNumber(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (d != std::trunc(d) || std::abs(d) > 9e15) return std::nullopt;
    return static_cast<qint64>(d);
}

// Turns the store half of a body into column writes without touching the database. Each field is
// on its own: absent means unchanged, valid adds a column, wrong records a refusal and the checks
// go on. Keys it does not know are ignored, so a body with none of its fields gives no columns,
// which patchStoreItem must allow for.
ColumnWrites storeHalfWrites(const QJsonObject& body) {
    ColumnWrites w;
    if (const QJsonValue v = body.value("online"); !v.isUndefined()) {
        if (!v.isBool())
            w.refuseWith(refuse(ZAMO_TR_NOOP("Must be true or false"), "online"));
        else
            w.set("online", v.toBool() ? 1 : 0);
    }
    writeText(w, body, "description", kMaxDescriptionLength,
              ZAMO_TR_NOOP("The description is at most 1000 characters"));
    // −1 (or null) is "not counted"; a counted stock is 0 or more.
    if (const QJsonValue v = body.value("stock"); !v.isUndefined()) {
        // A null and a bad value both give none here, and the isNull test below separates them. So
        // 5 is stored as 5, 0 as 0, -1 and null as NULL, while -2, 2.5 and "5" are refused.
        const std::optional<qint64> stock = wholeNumber(v);
        if (!v.isNull() && (!stock || *stock < -1))
            w.refuseWith(
                refuse(ZAMO_TR_NOOP("The stock is a whole number, or -1 when it is not counted"),
                       "stock"));
        else
            w.set("stock", !stock || *stock == -1 ? QVariant() : QVariant(*stock));
    }
    // A null or a number reads as an empty text, which is none of the three modes, so this field
    // cannot be cleared, only changed.
    if (const QJsonValue v = body.value("sale_mode"); !v.isUndefined()) {
        const QString mode = v.toString();
        if (mode != QLatin1String("fixed") && mode != QLatin1String("offer") &&
            mode != QLatin1String("auction"))
            w.refuseWith(
                refuse(ZAMO_TR_NOOP("The sale mode is fixed, offer or auction"), "sale_mode"));
        else
            w.set("sale_mode", mode);
    }
    // 0 is "no lowest offer".
    if (const QJsonValue v = body.value("min_offer_santim"); !v.isUndefined()) {
        // 0 and null both end as NULL, so a reader has one way to test for "no lowest offer". 1500
        // is stored as 1500; -1 and 10.5 are refused.
        const std::optional<qint64> santim = wholeNumber(v);
        if (!v.isNull() && (!santim || *santim < 0))
            w.refuseWith(refuse(ZAMO_TR_NOOP("The lowest offer is a whole number of santim"),
                                "min_offer_santim"));
        else
            w.set("min_offer_santim", !santim || *santim == 0 ? QVariant() : QVariant(*santim));
    }
    // A one-way switch: true clears needs_check, while false is accepted and writes nothing, so a
    // client cannot put the mark back through this route.
    if (const QJsonValue v = body.value("checked"); !v.isUndefined()) {
        if (!v.isBool())
            w.refuseWith(refuse(ZAMO_TR_NOOP("Must be true or false"), "checked"));
        else if (v.toBool())
            w.set("needs_check", 0);
    }
    writeText(w, body, "origin", kMaxShortTextLength, ZAMO_TR_NOOP("This value is too long"));
    writeText(w, body, "brand", kMaxShortTextLength, ZAMO_TR_NOOP("This value is too long"));
    writeText(w, body, "market_dept", kMaxShortTextLength, ZAMO_TR_NOOP("This value is too long"));
    writeText(w, body, "market_sub", kMaxShortTextLength, ZAMO_TR_NOOP("This value is too long"));
    writeJson(w, body, "options", QJsonValue::Array, ZAMO_TR_NOOP("Must be a list"));
    writeJson(w, body, "specs", QJsonValue::Object, ZAMO_TR_NOOP("The details must be an object"));
    return w;
}

// Gives none for text that is no number, for an overflow and for anything below 1; the handlers
// answer that just as they answer an unknown item.
std::optional<qint64> idParam(const HttpRequest& r) {
    bool ok = false;
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong(&ok);
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

// Answers with all of the shop's items that are not deleted, in the shop's order. The id breaks
// ties between equal positions, so the order stays the same from one call to the next.
HttpResponse listStoreItems(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QJsonArray list;
    // The photos of the whole shop are fetched once and looked up per row, which spares a query
    // for each item. An item missing from the hash gets an empty list.
    const QHash<qint64, QJsonArray> photos = shopPhotoPaths(server.db(), *shop);
    for (const Row& row : server.db().all(
             QStringLiteral("SELECT %1 FROM items WHERE shop_id = ? AND deleted_at IS NULL "
                            "ORDER BY position, id")
                 .arg(QLatin1String(kItemColumns)),
             {*shop}))
        list.append(itemRecordOf(row, photos.value(row.value("id").toLongLong())));
    return HttpResponse::json(200, list);
}

// Changes only the store fields that were sent and answers with the whole joined record. The item
// is looked up before the body is read, so an unknown item gives 404 even when the body is bad
// too.
HttpResponse patchStoreItem(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = idParam(r);
    if (!id || !storeItemRecord(server.db(), *shop, *id)) return itemNotFound();
    if (!r.json() || !r.json()->isObject()) return notAnObject();
    ColumnWrites w = storeHalfWrites(r.jsonObject());
    if (w.refusal) return *w.refusal;
    // A body without known fields is no error: the UPDATE is skipped, since an empty SET list
    // would not be valid SQL, and the reply is the unchanged record.
    if (!w.columns.isEmpty()) {
        // The placeholders of the WHERE part come after those of the SET part, so these two values
        // must be appended last and in this order.
        w.values << *id << *shop;
        server.db().exec(QStringLiteral("UPDATE items SET %1 WHERE id = ? AND shop_id = ?")
                             .arg(w.columns.join(QStringLiteral(", "))),
                         w.values);
    }
    return HttpResponse::json(200, *storeItemRecord(server.db(), *shop, *id));
}

constexpr int kMaxNameLength = 100;
constexpr int kMaxCategoryLength = 40;
constexpr int kMaxMinutes = 24 * 60;
// Far beyond any item's price, and small enough that a sale's totals stay exact.
constexpr qint64 kMaxPriceSantim = kMaxMoneySantim;
// A ready list is a few hundred items; a bulk write far above that is no ready list.
constexpr int kMaxBulkEntries = 2000;

// The till's view of an item, shorter than itemRecordOf. The row needs only the six columns that
// serviceRecord selects.
QJsonObject serviceRecordOf(const Row& row) {
    return QJsonObject{{"id", row.value("id").toLongLong()},
                       {"name", row.value("name").toString()},
                       {"category", textOrNull(row.value("category"))},
                       {"price_santim", row.value("price_santim").toLongLong()},
                       {"active", row.value("active").toInt() != 0},
                       {"minutes", numberOrNull(row.value("minutes"))}};
}

// Serves as both the reader and the check that an item belongs to the shop and is not deleted. The
// patch and delete handlers rely on none here to answer 404.
std::optional<QJsonObject> serviceRecord(Database& db, qint64 shopId, qint64 itemId) {
    const std::optional<Row> row = db.one(
        "SELECT id, name, category, price_santim, active, minutes FROM items "
        "WHERE id = ? AND shop_id = ? AND deleted_at IS NULL",
        {itemId, shopId});
    if (!row) return std::nullopt;
    return serviceRecordOf(*row);
}

// The till half's fields of one body; `loc` is where the body sits in the request (the
// entry of a bulk write), `creating` asks for the name and price a new item needs.
struct TillHalf {
    // The outer optional tells whether the field was sent. Where a value may be cleared, the inner
    // QVariant is null for that: no category in the body leaves it alone, while "category": null
    // stores NULL. A plain optional could not tell the two apart.
    std::optional<QString> name;
    std::optional<qint64> priceSantim;
    std::optional<QVariant> category;  // NULL for none
    std::optional<QVariant> minutes;   // NULL for none
    std::optional<bool> active;
    std::optional<bool> check;
    std::optional<QVariant> description;
};

// Checks one body field by field and stops at the first bad one, unlike storeHalfWrites, which
// goes on. Nothing is written here, so a caller can check many bodies before it starts a
// transaction. With creating set, a missing name or price is refused like a bad one; without it, a
// missing field just stays empty.
OrReply<TillHalf> tillHalfOf(const QJsonObject& body, const QJsonArray& loc, bool creating) {
    const auto at = [&loc](const char* key) {
        // Works on a copy, so the caller's location stays as it was for the next field. For the
        // fourth entry of a bulk write, body, services, 3 becomes body, services, 3, name.
        QJsonArray where = loc;
        where.append(QLatin1String(key));
        return where;
    };
    const auto refusal = [&at](const char* english, const char* key) {
        return HttpResponse::validation(QString::fromUtf8(english), at(key));
    };
    TillHalf half;
    const QJsonValue name = body.value("name");
    // When creating, an absent name enters the block and fails the isString test, so absent, null
    // and blank names share one message. When patching, only a name that was sent is checked.
    if (!name.isUndefined() || creating) {
        if (!name.isString() || name.toString().trimmed().isEmpty())
            return refusal(ZAMO_TR_NOOP("Write the item's name"), "name");
        if (name.toString().trimmed().size() > kMaxNameLength)
            return refusal(ZAMO_TR_NOOP("The name must have 1 to 100 characters"), "name");
        if (const auto problem = textProblem(name.toString().trimmed(), kMaxNameLength))
            return HttpResponse::validation(*problem,
                                            {QStringLiteral("body"), QStringLiteral("name")});
        half.name = name.toString().trimmed();
    }
    const QJsonValue price = body.value("price_santim");
    if (!price.isUndefined() || creating) {
        // None also covers null, so a price can be changed but not cleared: 1 passes, while 0,
        // 12.5 and null are refused.
        const std::optional<qint64> santim = wholeNumber(price);
        if (!santim || *santim < 1 || *santim > kMaxPriceSantim)
            return refusal(ZAMO_TR_NOOP("The price must be at least 1 santim"), "price_santim");
        half.priceSantim = santim;
    }
    if (const QJsonValue v = body.value("category"); !v.isUndefined()) {
        if (!v.isNull() && !v.isString())
            return refusal(ZAMO_TR_NOOP("Must be a text"), "category");
        const QString text = v.toString().trimmed();
        if (text.size() > kMaxCategoryLength)
            return refusal(ZAMO_TR_NOOP("The category name is at most 40 characters"), "category");
        if (const auto problem = textProblem(text, kMaxCategoryLength))
            return HttpResponse::validation(*problem,
                                            {QStringLiteral("body"), QStringLiteral("category")});
        // Blank text counts as no category, the same as null.
        half.category = text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (const QJsonValue v = body.value("minutes"); !v.isUndefined()) {
        const std::optional<qint64> minutes = wholeNumber(v);
        if (!v.isNull() && (!minutes || *minutes < 1 || *minutes > kMaxMinutes))
            return refusal(ZAMO_TR_NOOP("The minutes are a whole number from 1 to 1440"),
                           "minutes");
        // Only null can reach this line without a number, since every other value without one was
        // refused above.
        half.minutes = minutes ? QVariant(*minutes) : QVariant();
    }
    // Each key is paired with the address of the field it fills, so both flags share one check. A
    // null is refused here: a flag is true, false or not sent.
    for (const auto& [key, flag] : {std::pair{"active", &half.active}, {"check", &half.check}}) {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isUndefined()) continue;
        if (!v.isBool()) return refusal(ZAMO_TR_NOOP("Must be true or false"), key);
        *flag = v.toBool();
    }
    if (const QJsonValue v = body.value("description"); !v.isUndefined()) {
        if (!v.isNull() && !v.isString())
            return refusal(ZAMO_TR_NOOP("Must be a text"), "description");
        const QString text = v.toString().trimmed();
        if (text.size() > kMaxDescriptionLength)
            return refusal(ZAMO_TR_NOOP("The description is at most 1000 characters"),
                           "description");
        if (const auto problem = textProblem(text, kMaxDescriptionLength, true))
            return HttpResponse::validation(
                *problem, {QStringLiteral("body"), QStringLiteral("description")});
        half.description = text.isEmpty() ? QVariant() : QVariant(text);
    }
    return half;
}

// UTC, which ISODate writes with a closing Z.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// Needs a half read with creating set, because it takes the name and the price without testing
// them. The place is one after the highest the shop has, deleted items included: 1 for the first
// item, 8 when the highest is 7. A category the item brings joins the store categories in the same
// call, so callers wrap this in a transaction to keep the two writes together.
qint64 insertItem(Database& db, qint64 shop, const TillHalf& half) {
    const qint64 id = db.insert(
        "INSERT INTO items (shop_id, name, category, price_santim, active, minutes, description, "
        "needs_check, position, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM items WHERE shop_id = ?), ?)",
        {shop, *half.name, half.category.value_or(QVariant()), *half.priceSantim,
         half.active.value_or(true) ? 1 : 0, half.minutes.value_or(QVariant()),
         half.description.value_or(QVariant()), half.check.value_or(false) ? 1 : 0, shop,
         nowIso()});
    if (half.category && !half.category->isNull())
        addStoreCategory(db, shop, half.category->toString());
    return id;
}

// Creates one item and answers 201 with its till record. The reply is kept under a key made from
// the request and the shop, so a repeat that finds a kept reply ends before the insert.
HttpResponse createService(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject()) return notAnObject();
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("services"), QStringLiteral("shop:%1").arg(*shop));
    // Asked before the fields are checked, and so before anything is written: a repeat gets the
    // first answer and adds no second item.
    if (auto kept = keptReply(server, key)) return *kept;
    const auto half = tillHalfOf(r.jsonObject(), {QStringLiteral("body")}, true);
    if (!half) return half.reply();
    qint64 id = 0;
    server.db().transaction([&] { id = insertItem(server.db(), *shop, *half); });
    return keepReply(server, key, 201, *serviceRecord(server.db(), *shop, id));
}

// Changes the sent till fields of one item. As with the store half, an unknown item is answered
// before a bad body.
HttpResponse patchService(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = idParam(r);
    if (!id || !serviceRecord(server.db(), *shop, *id)) return itemNotFound();
    if (!r.json() || !r.json()->isObject()) return notAnObject();
    const auto half = tillHalfOf(r.jsonObject(), {QStringLiteral("body")}, false);
    if (!half) return half.reply();
    ColumnWrites w;
    if (half->name) w.set("name", *half->name);
    if (half->priceSantim) w.set("price_santim", *half->priceSantim);
    if (half->category) w.set("category", *half->category);
    if (half->minutes) w.set("minutes", *half->minutes);
    if (half->active) w.set("active", *half->active ? 1 : 0);
    Database& db = server.db();
    // The item's new category and its entry in the store categories are saved together or not at
    // all. An item whose category is missing from that list would not match what customers see in
    // order.
    db.transaction([&] {
        if (!w.columns.isEmpty()) {
            w.values << *id << *shop;
            db.exec(QStringLiteral("UPDATE items SET %1 WHERE id = ? AND shop_id = ?")
                        .arg(w.columns.join(QStringLiteral(", "))),
                    w.values);
        }
        if (half->category && !half->category->isNull())
            addStoreCategory(db, *shop, half->category->toString());
    });
    return HttpResponse::json(200, *serviceRecord(db, *shop, *id));
}

// The row stays for the sales that name it; every list leaves it out from now on.
HttpResponse deleteService(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = idParam(r);
    if (!id || !serviceRecord(server.db(), *shop, *id)) return itemNotFound();
    // Marks the item instead of removing it. From then on serviceRecord does not find it, so a
    // second delete of the same item answers 404.
    server.db().exec("UPDATE items SET deleted_at = ?, active = 0 WHERE id = ? AND shop_id = ?",
                     {nowIso(), *id, *shop});
    return HttpResponse::noContent();
}

// Many items at once (a ready list, a template). A name the shop already has is skipped, so a
// repeat after a lost reply adds nothing; the reply lists only what was created.
HttpResponse bulkServices(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject()) return notAnObject();
    const QJsonValue list = r.jsonObject().value("services");
    if (!list.isArray())
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Must be a list")),
                                        {QStringLiteral("body"), QStringLiteral("services")});
    const QJsonArray entries = list.toArray();
    if (entries.size() > kMaxBulkEntries)
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("At most 2000 items at once")),
                                        {QStringLiteral("body"), QStringLiteral("services")});
    // Every entry is checked before the first insert, so one bad entry refuses the whole list and
    // leaves the shop as it was.
    QList<TillHalf> halves;
    halves.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonArray loc{QStringLiteral("body"), QStringLiteral("services"), int(i)};
        if (!entries[i].isObject())
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")), loc);
        const auto half = tillHalfOf(entries[i].toObject(), loc, true);
        if (!half) return half.reply();
        halves << *half;
    }
    Database& db = server.db();
    QJsonArray created;
    db.transaction([&] {
        // The shop's names are read inside the transaction that adds to them. Both sides are
        // lower-cased, so "Shampoo" in the shop skips "shampoo" in the list.
        QSet<QString> names;
        for (const Row& row :
             db.all("SELECT name FROM items WHERE shop_id = ? AND deleted_at IS NULL", {*shop}))
            names.insert(row.value("name").toString().toLower());
        for (const TillHalf& half : halves) {
            const QString key = half.name->toLower();
            if (names.contains(key)) continue;
            // The new name joins the set at once, so a name that stands twice in the list is
            // created once, with the values of its first entry. If every name is skipped, the
            // reply is still 201, with an empty list.
            names.insert(key);
            created.append(*serviceRecord(db, *shop, insertItem(db, *shop, half)));
        }
    });
    return HttpResponse::json(201, created);
}

// The ready list of the shop's own business type, or of the one asked for.
HttpResponse readyList(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    Database& db = server.db();
    QString vertical = r.queryValue(QStringLiteral("vertical")).trimmed();
    if (vertical.isEmpty())
        vertical = db.scalar("SELECT vertical FROM shops WHERE id = ?", {*shop}).toString();
    // The names the shop already has, lower-cased, go along with the business type so that
    // readyListFor can take them into account.
    QSet<QString> names;
    for (const Row& row :
         db.all("SELECT name FROM items WHERE shop_id = ? AND deleted_at IS NULL", {*shop}))
        names.insert(row.value("name").toString().toLower());
    return HttpResponse::json(200, readyListFor(vertical, names));
}

// Only the names go out, in the shop's own order; the positions stay inside.
HttpResponse storeCategories(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QJsonArray names;
    for (const Row& row : server.db().all(
             "SELECT name FROM store_categories WHERE shop_id = ? ORDER BY position", {*shop}))
        names.append(row.value("name").toString());
    return HttpResponse::json(200, names);
}

}  // namespace

// The unique pair of shop and name makes this safe to call again: a known name changes nothing and
// keeps its place. The comparison is exact, so "Hair" and "hair" are two categories. A new name
// goes one place after the last, or to place 1 in a shop without categories.
void addStoreCategory(Database& db, qint64 shopId, const QString& name) {
    if (name.isEmpty()) return;
    db.exec(
        "INSERT INTO store_categories (shop_id, name, position) VALUES (?, ?, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM store_categories WHERE shop_id = ?)) "
        "ON CONFLICT (shop_id, name) DO NOTHING",
        {shopId, name, shopId});
}

// Used for the reply and, by patchStoreItem, as the test that the item exists. The photos are read
// only once the row is found.
std::optional<QJsonObject> storeItemRecord(Database& db, qint64 shopId, qint64 itemId) {
    const std::optional<Row> row = db.one(
        QStringLiteral("SELECT %1 FROM items WHERE id = ? AND shop_id = ? AND deleted_at IS NULL")
            .arg(QLatin1String(kItemColumns)),
        {itemId, shopId});
    if (!row) return std::nullopt;
    return itemRecordOf(*row, itemPhotoPaths(db, itemId));
}

void itemsSchema(Database& db) {
    // The shop's store categories in the order customers see them; an item's category is only
    // its name on the item, and a name an item brings joins the end.
    db.exec(R"(CREATE TABLE store_categories (
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        name TEXT NOT NULL,
        position INTEGER NOT NULL,
        PRIMARY KEY (shop_id, name)))");
}

// The demo shop's items get a store half: one sold out, one with two left, one with twelve,
// one whose price still waits for the owner's check; and the categories of its items, in
// the order the items come.
void seedItemsDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QList<Row> items =
        db.all("SELECT id, category FROM items WHERE shop_id = ? ORDER BY position, id", {shop});
    // Given to the first items by position; a shop with fewer than three items takes as many as
    // fit. The other items keep the stock they had.
    const qint64 stocks[] = {0, 2, 12};
    for (int i = 0; i < items.size() && i < int(std::size(stocks)); ++i)
        db.exec("UPDATE items SET stock = ? WHERE id = ?", {stocks[i], items[i].value("id")});
    // The item that waits for the check is also taken offline, and it is the last one, so with
    // four or more items it is none of those given a stock.
    if (!items.isEmpty())
        db.exec("UPDATE items SET needs_check = 1, online = 0 WHERE id = ?",
                {items.last().value("id")});
    // Goes through every shop's items, not just the demo shop's. The order of the rows decides the
    // order of the categories, because addStoreCategory puts each new name last and ignores
    // repeats.
    for (const Row& row : db.all("SELECT shop_id, category FROM items WHERE category IS NOT NULL "
                                 "ORDER BY shop_id, position, id"))
        addStoreCategory(db, row.value("shop_id").toLongLong(), row.value("category").toString());
}

// The wrapper turns a plain function into the one-argument handler the router takes. It keeps a
// reference to the server, which must therefore outlive the routes.
void registerItemsRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.post("/services", route(createService));
    r.patch("/services/{id}", route(patchService));
    r.del("/services/{id}", route(deleteService));
    r.post("/services/bulk", route(bulkServices));
    r.get("/store/items", route(listStoreItems));
    r.patch("/store/items/{id}", route(patchStoreItem));
    r.get("/store-categories", route(storeCategories));
    r.get("/catalog/ready", route(readyList));
}

}  // namespace zamo::local
