// Money going out: what an expense is made of (category, how it was paid, the bought items or
// one amount, the day, who was paid), the period's expenses with its money, the names and
// vendors the form suggests, and the monthly bills that add their expense each month.
#include "routes/expenses.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <limits>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "routes/dashboard.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "routes/till.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/money_figures.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// Measured after trimming, in QString's UTF-16 units; a longer note is refused, not cut. The
// vendor and item name limits below work the same way.
constexpr int kMaxNote = 500;
constexpr int kMaxVendor = 120;
constexpr int kMaxItemName = 120;
constexpr int kMaxItems = 200;
constexpr double kMaxQty = 1e6;
// Compared with daysTo, which leaves out the first day: 2024-01-01 to 2024-12-31 gives 365 and
// passes, while an end of 2025-01-01 gives 366 and is refused.
constexpr qint64 kLongestPeriod = 366;
constexpr int kDaysAhead = 31;  // the form's date picker reaches a month ahead
// This cap and the next one limit the lists suggest sends, not what is stored.
constexpr int kSuggestedNames = 200;
constexpr int kSuggestedVendors = 100;

// The keys are stored as they stand in expenses.category. expenseIn refuses anything outside this
// list, and demands a person for "salary" and "advance".
const QStringList& categoryKeys() {
    static const QStringList keys{"supplies",  "stock",     "rent",        "salary", "advance",
                                  "utilities", "transport", "maintenance", "tax",    "other"};
    return keys;
}

// "drawer" is the one key that also sets from_drawer to 1. "cash" is money that did not come out
// of the till.
const QStringList& paidWithKeys() {
    static const QStringList keys{"drawer", "cash", "telebirr", "cbe", "bank"};
    return keys;
}

// Answers a malformed id, an unknown id and an expense of another shop alike, so the reply does
// not reveal that the id exists elsewhere.
HttpResponse notFound() {
    return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such expense")));
}

HttpResponse ownerOnly() {
    return HttpResponse::error(403, QStringLiteral(ZAMO_TR_NOOP("Only the owner can do this")));
}

// Stamp for created_at, in UTC to the second, such as 2025-03-07T09:15:00Z. The day an expense
// counts for is kept apart in its day column, so the two may differ.
QString nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// Both fields must match; a token with just one of them set to owner is treated as till staff.
bool isOwner(const TokenRecord& who) {
    return who.kind == u"owner" && who.role == u"owner";
}

// The till's business day, as the close of the day counts it.
QDate tillDay() {
    return businessDayOf(QDateTime::currentDateTime());
}

// The day by which monthly bills are due: the business day at the server's clock.
QDate billDay(LocalServer& server) {
    // The server's clock gives seconds since the epoch, so they become a local QDateTime before
    // businessDayOf picks the day.
    return businessDayOf(QDateTime::fromSecsSinceEpoch(server.now()));
}

// Also empty when the parameter is missing, below 1 or too large for 64 bits. Callers answer all
// of these as not found.
std::optional<qint64> idParam(const HttpRequest& r) {
    bool ok = false;
    const QString text = r.params.value(QStringLiteral("id"));
    const qint64 id = text.toLongLong(&ok);
    // Only digits: "+5", " 5" and "05" name no expense.
    if (!ok || id < 1 || text != QString::number(id)) return std::nullopt;
    return id;
}

// Comparing back with the JSON double refuses any value that wholeNumberOf had to change to make
// it whole. A value that is not a number reads as 0.0 there, so with a least of 1, as every caller
// passes, it cannot get through. Both bounds are included.
std::optional<qint64> wholeIn(const QJsonValue& v, qint64 least, qint64 most) {
    const auto n = wholeNumberOf(v);
    if (!n || double(*n) != v.toDouble() || *n < least || *n > most) return std::nullopt;
    return n;
}

