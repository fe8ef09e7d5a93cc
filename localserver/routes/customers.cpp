// The customer book: customers added at the till, in the booking form or from the list, found
// by name or by the digits of their phone, with their visits and money worked out from the
// sales that name them, and the four views of the customers list.
#include "routes/customers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/credit.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/sales_figures.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

constexpr qint64 kDaySeconds = 24 * 60 * 60;
// The list's views: a regular came this often; someone away came at least twice, but not in
// this many days.
constexpr qint64 kRegularVisits = 4;
// Two visits are enough for someone to count as away; a customer with a single old sale shows only
// under "all", or under "owing" if they have a debt.
constexpr qint64 kAwayVisits = 2;
constexpr qint64 kAwayDays = 30;
// Checked against the trimmed search text, so blanks around it do not count towards the limit.
constexpr int kMaxSearch = 100;
constexpr int kMaxPhoneChars = 20;

// Keeps the characters 0 to 9 and drops the rest, so "+251 911-22 33 44" gives "251911223344".
// Digits of other scripts are dropped too, and a text without digits gives an empty string.
QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

// Turns typed text into a "contains" pattern in which % and _ stand for themselves; a search for
// "50%" becomes "%50\%%". The backslash has to be doubled first, otherwise the ones put before %
// and _ would be doubled as well. It works only in a LIKE that names the backslash as its ESCAPE
// character.
QString likePattern(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// Optional texts are stored as NULL when empty. The unique phone index covers only keys that are
// not NULL, so an empty string stored there would let just one customer per shop go without a
// phone.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Each customer's counted sales proper (a tip alone is no visit) and the money they brought.
const char* const kVisits =
    "SELECT s.customer_id AS cid, COUNT(*) AS visits, SUM({income}) AS spent, "
    "MAX(s.sold_at) AS last FROM sales s WHERE s.shop_id = ? AND s.customer_id IS NOT NULL "
    "AND s.kind = 'sale' AND {counted} GROUP BY s.customer_id";

// Takes a row selected by customersSql, which adds visits, spent and last to the customer's own
// columns. For a customer without sales these three are NULL and come out as 0 visits, 0 spent and
// a null days_away. The balances are passed in so that a list needs them worked out only once.
QJsonObject customerRecord(const Row& row, qint64 now, const QHash<qint64, qint64>& balances) {
    const qint64 id = row.value("id").toLongLong();
    QJsonObject out{{"id", id},
                    {"name", row.value("name").toString()},
                    {"visits", row.value("visits").toLongLong()},
                    {"spent_santim", row.value("spent").toLongLong()},
                    {"balance_santim", balances.value(id, 0)},
                    {"created_at", row.value("created_at").toString()}};
    // A missing phone or note goes out as JSON null, not as an empty string.
    out.insert("phone", row.value("phone").isNull() ? QJsonValue() : row.value("phone").toString());
    out.insert("note", row.value("note").isNull() ? QJsonValue() : row.value("note").toString());
    // The last visit is in seconds since the epoch, and the days are full spans of 24 hours, not
    // calendar days: a sale 47 hours ago gives 1. The lower bound of 0 covers a sale stamped later
    // than now.
    if (row.value("last").isNull()) {
        out.insert("days_away", QJsonValue());
    } else {
        out.insert("days_away",
                   std::max<qint64>(0, (now - row.value("last").toLongLong()) / kDaySeconds));
    }
    return out;
}

// The first two placeholders both take the shop: one inside the visits subquery, one for the
// customers. Those in `where` follow, so callers bind {shop, shop, ...}. The LEFT JOIN keeps
// customers who have no sales yet. `where` is pasted in as SQL, so it may hold only fixed text,
// with typed values bound.
QString customersSql(const QString& where) {
    return countedSql((QStringLiteral("WITH v AS (") + QLatin1String(kVisits) +
                       QStringLiteral(") SELECT c.*, v.visits, v.spent, v.last FROM customers c "
                                      "LEFT JOIN v ON v.cid = c.id WHERE c.shop_id = ? ") +
                       where)
                          .toUtf8()
                          .constData());
}

// The shop is part of the condition, so an id of another shop's customer finds nothing.
std::optional<Row> storedCustomer(Database& db, qint64 shop, qint64 id) {
    return db.one(customersSql(QStringLiteral("AND c.id = ?")), {shop, shop, id});
}

HttpResponse listCustomers(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const QString view = r.queryValue(QStringLiteral("view"), QStringLiteral("all"));
    if (view != u"all" && view != u"regular" && view != u"away" && view != u"owing")
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The view is one of all, regular, away, owing")),
            {QStringLiteral("query"), QStringLiteral("view")});
    // Trimmed before the length check and before the test for empty, so a search of blanks lists
    // everyone in the view.
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    if (q.size() > kMaxSearch)
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("This text is too long")),
                                        {QStringLiteral("query"), QStringLiteral("q")});
    Database& db = server.db();
    const qint64 now = server.now();
    // Read once for the whole shop; the loop below then looks each customer up here instead of
    // running a query per row.
    const QHash<qint64, qint64> balances = customerBalances(db, *shop);

    QString where;
    // Values are bound by position, so each piece added to `where` below must append its values in
    // the same order.
    QVariantList values{*shop, *shop};
    if (!q.isEmpty()) {
        // Fewer than three digits are searched only in the name, since one or two digits would
        // turn up in nearly every phone.
        const QString digits = digitsOf(q);
        // A search of digits also finds the phone, written with or without the country code.
        if (digits.size() >= 3) {
            // Nine digits or more are cut to the last nine: "+251911223344" becomes "911223344",
            // which is also contained in a phone stored as 0911223344. Three to eight digits are
            // looked for as typed, anywhere in the number.
            const QString key = digits.size() >= 9 ? digits.right(9) : digits;
            where += QStringLiteral("AND (c.name LIKE ? ESCAPE '\\' OR c.phone_digits LIKE ?) ");
            // The second pattern consists of digits only, so its LIKE needs no ESCAPE clause.
            values << likePattern(q) << likePattern(key);
        } else {
            where += QStringLiteral("AND c.name LIKE ? ESCAPE '\\' ");
            values << likePattern(q);
        }
    }
    // For a customer without sales v.visits is NULL and the comparison is not true, so both the
    // regular and the away view leave them out.
    if (view == u"regular") {
        where += QStringLiteral("AND v.visits >= ? ");
        values << kRegularVisits;
    } else if (view == u"away") {
        where += QStringLiteral("AND v.visits >= ? AND v.last < ? ");
        // The limit is 30 times 86400, or 2592000 seconds before now, and the last sale must be
        // strictly older than that.
        values << kAwayVisits << now - kAwayDays * kDaySeconds;
    }
    // Regulars by how often they come, those away by how long ago; the rest the latest first.
    if (view == u"regular")
        where += QStringLiteral("ORDER BY v.visits DESC, c.name");
    else if (view == u"away")
        where += QStringLiteral("ORDER BY v.last DESC, c.name");
    else
        where += QStringLiteral("ORDER BY v.last IS NULL, v.last DESC, c.id DESC");

    QJsonArray list;
    for (const Row& row : db.all(customersSql(where), values)) {
        // Balances are not a column of this query, so the owing view is filtered here. A balance
        // of 0 or one paid in advance (below 0) is left out.
        if (view == u"owing" && balances.value(row.value("id").toLongLong(), 0) <= 0) continue;
        list.append(customerRecord(row, now, balances));
    }
    return HttpResponse::json(200, list);
}

