// Profit & prices: the items' costs and prices, the shop's tax and price settings, stock
// bought, the profit of a period and its export as a CSV or Excel file.
#include "routes/money.h"

#include <xlsxwriter.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "money/price_math.h"
#include "routes/bounds.h"
#include "routes/dashboard.h"
#include "routes/expenses.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "routes/till.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/money_figures.h"
#include "server/sales_figures.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// A link to an export is good for this long; the browser fetches it at once.
constexpr qint64 kExportLifetimeSeconds = 15 * 60;
// Counted after trimming, in purchaseIn.
constexpr int kMaxSupplierLength = 120;
// The largest rounding step the settings accept, in santim; the smallest is 1, as a step of 0
// could not round anything.
constexpr qint64 kMaxRoundStep = 100000000;

// The same three words as the CHECK on items.price_mode, so a new mode has to be added in both
// places.
const QStringList& priceModes() {
    static const QStringList modes{"fixed", "markup", "margin"};
    return modes;
}

// The accepted values of paid_with. Of these only "drawer" has an effect here: it sets from_drawer
// on the expense of a purchase.
const QStringList& paymentSources() {
    static const QStringList sources{"cash", "drawer", "telebirr", "cbe", "bank"};
    return sources;
}

// The running-cost categories in the order the profit card lists them; others follow by name.
const QStringList& runningCostOrder() {
    // The position in this list is the rank used for sorting in profitSummary, so moving a word
    // moves its line on the card and in the export.
    static const QStringList order{"rent",      "salary",      "supplies", "utilities",
                                   "transport", "maintenance", "tax",      "other"};
    return order;
}

// The change to a fixed offset makes ISODate write the offset into the text, as in
// 2026-01-05T14:30:00+03:00. A plain local time would be written without one, and a reader could
// not tell which moment it means.
QString isoNow() {
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// A whole JSON number (a fraction, text or anything else is none).
std::optional<qint64> wholeOf(const QJsonValue& value) {
    // The fraction is refused before the value goes on, so 12.5 gives none instead of being cut to
    // 12. Null and absent fields give none as well, which callers use to refuse a missing amount.
    if (!value.isDouble() || value.toDouble() != std::trunc(value.toDouble())) return std::nullopt;
    return wholeNumberOf(value);
}

// Keeps an amount that was not given apart from 0 on its way to the client.
QJsonValue orNull(const QVariant& value) {
    if (value.isNull()) return QJsonValue();
    return QJsonValue(value.toLongLong());
}

// The same distinction inside the server: a cost of 0 is a known cost, NULL is an unknown one, and
// the price functions treat them differently.
std::optional<qint64> optionalInt(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
}

// Qt's ISO reader also accepts a date with a time behind it; the length test leaves only the ten
// characters of a day. Impossible days such as 2026-02-30 are invalid and give none.
std::optional<QDate> dayOf(const QString& text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid() || text.size() != 10) return std::nullopt;
    return day;
}

// A path's id, only when it is a whole number above 0.
std::optional<qint64> idParam(const HttpRequest& r) {
    bool ok = false;
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong(&ok);
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

// Reads the settings that every price and profit figure here is made with. Without a row for the
// shop, the defaults of TaxPriceSettings stand.
TaxPriceSettings settingsOf(Database& db, qint64 shop) {
    const std::optional<Row> row = db.one(
        "SELECT vat_registered, tot_bp, price_round_santim, min_margin_bp FROM shops WHERE id = ?",
        {shop});
    TaxPriceSettings s;
    if (!row) return s;
    s.vatRegistered = row->value("vat_registered").toLongLong() != 0;
    s.totBp = row->value("tot_bp").toLongLong();
    s.priceRoundSantim = row->value("price_round_santim").toLongLong();
    s.minMarginBp = row->value("min_margin_bp").toLongLong();
    return s;
}

// The same four keys that saveSettings reads, so a client can send back what it was given.
QJsonObject settingsJson(const TaxPriceSettings& s) {
    return {{"vat_registered", s.vatRegistered},
            {"tot_bp", s.totBp},
            {"price_round_santim", s.priceRoundSantim},
            {"min_margin_bp", s.minMarginBp}};
}

// Margins are kept as whole tenths of a percent and become a decimal only here: 345 goes out as
// 34.5. None becomes null, which is not the same as a margin of 0.
QJsonValue marginJson(std::optional<qint64> tenths) {
    if (!tenths) return QJsonValue();
    return QJsonValue(double(*tenths) / 10.0);
}

// A price item with the server's profit and flags: below cost when the price does not
// cover the cost and the taxes, low profit when it does but the margin is under the warning.
QJsonObject priceItemOf(const Row& row, const TaxPriceSettings& settings) {
    // Without a cost there is no profit to judge, so no_cost is set and both warnings stay off;
    // each item carries at most one of the three flags.
    const std::optional<qint64> cost = optionalInt(row.value("cost_santim"));
    const qint64 price = row.value("price_santim").toLongLong();
    const PriceBreakdown split = splitPrice(price, cost, settings);
    const bool below = split.profit && *split.profit < 0;
    // Tenths of a percent times ten are basis points, the unit of the setting. With the warning at
    // 1000 (10%), a margin of 95 tenths gives 950 and is low, while 100 tenths gives 1000 and is
    // not. An item below its cost is left out here, so it is not listed twice.
    const bool low = split.profit && !below && split.marginTenths &&
                     *split.marginTenths * 10 < settings.minMarginBp;
    const QVariant category = row.value("category");
    return {{"id", row.value("id").toLongLong()},
            {"name", row.value("name").toString()},
            {"category", category.isNull() ? QJsonValue() : QJsonValue(category.toString())},
            {"cost_santim", orNull(row.value("cost_santim"))},
            {"price_santim", price},
            {"price_mode", row.value("price_mode").toString()},
            {"price_pct_bp", orNull(row.value("price_pct_bp"))},
            {"profit_santim", split.profit ? QJsonValue(*split.profit) : QJsonValue()},
            {"margin_pct", marginJson(split.marginTenths)},
            {"no_cost", !cost.has_value()},
            {"below_cost", below},
            {"low_margin", low}};
}

// Selects the columns priceItemOf needs, in the shop's own order, with the id deciding between
// equal positions.
QList<Row> itemRows(Database& db, qint64 shop) {
    return db.all(
        "SELECT id, name, category, price_santim, cost_santim, price_mode, price_pct_bp "
        "FROM items WHERE shop_id = ? AND deleted_at IS NULL ORDER BY position, id",
        {shop});
}

// Computed afresh from the current rows and settings on every call; no profit or flag is stored,
// so a changed setting shows at the next read.
QJsonArray priceItems(Database& db, qint64 shop, const TaxPriceSettings& settings) {
    QJsonArray items;
    for (const Row& row : itemRows(db, shop)) items.append(priceItemOf(row, settings));
    return items;
}

// Works from the finished price items, so the alerts cannot disagree with the flags in the list.
// Items without a cost are only counted, while the other two groups carry the figures needed to
// show them.
QJsonObject alertsOf(const QJsonArray& items) {
    int noCost = 0;
    QJsonArray below;
    QJsonArray low;
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        if (item.value("no_cost").toBool()) ++noCost;
        if (item.value("below_cost").toBool())
            below.append(QJsonObject{{"id", item.value("id")},
                                     {"name", item.value("name")},
                                     {"price_santim", item.value("price_santim")},
                                     {"cost_santim", item.value("cost_santim")}});
        if (item.value("low_margin").toBool())
            low.append(QJsonObject{{"id", item.value("id")},
                                   {"name", item.value("name")},
                                   {"margin_pct", item.value("margin_pct")}});
    }
    return {{"no_cost", noCost}, {"below_cost", below}, {"low_margin", low}};
}

// The check that an id belongs to the shop and is not deleted, used before an item is priced or
// bought. It also selects the stock, which the reply to a purchase reads.
std::optional<Row> itemOfShop(Database& db, qint64 shop, qint64 id) {
    return db.one(
        "SELECT id, name, category, price_santim, cost_santim, price_mode, price_pct_bp, stock "
        "FROM items WHERE id = ? AND shop_id = ? AND deleted_at IS NULL",
        {id, shop});
}

// One reading of the settings serves the list, its flags and the reply, so the three agree with
// each other.
HttpResponse listPriceItems(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const TaxPriceSettings settings = settingsOf(server.db(), *shop);
    const QJsonArray items = priceItems(server.db(), *shop, settings);
    return HttpResponse::json(200, QJsonObject{{"settings", settingsJson(settings)},
                                               {"items", items},
                                               {"alerts", alertsOf(items)}});
}