// NULL and empty text read the same, so callers need only one isEmpty test before leaving a key
// out of a reply.
QString textOrEmpty(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Text that does not parse, or is not a JSON list, comes back as an empty list, which callers
// treat as an expense with one amount.
QJsonArray linesOf(const QVariant& stored) {
    if (stored.isNull()) return {};
    return QJsonDocument::fromJson(stored.toString().toUtf8()).array();
}

// No lines is stored as NULL, never as "[]". The queries that test lines IS NULL or IS NOT NULL
// depend on this to tell one amount from a list of items.
QVariant storedLines(const QJsonArray& lines) {
    if (lines.isEmpty()) return QVariant();
    return QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
}

// The month is zero-padded, so text order is date order. saveBill relies on that in its MAX, and
// makeDueBills adds "-01" to get a date back.
QString monthOf(QDate day) {
    return day.toString(QStringLiteral("yyyy-MM"));
}

// --- What a request asks to record -----------------------------------------------------------

struct ExpenseIn {
    QString category;
    QString paidWith;
    // In santim. With items it is the sum of the rounded lines, and the request's own
    // amount_santim is not read.
    qint64 amount = 0;
    QJsonArray lines;  // name, qty, unit_santim; empty for one amount
    // Empty when the request names no day; postExpense and putExpense then fill it in differently.
    std::optional<QDate> day;
    QString note;
    QString vendor;
    // Set only once the person has been found among this shop's employees.
    std::optional<qint64> employeeId;
    bool repeat = false;
    // Read from the request only when repeat is set; otherwise it stays 1 and is not used.
    int repeatDay = 1;
};

// Checks a whole expense and writes nothing; its only query looks up the employee. The first check
// that fails is the one answered. POST and PUT share it, so a PUT must send the full expense: a
// note or vendor left out is read as empty and clears the stored one.
OrReply<ExpenseIn> expenseIn(Database& db, qint64 shop, const HttpRequest& r) {
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    ExpenseIn in;
    // A missing category or one that is not text becomes an empty string, which the list does not
    // contain, so one test covers all three cases.
    in.category = body.value("category").toString();
    if (!categoryKeys().contains(in.category))
        return refuse(ZAMO_TR_NOOP("Choose what kind of expense it is"), bodyAt("category"));

    // Without paid_with, from_drawer decides: true means "drawer", and false, missing or not a
    // boolean means "cash". When paid_with is given it wins, and from_drawer is ignored.
    const QJsonValue paid = body.value("paid_with");
    if (paid.isUndefined() || paid.isNull())
        in.paidWith = body.value("from_drawer").toBool(false) ? "drawer" : "cash";
    else
        in.paidWith = paid.toString();
    if (!paidWithKeys().contains(in.paidWith))
        return refuse(ZAMO_TR_NOOP("Choose how it was paid"), bodyAt("paid_with"));

    // A missing, empty or non-list items falls through to the single amount below.
    const QJsonValue items = body.value("items");
    if (items.isArray() && !items.toArray().isEmpty()) {
        const QJsonArray list = items.toArray();
        if (list.size() > kMaxItems)
            return refuse(ZAMO_TR_NOOP("Too many items in one expense"), bodyAt("items"));
        // An entry that is not an object turns into an empty one and is refused for its missing
        // name.
        for (int i = 0; i < list.size(); ++i) {
            const QJsonObject item = list.at(i).toObject();
            // Builds the path to the faulty field, such as body, items, 2, qty, with the index
            // counted from 0, so the form can mark the right line.
            const auto loc = [i](const char* field) {
                return QJsonArray{QStringLiteral("body"), QStringLiteral("items"), i,
                                  QString::fromLatin1(field)};
            };
            const QString name = item.value("name").toString().trimmed();
            if (name.isEmpty() || name.size() > kMaxItemName)
                return refuse(ZAMO_TR_NOOP("Give each item a name"), loc("name"));
            const QJsonValue qtyValue = item.value("qty");
            const double qty = qtyValue.toDouble();
            if (!qtyValue.isDouble() || !std::isfinite(qty) || qty <= 0 || qty > kMaxQty)
                return refuse(ZAMO_TR_NOOP("Enter how many, above 0"), loc("qty"));
            const auto unit = wholeIn(item.value("unit_santim"), 1, kMaxPaymentSantim);
            if (!unit)
                return refuse(ZAMO_TR_NOOP("Enter the price of one, above 0"), loc("unit_santim"));
            // Halves away from zero, as the form adds its lines up.
            in.amount += std::llround(qty * double(*unit));
            // Tested after each line, so adding stops at the first line that takes the sum past
            // the limit. Rounding is per line: 0.5 of an item at 5 santim is 2.5 and counts as 3.
            if (in.amount > kMaxPaymentSantim)
                return refuse(ZAMO_TR_NOOP("The amount is too large"), bodyAt("items"));
            // The line is built anew from the checked values, so other keys in the request are not
            // stored and the name is kept trimmed.
            in.lines.append(QJsonObject{{"name", name}, {"qty", qty}, {"unit_santim", *unit}});
        }
    } else {
        const auto amount = wholeIn(body.value("amount_santim"), 1, kMaxPaymentSantim);
        if (!amount)
            return refuse(ZAMO_TR_NOOP("Enter the amount, a whole number of santim above 0"),
                          bodyAt("amount_santim"));
        in.amount = *amount;
    }

    // Null counts as not given. Anything else has to parse, so a number or an empty text is
    // refused rather than taken as today.
    const QJsonValue day = body.value("day");
    if (!day.isUndefined() && !day.isNull()) {
        const QDate d = QDate::fromString(day.toString(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid() || d.year() < 2000)
            return refuse(ZAMO_TR_NOOP("Must be a day such as 2025-03-07"), bodyAt("day"));
        // The last day allowed is itself accepted: with a till day of 2025-03-07 that is
        // 2025-04-07.
        if (d > tillDay().addDays(kDaysAhead))
            return refuse(ZAMO_TR_NOOP("The day is too far ahead"), bodyAt("day"));
        in.day = d;
    }
    // A note of blanks only ends up empty and is later stored as NULL by orNull.
    in.note = body.value("note").toString().trimmed();
    if (in.note.size() > kMaxNote)
        return refuse(ZAMO_TR_NOOP("The note is too long"), bodyAt("note"));
    in.vendor = body.value("vendor").toString().trimmed();
    if (in.vendor.size() > kMaxVendor)
        return refuse(ZAMO_TR_NOOP("The name of who was paid is too long"), bodyAt("vendor"));

    // The lookup includes the shop, so an employee of another business gets the same answer as an
    // id that does not exist.
    const QJsonValue person = body.value("employee_id");
    if (!person.isUndefined() && !person.isNull()) {
        const auto id = wholeIn(person, 1, std::numeric_limits<qint64>::max());
        if (!id || !db.one("SELECT id FROM employees WHERE id = ? AND shop_id = ?", {*id, shop}))
            return refuse(ZAMO_TR_NOOP("No such person in this business"), bodyAt("employee_id"));
        in.employeeId = id;
    }
    // The person is optional for the other categories, where one that is given is still checked
    // and stored.
    if ((in.category == u"salary" || in.category == u"advance") && !in.employeeId)
        return refuse(ZAMO_TR_NOOP("Choose the person"), bodyAt("employee_id"));

    in.repeat = body.value("repeat_monthly").toBool(false);
    // makeDueBills writes its expenses with from_drawer 0, so a bill paid from the drawer would
    // add expenses whose two payment columns disagree.
    if (in.repeat) {
        if (in.paidWith == u"drawer")
            return refuse(ZAMO_TR_NOOP("Cash from the till cannot repeat every month"),
                          bodyAt("repeat_monthly"));
        // Stopping at 28 gives every month, February included, a day on which the bill falls due.
        // The table's CHECK holds the same range.
        const auto repeatDay = wholeIn(body.value("repeat_day"), 1, 28);
        if (!repeatDay)
            return refuse(ZAMO_TR_NOOP("The day of the month is 1 to 28"), bodyAt("repeat_day"));
        in.repeatDay = int(*repeatDay);
    }
    return in;
}

// --- Records as the client reads them --------------------------------------------------------

const char* const kExpenseColumns =
    "x.*, e.name AS employee_name, b.active AS bill_active FROM expenses x "
    "LEFT JOIN employees e ON e.id = x.employee_id AND e.shop_id = x.shop_id "
    "LEFT JOIN recurring_expenses b ON b.id = x.recurring_id";

// Needs a row selected with kExpenseColumns, as employee_name and bill_active come from its joins.
// Keys without a value are left out rather than sent as null. With no bill, bill_active is NULL
// and reads as 0, so repeat_active is false.
QJsonObject expenseRecord(const Row& row) {
    QJsonObject out{{"id", row.value("id").toLongLong()},
                    {"category", row.value("category").toString()},
                    {"amount_santim", row.value("amount_santim").toLongLong()},
                    {"day", row.value("day").toString()},
                    {"from_drawer", row.value("from_drawer").toInt() != 0},
                    {"repeat_active", row.value("bill_active").toInt() == 1},
                    {"created_at", row.value("created_at").toString()}};
    // The paid_with column is added without a default, so rows that were already there hold NULL.
    // For those, from_drawer decides between drawer and cash.
    const QString paid = textOrEmpty(row.value("paid_with"));
    out.insert("paid_with", !paid.isEmpty()                    ? paid
                            : row.value("from_drawer").toInt() ? QStringLiteral("drawer")
                                                               : QStringLiteral("cash"));
    for (const char* key : {"title", "note", "vendor", "employee_name"}) {
        const QString text = textOrEmpty(row.value(key));
        if (!text.isEmpty()) out.insert(QLatin1String(key), text);
    }
    // Tested on its own, apart from the name: the join may find no employee, and the id is still
    // sent.
    if (!row.value("employee_id").isNull())
        out.insert("employee_id", row.value("employee_id").toLongLong());
    const QJsonArray lines = linesOf(row.value("lines"));
    if (!lines.isEmpty()) out.insert("items", lines);
    // Only an expense the bill made carries the bill's id. The one that started the bill has the
    // link in its row too, but shows it just through repeat_active.
    if (row.value("made_by_bill").toInt() == 1 && !row.value("recurring_id").isNull())
        out.insert("recurring_id", row.value("recurring_id").toLongLong());
    return out;
}

// The shop is part of the condition, so the id of another shop's expense finds nothing.
std::optional<Row> storedExpense(Database& db, qint64 shop, qint64 id) {
    return db.one(QStringLiteral("SELECT %1 WHERE x.id = ? AND x.shop_id = ?")
                      .arg(QLatin1String(kExpenseColumns)),
                  {id, shop});
}

// Needs a row selected with kBillColumns for the employee's name.
QJsonObject billRecord(const Row& row) {
    QJsonObject out{{"id", row.value("id").toLongLong()},
                    {"category", row.value("category").toString()},
                    {"day_of_month", row.value("day_of_month").toInt()},
                    {"amount_santim", row.value("amount_santim").toLongLong()},
                    {"paid_with", row.value("paid_with").toString()},
                    {"active", row.value("active").toInt() == 1}};
    // The bill's title is what the owner wrote about it, else who is paid.
    const QString title = textOrEmpty(row.value("note")).isEmpty()
                              ? textOrEmpty(row.value("vendor"))
                              : row.value("note").toString();
    // Left out when the bill has neither a note nor a vendor.
    if (!title.isEmpty()) out.insert("title", title);
    if (!row.value("employee_id").isNull()) {
        out.insert("employee_id", row.value("employee_id").toLongLong());
        const QString name = textOrEmpty(row.value("employee_name"));
        if (!name.isEmpty()) out.insert("employee_name", name);
    }
    const QJsonArray lines = linesOf(row.value("lines"));
    if (!lines.isEmpty()) out.insert("items", lines);
    return out;
}

// The join also matches on the shop, so a name comes only from the bill's own business; a bill
// without a match is still returned, with a NULL name.
const char* const kBillColumns =
    "b.*, e.name AS employee_name FROM recurring_expenses b "
    "LEFT JOIN employees e ON e.id = b.employee_id AND e.shop_id = b.shop_id";

// --- Writes ----------------------------------------------------------------------------------

QVariant orNull(const QString& text) {
    // Empty text goes in as NULL, which is what lets suggest skip rows by testing vendor IS NOT
    // NULL.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant orNull(const std::optional<qint64>& n) {
    return n ? QVariant(*n) : QVariant();
}

// The bill an expense saved with "Repeat every month" keeps up to date: its contents and day,
// made through the expense's own month so that month is not made twice.
qint64 saveBill(Database& db, qint64 shop, const ExpenseIn& in, QDate day,
                std::optional<qint64> bill) {
    // The order must match the column lists of both statements below, which differ only in what
    // they add around these eight values: the UPDATE puts the month and the bill's id after them,
    // the INSERT puts the shop before and the month and creation time after.
    const QVariantList values{in.category,     in.amount,         storedLines(in.lines),
                              orNull(in.note), orNull(in.vendor), orNull(in.employeeId),
                              in.paidWith,     in.repeatDay};
    // With no bill given, or one that is not this shop's, a new one is inserted. The caller must
    // store the returned id in the expense's recurring_id.
    if (bill &&
        db.one("SELECT id FROM recurring_expenses WHERE id = ? AND shop_id = ?", {*bill, shop})) {
        // MAX keeps made_through from moving back: if the bill is made through 2026-05 and its
        // expense of 2026-03 is edited, it stays at 2026-05, so April and May are not made again.
        // Setting active to 1 also restarts a stopped bill.
        db.exec(
            "UPDATE recurring_expenses SET category = ?, amount_santim = ?, lines = ?, note = ?, "
            "vendor = ?, employee_id = ?, paid_with = ?, day_of_month = ?, active = 1, "
            "made_through = MAX(made_through, ?) WHERE id = ?",
            values + QVariantList{monthOf(day), *bill});
        return *bill;
    }
    // An expense of 2026-03-07 that repeats on the 5th starts with made_through 2026-03, so the
    // first one made from the bill is that of 2026-04-05.
    return db.insert(
        "INSERT INTO recurring_expenses (shop_id, category, amount_santim, lines, note, vendor, "
        "employee_id, paid_with, day_of_month, active, made_through, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
        QVariantList{shop} + values + QVariantList{monthOf(day), nowIso()});
}

// Checks run from the token to the kept reply, the body and then the caller's rights, and only
// after them does anything get written. The shop test must stay ahead of the first use of *who.
HttpResponse postExpense(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    Database& db = server.db();
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("expenses"), QStringLiteral("shop:%1").arg(*shop));
    // A reply already kept under this key is returned before anything is inserted, so a request
    // sent again does not record the expense twice. The key carries the shop, which keeps
    // businesses apart.
    if (auto kept = keptReply(server, key)) return *kept;
    const auto in = expenseIn(db, *shop, r);
    if (!in) return in.reply();
    const bool owner = isOwner(*who);
    // Anyone at the till may record cash taken out of its drawer; the rest is the owner's.
    if (!owner && (in->paidWith != u"drawer" || in->repeat)) return ownerOnly();
    // A day sent by someone other than the owner is ignored without an error and the till's
    // business day is used, as it is for an owner who sends none.
    const QDate day = owner && in->day ? *in->day : tillDay();
    QJsonObject reply;
    // The expense, its bill and the link between them are written in one transaction, so a bill is
    // not left without the expense that started it.
    db.transaction([&] {
        const qint64 id = db.insert(
            "INSERT INTO expenses (shop_id, category, note, amount_santim, from_drawer, day, "
            "created_at, vendor, employee_id, paid_with, lines) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {*shop, in->category, orNull(in->note), in->amount, in->paidWith == u"drawer" ? 1 : 0,
             day.toString(Qt::ISODate), nowIso(), orNull(in->vendor), orNull(in->employeeId),
             in->paidWith, storedLines(in->lines)});
        // The expense goes in first because the link needs both ids. Passing nullopt makes a new
        // bill for each expense posted with repeat.
        if (in->repeat)
            db.exec("UPDATE expenses SET recurring_id = ? WHERE id = ?",
                    {saveBill(db, *shop, *in, day, std::nullopt), id});
        // Read back through the joins so the reply has the employee's name and repeat_active. It
        // has to come after the link is set, or repeat_active would be false.
        reply = expenseRecord(*storedExpense(db, *shop, id));
    });
    // Only a success reaches this point. Refusals return earlier without being kept, so a
    // corrected request under the same key is handled afresh.
    return keepReply(server, key, 200, reply);
}