HttpResponse postCustomer(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")),
            {QStringLiteral("body")});
    // The key is tied to the shop, so the same request key used in two shops stays apart. A reply
    // already kept under it is returned before the fields are read, and a repeated request does
    // not reach the insert.
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("customers"), QStringLiteral("shop:%1").arg(*shop));
    if (auto kept = keptReply(server, key)) return *kept;
    const QJsonObject body = r.jsonObject();
    const auto name = textIn(body, QStringLiteral("name"), kMaxNameChars);
    if (!name) return name.reply();
    QString phone;
    // A phone that is absent and one sent as null mean the same: it stays empty and is stored as
    // NULL. The note below works alike.
    if (body.contains(QStringLiteral("phone")) && !body.value(QStringLiteral("phone")).isNull()) {
        const auto typed = textIn(body, QStringLiteral("phone"), kMaxPhoneChars);
        if (!typed) return typed.reply();
        phone = *typed;
    }
    QString note;
    if (body.contains(QStringLiteral("note")) && !body.value(QStringLiteral("note")).isNull()) {
        const auto typed = textIn(body, QStringLiteral("note"), kMaxNoteChars, true);
        if (!typed) return typed.reply();
        note = *typed;
    }
    static const QRegularExpression phoneShape(QStringLiteral("^\\+?[\\d\\s-]+$"));
    // Two conditions hold for a phone: only digits, blanks and hyphens after an optional plus, and
    // at least six digits. "12-34" has the right shape but an empty key, so it is refused.
    const QString keyOfPhone = phoneKey(phone);
    if (!phone.isEmpty() && (!phoneShape.match(phone).hasMatch() || keyOfPhone.isEmpty()))
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("Enter a phone number such as 0911 22 33 44")),
            {QStringLiteral("body"), QStringLiteral("phone")});
    // A phone without a name passes here, because it may belong to a customer the book already
    // has; customerForPhone decides that.
    if (name->isEmpty() && phone.isEmpty())
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Enter the customer's name")),
                                        {QStringLiteral("body"), QStringLiteral("name")});

    Database& db = server.db();
    QJsonObject reply;
    // The look-up by phone, the insert and the reading back run in one transaction, as
    // customerForPhone requires, so the record in the reply is the one just found or added.
    db.transaction([&] {
        const auto id = customerForPhone(
            db, *shop, *name, phone, note,
            QDateTime::fromSecsSinceEpoch(server.now()).toUTC().toString(Qt::ISODate));
        // Leaves the reply empty, which the check after the transaction turns into the request for
        // a name.
        if (!id) return;
        // The id was found or inserted under this shop a moment ago in the same transaction, so
        // the row exists and can be dereferenced.
        reply = customerRecord(*storedCustomer(db, *shop, *id), server.now(),
                               customerBalances(db, *shop));
    });
    if (reply.isEmpty())
        return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Enter the customer's name")),
                                        {QStringLiteral("body"), QStringLiteral("name")});
    // Only this reply is kept. The validation replies above return without being stored here, so a
    // corrected request is still handled.
    return keepReply(server, key, 200, reply);
}

}  // namespace