HttpResponse bodyRefusal() {
    return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")));
}

// Sets an item's cost, price mode and price in one step. A fixed price is taken from the body;
// with markup or margin the price is made from the cost and a price in the body is ignored.
// Everything is checked before the single UPDATE, so a refusal leaves the item unchanged.
HttpResponse editItemPrice(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = idParam(r);
    Database& db = server.db();
    const std::optional<Row> item = id ? itemOfShop(db, *shop, *id) : std::nullopt;
    if (!item) return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such item")));
    if (!r.json() || !r.json()->isObject()) return bodyRefusal();
    const QJsonObject body = r.jsonObject();
    const QString mode = body.value("price_mode").toString();
    if (!priceModes().contains(mode))
        return refuse(ZAMO_TR_NOOP("The price mode is fixed, markup or margin"), "price_mode");
    // Starts from the stored cost, so a body without cost_santim reprices with the cost the item
    // has.
    std::optional<qint64> cost = optionalInt(item->value("cost_santim"));
    if (body.contains("cost_santim")) {
        // A null is refused here like any other value that is no whole number; clearing the cost
        // is asked for with clear_cost. When both are sent, cost_santim wins and clear_cost is not
        // read.
        cost = wholeOf(body.value("cost_santim"));
        if (!cost || *cost < 0)
            return refuse(ZAMO_TR_NOOP("The cost must be a whole number of santim, 0 or more"),
                          "cost_santim");
    } else {
        const auto clear = flagIn(body, QStringLiteral("clear_cost"));
        if (!clear) return clear.reply();
        if (*clear) cost.reset();
    }
    // The bound is checked after both branches, so it also holds for a stored cost that is used
    // again.
    if (cost && *cost > kMaxMoneySantim)
        return refuse(ZAMO_TR_NOOP("The amount is out of range"), "cost_santim");
    const TaxPriceSettings settings = settingsOf(db, *shop);
    qint64 price = 0;
    // Stays empty for a fixed price, which stores NULL and drops the rate of an earlier markup or
    // margin.
    std::optional<qint64> pct;
    if (mode == QLatin1String("fixed")) {
        const std::optional<qint64> typed = wholeOf(body.value("price_santim"));
        if (!typed || *typed < 1)
            return refuse(ZAMO_TR_NOOP("The price must be a whole number of santim above 0"),
                          "price_santim");
        price = *typed;
        if (price > kMaxMoneySantim)
            return refuse(ZAMO_TR_NOOP("The amount is out of range"), "price_santim");
    } else {
        pct = wholeOf(body.value("price_pct_bp"));
        if (!pct || *pct < 0)
            return refuse(ZAMO_TR_NOOP("The percentage must be a whole number of basis points"),
                          "price_pct_bp");
        // A margin is the share of the price that is profit, so at 100% (10000 basis points)
        // nothing of the price would be left for the cost and no price could be made. A markup is
        // a share of the cost and may go beyond 100%.
        if (mode == QLatin1String("margin") && *pct >= 10000)
            return refuse(ZAMO_TR_NOOP("A margin must be below 100%"), "price_pct_bp");
        // Reached when the item has no cost, and also when this same request cleared it; a price
        // made from a cost cannot do without one.
        if (!cost)
            return refuse(ZAMO_TR_NOOP("Enter the cost to make the price from it"), "cost_santim");
        // The settings take part because the taxes and the rounding step shape the price. A result
        // outside 1 to kMaxMoneySantim is refused, so rounding down to 0 cannot store a free item.
        const std::optional<qint64> made = priceFromCost(cost, mode, pct, settings);
        if (!made || *made < 1 || *made > kMaxMoneySantim)
            return refuse(ZAMO_TR_NOOP("No price can be made from this cost"), "price_pct_bp");
        price = *made;
    }
    // The item was found for this shop above, so the id alone names it here.
    db.exec(
        "UPDATE items SET cost_santim = ?, price_mode = ?, price_pct_bp = ?, price_santim = ? "
        "WHERE id = ?",
        {cost ? QVariant(*cost) : QVariant(), mode, pct ? QVariant(*pct) : QVariant(), price, *id});
    // Reads the item again, so the reply shows the stored values with profit and flags worked out
    // from them.
    return HttpResponse::json(200, priceItemOf(*itemOfShop(db, *shop, *id), settings));
}

// Applies one markup or margin rate to a category or to a list of items. Each price is made from
// the item's own cost, and the reply tells which items changed and which were passed over. A fixed
// mode is refused, since one typed price makes no sense for many items.
HttpResponse bulkReprice(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject()) return bodyRefusal();
    const QJsonObject body = r.jsonObject();
    const QString mode = body.value("price_mode").toString();
    if (mode != QLatin1String("markup") && mode != QLatin1String("margin"))
        return refuse(ZAMO_TR_NOOP("The price mode is markup or margin"), "price_mode");
    const std::optional<qint64> pct = wholeOf(body.value("price_pct_bp"));
    if (!pct || *pct < 0)
        return refuse(ZAMO_TR_NOOP("The percentage must be a whole number of basis points"),
                      "price_pct_bp");
    if (mode == QLatin1String("margin") && *pct >= 10000)
        return refuse(ZAMO_TR_NOOP("A margin must be below 100%"), "price_pct_bp");
    Database& db = server.db();
    QList<Row> rows;
    // A category that is a non-empty text decides alone, and ids sent beside it are not read. An
    // empty or null category falls through to the ids.
    if (body.value("category").isString() && !body.value("category").toString().isEmpty()) {
        rows = db.all(
            "SELECT id, cost_santim FROM items WHERE shop_id = ? AND category = ? AND "
            "deleted_at IS NULL ORDER BY position, id",
            {*shop, body.value("category").toString()});
    } else if (body.value("ids").isArray()) {
        for (const QJsonValue& v : body.value("ids").toArray()) {
            const std::optional<qint64> id = wholeOf(v);
            if (!id) return refuse(ZAMO_TR_NOOP("Items are named by their whole ids"), "ids");
            // An id that is not an item of this shop, or is deleted, drops out silently and
            // appears in neither list of the reply. An id that is no whole number refuses the
            // request instead.
            if (const auto row = itemOfShop(db, *shop, *id)) rows << *row;
        }
    } else {
        return refuse(ZAMO_TR_NOOP("Name a category or the items"), "ids");
    }
    const TaxPriceSettings settings = settingsOf(db, *shop);
    QJsonArray updated;
    QJsonArray skipped;
    // The new prices are saved together, so a failure on the way does not leave half a category
    // repriced.
    db.transaction([&] {
        for (const Row& row : rows) {
            const qint64 id = row.value("id").toLongLong();
            const std::optional<qint64> made =
                priceFromCost(optionalInt(row.value("cost_santim")), mode, pct, settings);
            if (!made || *made < 1) {
                // Covers both an item without a cost and one whose made price would be under 1
                // santim; its mode, rate and price stay as they were.
                skipped.append(id);
                continue;
            }
            db.exec(
                "UPDATE items SET price_mode = ?, price_pct_bp = ?, price_santim = ? "
                "WHERE id = ?",
                {mode, *pct, *made, id});
            updated.append(id);
        }
    });
    return HttpResponse::json(200, QJsonObject{{"updated", updated}, {"skipped_no_cost", skipped}});
}

// Saves the sent tax and price settings and leaves the others as they are. It writes to the shop
// only: prices already made from a cost stay until they are made again by one of the price routes
// or a purchase.
HttpResponse saveSettings(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject()) return bodyRefusal();
    const QJsonObject body = r.jsonObject();
    // Starts from the stored settings and overwrites what was sent, so the UPDATE can always write
    // all four columns.
    TaxPriceSettings s = settingsOf(server.db(), *shop);
    if (body.contains("vat_registered")) {
        if (!body.value("vat_registered").isBool())
            return refuse(ZAMO_TR_NOOP("VAT registered is true or false"), "vat_registered");
        s.vatRegistered = body.value("vat_registered").toBool();
    }
    // Tells only whether the field is acceptable: true for an absent one, which leaves the target
    // alone, and for one within both bounds, which is copied into it. A null is present and no
    // whole number, so it is refused.
    const auto whole = [&](const char* key, qint64 low, qint64 high, qint64* into) {
        if (!body.contains(QLatin1String(key))) return true;
        const std::optional<qint64> v = wholeOf(body.value(QLatin1String(key)));
        if (!v || *v < low || *v > high) return false;
        *into = *v;
        return true;
    };
    // In basis points: 200 is 2%, and 9999 is 99.99%, the highest accepted rate.
    if (!whole("tot_bp", 0, 9999, &s.totBp))
        return refuse(ZAMO_TR_NOOP("Turnover tax must be from 0 to 99.99%"), "tot_bp");
    if (!whole("price_round_santim", 1, kMaxRoundStep, &s.priceRoundSantim))
        return refuse(ZAMO_TR_NOOP("The rounding step must be a whole number of santim above 0"),
                      "price_round_santim");
    if (!whole("min_margin_bp", 0, 10000, &s.minMarginBp))
        return refuse(ZAMO_TR_NOOP("The warning must be from 0 to 100%"), "min_margin_bp");
    // Comes after the last check, so a bad field refuses the whole request and none of the good
    // ones is saved.
    server.db().exec(
        "UPDATE shops SET vat_registered = ?, tot_bp = ?, price_round_santim = ?, "
        "min_margin_bp = ? WHERE id = ?",
        {s.vatRegistered ? 1 : 0, s.totBp, s.priceRoundSantim, s.minMarginBp, *shop});
    return HttpResponse::json(200, settingsJson(s));
}