// The expense a request may change: the shop's own; for anyone but the owner only cash taken
// from the till today. Stock bought is changed where it was bought.
OrReply<Row> changeableExpense(LocalServer& server, const HttpRequest& r, const TokenRecord& who,
                               qint64 shop) {
    // Shared by PUT and DELETE. The answers come in a fixed order: not found, then not allowed,
    // then the conflict for bought stock.
    const auto id = idParam(r);
    if (!id) return notFound();
    const auto row = storedExpense(server.db(), shop, *id);
    if (!row) return notFound();
    // The stored row is judged here, not the request: both conditions must hold, so staff cannot
    // change yesterday's drawer cash. The day is compared as ISO text, the form in which it is
    // stored.
    if (!isOwner(who) && (row->value("from_drawer").toInt() != 1 ||
                          row->value("day").toString() != tillDay().toString(Qt::ISODate)))
        return ownerOnly();
    // Holds for the owner as well.
    if (!row->value("purchase_id").isNull())
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP(
                     "This expense is stock bought: change or remove it under Purchases")));
    return *row;
}

// Replaces the contents of an expense as a whole. The creation time and the made_by_bill mark stay
// as they were.
HttpResponse putExpense(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto row = changeableExpense(server, r, *who, *shop);
    if (!row) return row.reply();
    Database& db = server.db();
    const auto in = expenseIn(db, *shop, r);
    if (!in) return in.reply();
    const bool owner = isOwner(*who);
    // changeableExpense looked at the old contents; this looks at the new ones. Without it, staff
    // could turn today's drawer cash into a bank payment or a monthly bill.
    if (!owner && (in->paidWith != u"drawer" || in->repeat)) return ownerOnly();
    const qint64 id = row->value("id").toLongLong();
    const QDate stored = QDate::fromString(row->value("day").toString(), Qt::ISODate);
    // With no day in the request the expense keeps its own, whereas a new one would get the till's
    // day.
    const QDate day = owner && in->day ? *in->day : stored;
    const std::optional<qint64> bill = row->value("recurring_id").isNull()
                                           ? std::nullopt
                                           : std::optional(row->value("recurring_id").toLongLong());
    QJsonObject reply;
    db.transaction([&] {
        // The title is cleared because expenseIn has no such field, and an old one would go on
        // showing beside the new contents.
        db.exec(
            "UPDATE expenses SET category = ?, note = ?, amount_santim = ?, from_drawer = ?, "
            "day = ?, vendor = ?, employee_id = ?, paid_with = ?, lines = ?, title = NULL "
            "WHERE id = ?",
            {in->category, orNull(in->note), in->amount, in->paidWith == u"drawer" ? 1 : 0,
             day.toString(Qt::ISODate), orNull(in->vendor), orNull(in->employeeId), in->paidWith,
             storedLines(in->lines), id});
        // With repeat set, the linked bill is updated, or one is made if there is none. With
        // repeat unset, a linked bill is only switched off: its row and the link remain, so saving
        // with repeat again revives the same bill instead of adding a second.
        if (in->repeat)
            db.exec("UPDATE expenses SET recurring_id = ? WHERE id = ?",
                    {saveBill(db, *shop, *in, day, bill), id});
        else if (bill)
            db.exec("UPDATE recurring_expenses SET active = 0 WHERE id = ? AND shop_id = ?",
                    {*bill, *shop});
        reply = expenseRecord(*storedExpense(db, *shop, id));
    });
    return HttpResponse::json(200, reply);
}

