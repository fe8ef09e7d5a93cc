// The home shell's reads: the shop with its staff and items, the payments inbox, and the
// small "anything new?" answers it polls every few seconds.
#include "routes/shell.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/inbox.h"
#include "routes/places.h"
#include "routes/routes.h"
#include "routes/settings.h"
#include "server/demo_data.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// Answers the home screen's requests from the database and takes in payments. Handlers pass the
// session through shopOf, which yields the shop id or a ready error reply, and then read only that
// shop's rows; ownerShops instead lists by owner. Payments enter through addIncomingPayment, which
// settles their status: waiting ones appear in inbox and held ones are summed in unknownAccounts.
// shellSchema must run before any of this, and seedShellDemo also needs the demo shop to exist.
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// UTC text of one fixed form, so that sorting received_at as text in the inbox is sorting by time.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

}  // namespace

// Builds the one form in which a shop is sent out, used by GET /shop and as the answer to PATCH
// /shop, so a change here reaches both. The caller must have checked that the person may see
// shopId; this function does not.
HttpResponse shopRecord(LocalServer& server, const HttpRequest& r, qint64 shopId) {
    const auto row = server.db().one(
        "SELECT shops.*, owners.name AS owner_name, owners.phone AS owner_phone FROM shops "
        "LEFT JOIN owners ON owners.id = shops.owner_id WHERE shops.id = ?",
        {shopId});
    if (!row) return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Shop not found")));
    // A share that was never set is sent as 0, so the app always gets a number.
    const QVariant tipPct = row->value("house_tip_pct");
    const QJsonValue location = storedLocation(row->value("location"));
    return HttpResponse::json(200,
                              QJsonObject{{"id", shopId},
                                          {"name", row->value("name").toString()},
                                          {"vertical", row->value("vertical").toString()},
                                          {"phone", textOrNull(row->value("phone"))},
                                          {"address", textOrNull(row->value("address"))},
                                          {"owner_name", textOrNull(row->value("owner_name"))},
                                          {"owner_phone", textOrNull(row->value("owner_phone"))},
                                          {"house_tip_pct", tipPct.isNull() ? 0 : tipPct.toInt()},
                                          {"report_hour", 21},
                                          {"location", location},
                                          {"location_line", locationLine(r, location)}});
}

namespace {

HttpResponse shop(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.auth(r));
    if (!shopId) return shopId.reply();
    return shopRecord(server, r, *shopId);
}

// Lists items in the shop's own order, with the id deciding between equal positions. Inactive
// items are included and carry their flag, while deleted ones are left out. Null minutes mark an
// item without a duration, such as goods.
HttpResponse services(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.auth(r));
    if (!shopId) return shopId.reply();
    QJsonArray list;
    for (const Row& row : server.db().all(
             "SELECT id, name, category, price_santim, active, minutes, needs_check FROM items "
             "WHERE shop_id = ? AND deleted_at IS NULL ORDER BY position, id",
             {*shopId})) {
        const QVariant minutes = row.value("minutes");
        list.append(
            QJsonObject{{"id", row.value("id").toLongLong()},
                        {"name", row.value("name").toString()},
                        {"category", textOrNull(row.value("category"))},
                        {"price_santim", row.value("price_santim").toLongLong()},
                        {"active", row.value("active").toInt() != 0},
                        {"minutes", minutes.isNull() ? QJsonValue() : QJsonValue(minutes.toInt())},
                        {"needs_check", row.value("needs_check").toInt() != 0}});
    }
    return HttpResponse::json(200, list);
}

// Shows only payments with status waiting, newest first. Held ones stay out until their account is
// settled, and unknownAccounts reports them to the owner.
HttpResponse inbox(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.auth(r));
    if (!shopId) return shopId.reply();
    QJsonArray list;
    for (const Row& row : server.db().all(
             "SELECT id, provider, amount_santim, payer_name, received_at FROM payments "
             "WHERE shop_id = ? AND status = 'waiting' ORDER BY received_at DESC, id DESC",
             {*shopId})) {
        list.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                {"provider", row.value("provider").toString()},
                                {"amount_santim", row.value("amount_santim").toLongLong()},
                                {"payer_name", row.value("payer_name").toString()},
                                {"received_at", row.value("received_at").toString()}});
    }
    return HttpResponse::json(200, list);
}