// Turns a row of the purchases table into JSON. The quantity is stored as decimal text and becomes
// a number only here, for the client; calculations use the DecimalQty, not this double. The
// stock_added and cost_before_santim columns stay inside.
QJsonObject purchaseOf(const Row& row) {
    const QVariant supplier = row.value("supplier");
    return {{"id", row.value("id").toLongLong()},
            {"service_id", row.value("service_id").toLongLong()},
            {"name", row.value("name").toString()},
            {"day", row.value("day").toString()},
            {"qty", row.value("qty").toString().toDouble()},
            {"unit_cost_santim", row.value("unit_cost_santim").toLongLong()},
            {"extra_santim", row.value("extra_santim").toLongLong()},
            {"supplier", supplier.isNull() ? QJsonValue() : QJsonValue(supplier.toString())},
            {"total_santim", row.value("total_santim").toLongLong()},
            {"paid_with", row.value("paid_with").toString()},
            {"record_expense", row.value("record_expense").toLongLong() != 0}};
}

// What GET /purchases lists when it is given no start.
constexpr int kDefaultPurchaseDays = 90;

// Lists purchases from a day on, newest first, with the id deciding within a day.
HttpResponse listPurchases(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QString start = r.queryValue(QStringLiteral("start"));
    // An empty start means that none was given and is filled in below; only a text that is no day
    // is refused.
    if (!start.isEmpty() && !dayOf(start))
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("The day is YYYY-MM-DD")),
                                        {QStringLiteral("query"), QStringLiteral("start")});
    // Without a start, the last kDefaultPurchaseDays days up to today, so the answer of a shop
    // that has bought for years stays small.
    if (start.isEmpty())
        start = QDateTime::fromSecsSinceEpoch(server.now())
                    .date()
                    .addDays(1 - kDefaultPurchaseDays)
                    .toString(Qt::ISODate);
    // Days are stored as YYYY-MM-DD text, whose alphabetical order is the order of time, so the
    // plain comparison with start works. By default the first day is today minus 89: on 2026-03-31
    // that is 2026-01-01, which makes 90 days with today included.
    QJsonArray out;
    for (const Row& row : server.db().all(
             "SELECT * FROM purchases WHERE shop_id = ? AND day >= ? ORDER BY day DESC, id DESC",
             {*shop, start}))
        out.append(purchaseOf(row));
    return HttpResponse::json(200, out);
}

// The purchase as a POST asks for it, or the refusal of its first bad value.
struct PurchaseIn {
    // The item's row as it was before the purchase; recordPurchase takes its old cost, price mode
    // and rate from here.
    Row item;
    // An exact decimal instead of a double, so that quantity times price has no binary rounding
    // error.
    DecimalQty qty;
    // For one unit, without the transport.
    qint64 unit = 0;
    // Transport for the whole purchase, not per unit; 0 when not given.
    qint64 extra = 0;
    // Goods plus transport, checked against the money bound before it is set.
    qint64 total = 0;
    // A null QVariant when no supplier was named, which is stored as NULL.
    QVariant supplier;
    bool recordExpense = false;
    QString paidWith;
    // Asks for a new price made from the new cost; it has no effect on an item with a fixed price.
    bool reprice = false;
};

// Checks a purchase body and works out its total, without writing anything. The checks run in a
// fixed order and the first bad value ends them. The later steps need the earlier ones: the total
// is only formed once the quantity, the unit price and the transport are each known to be in
// range.
OrReply<PurchaseIn> purchaseIn(Database& db, qint64 shop, const QJsonObject& body) {
    PurchaseIn in;
    const std::optional<qint64> service = wholeOf(body.value("service_id"));
    const std::optional<Row> item = service ? itemOfShop(db, shop, *service) : std::nullopt;
    if (!item) return refuse(ZAMO_TR_NOOP("Choose an item of this shop"), "service_id");
    in.item = *item;
    // Zero and negative quantities are refused, which recordPurchase relies on when it divides the
    // total by the quantity.
    const std::optional<DecimalQty> qty = quantityOf(body.value("qty"));
    if (!qty || !qty->isPositive())
        return refuse(ZAMO_TR_NOOP("How many must be a number above 0"), "qty");
    in.qty = *qty;
    const std::optional<qint64> unit = wholeOf(body.value("unit_cost_santim"));
    // 0 is allowed, for goods that were free.
    if (!unit || *unit < 0)
        return refuse(ZAMO_TR_NOOP("The price of one must be a whole number of santim"),
                      "unit_cost_santim");
    in.unit = *unit;
    const QJsonValue extra = body.value("extra_santim");
    // Null counts as not sent here, so the transport stays 0.
    if (!extra.isUndefined() && !extra.isNull()) {
        const std::optional<qint64> e = wholeOf(extra);
        if (!e || *e < 0)
            return refuse(ZAMO_TR_NOOP("Transport must be a whole number of santim"),
                          "extra_santim");
        in.extra = *e;
    }
    // Every amount, and the total, within the one money bound, so no sum of a shop's
    // purchases and expenses can leave qint64.
    if (in.unit > kMaxMoneySantim)
        return refuse(ZAMO_TR_NOOP("The amount is out of range"), "unit_cost_santim");
    if (in.extra > kMaxMoneySantim)
        return refuse(ZAMO_TR_NOOP("The amount is out of range"), "extra_santim");
    // Times one gives the quantity as a whole number, which is compared with the bound before any
    // price is multiplied.
    const std::optional<qint64> units = quantityTimes(in.qty, 1);
    if (!units || *units > kMaxQuantity)
        return refuse(ZAMO_TR_NOOP("The number is out of range"), "qty");
    const std::optional<qint64> goods = quantityTimes(in.qty, in.unit);
    // Either step can give none when the amount is too large; the total is formed only when the
    // goods alone have a value. An example: 6 at 18500 with 600 for transport gives 111000 and
    // then 111600.
    const std::optional<qint64> total = goods ? moneySum(*goods, in.extra) : std::nullopt;
    if (!total) return refuse(ZAMO_TR_NOOP("This purchase is too large"), "qty");
    in.total = *total;
    const QJsonValue supplier = body.value("supplier");
    // A blank supplier, a null and an absent one all end as no supplier; only a value of another
    // type is refused.
    if (supplier.isString() && !supplier.toString().trimmed().isEmpty()) {
        if (supplier.toString().trimmed().size() > kMaxSupplierLength)
            return refuse(ZAMO_TR_NOOP("This value is too long"), "supplier");
        in.supplier = supplier.toString().trimmed();
    } else if (!supplier.isUndefined() && !supplier.isNull() && !supplier.isString()) {
        return refuse(ZAMO_TR_NOOP("The supplier is a text"), "supplier");
    }
    const auto recordExpense = flagIn(body, QStringLiteral("record_expense"));
    if (!recordExpense) return recordExpense.reply();
    in.recordExpense = *recordExpense;
    // The default also applies to a value that is no text, because toString falls back on it for
    // every other type.
    in.paidWith = body.value("paid_with").toString(QStringLiteral("cash"));
    if (!paymentSources().contains(in.paidWith))
        return refuse(ZAMO_TR_NOOP("Paid with is cash, drawer, telebirr, cbe or bank"),
                      "paid_with");
    const auto reprice = flagIn(body, QStringLiteral("reprice"));
    if (!reprice) return reprice.reply();
    in.reprice = *reprice;
    return in;
}