// Leaves the bill itself untouched, so a running bill still adds its later months.
HttpResponse deleteExpense(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto row = changeableExpense(server, r, *who, *shop);
    if (!row) return row.reply();
    const qint64 id = row->value("id").toLongLong();
    // A bill's month stays made: removing its expense removes this month only.
    server.db().exec("DELETE FROM expenses WHERE id = ?", {id});
    return HttpResponse::json(200, QJsonObject{{"id", id}, {"deleted", true}});
}

// --- Reads -----------------------------------------------------------------------------------

OrReply<QDate> dayIn(const HttpRequest& r, const QString& name) {
    // A missing parameter reads as empty text, which is no valid day, so both ends of the period
    // are required.
    const QString text = r.queryValue(name);
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("Must be a day such as 2025-03-07")),
            {QStringLiteral("query"), name});
    return day;
}

HttpResponse listExpenses(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto start = dayIn(r, "start");
    if (!start) return start.reply();
    const auto end = dayIn(r, "end");
    if (!end) return end.reply();
    // An end equal to the start is a period of one day and passes.
    if (*end < *start || start->daysTo(*end) >= kLongestPeriod)
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("A period runs from start to end, a year at most")),
            {QStringLiteral("query"), QStringLiteral("end")});
    Database& db = server.db();
    // Must run before the query, so that bills fallen due since the last read are in the list and
    // in the period's money. It means this GET can write to the database.
    makeDueBills(server, *shop);
    QJsonArray items;
    // Days are stored as yyyy-MM-dd, so comparing them as text follows the calendar. The id
    // settles the order within a day, latest entry first.
    for (const Row& row :
         db.all(QStringLiteral("SELECT %1 WHERE x.shop_id = ? AND x.day >= ? AND x.day <= ? "
                               "ORDER BY x.day DESC, x.id DESC")
                    .arg(QLatin1String(kExpenseColumns)),
                {*shop, start->toString(Qt::ISODate), end->toString(Qt::ISODate)}))
        items.append(expenseRecord(row));
    QJsonObject reply{{"start", start->toString(Qt::ISODate)},
                      {"end", end->toString(Qt::ISODate)},
                      {"items", items}};
    // The money of the period is the owner's; the till reads its drawer's expenses only.
    if (isOwner(*who)) reply.insert("money", periodMoney(db, *shop, *start, *end));
    return HttpResponse::json(200, reply);
}