// The matching that would suggest sales, orders and credit customers arrives with those
// areas; until then no payment has a hint.
HttpResponse inboxHints(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.auth(r));
    if (!shopId) return shopId.reply();
    return HttpResponse::json(200, QJsonObject{});
}

// Sums the held payments by receiving account, for the owner only. Two held payments of 15000 and
// 27000 santim to an account ending in 1111 give one entry with count 2 and total 42000.
HttpResponse unknownAccounts(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.requireOwner(r));
    if (!shopId) return shopId.reply();
    QJsonArray list;
    for (const Row& row : server.db().all(
             "SELECT account_last4, COUNT(*) AS n, SUM(amount_santim) AS total FROM payments "
             "WHERE shop_id = ? AND status = 'held' GROUP BY account_last4 "
             "ORDER BY account_last4",
             {*shopId})) {
        list.append(QJsonObject{{"last4", row.value("account_last4").toString()},
                                {"count", row.value("n").toLongLong()},
                                {"total_santim", row.value("total").toLongLong()}});
    }
    return HttpResponse::json(200, list);
}

// Bookings, online orders and support requests have no tables yet: the polls get
// the answer of a business where nothing has happened.
HttpResponse bookingsLatest(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.auth(r));
    if (!shopId) return shopId.reply();
    return HttpResponse::json(200, QJsonObject{{"latest_id", 0}, {"latest", QJsonValue()}});
}

HttpResponse ordersLatest(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.auth(r));
    if (!shopId) return shopId.reply();
    return HttpResponse::json(200, QJsonObject{{"latest_id", 0},
                                               {"new", 0},
                                               {"offers", 0},
                                               {"latest_offer_id", 0},
                                               {"latest", QJsonValue()}});
}

// The session is kept in a variable because the count depends on the person as well as the shop:
// unreadNotices uses it to pick the kinds they see and their own read marks.
HttpResponse noticesCount(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shopId = shopOf(who);
    if (!shopId) return shopId.reply();
    const qint64 unread = unreadNotices(server.db(), *shopId, *who);
    return HttpResponse::json(200, QJsonObject{{"unread", unread}});
}

HttpResponse supportStatus(LocalServer& server, const HttpRequest& r) {
    const auto shopId = shopOf(server.requireOwner(r));
    if (!shopId) return shopId.reply();
    return HttpResponse::json(
        200, QJsonObject{{"asked", QJsonValue()}, {"live", QJsonValue()}, {"unread", 0}});
}

// Looks up by owner and skips shopOf, so an owner whose session has no current shop still gets the
// list instead of a 404.
HttpResponse ownerShops(LocalServer& server, const HttpRequest& r) {
    auto who = server.requireOwner(r);
    if (!who) return who.reply();
    QJsonArray list;
    for (const Row& row : server.db().all(
             "SELECT id, name, address, vertical FROM shops WHERE owner_id = ? ORDER BY id",
             {who->subjectId})) {
        const qint64 id = row.value("id").toLongLong();
        // The session's shop id is optional; when it is empty the comparison is false for each row
        // and no shop is marked as current.
        list.append(QJsonObject{{"id", id},
                                {"name", row.value("name").toString()},
                                {"address", textOrNull(row.value("address"))},
                                {"vertical", row.value("vertical").toString()},
                                {"current", who->shopId == id}});
    }
    return HttpResponse::json(200, list);
}

// One row of the demo catalogues. The texts are UTF-8 literals, and the price is in santim, 100 to
// the birr, so 15000 is 150 birr.
struct DemoItem {
    const char* name;
    const char* category;
    qint64 priceSantim;
    int minutes;  // 0 for goods
};

// The order here becomes the order on screen, since insertItems numbers the rows as they stand.
// One price, 15050 santim, is not a whole number of birr, so the demo also shows an amount with
// cents.
const DemoItem kBarberItems[] = {
    {"Haircut", "Haircuts", 15000, 30},
    {"Kids haircut", "Haircuts", 10000, 20},
    {"Skin fade", "Haircuts", 20000, 40},
    {"Hair wash", "Haircuts", 5000, 10},
    {"Shave", "Beard & shave", 8000, 20},
    {"Beard trim", "Beard & shave", 7000, 15},
    {"Hot towel shave", "Beard & shave", 12000, 30},
    {"Beard dye", "Beard & shave", 15050, 25},
    {"Hair oil", "Care products", 25000, 0},
    {"Pomade", "Care products", 30000, 0},
    {"Shampoo", "Care products", 22000, 0},
    {"Hair brush", "Care products", 12000, 0},
};