// Records stock the shop bought. In one transaction it writes the purchase, its expense if asked
// for, the item's new cost and stock and, if asked for, a new price. A repeat of a request whose
// reply was kept gets that reply and does not add the stock twice.
HttpResponse recordPurchase(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject()) return bodyRefusal();
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("purchases"), QStringLiteral("shop:%1").arg(*shop));
    // Must come before the body is worked on: once the insert is reached, a repeat would count as
    // a second purchase.
    if (auto kept = keptReply(server, key)) return *kept;
    Database& db = server.db();
    const auto in = purchaseIn(db, *shop, r.jsonObject());
    if (!in) return in.reply();
    const qint64 itemId = in->item.value("id").toLongLong();
    // Taken before the UPDATE below. It is stored with the purchase and sent in the reply, so the
    // client can show the change.
    const std::optional<qint64> costBefore = optionalInt(in->item.value("cost_santim"));
    // What one of them cost the shop, its share of the transport included.
    const qint64 cost = shareOfOne(in->total, in->qty).value_or(in->unit);
    // Stock counts whole units; what this purchase added is kept, so its delete takes it back.
    const qint64 stockAdded = quantityTimes(in->qty, 1).value_or(0);
    // Worked out before the transaction from the new cost, not from the one the item still has in
    // the database at this point.
    const TaxPriceSettings settings = settingsOf(db, *shop);
    const QString mode = in->item.value("price_mode").toString();
    std::optional<qint64> newPrice;
    if (in->reprice && mode != QLatin1String("fixed"))
        newPrice = priceFromCost(cost, mode, optionalInt(in->item.value("price_pct_bp")), settings);
    // A price under 1 santim is dropped and the item keeps its old one; the reply then says
    // repriced is false, as it does for a fixed price.
    if (newPrice && *newPrice < 1) newPrice.reset();
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    qint64 purchaseId = 0;
    db.transaction([&] {
        // Goes in first because the expense below needs its id. The name is copied from the item,
        // so the purchase keeps the name of its day when the item is renamed later.
        purchaseId = db.insert(
            "INSERT INTO purchases (shop_id, service_id, name, day, qty, unit_cost_santim, "
            "extra_santim, supplier, total_santim, paid_with, record_expense, stock_added, "
            "cost_before_santim, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {*shop, itemId, in->item.value("name"), day, in->qty.text(), in->unit, in->extra,
             in->supplier, in->total, in->paidWith, in->recordExpense ? 1 : 0, stockAdded,
             costBefore ? QVariant(*costBefore) : QVariant(), isoNow()});
        // A purchase that cost nothing makes no expense even when one was asked for. The purchase
        // id on the expense keeps it out of the running costs in profitSummary and lets
        // deletePurchase find it.
        if (in->recordExpense && in->total > 0)
            db.insert(
                "INSERT INTO expenses (shop_id, category, title, note, amount_santim, "
                "from_drawer, day, created_at, purchase_id) "
                "VALUES (?, 'supplies', ?, ?, ?, ?, ?, ?, ?)",
                {*shop, in->item.value("name"), in->supplier, in->total,
                 in->paidWith == QLatin1String("drawer") ? 1 : 0, day, isoNow(), purchaseId});
        // The new cost replaces the old one; it is not an average over the stock. For 6 units at
        // 18500 with 600 for transport, the total of 111600 gives a cost of 18600 for one. An item
        // whose stock was not counted starts from 0 and is counted from here on.
        db.exec("UPDATE items SET cost_santim = ?, stock = COALESCE(stock, 0) + ? WHERE id = ?",
                {cost, stockAdded, itemId});
        if (newPrice)
            db.exec("UPDATE items SET price_santim = ? WHERE id = ?", {*newPrice, itemId});
    });
    // Read again after the commit, so the reply shows what is stored, whether the price changed or
    // not.
    const Row after = *itemOfShop(db, *shop, itemId);
    return keepReply(
        server, key, 200,
        QJsonObject{{"item", QJsonObject{{"id", itemId},
                                         {"name", after.value("name").toString()},
                                         {"cost_santim", orNull(after.value("cost_santim"))},
                                         {"price_santim", after.value("price_santim").toLongLong()},
                                         {"price_mode", after.value("price_mode").toString()},
                                         {"stock", orNull(after.value("stock"))}}},
                    {"cost_before_santim", costBefore ? QJsonValue(*costBefore) : QJsonValue()},
                    {"repriced", newPrice.has_value()},
                    {"purchase",
                     purchaseOf(*db.one("SELECT * FROM purchases WHERE id = ?", {purchaseId}))}});
}

// Removes a purchase with its expense and takes its units out of the stock. The item's cost and
// price are not touched. A second delete no longer finds the row and answers 404.
HttpResponse deletePurchase(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const std::optional<qint64> id = idParam(r);
    Database& db = server.db();
    const std::optional<Row> purchase =
        id ? db.one("SELECT * FROM purchases WHERE id = ? AND shop_id = ?", {*id, *shop})
           : std::nullopt;
    if (!purchase)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such purchase")));
    db.transaction([&] {
        // The expense goes before the purchase because its purchase_id refers to that row.
        db.exec("DELETE FROM expenses WHERE purchase_id = ?", {*id});
        // Takes off the whole units noted when the purchase was recorded. An item whose stock is
        // not counted stays so.
        db.exec("UPDATE items SET stock = stock - ? WHERE id = ? AND stock IS NOT NULL",
                {purchase->value("stock_added"), purchase->value("service_id")});
        db.exec("DELETE FROM purchases WHERE id = ?", {*id});
    });
    return HttpResponse::json(200, QJsonObject{{"deleted", *id}});
}

// The shop's day in Ethiopia, as the dashboard and the reports count it, whatever the zone
// of the machine the server runs on.
qint64 startOfDay(QDate day) {
    // Every bound of a period below goes through here, so the count of sales starts and ends its
    // days at the same moments.
    return ethiopianDayStart(day);
}

// One item's share of a period: what it sold and, for the lines that had a cost then, what
// they cost and what they left after VAT and TOT.
struct ItemTotals {
    QString name;
    // All units sold, those without a cost included. The fields with noCost are a part of this and
    // of sales, not an addition to them.
    qint64 qty = 0;
    qint64 sales = 0;
    qint64 noCostQty = 0;
    qint64 noCostSales = 0;
    // The cost of only those lines that had one, so it belongs with sales minus noCostSales.
    qint64 cost = 0;
};

}  // namespace

// The usual way in: it loads the sale lines of the days itself. Both days count in full.
QJsonObject profitSummary(Database& db, qint64 shop, QDate first, QDate last) {
    return profitSummary(db, shop, first, last,
                         saleLineSums(db, SalesSpan::ofDays(shop, first, last)));
}