// Goes through at most 2000 expenses, newest first, and keeps the first sight of each name. With
// Shampoo at 14500 two days ago and 15000 five days ago, 14500 is suggested.
HttpResponse suggest(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    QJsonArray names;
    QJsonArray vendors;
    // Holds case-folded names, so "Towels" and "towels" count as one; the spelling sent is that of
    // the newest expense.
    QSet<QString> seenNames;
    QSet<QString> seenVendors;
    // The latest price paid for each name, newest purchase first.
    for (const Row& row :
         server.db().all("SELECT category, lines, vendor FROM expenses WHERE shop_id = ? "
                         "AND (lines IS NOT NULL OR vendor IS NOT NULL) "
                         "ORDER BY day DESC, id DESC LIMIT 2000",
                         {*shop})) {
        for (const QJsonValue& v : linesOf(row.value("lines"))) {
            const QJsonObject line = v.toObject();
            const QString name = line.value("name").toString();
            // Skips the line instead of leaving the loops, since vendors may still be needed once
            // the list of names is full.
            if (names.size() >= kSuggestedNames || seenNames.contains(name.toCaseFolded()))
                continue;
            seenNames.insert(name.toCaseFolded());
            // The category is that of the expense the line came from, as lines have none of their
            // own.
            names.append(QJsonObject{{"name", name},
                                     {"last_unit_santim", line.value("unit_santim").toInteger()},
                                     {"category", row.value("category").toString()}});
        }
        const QString vendor = textOrEmpty(row.value("vendor"));
        if (!vendor.isEmpty() && vendors.size() < kSuggestedVendors &&
            !seenVendors.contains(vendor.toCaseFolded())) {
            seenVendors.insert(vendor.toCaseFolded());
            vendors.append(vendor);
        }
    }
    return HttpResponse::json(200, QJsonObject{{"items", names}, {"vendors", vendors}});
}