// A number of six to eight digits is its own key, whole; from nine digits on the country code or
// leading zero falls away. The keys are stored and covered by a unique index, so a change to this
// rule would no longer match the rows already written.
QString phoneKey(const QString& phone) {
    const QString digits = digitsOf(phone);
    if (digits.size() < 6) return {};
    return digits.right(9);
}

std::optional<qint64> customerForPhone(Database& db, qint64 shop, const QString& name,
                                       const QString& phone, const QString& note,
                                       const QString& createdAt) {
    // A phone the book knows is that customer, not a second one.
    const QString keyOfPhone = phoneKey(phone);
    // The known customer is returned as stored: the name and note given with the call are not
    // written over theirs.
    if (!keyOfPhone.isEmpty()) {
        if (const auto known = db.one(
                "SELECT id FROM customers WHERE shop_id = ? AND phone_key = ?", {shop, keyOfPhone}))
            return known->value("id").toLongLong();
    }
    // Comes after the look-up, so that a phone alone is enough for a customer the book knows.
    if (name.isEmpty()) return std::nullopt;
    // The phone is kept as typed for display, while phone_digits serves the search and phone_key
    // the identity. All three come from the same text and have to be changed together.
    return db.insert(
        "INSERT INTO customers (shop_id, name, phone, phone_digits, phone_key, note, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {shop, name, orNull(phone), orNull(digitsOf(phone)), orNull(keyOfPhone), orNull(note),
         createdAt});
}

QHash<qint64, qint64> customerBalances(Database& db, qint64 shop) {
    // The credit book keeps what customers owe: one figure for the book and the list.
    return creditBalances(db, shop);
}

// The shops table, and the sales table with its customer_id column, must exist before this step,
// because the last index is built on sales.
void customersSchema(Database& db) {
    db.exec(R"(CREATE TABLE customers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        name TEXT NOT NULL,
        phone TEXT,
        phone_digits TEXT,
        phone_key TEXT,
        note TEXT,
        created_at TEXT NOT NULL))");
    // One phone key per shop: the same person may be in the books of two shops, and customers
    // without a phone are not limited.
    db.exec(
        "CREATE UNIQUE INDEX customers_phone ON customers (shop_id, phone_key) "
        "WHERE phone_key IS NOT NULL");
    db.exec("CREATE INDEX customers_shop ON customers (shop_id, name)");
    db.exec("CREATE INDEX sales_customer ON sales (shop_id, customer_id)");
}

void registerCustomerRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Wraps a plain handler function into the callback the router takes. The server is held by
    // reference, so it must outlive the routes registered on it.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& req) { return handler(server, req); };
    };
    r.get("/customers", route(listCustomers));
    r.post("/customers", route(postCustomer));
}

// Run this after the sales have been seeded: visits are made by putting customers on existing
// sales, and without those the customers are added but have none.
void seedCustomersDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    static const char* const kNames[] = {
        "Abebe Kebede",    "Almaz Tesfaye",    "Biruk Alemu",    "Dawit Haile",
        "Eden Girma",      "Fikru Tadesse",    "Genet Worku",    "Hana Mekonnen",
        "Kalkidan Assefa", "Lidya Bekele",     "Meron Desta",    "Nahom Yared",
        "Robel Tekle",     "Saron Abebe",      "Tigist Lemma",   "Yared Mulugeta",
        "Zelalem Fikre",   "Bethlehem Kassa",  "Selam Negash",   "Mulu Getachew",
        "Kidus Solomon",   "Helen Tsegaye",    "Henok Bekele",   "Mahlet Wondimu",
        "Samuel Asfaw",    "Ruth Demissie",    "Tewodros Gebre", "Aster Mengistu",
        "Yonatan Hailu",   "Mekdes Alemayehu", "Eyob Tilahun",   "Rahel Berhanu",
        "Natnael Tesfaye", "Feven Kebede",     "Ermias Wolde",   "Tsion Alemu",
        "Abel Shiferaw",   "Hiwot Teshome",    "Bereket Ayele",  "Liya Mesfin"};
    const QString created =
        QDateTime::fromSecsSinceEpoch(server.now()).toUTC().toString(Qt::ISODate);
    QList<qint64> ids;
    int n = 0;
    for (const char* name : kNames) {
        ++n;
        // Most have a phone; every seventh came in without leaving one.
        const QString phone =
            n % 7 == 0 ? QString()
                       : QStringLiteral("+2519%1").arg(11000000 + n * 7919, 8, 10, QChar(u'0'));
        // The numbers run from +251911007919 (n = 1) to +251911316760 (n = 40), always eight
        // digits after the prefix and all different, so the unique phone index holds. Five of the
        // forty, at 7, 14, 21, 28 and 35, get none.
        ids << db.insert(
            "INSERT INTO customers (shop_id, name, phone, phone_digits, phone_key, note, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {shop, QString::fromUtf8(name), orNull(phone), orNull(digitsOf(phone)),
             orNull(phoneKey(phone)),
             n == 1 ? QVariant(QStringLiteral("Likes a low fade")) : QVariant(), created});
    }
    // Their visits are sales of the weeks before: the first twelve came often and lately, the
    // next ten a few times but not for over a month, the rest now and then.
    const qint64 now = server.now();
    // Takes only sales that have no customer yet, so no sale is given twice and earlier calls
    // choose first. The remainder by 101 mixes the order in a repeatable way, so the picks do not
    // simply follow the ids. If the window holds fewer free sales than asked for, the customer
    // gets fewer.
    const auto give = [&](qint64 customer, qint64 fromDaysAgo, qint64 toDaysAgo, int count) {
        db.exec(
            "UPDATE sales SET customer_id = ? WHERE id IN (SELECT id FROM sales "
            "WHERE shop_id = ? AND kind = 'sale' AND customer_id IS NULL AND sold_at >= ? "
            "AND sold_at < ? ORDER BY (id * 7919) % 101, id LIMIT ?)",
            {customer, shop, now - fromDaysAgo * kDaySeconds, now - toDaysAgo * kDaySeconds,
             count});
    };
    // The first twelve get 5 to 8 sales, enough for the regular view. Numbers 12 to 21 get 2 to 4
    // sales that are at least 47 days old, which puts them in the away view. Numbers 22 to 33 get
    // one or two, and the last six none.
    for (int i = 0; i < ids.size(); ++i) {
        if (i < 12)
            give(ids[i], 80, 0, 5 + i % 4);
        else if (i < 22)
            give(ids[i], 85, 35 + i, 2 + i % 3);
        else if (i < 34)
            give(ids[i], 60, 1, i % 2 + 1);
    }
}

}  // namespace zamo::local