const DemoItem kCafeItems[] = {
    {"Macchiato", "Hot drinks", 4000, 0}, {"Buna (coffee)", "Hot drinks", 3000, 0},
    {"Tea", "Hot drinks", 2000, 0},       {"Croissant", "Food", 6000, 0},
    {"Club sandwich", "Food", 18000, 0},  {"Fresh avocado juice", "Food", 9000, 0},
};

// Gives positions from 1 in array order, which the services list sorts by. A duration of 0 is
// stored as NULL, so the app receives null and not a service that takes no time.
void insertItems(Database& db, qint64 shopId, const DemoItem* items, int count) {
    for (int i = 0; i < count; ++i) {
        const DemoItem& item = items[i];
        db.insert(
            "INSERT INTO items (shop_id, name, category, price_santim, minutes, position, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {shopId, QString::fromUtf8(item.name), QString::fromUtf8(item.category),
             item.priceSantim, item.minutes > 0 ? QVariant(item.minutes) : QVariant(), i + 1,
             nowIso()});
    }
}

// Adds a worker with the role barber, whatever the type of shop. An inactive one is still stored,
// with active set to 0.
void insertWorker(Database& db, qint64 shopId, const char* name, bool active) {
    db.insert(
        "INSERT INTO employees (shop_id, name, role, active, created_at) "
        "VALUES (?, ?, 'barber', ?, ?)",
        {shopId, QString::fromUtf8(name), active ? 1 : 0, nowIso()});
}

}  // namespace

// Turns a login result into a shop id and carries a failed login's reply through unchanged, so
// handlers need a single check. A session without a shop gets 404. After it succeeds, the caller
// may also read the login result it passed in.
OrReply<qint64> shopOf(const OrReply<TokenRecord>& who) {
    if (!who) return who.reply();
    if (!who->shopId)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Shop not found")));
    return *who->shopId;
}

// Runs once, on a database that already has shops: adding a column that exists, or creating a
// table again, is an error in SQLite.
void shellSchema(Database& db) {
    db.exec("ALTER TABLE shops ADD COLUMN address TEXT");
    db.exec("ALTER TABLE shops ADD COLUMN phone TEXT");

    // The till half of an item; the store half (photos, stock, online) comes with the items.
    db.exec(R"(CREATE TABLE items (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        name TEXT NOT NULL,
        category TEXT,
        price_santim INTEGER NOT NULL CHECK (price_santim >= 0),
        active INTEGER NOT NULL DEFAULT 1,
        minutes INTEGER,
        position INTEGER NOT NULL DEFAULT 0,
        created_at TEXT NOT NULL))");
    // Matches the services query, which narrows by shop and then sorts by position.
    db.exec("CREATE INDEX items_shop ON items (shop_id, position)");

    // The shop's own receiving accounts; a CBE payment to any other account is held back
    // until the owner says whose it is.
    db.exec(R"(CREATE TABLE payment_accounts (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        provider TEXT NOT NULL CHECK (provider IN ('telebirr', 'cbe')),
        holder_name TEXT NOT NULL,
        last4 TEXT NOT NULL,
        active INTEGER NOT NULL DEFAULT 1,
        created_at TEXT NOT NULL))");

    // Payment messages forwarded by the shop phone. A message forwarded twice carries the
    // same transaction number and must not count twice.
    db.exec(R"(CREATE TABLE payments (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        provider TEXT NOT NULL CHECK (provider IN ('telebirr', 'cbe')),
        amount_santim INTEGER NOT NULL CHECK (amount_santim > 0),
        payer_name TEXT NOT NULL,
        reference TEXT,
        account_last4 TEXT,
        status TEXT NOT NULL DEFAULT 'waiting'
            CHECK (status IN ('waiting', 'held', 'matched', 'not_sale')),
        received_at TEXT NOT NULL))");
    // Serves the inbox and the unknown accounts, which both pick one status within one shop.
    db.exec("CREATE INDEX payments_shop_status ON payments (shop_id, status)");
    // Holds the rule against double counting even when two writers get past the check in
    // addIncomingPayment together. It covers shop and provider too, so the same number may occur
    // once under each provider. Payments without a reference are outside the index and may be
    // stored in any number.
    db.exec(
        "CREATE UNIQUE INDEX payments_reference ON payments (shop_id, provider, reference) "
        "WHERE reference IS NOT NULL");
}