// Shows running bills only; patchBill still finds a stopped one by its id and can start it again.
HttpResponse listBills(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    Database& db = server.db();
    // Nothing in this reply depends on it, as billRecord does not show made_through; it adds the
    // expenses that have fallen due, as reading the expenses does.
    makeDueBills(server, *shop);
    QJsonArray out;
    for (const Row& row : db.all(QStringLiteral("SELECT %1 WHERE b.shop_id = ? AND b.active = 1 "
                                                "ORDER BY b.day_of_month, b.id")
                                     .arg(QLatin1String(kBillColumns)),
                                 {*shop}))
        out.append(billRecord(row));
    return HttpResponse::json(200, out);
}

// Changes just the fields that are sent, and only on the bill: expenses it has already made keep
// their amount and day.
HttpResponse patchBill(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    Database& db = server.db();
    const auto id = idParam(r);
    const auto bill = id ? db.one(QStringLiteral("SELECT %1 WHERE b.id = ? AND b.shop_id = ?")
                                      .arg(QLatin1String(kBillColumns)),
                                  {*id, *shop})
                         : std::nullopt;
    if (!bill)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such monthly bill")));
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    std::optional<qint64> day;
    std::optional<qint64> amount;
    // Tested with contains, so an explicit null is refused rather than taken as left out.
    if (body.contains("day_of_month")) {
        day = wholeIn(body.value("day_of_month"), 1, 28);
        if (!day)
            return refuse(ZAMO_TR_NOOP("The day of the month is 1 to 28"), bodyAt("day_of_month"));
    }
    if (body.contains("amount_santim")) {
        // The lines are copied into each expense together with the amount, so an amount set by
        // itself would no longer match their sum.
        if (!linesOf(bill->value("lines")).isEmpty())
            return refuse(ZAMO_TR_NOOP("A bill with items takes its amount from them"),
                          bodyAt("amount_santim"));
        amount = wholeIn(body.value("amount_santim"), 1, kMaxPaymentSantim);
        if (!amount)
            return refuse(ZAMO_TR_NOOP("Enter the amount, a whole number of santim above 0"),
                          bodyAt("amount_santim"));
    }
    const QJsonValue active = body.value("active");
    if (!active.isUndefined() && !active.isBool())
        return refuse(ZAMO_TR_NOOP("Must be true or false"), bodyAt("active"));
    // Every check is behind us here, so a refused request has changed nothing, and the accepted
    // fields are stored together.
    db.transaction([&] {
        // Applies from the month after made_through: a bill made through 2026-03 and moved from
        // the 5th to the 20th next falls due on 2026-04-20.
        if (day)
            db.exec("UPDATE recurring_expenses SET day_of_month = ? WHERE id = ?", {*day, *id});
        if (amount)
            db.exec("UPDATE recurring_expenses SET amount_santim = ? WHERE id = ?", {*amount, *id});
        if (active.isBool())
            db.exec("UPDATE recurring_expenses SET active = ? WHERE id = ?",
                    {active.toBool() ? 1 : 0, *id});
    });
    // Looks up by id alone, as the shop was checked when the bill was first read.
    return HttpResponse::json(
        200,
        billRecord(*db.one(
            QStringLiteral("SELECT %1 WHERE b.id = ?").arg(QLatin1String(kBillColumns)), {*id})));
}

}  // namespace