// For a caller that already has the lines. They must be of the same shop and the same days,
// because the number of sales, the running costs and the dates in the result come from the
// arguments and not from the lines.
QJsonObject profitSummary(Database& db, qint64 shop, QDate first, QDate last,
                          const QList<LineSum>& lines) {
    const TaxPriceSettings settings = settingsOf(db, shop);
    // The values stand in the order of the placeholders in the text below. The end is the start of
    // the day after the last and is itself left out, so a sale in the last second of the period
    // counts and one at the next midnight does not.
    const QVariantList range{shop, startOfDay(first), startOfDay(last.addDays(1))};
    // A sale counts once the money is known to be there, and never once the owner voided it.
    static const QString counted = QStringLiteral(
        "s.shop_id = ? AND s.kind = 'sale' AND s.status = 'verified' AND "
        "s.review IS NOT 'voided' AND s.sold_at >= ? AND s.sold_at < ?");
    // The review is compared with IS NOT because a plain unequal sign gives NULL for a sale
    // without a review and would leave it out of the count.
    const qint64 salesCount =
        db.scalar("SELECT COUNT(*) FROM sales s WHERE " + counted, range).toLongLong();
    QList<ItemTotals> items;
    // Joins the line sums into one entry for each item; everything below, totals and item list
    // alike, is made from these entries.
    for (const LineSum& sum : sumsByItem(lines))
        items << ItemTotals{sum.name,      sum.qty,          sum.santim,
                            sum.noCostQty, sum.noCostSantim, sum.cost};
    qint64 itemsSold = 0;
    qint64 sales = 0;
    qint64 noCostSales = 0;
    qint64 cost = 0;
    for (const ItemTotals& t : items) {
        itemsSold += t.qty;
        sales += t.sales;
        noCostSales += t.noCostSales;
        cost += t.cost;
    }
    // The taxes are taken from the total of the period and not added up from the items, so no
    // rounding differences gather. No cost is passed, since only the tax parts and the net are
    // used.
    const PriceBreakdown all = splitPrice(sales, std::nullopt, settings);
    const PriceBreakdown noCost = splitPrice(noCostSales, std::nullopt, settings);
    // Sales without a cost leave out what they brought in after VAT and TOT, so their
    // unknown profit is not counted; the lines of the card add up exactly by this.
    const qint64 withoutCost = noCost.net - noCost.tot;
    // With sales of 100000, no VAT, a TOT of 2000, a withoutCost of 19600 and a cost of 50000, the
    // gross profit is 28400. Every amount taken off here is a field of the result, so a reader can
    // add the card up.
    const qint64 gross = sales - all.vat - all.tot - withoutCost - cost;
    // The net sales of the lines with a cost only. It is the base of the gross margin, because the
    // gross profit also leaves out the others.
    const qint64 costedNet = all.net - noCost.net;

    QJsonObject running;
    qint64 runningTotal = 0;
    QList<QPair<QString, qint64>> categories;
    // Expenses that belong to a purchase are left out: the goods already count as cost when they
    // are sold, and would otherwise be taken off twice. The days are compared as text, both ends
    // included.
    for (const Row& row :
         db.all("SELECT category, SUM(amount_santim) AS total FROM expenses WHERE shop_id = ? AND "
                "purchase_id IS NULL AND day >= ? AND day <= ? GROUP BY category",
                {shop, first.toString(Qt::ISODate), last.toString(Qt::ISODate)})) {
        categories << qMakePair(row.value("category").toString(), row.value("total").toLongLong());
    }
    // Sorts by rank and then by name. A category outside the list gets the rank after the last, so
    // rent (0) comes before tax (6), and two unknown ones follow "other" in the order of their
    // names.
    std::sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
        const auto rank = [](const QString& key) {
            const qsizetype at = runningCostOrder().indexOf(key);
            return at < 0 ? runningCostOrder().size() : at;
        };
        return std::pair(rank(a.first), a.first) < std::pair(rank(b.first), b.first);
    });
    // A QJsonObject keeps its keys in its own alphabetical order, so the intended order travels
    // beside it as a list.
    QJsonArray runningOrder;
    for (const auto& [category, total] : categories) {
        running.insert(category, total);
        runningOrder.append(category);
        runningTotal += total;
    }
    // No commission is agreed with anybody in this service yet.
    const qint64 commission = 0;

    QList<QJsonObject> itemRowsOut;
    for (const ItemTotals& t : items) {
        // Each item's profit is judged on the sales that had a cost, set against the cost of those
        // same lines.
        const qint64 costedSales = t.sales - t.noCostSales;
        // True when at least one unit had a cost: with 5 sold and 2 without one it holds, with 5
        // of 5 it does not. In the second case splitPrice gets no cost and the profit goes out as
        // 0, so readers must look at no_cost_qty before they show it.
        const bool costed = t.noCostQty < t.qty;
        const PriceBreakdown split = splitPrice(
            costedSales, costed ? std::optional<qint64>(t.cost) : std::nullopt, settings);
        itemRowsOut << QJsonObject{{"name", t.name},
                                   {"qty", t.qty},
                                   {"sales_santim", t.sales},
                                   {"no_cost_qty", t.noCostQty},
                                   {"profit_santim", split.profit.value_or(0)},
                                   {"margin_pct", marginJson(split.marginTenths)}};
    }
    // Highest profit first; equal profits go by name, which keeps the order the same from one call
    // to the next.
    std::sort(itemRowsOut.begin(), itemRowsOut.end(),
              [](const QJsonObject& a, const QJsonObject& b) {
                  const qint64 pa = intOf(a, "profit_santim");
                  const qint64 pb = intOf(b, "profit_santim");
                  if (pa != pb) return pa > pb;
                  return a.value("name").toString() < b.value("name").toString();
              });
    QJsonArray itemsOut;
    for (const QJsonObject& o : itemRowsOut) itemsOut.append(o);

    // The alerts describe the items as they are priced now, whatever period was asked for.
    const QJsonArray current = priceItems(db, shop, settings);
    std::optional<qint64> grossMargin;
    // Without net sales that had a cost there is nothing to take a share of; the margin is then
    // null instead of a division by zero.
    if (costedNet > 0) grossMargin = marginTenths(gross, costedNet);
    return {{"start", first.toString(Qt::ISODate)},
            {"end", last.toString(Qt::ISODate)},
            {"sales_count", salesCount},
            {"items_sold", itemsSold},
            {"sales_santim", sales},
            {"vat_santim", all.vat},
            {"tot_santim", all.tot},
            {"sales_without_cost_santim", withoutCost},
            {"cost_of_items_santim", cost},
            {"gross_profit_santim", gross},
            {"gross_margin_pct", marginJson(grossMargin)},
            {"running_costs", running},
            {"running_costs_order", runningOrder},
            {"commission_santim", commission},
            {"net_profit_santim", gross - runningTotal - commission},
            {"alerts", alertsOf(current)},
            {"items", itemsOut}};
}

namespace {

// The period of a query or a body, or the refusal.
struct Period {
    // Both days belong to the period, and the first is not after the last once periodOf has made
    // it.
    QDate first;
    QDate last;
};

// Reads the two days for both the query of GET /profit and the body of an export; where names the
// one they came from, for the refusal. A missing day is an empty text and is refused like a bad
// one, with start named for either of them.
OrReply<Period> periodOf(const QString& start, const QString& end, const char* where) {
    const std::optional<QDate> first = dayOf(start);
    const std::optional<QDate> last = dayOf(end);
    if (!first || !last)
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("The day is YYYY-MM-DD")),
                                        {QString::fromUtf8(where), QStringLiteral("start")});
    // A period of one day, with both ends the same, is allowed. The limit of 3660 days between the
    // ends bounds how much one request adds up.
    if (*last < *first || first->daysTo(*last) > 3660)
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The period must end on or after its first day")),
            {QString::fromUtf8(where), QStringLiteral("end")});
    return Period{*first, *last};
}

// The profit card of a period, with the money figures added to the summary.
HttpResponse profit(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto period = periodOf(r.queryValue("start"), r.queryValue("end"), "query");
    if (!period) return period.reply();
    Database& db = server.db();
    // Runs before the sums are read, so that what it records for this shop is already part of
    // them.
    makeDueBills(server, *shop);
    QJsonObject summary = profitSummary(db, *shop, period->first, period->last);
    // Gets the finished summary as input, so it must come after profitSummary.
    summary.insert("money", periodMoney(db, *shop, period->first, period->last, summary));
    return HttpResponse::json(200, summary);
}

// The export's labels, in the language asked for.
QString labelIn(bool amharic, const QString& english) {
    // A label without a translation stays in English instead of leaving an empty cell.
    return amharic ? amharicOf(english).value_or(english) : english;
}

// An unknown category is shown by its own key, so a category that is not in the table still gets a
// line.
QString runningCostLabel(const QString& key) {
    static const QMap<QString, QString> labels{{"rent", "Rent"},
                                               {"salary", "Salaries"},
                                               {"supplies", "Supplies"},
                                               {"utilities", "Electricity & water"},
                                               {"transport", "Transport"},
                                               {"maintenance", "Repairs"},
                                               {"tax", "Tax"},
                                               {"other", "Other costs"}};
    return labels.value(key, key);
}

struct ExportLine {
    QString label;
    qint64 santim;  // a deduction is negative
};

// The lines of the profit card, as the export lists them.
QList<ExportLine> profitLines(const QJsonObject& p, const TaxPriceSettings& s, bool am) {
    // Gives both file formats the same lines in the same order. Deductions are negated here, so
    // the writers need no knowledge of what a line means. The tax lines depend on the shop's
    // settings, and the lines for sales without a cost and for commission appear only when their
    // amount is above 0.
    QList<ExportLine> lines{{labelIn(am, "Sales"), intOf(p, "sales_santim")}};
    if (s.vatRegistered)
        lines << ExportLine{labelIn(am, "VAT inside sales (15/115)"), -intOf(p, "vat_santim")};
    if (s.totBp > 0) lines << ExportLine{labelIn(am, "Turnover tax"), -intOf(p, "tot_santim")};
    if (intOf(p, "sales_without_cost_santim") > 0)
        lines << ExportLine{labelIn(am, "Sales of items without a cost"),
                            -intOf(p, "sales_without_cost_santim")};
    lines << ExportLine{labelIn(am, "Cost of items sold"), -intOf(p, "cost_of_items_santim")}
          << ExportLine{labelIn(am, "Gross profit"), intOf(p, "gross_profit_santim")};
    const QJsonObject running = p.value("running_costs").toObject();
    // Goes through the order list and not through the object, whose keys would come out
    // alphabetically.
    for (const QJsonValue& key : p.value("running_costs_order").toArray())
        lines << ExportLine{labelIn(am, runningCostLabel(key.toString())),
                            -intOf(running, key.toString())};
    if (intOf(p, "commission_santim") > 0)
        lines << ExportLine{labelIn(am, "Staff commission"), -intOf(p, "commission_santim")};
    lines << ExportLine{labelIn(am, "Net profit"), intOf(p, "net_profit_santim")};
    return lines;
}