// Removes invisible format characters anywhere in the text, then trims. Trimming comes last
// because a removed character may have hidden a space at the edge: U+200B, a space and FT123 first
// become " FT123" and then "FT123".
QString cleanReference(const QString& typed) {
    QString kept;
    // Walks whole code points, because a format character beyond U+FFFF takes two UTF-16 units,
    // and neither half has the format category by itself.
    for (const char32_t c : typed.toUcs4()) {
        if (QChar::category(c) != QChar::Other_Format) kept += QString::fromUcs4(&c, 1);
    }
    return kept.trimmed();
}

// Checks the message, refuses repeats, chooses between waiting and held, and stores the payment. A
// refusal gives no id and puts the reason in error; a repeat also sets duplicate. Both pointers
// may be null. A database error that is not a repeat is thrown to the caller.
std::optional<qint64> addIncomingPayment(Database& db, const IncomingPayment& p, QString* error,
                                         bool* duplicate) {
    // Cleared at once, so that a refusal for another reason doesn't leave an old true from an
    // earlier call.
    if (duplicate) *duplicate = false;
    auto fail = [error](const QString& why) -> std::optional<qint64> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (p.provider != u"telebirr" && p.provider != u"cbe")
        return fail(QStringLiteral("the provider is telebirr or cbe"));
    if (p.amountSantim <= 0) return fail(QStringLiteral("the amount must be above 0 santim"));
    if (p.amountSantim > kMaxPaymentSantim)
        return fail(QStringLiteral("the amount must be at most %1 santim").arg(kMaxPaymentSantim));
    // Checked on the trimmed text, the same form that is stored and matched against the rules
    // below, so a name of spaces alone counts as missing.
    if (p.sender.trimmed().isEmpty()) return fail(QStringLiteral("the sender's name is missing"));
    static const QRegularExpression last4(QStringLiteral("^[0-9]{4}$"));
    if (p.account && !last4.match(*p.account).hasMatch())
        return fail(QStringLiteral("the account is its last four digits"));
    // Asked first so that an unknown shop gives a readable reason; the insert would otherwise fail
    // on the foreign key with an exception.
    if (!db.one("SELECT id FROM shops WHERE id = ?", {p.shopId}))
        return fail(QStringLiteral("there is no shop %1").arg(p.shopId));
    // " FT123" and "FT\u200B123" are the message FT123 again, and a blank reference would
    // make every later blank one look like a repeat.
    const std::optional<QString> reference =
        p.reference ? std::optional(cleanReference(*p.reference)) : std::nullopt;
    if (reference && reference->isEmpty())
        return fail(QStringLiteral("the reference is empty; leave it out when there is none"));
    // Used before the insert and again after a constraint failure. Without a reference it is false
    // and runs no query, so such payments never count as repeats.
    auto recorded = [&] {
        return reference &&
               db.one(
                   "SELECT id FROM payments WHERE shop_id = ? AND provider = ? AND reference = ?",
                   {p.shopId, p.provider, *reference});
    };
    // Reads *reference, so it may be called only after recorded() was true, which includes that a
    // reference exists.
    auto repeat = [&] {
        if (duplicate) *duplicate = true;
        return fail(
            QStringLiteral("a payment with the reference %1 is already recorded").arg(*reference));
    };
    if (recorded()) return repeat();
    bool held = false;
    // Only a CBE payment that names its account can be held. In the demo shop, account 7812 is
    // registered and its payments wait in the inbox, while one to 1111 is held. A deactivated
    // account counts as unknown, and a Telebirr payment or one without an account goes straight to
    // waiting.
    if (p.provider == u"cbe" && p.account) {
        held = !db.one(
            "SELECT id FROM payment_accounts WHERE shop_id = ? AND provider = 'cbe' "
            "AND last4 = ? AND active = 1",
            {p.shopId, *p.account});
    }
    // The owner's earlier word on this account or payer keeps it out of the inbox.
    const auto rule = setAsideRuleFor(db, p.shopId, p.provider, p.sender.trimmed(), p.account);
    try {
        std::optional<qint64> id;
        // The payment and its setting aside are written in one transaction, so the inbox does not
        // briefly show a payment that a rule keeps out.
        db.transaction([&] {
            id = db.insert(
                "INSERT INTO payments (shop_id, provider, amount_santim, payer_name, reference, "
                "account_last4, status, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {p.shopId, p.provider, p.amountSantim, p.sender.trimmed(),
                 reference ? QVariant(*reference) : QVariant(),
                 p.account ? QVariant(*p.account) : QVariant(),
                 held ? QStringLiteral("held") : QStringLiteral("waiting"), nowIso()});
            // Needs the id from the insert just above, so the order of the two is fixed.
            if (rule) setPaymentAside(db, p.shopId, *id, *rule);
        });
        return id;
    } catch (const DbError& e) {
        // Another writer recorded the same message between the check and the insert.
        if (e.kind() == DbError::Kind::Constraint && recorded()) return repeat();
        throw;
    }
}