// Catches up on every month missed, not just the current one. A second call on the same day adds
// nothing, because made_through has moved on; that is why the read routes can call it each time.
void makeDueBills(Database& db, qint64 shop, QDate today) {
    const QList<Row> bills =
        db.all("SELECT * FROM recurring_expenses WHERE shop_id = ? AND active = 1", {shop});
    if (bills.isEmpty()) return;
    // The new expenses and the moved made_through must be stored together; if only the expenses
    // were, the next call would make the same months again.
    db.transaction([&] {
        for (const Row& bill : bills) {
            const QDate made =
                QDate::fromString(bill.value("made_through").toString() + "-01", Qt::ISODate);
            // A made_through that is no month gives nothing to count from, so that bill is passed
            // over and the others still run.
            if (!made.isValid()) continue;
            QString through;
            // With made_through 2026-01, day 10 and today 2026-03-09, February's is due on
            // 2026-02-10 and is made; March's falls on 2026-03-10, so the loop stops and
            // made_through becomes 2026-02.
            for (QDate month = made.addMonths(1);; month = month.addMonths(1)) {
                const QDate due(month.year(), month.month(), bill.value("day_of_month").toInt());
                // The loop's only way out. A bill due today is made today.
                if (!due.isValid() || due > today) break;
                // The day is the due date even when the expense is made later; created_at tells
                // when that was. The bill's columns are copied as stored, NULLs included, so later
                // changes to the bill do not reach this expense.
                db.insert(
                    "INSERT INTO expenses (shop_id, category, note, amount_santim, from_drawer, "
                    "day, created_at, vendor, employee_id, paid_with, lines, recurring_id, "
                    "made_by_bill) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 1)",
                    {shop, bill.value("category"), bill.value("note"), bill.value("amount_santim"),
                     due.toString(Qt::ISODate), nowIso(), bill.value("vendor"),
                     bill.value("employee_id"), bill.value("paid_with"), bill.value("lines"),
                     bill.value("id")});
                through = monthOf(month);
            }
            // Still empty when no month was due, and then the bill is left as it is.
            if (!through.isEmpty())
                db.exec("UPDATE recurring_expenses SET made_through = ? WHERE id = ?",
                        {through, bill.value("id")});
        }
    });
}

// Used by the read routes; the demo calls the other overload with a day it has already worked out.
void makeDueBills(LocalServer& server, qint64 shop) {
    makeDueBills(server.db(), shop, billDay(server));
}

// Needs the expenses table to exist and can run only once on a database: creating the table or
// adding a column a second time is an error in SQLite.
void expensesSchema(Database& db) {
    // A bill made its expense of every month up to made_through ("2026-03"); a month whose
    // expense was removed stays made.
    db.exec(R"(CREATE TABLE recurring_expenses (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        category TEXT NOT NULL,
        amount_santim INTEGER NOT NULL CHECK (amount_santim > 0),
        lines TEXT,
        note TEXT,
        vendor TEXT,
        employee_id INTEGER,
        paid_with TEXT NOT NULL,
        day_of_month INTEGER NOT NULL CHECK (day_of_month BETWEEN 1 AND 28),
        active INTEGER NOT NULL DEFAULT 1,
        made_through TEXT NOT NULL,
        created_at TEXT NOT NULL))");
    // Matches the condition makeDueBills uses each time the expenses or bills are read.
    db.exec("CREATE INDEX recurring_expenses_shop ON recurring_expenses (shop_id, active)");
    // lines: a JSON list of name, qty and unit_santim. recurring_id: the bill the expense
    // keeps up to date, or that made it (made_by_bill).
    db.exec("ALTER TABLE expenses ADD COLUMN vendor TEXT");
    // A plain number without a foreign key; the readers use a LEFT JOIN, so an expense is listed
    // even when no employee matches.
    db.exec("ALTER TABLE expenses ADD COLUMN employee_id INTEGER");
    db.exec("ALTER TABLE expenses ADD COLUMN paid_with TEXT");
    db.exec("ALTER TABLE expenses ADD COLUMN lines TEXT");
    db.exec(
        "ALTER TABLE expenses ADD COLUMN recurring_id INTEGER REFERENCES recurring_expenses (id)");
    // SQLite needs a default to add a NOT NULL column, and 0 marks the expenses already there as
    // not made by a bill.
    db.exec("ALTER TABLE expenses ADD COLUMN made_by_bill INTEGER NOT NULL DEFAULT 0");
}