QString birrText(qint64 santim) {
    return formatSantimPlain(santim);
}

// Quotes a text only when it holds a comma, a quote or a line feed, and doubles the quotes inside.
// A name such as Oil, 5 ml becomes "Oil, 5 ml" in quotes and stays one cell.
QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')) return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Writes the card lines, an empty row and then the items. The result always holds at least the
// byte order mark, so it is not empty, which is how exportLink recognizes a failure.
QByteArray profitCsv(const QJsonObject& p, const TaxPriceSettings& s, bool am) {
    QStringList rows;
    rows << csvField(labelIn(am, "Profit & prices")) + u',' + p.value("start").toString() +
                QStringLiteral(" – ") + p.value("end").toString();
    for (const ExportLine& line : profitLines(p, s, am))
        rows << csvField(line.label) + u',' + birrText(line.santim);
    rows << QString();
    rows << QStringList{labelIn(am, "Items by profit"), labelIn(am, "Sold"), labelIn(am, "Sales"),
                        labelIn(am, "Profit")}
                .join(u',');
    for (const QJsonValue& v : p.value("items").toArray()) {
        const QJsonObject item = v.toObject();
        rows << QStringList{csvField(item.value("name").toString()),
                            QString::number(intOf(item, "qty")),
                            birrText(intOf(item, "sales_santim")),
                            intOf(item, "no_cost_qty") < intOf(item, "qty")
                                ? birrText(intOf(item, "profit_santim"))
                                : csvField(labelIn(am, "No cost"))}
                    .join(u',');
    }
    // The byte order mark makes spreadsheet programs read the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + rows.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// Makes the same table as profitCsv through a file in a temporary folder, which is removed with
// its content when the function returns. An empty result means that some step failed.
QByteArray profitXlsx(const QJsonObject& p, const TaxPriceSettings& s, bool am) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    // The library takes the path as plain bytes, so it is encoded for the local system here and
    // decoded the same way when the file is read back. The variable must live as long as the path
    // is used.
    const QByteArray path = dir.filePath(QStringLiteral("profit.xlsx")).toLocal8Bit();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book) return {};
    // Without a name the library gives the sheet its default one.
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    const auto text = [&](int row, int col, const QString& value, lxw_format* format = nullptr) {
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(),
                               format);
    };
    // A spreadsheet cell holds a double; santim ÷ 100 is exact to the cent below 2^53.
    const auto amount = [&](int row, int col, qint64 santim) {
        worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), double(santim) / 100.0,
                               money);
    };
    // Widths in characters: a wide first column for the labels and item names, and three narrower
    // ones for the figures.
    worksheet_set_column(sheet, 0, 0, 36, nullptr);
    worksheet_set_column(sheet, 1, 3, 16, nullptr);
    int row = 0;
    text(row, 0, labelIn(am, "Profit & prices"), bold);
    // The row moves on after its last cell is written, here and in the loop below, so cells of one
    // row must be written from left to right with the step in the last one.
    text(row++, 1, p.value("start").toString() + QStringLiteral(" – ") + p.value("end").toString());
    for (const ExportLine& line : profitLines(p, s, am)) {
        text(row, 0, line.label);
        amount(row++, 1, line.santim);
    }
    // Leaves the same empty row between the card and the items that the CSV has.
    ++row;
    const QStringList heads{labelIn(am, "Items by profit"), labelIn(am, "Sold"),
                            labelIn(am, "Sales"), labelIn(am, "Profit")};
    for (int col = 0; col < heads.size(); ++col) text(row, col, heads[col], bold);
    ++row;
    for (const QJsonValue& v : p.value("items").toArray()) {
        const QJsonObject item = v.toObject();
        text(row, 0, item.value("name").toString());
        // A count of units, so it goes in without the money format.
        worksheet_write_number(sheet, lxw_row_t(row), 1, double(intOf(item, "qty")), nullptr);
        amount(row, 2, intOf(item, "sales_santim"));
        if (intOf(item, "no_cost_qty") < intOf(item, "qty"))
            amount(row, 3, intOf(item, "profit_santim"));
        else
            text(row, 3, labelIn(am, "No cost"));
        ++row;
    }
    // Closing is what writes the file and frees the workbook with its sheet and formats. Nothing
    // may use them afterwards, and the file cannot be read before this.
    if (workbook_close(book) != LXW_NO_ERROR) return {};
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Used both when a link is stored and when it is opened, so the two sides must hash the same form
// of the token: its lower-case hex text.
QByteArray tokenHash(const QString& token) {
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// Makes the file at once, stores it and answers with a link to it. The file is a snapshot: sales
// recorded later do not change what the link delivers. The profit figures are the same as those of
// GET /profit, without its money part.
HttpResponse exportLink(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject()) return bodyRefusal();
    const QJsonObject body = r.jsonObject();
    const auto period =
        periodOf(body.value("start").toString(), body.value("end").toString(), "body");
    if (!period) return period.reply();
    const QString kind = body.value("kind").toString();
    if (kind != QLatin1String("csv") && kind != QLatin1String("xlsx"))
        return refuse(ZAMO_TR_NOOP("The kind is csv or xlsx"), "kind");
    // Any other value, or none, gives the English labels.
    const bool amharic = body.value("lang").toString() == QLatin1String("am");
    Database& db = server.db();
    const QJsonObject summary = profitSummary(db, *shop, period->first, period->last);
    const TaxPriceSettings settings = settingsOf(db, *shop);
    const QByteArray bytes = kind == QLatin1String("csv") ? profitCsv(summary, settings, amharic)
                                                          : profitXlsx(summary, settings, amharic);
    // Only the Excel path can end up empty here; nothing is stored in that case, so no link leads
    // to an empty file.
    if (bytes.isEmpty())
        return HttpResponse::error(500, QStringLiteral(ZAMO_TR_NOOP("The file could not be made")));
    const QString name =
        QStringLiteral("profit-%1-%2.%3")
            .arg(period->first.toString(Qt::ISODate), period->last.toString(Qt::ISODate), kind);
    return HttpResponse::json(
        200, QJsonObject{{"url", storeExportFile(server, *shop, name, kind, bytes)}});
}

// The browser fetches the file without the app's token: the link itself is the key, and it
// lasts minutes.
HttpResponse serveFile(LocalServer& server, const HttpRequest& r) {
    const QString token = r.params.value(QStringLiteral("token"));
    static const QRegularExpression given(QStringLiteral("^[0-9a-f]{64}$"));
    // A text that cannot be a token ends here without a hash or a query. The 64 characters are
    // what storeFile makes.
    if (!given.match(token).hasMatch()) return HttpResponse::notFound();
    // Looks the token up by its hash, since the token itself is not stored. An expired link counts
    // as unknown even while its row is still there, because rows are cleared only when the next
    // file is stored.
    const std::optional<Row> file = server.db().one(
        "SELECT name, kind, content FROM export_files WHERE token_hash = ? AND expires_at > ?",
        {tokenHash(token), server.now()});
    if (!file) return HttpResponse::notFound();
    const QString kind = file->value("kind").toString();
    // Handles pdf as well, because storeExportFile accepts files made elsewhere. Every kind other
    // than csv and pdf is sent as an Excel file.
    HttpResponse response = HttpResponse::raw(
        200, file->value("content").toByteArray(),
        kind == u"csv"   ? "text/csv; charset=utf-8"
        : kind == u"pdf" ? "application/pdf"
                         : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    // Makes the browser save the file under its name instead of opening it. The name is turned
    // into Latin-1, which is enough for the names exportLink builds from dates and a kind.
    response.withHeader(
        "Content-Disposition",
        "attachment; filename=\"" + file->value("name").toString().toLatin1() + "\"");
    return response;
}

// Rows of one table in one statement: the rows travel bound as one JSON text and SQLite takes
// them apart, which is far quicker than a statement per row.
void insertRows(Database& db, const char* table, int columns, const QList<QVariantList>& rows) {
    // The table text carries its column list too, as in "sales (id, shop_id, ...)", and goes into
    // the SQL as it is, so it must be written in the code. Each row needs its values in that
    // order, and columns must be their number: a missing value would be stored as NULL and a
    // surplus one ignored.
    QJsonArray all;
    for (const QVariantList& row : rows) {
        QJsonArray values;
        // A NULL from the database is a typed QVariant, which JSON would make a 0.
        for (const QVariant& v : row)
            values.append(v.isNull() ? QJsonValue() : QJsonValue::fromVariant(v));
        all.append(values);
    }
    // For three columns this gives json_extract(value, '$[0]'), '$[1]' and '$[2]', each taking one
    // place of the row's array.
    QStringList fields;
    for (int c = 0; c < columns; ++c)
        fields << QStringLiteral("json_extract(value, '$[%1]')").arg(c);
    db.exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM json_each(?)")
                .arg(QString::fromUtf8(table), fields.join(u',')),
            {QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))});
}