// The demo owner's second business, the items of both, more workers, the shop's accounts
// and two payments already waiting in the inbox.
void seedShellDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    // Fills the two columns that shellSchema added, for the demo shop that already exists.
    db.exec("UPDATE shops SET address = ?, phone = ? WHERE id = ?",
            {QStringLiteral("Bole Road, near Edna Mall, Addis Ababa"), QStringLiteral("0911223344"),
             shop});
    insertItems(db, shop, kBarberItems, int(std::size(kBarberItems)));
    insertWorker(db, shop, "Meron Haile", true);
    insertWorker(db, shop, "Kebede Tadesse", false);  // has left; the till no longer offers him

    // The café gets the same owner as the first shop, so that ownerShops lists two and there is
    // something to switch between.
    const QVariant owner = db.scalar("SELECT owner_id FROM shops WHERE id = ?", {shop});
    const qint64 cafe = db.insert(
        "INSERT INTO shops (name, vertical, owner_id, address, phone, created_at) "
        "VALUES (?, 'cafe', ?, ?, ?, ?)",
        {QStringLiteral("Demo Café"), owner, QStringLiteral("Piassa, Addis Ababa"),
         QStringLiteral("0911223355"), nowIso()});
    insertItems(db, cafe, kCafeItems, int(std::size(kCafeItems)));
    insertWorker(db, cafe, "Liya Mekonnen", true);

    db.insert(
        "INSERT INTO payment_accounts (shop_id, provider, holder_name, last4, created_at) "
        "VALUES (?, 'telebirr', ?, '3344', ?)",
        {shop, QStringLiteral("Abebe Kebede"), nowIso()});
    // The last digits 7812 are those of the CBE payment seeded below, which is why that payment
    // fits in the inbox and not among the held ones.
    db.insert(
        "INSERT INTO payment_accounts (shop_id, provider, holder_name, last4, created_at) "
        "VALUES (?, 'cbe', ?, '7812', ?)",
        {shop, QStringLiteral("Abebe Kebede"), nowIso()});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Written directly and not through addIncomingPayment, because the time must lie in the past;
    // the status comes from the column's default, waiting. At 25 and 6 minutes ago, the second
    // payment is the first in the inbox.
    db.insert(
        "INSERT INTO payments (shop_id, provider, amount_santim, payer_name, reference, "
        "received_at) VALUES (?, 'telebirr', 15000, ?, ?, ?)",
        {shop, QStringLiteral("Mulugeta Assefa"), QStringLiteral("DEMO1TB001"),
         now.addSecs(-25 * 60).toString(Qt::ISODate)});
    db.insert(
        "INSERT INTO payments (shop_id, provider, amount_santim, payer_name, reference, "
        "account_last4, received_at) VALUES (?, 'cbe', 27000, ?, ?, '7812', ?)",
        {shop, QStringLiteral("Tigist Worku"), QStringLiteral("FT24DEMO0002"),
         now.addSecs(-6 * 60).toString(Qt::ISODate)});
}

void registerShellRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Takes a plain function pointer, so a handler must return HttpResponse and have exactly these
    // two parameters. The server is captured by reference and has to outlive the routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/shop", route(shop));
    r.get("/services", route(services));
    r.get("/inbox", route(inbox));
    r.get("/inbox/hints", route(inboxHints));
    r.get("/accounts/unknown", route(unknownAccounts));
    r.get("/bookings/latest", route(bookingsLatest));
    r.get("/orders/latest", route(ordersLatest));
    r.get("/notices/count", route(noticesCount));
    r.get("/support/status", route(supportStatus));
    r.get("/auth/owner/shops", route(ownerShops));
}

}  // namespace zamo::local