// The month so far in every category, the bought items' names coming back from one purchase
// to the next, and rent and electricity as monthly bills that made the months already shown.
void seedExpensesDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QDate today = billDay(server);
    // Comes out as 0 when there is no such employee, and the advance below is then stored without
    // a person.
    const qint64 yonas =
        db.scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Yonas Bekele'", {shop})
            .toLongLong();
    const auto lines = [](std::initializer_list<std::tuple<const char*, double, qint64>> items) {
        QJsonArray out;
        for (const auto& [name, qty, unit] : items)
            out.append(QJsonObject{{"name", name}, {"qty", qty}, {"unit_santim", unit}});
        return out;
    };
    // An entry has either items, with amount 0, or an amount alone. A null note or vendor is
    // stored as NULL, and person stands for the employee looked up above.
    struct DemoExpense {
        int daysAgo;
        const char* category;
        const char* paidWith;
        QJsonArray items;
        qint64 amount;
        const char* note;
        const char* vendor;
        bool person;
    };
    const QList<DemoExpense> month{
        {2, "supplies", "cash", lines({{"Shampoo", 2, 14500}, {"Towels", 6, 4500}}), 0, nullptr,
         "Merkato Beauty Supply", false},
        {4, "transport", "drawer", {}, 6000, "Taxi to Merkato", nullptr, false},
        {5, "supplies", "telebirr", lines({{"Hair gel", 3, 9000}, {"Shampoo", 1, 15000}}), 0,
         nullptr, "Merkato Beauty Supply", false},
        {6, "maintenance", "cash", {}, 35000, "Chair pump fixed", "Kebede repairs", false},
        {8, "stock", "cbe", lines({{"Hair wax", 10, 8000}}), 0, nullptr, "Bole wholesale", false},
        {9, "advance", "cash", {}, 50000, nullptr, nullptr, true},
        {11, "supplies", "drawer", lines({{"Towels", 4, 4500}, {"Razor blades", 1.5, 12000}}), 0,
         nullptr, nullptr, false},
        {13, "tax", "cbe", {}, 120000, "Turnover tax", "Revenue office", false},
        {15, "other", "cash", {}, 15000, "Cleaning", nullptr, false},
        {17, "stock", "bank", lines({{"Hair wax", 6, 8200}, {"Beard oil", 4, 21000}}), 0, nullptr,
         "Bole wholesale", false},
    };
    for (const DemoExpense& e : month) {
        const QDate day = today.addDays(-e.daysAgo);
        // Starts at 0 for entries with items and adds up their lines as expenseIn does: 2 at 14500
        // and 6 at 4500 make 56000.
        qint64 amount = e.amount;
        for (const QJsonValue& v : e.items)
            amount += std::llround(v["qty"].toDouble() * double(v["unit_santim"].toInteger()));
        db.insert(
            "INSERT INTO expenses (shop_id, category, note, amount_santim, from_drawer, day, "
            "created_at, vendor, employee_id, paid_with, lines) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {shop, e.category, e.note ? QVariant(QString::fromUtf8(e.note)) : QVariant(), amount,
             QLatin1String(e.paidWith) == u"drawer" ? 1 : 0, day.toString(Qt::ISODate), nowIso(),
             e.vendor ? QVariant(QString::fromUtf8(e.vendor)) : QVariant(),
             e.person && yonas ? QVariant(yonas) : QVariant(), e.paidWith, storedLines(e.items)});
    }
    // The running costs the profit demo recorded for rent and electricity become the months
    // of two bills.
    const auto bill = [&](const char* category, const char* note, qint64 amount, int day,
                          const char* paidWith) {
        // Made through last month, so the current month is still open for makeDueBills at the end.
        const qint64 id = db.insert(
            "INSERT INTO recurring_expenses (shop_id, category, amount_santim, note, paid_with, "
            "day_of_month, active, made_through, created_at) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)",
            {shop, category, amount, note, paidWith, day, monthOf(today.addMonths(-1)), nowIso()});
        // Only rows from before this month, with neither items nor a purchase, are tied to the
        // bill. Their amounts and days are not touched.
        db.exec(
            "UPDATE expenses SET recurring_id = ?, made_by_bill = 1, note = ?, paid_with = ? "
            "WHERE shop_id = ? AND category = ? AND purchase_id IS NULL AND lines IS NULL "
            "AND day < ?",
            {id, note, paidWith, shop, category,
             QDate(today.year(), today.month(), 1).toString(Qt::ISODate)});
        // This month's comes as the bills' own, on their day.
        db.exec(
            "DELETE FROM expenses WHERE shop_id = ? AND category = ? AND purchase_id IS NULL "
            "AND lines IS NULL AND made_by_bill = 0 AND day >= ?",
            {shop, category, QDate(today.year(), today.month(), 1).toString(Qt::ISODate)});
    };
    bill("rent", "Shop rent", 400000, 1, "bank");
    bill("utilities", "Electricity and water", 45000, 10, "telebirr");
    // Must follow both bills. On the 9th of a month it adds the rent, due on the 1st, but not the
    // utilities, which wait for the 10th.
    makeDueBills(db, shop, today);
}

void registerExpenseRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain function into a router handler. The function pointer is copied, but the server
    // is held by reference and has to outlive the routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/expenses", route(listExpenses));
    r.post("/expenses", route(postExpense));
    // No GET route takes /expenses/{id}, so "suggest" and "recurring" cannot be mistaken for an
    // id.
    r.get("/expenses/suggest", route(suggest));
    r.get("/expenses/recurring", route(listBills));
    r.patch("/expenses/recurring/{id}", route(patchBill));
    r.put("/expenses/{id}", route(putExpense));
    r.del("/expenses/{id}", route(deleteExpense));
}

}  // namespace zamo::local