QString storeFile(LocalServer& server, qint64 shop, const QString& name, const QString& kind,
                  const QByteArray& bytes) {
    // 256 bits from the system's secure source: the link is the only key to the file.
    QString token;
    // Four numbers of 64 bits, each written as 16 hex digits, make the 64 characters that
    // serveFile expects. The padding with zeros matters: a small number would otherwise shorten
    // the token and its link would be turned away.
    for (int i = 0; i < 4; ++i)
        token +=
            QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
    Database& db = server.db();
    // Each new file clears the expired ones of all shops, so the table does not grow without a
    // separate clean-up job.
    db.exec("DELETE FROM export_files WHERE expires_at <= ?", {server.now()});
    // The row gets the hash only, and the token leaves in the returned path. The link therefore
    // cannot be rebuilt from the database later.
    db.exec(
        "INSERT INTO export_files (token_hash, shop_id, name, kind, content, expires_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {tokenHash(token), shop, name, kind, bytes, server.now() + kExportLifetimeSeconds});
    return QStringLiteral("/files/") + token;
}

}  // namespace

// The way in for other parts of the server; it hands the file to the same storage that exports
// use, with the same lifetime.
QString storeExportFile(LocalServer& server, qint64 shop, const QString& name, const QString& kind,
                        const QByteArray& bytes) {
    return storeFile(server, shop, name, kind, bytes);
}

// Adds the money columns to tables that must exist already: items, sale_lines, shops and expenses.
// SQLite can only add a NOT NULL column together with a default, which is why each of those has
// one; the columns where NULL means "not given" have none.
void moneySchema(Database& db) {
    // How an item's price is made: typed ("fixed"), or from its cost by a markup or margin
    // rate in basis points. A null cost is one the owner has not given.
    db.exec("ALTER TABLE items ADD COLUMN cost_santim INTEGER CHECK (cost_santim >= 0)");
    db.exec(
        "ALTER TABLE items ADD COLUMN price_mode TEXT NOT NULL DEFAULT 'fixed' "
        "CHECK (price_mode IN ('fixed', 'markup', 'margin'))");
    db.exec("ALTER TABLE items ADD COLUMN price_pct_bp INTEGER");
    // What one cost the shop when it was sold, for the profit of past periods.
    db.exec("ALTER TABLE sale_lines ADD COLUMN cost_santim INTEGER");

    // The defaults: no VAT, no turnover tax, prices rounded to 100 santim, which is one birr, and
    // a warning under a margin of 1000 basis points, which is 10%.
    db.exec("ALTER TABLE shops ADD COLUMN vat_registered INTEGER NOT NULL DEFAULT 0");
    db.exec("ALTER TABLE shops ADD COLUMN tot_bp INTEGER NOT NULL DEFAULT 0");
    db.exec("ALTER TABLE shops ADD COLUMN price_round_santim INTEGER NOT NULL DEFAULT 100");
    db.exec("ALTER TABLE shops ADD COLUMN min_margin_bp INTEGER NOT NULL DEFAULT 1000");

    // qty is the decimal text of the quantity, exact; stock_added the whole units it put in
    // stock, which its delete takes out again.
    db.exec(R"(CREATE TABLE purchases (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        service_id INTEGER NOT NULL REFERENCES items (id),
        name TEXT NOT NULL,
        day TEXT NOT NULL,
        qty TEXT NOT NULL,
        unit_cost_santim INTEGER NOT NULL CHECK (unit_cost_santim >= 0),
        extra_santim INTEGER NOT NULL DEFAULT 0 CHECK (extra_santim >= 0),
        supplier TEXT,
        total_santim INTEGER NOT NULL,
        paid_with TEXT NOT NULL,
        record_expense INTEGER NOT NULL,
        stock_added INTEGER NOT NULL,
        cost_before_santim INTEGER,
        created_at TEXT NOT NULL))");
    // Fits the question listPurchases asks: one shop, from a day on.
    db.exec("CREATE INDEX purchases_shop_day ON purchases (shop_id, day)");
    // A purchase's expense is the cost of items, counted when they sell; it is not a
    // running cost of the profit.
    db.exec("ALTER TABLE expenses ADD COLUMN purchase_id INTEGER REFERENCES purchases (id)");

    // Exported files behind their short-lived links; only a hash of each link's token is kept.
    db.exec(R"(CREATE TABLE export_files (
        token_hash TEXT PRIMARY KEY,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        name TEXT NOT NULL,
        kind TEXT NOT NULL,
        content BLOB NOT NULL,
        expires_at INTEGER NOT NULL))");
}

// Fills the demo shop with costs, three months of sales, running costs and purchases. The steps
// build on each other: the tax rate comes first because the prices are made with it, and the items
// are read for the history only after their costs and prices are set. It needs the demo's shop,
// items and staff to be there.
void seedMoneyDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    db.exec("UPDATE shops SET tot_bp = 200 WHERE id = ?", {shop});
    // Read after the UPDATE above, so the made prices take the 2% turnover tax into account.
    const TaxPriceSettings settings = settingsOf(db, shop);

    // Costs in every mode; three items without one, one sold below its cost, one of low profit.
    struct Cost {
        // Matched by name; a name the shop does not have changes nothing.
        const char* item;
        qint64 cost;  // -1: none
        const char* mode;
        // In basis points: 4000 is 40%. It is ignored for a fixed price, whose rate is stored as
        // NULL.
        qint64 pct;
    };
    static const Cost kCosts[] = {
        {"Haircut", 9000, "fixed", 0},        {"Kids haircut", 6000, "fixed", 0},
        {"Skin fade", 13000, "markup", 4000}, {"Hair wash", -1, "fixed", 0},
        {"Shave", 5000, "margin", 3000},      {"Beard trim", 6400, "fixed", 0},
        {"Hot towel shave", -1, "fixed", 0},  {"Beard dye", 16000, "fixed", 0},
        {"Hair oil", 17000, "markup", 4000},  {"Pomade", 19000, "margin", 3500},
        {"Shampoo", 15000, "fixed", 0},       {"Hair brush", -1, "fixed", 0},
    };
    for (const Cost& c : kCosts) {
        const QString mode = QString::fromUtf8(c.mode);
        const std::optional<qint64> cost = c.cost < 0 ? std::nullopt : std::optional(c.cost);
        // Gives none where no price can be made from a cost; COALESCE below then leaves the item's
        // price as it is.
        const std::optional<qint64> made = priceFromCost(cost, mode, c.pct, settings);
        db.exec(
            "UPDATE items SET cost_santim = ?, price_mode = ?, price_pct_bp = ?, "
            "price_santim = COALESCE(?, price_santim) WHERE shop_id = ? AND name = ?",
            {cost ? QVariant(*cost) : QVariant(), mode,
             mode == QLatin1String("fixed") ? QVariant() : QVariant(c.pct),
             made ? QVariant(*made) : QVariant(), shop, QString::fromUtf8(c.item)});
    }
    // Today's demo sales were recorded before the costs: they get theirs now.
    db.exec(
        "UPDATE sale_lines SET cost_santim = (SELECT cost_santim FROM items "
        "WHERE items.id = sale_lines.service_id)");

    // Ninety days before today of sales over the staff, items, hours and both methods; a
    // fixed seed keeps the demo the same from one data folder to the next.
    const QList<Row> staff = db.all(
        "SELECT id FROM employees WHERE shop_id = ? AND active = 1 AND role = 'barber'", {shop});
    // Read now, so that each line of the history carries the price and the cost just set.
    const QList<Row> items = db.all(
        "SELECT id, name, price_santim, cost_santim FROM items WHERE shop_id = ? ORDER BY position",
        {shop});
    // Without staff or items there is nothing to draw from, and the random picks below need lists
    // that are not empty. The steps after this one are skipped too.
    if (staff.isEmpty() || items.isEmpty()) return;
    // Every draw takes the next number of the sequence, so an added, removed or moved draw changes
    // all sales after it, and with them any figure that is expected of the demo.
    QRandomGenerator random(20260101);
    // The till's business day, not the calendar's: after midnight the till's day is still
    // yesterday's, and a history sale on it would count in today's cash and review.
    const QDate today = businessDayOf(QDateTime::currentDateTime());
    // Rows go in many to a statement: a statement per row would slow every test that starts
    // the demo.
    QList<QVariantList> sales;
    QList<QVariantList> lines;
    // The ids are chosen here and not by the database, because the lines need the id of their sale
    // before any sale is inserted.
    const qint64 firstId = db.scalar("SELECT COALESCE(MAX(id), 0) FROM sales").toLongLong() + 1;
    int number = 0;
    // Ends at yesterday, so today holds only the sales that were seeded elsewhere or made by hand.
    for (int daysAgo = 90; daysAgo >= 1; --daysAgo) {
        const QDate day = today.addDays(-daysAgo);
        // 6 to 15 sales on a weekday and 12 to 21 on a Saturday or Sunday, as bounded(10) gives 0
        // to 9.
        const int count = 6 + int(random.bounded(10)) + (day.dayOfWeek() >= 6 ? 6 : 0);
        // Local time is worked out once a day: a conversion per sale would be most of the seed.
        const QDateTime midnight = day.startOfDay();
        // The moments of the day's sales are counted from this midnight in seconds, and the
        // written times get the same offset, so both name the same moment.
        const qint64 dayStart = midnight.toSecsSinceEpoch();
        const int offset = midnight.offsetFromUtc();
        // Builds the end of an ISO time: 10800 seconds give +03:00, and -12600 give -03:30. The
        // sign is written apart and the digits come from the absolute value.
        const QString offsetText = QStringLiteral("%1%2:%3")
                                       .arg(QChar(offset < 0 ? u'-' : u'+'))
                                       .arg(std::abs(offset) / 3600, 2, 10, QChar(u'0'))
                                       .arg(std::abs(offset) % 3600 / 60, 2, 10, QChar(u'0'));
        for (int i = 0; i < count; ++i) {
            // From 8:00 to 19:59, since bounded(12) gives 0 to 11.
            const int hour = 8 + int(random.bounded(12));
            const int minute = int(random.bounded(60));
            const qint64 person =
                staff[int(random.bounded(qsizetype(staff.size())))].value("id").toLongLong();
            // About one sale in three is paid by scan, the others in cash.
            const bool scan = random.bounded(3) == 0;
            const int lineCount = 1 + int(random.bounded(2));
            // Uses the number before it is raised below, so the first sale gets firstId and the
            // reference demo-history-1.
            const qint64 sale = firstId + number;
            qint64 bill = 0;
            for (int l = 0; l < lineCount; ++l) {
                const Row& item = items[int(random.bounded(qsizetype(items.size())))];
                const int qty = random.bounded(5) == 0 ? 2 : 1;
                // Adds up the same price and quantity that go into the line, so the bill of a sale
                // equals the sum of its lines. About one line in five has two units.
                bill += item.value("price_santim").toLongLong() * qty;
                lines.append({sale, l + 1, item.value("id"), item.value("name"),
                              item.value("price_santim"), qty, item.value("cost_santim")});
            }
            const QString when = QStringLiteral("%1T%2:%3:00%4")
                                     .arg(day.toString(Qt::ISODate))
                                     .arg(hour, 2, 10, QChar(u'0'))
                                     .arg(minute, 2, 10, QChar(u'0'))
                                     .arg(offsetText);
            // The order must match the column list given to insertRows below. The bill stands
            // twice because the sale is paid in full, with no tip.
            sales.append({sale, shop, QStringLiteral("demo-history-%1").arg(++number), person,
                          QStringLiteral("sale"),
                          scan ? QStringLiteral("scan") : QStringLiteral("cash"),
                          QStringLiteral("verified"), bill, bill, 0,
                          dayStart + hour * 3600 + minute * 60, when, when, QStringLiteral("{}")});
        }
    }
    insertRows(db,
               "sales (id, shop_id, client_ref, employee_id, kind, method, status, bill_santim, "
               "paid_santim, tip_santim, sold_at, created_at, received_at, reply)",
               14, sales);
    insertRows(db,
               "sale_lines (sale_id, position, service_id, name, price_santim, qty, cost_santim)",
               7, lines);

    // The running costs of the three months before this one and of this one so far.
    const auto expense = [&](const char* category, const char* title, qint64 santim, QDate day) {
        // Leaves out costs of the current month that are not due yet; how many there are depends
        // on the day the demo is started.
        if (day > today) return;
        db.insert(
            "INSERT INTO expenses (shop_id, category, title, amount_santim, from_drawer, day, "
            "created_at) VALUES (?, ?, ?, ?, 0, ?, ?)",
            {shop, QString::fromUtf8(category), QString::fromUtf8(title), santim,
             day.toString(Qt::ISODate), isoNow()});
    };
    for (int monthsAgo = 3; monthsAgo >= 0; --monthsAgo) {
        // Goes back from the first of this month, a day every month has, so the step over months
        // of different length stays exact.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-monthsAgo);
        expense("rent", "Shop rent", 400000, first);
        // Nine days after the first, so on the 10th.
        expense("utilities", "Electricity and water", 45000, first.addDays(9));
        // Falls on the last day but one: the 30th in a month of 31 days, as 29 days are added to
        // the first, and the 27th in one of 28.
        expense("salary", "Salaries", 900000, first.addDays(first.daysInMonth() - 2));
    }

    // Stock bought lately, recorded as the route records a purchase.
    struct Bought {
        const char* item;
        double qty;
        // For one unit, without the transport in extra.
        qint64 unit;
        qint64 extra;
        // Null for a purchase without a supplier, which is stored as NULL.
        const char* supplier;
        int daysAgo;
    };
    static const Bought kBought[] = {{"Hair oil", 10, 17000, 0, "Merkato Beauty Supply", 20},
                                     {"Pomade", 6, 18500, 600, "Merkato Beauty Supply", 9},
                                     {"Shampoo", 12, 14500, 1000, nullptr, 3}};
    for (const Bought& b : kBought) {
        // The names must be among the demo's items, as the purchase refers to the item by the id
        // found here.
        const qint64 item = db.scalar("SELECT id FROM items WHERE shop_id = ? AND name = ?",
                                      {shop, QString::fromUtf8(b.item)})
                                .toLongLong();
        const DecimalQty qty = *quantityOf(QJsonValue(b.qty));
        // As in purchaseIn: 12 at 14500 with 1000 for transport make 174000 and then 175000. The
        // results are taken without a test because the amounts are the small fixed ones above.
        const qint64 total = *quantityTimes(qty, b.unit) + b.extra;
        const QString day = today.addDays(-b.daysAgo).toString(Qt::ISODate);
        const qint64 purchase = db.insert(
            "INSERT INTO purchases (shop_id, service_id, name, day, qty, unit_cost_santim, "
            "extra_santim, supplier, total_santim, paid_with, record_expense, stock_added, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'cash', 1, ?, ?)",
            {shop, item, QString::fromUtf8(b.item), day, qty.text(), b.unit, b.extra,
             b.supplier ? QVariant(QString::fromUtf8(b.supplier)) : QVariant(), total,
             *quantityTimes(qty, 1), isoNow()});
        // Linked to the purchase, so it shows among the expenses without counting as a running
        // cost of the profit.
        db.insert(
            "INSERT INTO expenses (shop_id, category, title, amount_santim, from_drawer, day, "
            "created_at, purchase_id) VALUES (?, 'supplies', ?, ?, 0, ?, ?, ?)",
            {shop, QString::fromUtf8(b.item), total, day, isoNow(), purchase});
        // Adds the same whole units that were stored as stock_added, so a delete of this purchase
        // through the route takes exactly them away again.
        db.exec("UPDATE items SET stock = COALESCE(stock, 0) + ? WHERE id = ?",
                {*quantityTimes(qty, 1), item});
    }
}

// The wrapper keeps a reference to the server, which must outlive the routes. All handlers here
// ask for the owner except serveFile, which goes by the token in its path.
void registerMoneyRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/profit/items", route(listPriceItems));
    r.patch("/profit/items/{id}", route(editItemPrice));
    r.post("/profit/items/bulk", route(bulkReprice));
    r.patch("/profit/settings", route(saveSettings));
    r.get("/profit", route(profit));
    r.post("/profit/link", route(exportLink));
    r.get("/files/{token}", route(serveFile));
    r.get("/purchases", route(listPurchases));
    r.post("/purchases", route(recordPurchase));
    r.del("/purchases/{id}", route(deletePurchase));
}

}  // namespace zamo::local
