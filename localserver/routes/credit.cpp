// Credit: the credit book of the shop, one customer's ledger over a period with the bill in
// the asked language and as a PDF, goods taken on credit (priced from the shop's items at that
// moment, or one amount) held to the customer's limit, money paid back, removed entries, and
// one customer's record with its edits.
#include "routes/credit.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/money.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/pdf_document.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

constexpr int kMaxTakeLines = 200;
// 1098 days, which leaves room for leap days in three years: 2023-01-01 to 2025-12-31 is 1095 days
// apart.
constexpr qint64 kLongestPeriodDays = 3 * 366;

// Used alike for an id that is no number, one that does not exist and one of another shop, so the
// reply does not tell these apart.
HttpResponse noCustomer() {
    return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such customer")));
}

HttpResponse ownerOnly() {
    return HttpResponse::error(403, QStringLiteral(ZAMO_TR_NOOP("Only the owner can do this")));
}

// Both fields must say owner; a token with just one of them does not pass the limit in take or
// change limits in patchCustomer.
bool isOwner(const TokenRecord& who) {
    return who.kind == u"owner" && who.role == u"owner";
}

// An empty text is stored as NULL, which textOrNull later sends as null. Without this the replies
// would mix empty texts and nulls for the same thing.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Keeps NULL apart from 0. For a credit limit the two are opposites: NULL sets no limit at all,
// while 0 lets a customer without money paid ahead take nothing unless it is forced.
QJsonValue numberOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong());
}

QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

std::optional<qint64> idParam(const HttpRequest& r) {
    bool ok = false;
    const QString text = r.params.value(QStringLiteral("id"));
    const qint64 id = text.toLongLong(&ok);
    // toLongLong also reads forms such as +7 or 007. Comparing with the number written back leaves
    // one accepted spelling for each id.
    if (!ok || id < 1 || text != QString::number(id)) return std::nullopt;
    return id;
}

// The moment of an entry made now, by the server's clock; its day is the local date of that
// moment, the day its bill and ledger show it on.
QDateTime momentOf(LocalServer& server) {
    // The result is in the server's local time zone. Entries store its date as the day and the
    // same moment in UTC as the time, so in a zone three hours ahead an entry made at 01:30 on 8
    // March has the day 2025-03-08 and the time 2025-03-07T22:30:00Z.
    return QDateTime::fromSecsSinceEpoch(server.now());
}

// Year, month, day with leading zeros, so comparing the texts in SQL gives the order of the dates.
// The period queries rely on this; another format would break them without an error.
QString dayText(QDate day) {
    return day.toString(Qt::ISODate);
}

// The shop's customer, not deleted.
std::optional<Row> customerOf(Database& db, qint64 shop, qint64 id) {
    // The shop condition keeps a customer of another shop out. customerRecord and patchCustomer
    // read their fields from this row, so a column they need must be in this list.
    return db.one(
        "SELECT id, name, phone, note, credit_limit_santim, blocked FROM customers "
        "WHERE id = ? AND shop_id = ?",
        {id, shop});
}

// Holds the request by reference, so it must not outlive it; each use here keeps both in the same
// function or call.
struct Money {
    const HttpRequest& r;
    QString operator()(qint64 santim) const {
        return LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("{amount} ETB")),
                                   {{"amount", formatAmount(santim)}});
    }
};

// --- the figures, in one place --------------------------------------------------------------

// Taken minus paid back over the entries that are not removed, from the day `from` (none: the
// first) to the day `through` (none: the last), both included.
qint64 balanceBetween(Database& db, qint64 shop, qint64 customer, std::optional<QDate> from,
                      std::optional<QDate> through) {
    // Above 0 the customer owes the shop, below 0 they have paid ahead. Each bound is passed
    // twice, once for the NULL test and once for the comparison, so a missing day makes its
    // condition true. The values must stay in the order of the question marks. COALESCE gives 0
    // for a customer without entries.
    return db
        .scalar(
            "SELECT COALESCE(SUM(CASE kind WHEN 'take' THEN amount_santim "
            "ELSE -amount_santim END), 0) FROM credit_entries WHERE shop_id = ? AND "
            "customer_id = ? AND void = 0 AND (? IS NULL OR day >= ?) AND "
            "(? IS NULL OR day <= ?)",
            {shop, customer, from ? QVariant(dayText(*from)) : QVariant(),
             from ? QVariant(dayText(*from)) : QVariant(),
             through ? QVariant(dayText(*through)) : QVariant(),
             through ? QVariant(dayText(*through)) : QVariant()})
        .toLongLong();
}

// For one period, with removed entries left out. Opening and closing may be below 0; taken and
// paid are sums of positive amounts and are not.
struct PeriodFigures {
    qint64 opening = 0;
    qint64 taken = 0;
    qint64 paid = 0;
    qint64 closing = 0;
};

PeriodFigures periodFigures(Database& db, qint64 shop, qint64 customer, QDate start, QDate end) {
    PeriodFigures f;
    // Ends on the day before the start, so an entry on the first day counts in the period and not
    // twice.
    f.opening = balanceBetween(db, shop, customer, std::nullopt, start.addDays(-1));
    const auto row = db.one(
        "SELECT COALESCE(SUM(CASE WHEN kind = 'take' THEN amount_santim ELSE 0 END), 0) AS taken, "
        "COALESCE(SUM(CASE WHEN kind = 'pay' THEN amount_santim ELSE 0 END), 0) AS paid "
        "FROM credit_entries WHERE shop_id = ? AND customer_id = ? AND void = 0 AND day >= ? "
        "AND day <= ?",
        {shop, customer, dayText(start), dayText(end)});
    // A sum without GROUP BY gives one row even when nothing matches, so the row can be read
    // without a test.
    f.taken = row->value("taken").toLongLong();
    f.paid = row->value("paid").toLongLong();
    // For example, 50 000 brought forward, 120 000 taken and 70 000 paid close at 100 000.
    f.closing = f.opening + f.taken - f.paid;
    return f;
}

// --- entries --------------------------------------------------------------------------------

QJsonArray itemsOfEntry(Database& db, qint64 entry) {
    // For a single entry. periodEntries does not call this for each row but reads the items of the
    // whole period with one query.
    QJsonArray items;
    for (const Row& row : db.all("SELECT name, qty FROM credit_entry_items WHERE entry_id = ? "
                                 "ORDER BY position",
                                 {entry}))
        items.append(QJsonObject{{"name", row.value("name").toString()},
                                 {"qty", row.value("qty").toLongLong()}});
    return items;
}

// The replies send this object as it is, and entryWords, billText and billLink read the same keys
// back from it, so a renamed key has to change in all of them. The method key is left out when the
// column is NULL, as it is for a take.
QJsonObject entryRecord(const Row& row, QJsonArray items) {
    QJsonObject out{{"id", row.value("id").toLongLong()},
                    {"kind", row.value("kind").toString()},
                    {"amount_santim", row.value("amount_santim").toLongLong()},
                    {"items", items},
                    {"note", textOrNull(row.value("note"))},
                    {"at", row.value("at").toString()},
                    {"void", row.value("void").toInt() != 0}};
    if (!row.value("method").isNull()) out.insert("method", row.value("method").toString());
    return out;
}

// Holds the FROM as well as the columns, so the queries go on with their WHERE right after it.
constexpr const char* kEntryColumns =
    "id, kind, amount_santim, method, note, at, void, customer_id FROM credit_entries";

// The period's entries, newest first, each with its items (read in one pass).
QList<QJsonObject> periodEntries(Database& db, qint64 shop, qint64 customer, QDate start,
                                 QDate end) {
    // Removed entries are included with their mark; the bill skips them later. The id settles the
    // order of entries made in the same second.
    const QList<Row> rows = db.all(
        QStringLiteral("SELECT %1 WHERE shop_id = ? AND customer_id = ? AND day >= ? AND day <= ? "
                       "ORDER BY at DESC, id DESC")
            .arg(QLatin1String(kEntryColumns)),
        {shop, customer, dayText(start), dayText(end)});
    // Items grouped by entry id. The query repeats the conditions of the one above on shop,
    // customer and days; if one of them changes, the other must follow, or entries would appear
    // without their items.
    QHash<qint64, QJsonArray> items;
    for (const Row& line :
         db.all("SELECT i.entry_id, i.name, i.qty FROM credit_entry_items i JOIN credit_entries e "
                "ON e.id = i.entry_id WHERE e.shop_id = ? AND e.customer_id = ? AND e.day >= ? "
                "AND e.day <= ? ORDER BY i.entry_id, i.position",
                {shop, customer, dayText(start), dayText(end)}))
        items[line.value("entry_id").toLongLong()].append(QJsonObject{
            {"name", line.value("name").toString()}, {"qty", line.value("qty").toLongLong()}});
    QList<QJsonObject> out;
    out.reserve(rows.size());
    // value gives an empty array for an entry without items, such as a payment or a take of one
    // plain amount.
    for (const Row& row : rows) out << entryRecord(row, items.value(row.value("id").toLongLong()));
    return out;
}

// What an entry is, in the request's words: the items, the note or "Goods"; "Paid · how".
QString entryWords(const HttpRequest& r, const QJsonObject& entry) {
    if (entry.value("kind").toString() == u"take") {
        QStringList parts;
        for (const QJsonValue& v : entry.value("items").toArray()) {
            const QJsonObject item = v.toObject();
            const qint64 qty = intOf(item, "qty");
            // The count is shown from two upwards: three of Rice reads Rice ×3, one reads Rice.
            parts << (qty >= 2 ? item.value("name").toString() + QStringLiteral(" ×") +
                                     QString::number(qty)
                               : item.value("name").toString());
        }
        if (!parts.isEmpty()) {
            // The list grows by one item at a time through the translated pattern, so the language
            // decides the separator. For Sugar, Oil and Flour it is applied twice: first Sugar,
            // Oil, then that text with Flour.
            QString list = parts.takeFirst();
            for (const QString& item : parts)
                list = LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("{list}, {item}")),
                                           {{"list", list}, {"item", item}});
            return list;
        }
        // Reached by a take without items, which was entered as one amount.
        const QString note = textOf(entry, "note");
        return note.isEmpty() ? LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("Goods")))
                              : note;
    }
    const QString method = textOf(entry, "method");
    // Stays empty for a method other than these three. pay and the table's own check let no other
    // one in, so a new method has to be added in all three places.
    QString how;
    if (method == u"telebirr") how = QStringLiteral("Telebirr");
    if (method == u"cbe") how = LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("CBE")));
    if (method == u"cash") how = LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("Cash")));
    return LocalServer::worded(r, QStringLiteral(ZAMO_TR_NOOP("Paid · {how}")), {{"how", how}});
}

// --- the book -------------------------------------------------------------------------------

HttpResponse creditBook(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    Database& db = server.db();
    // The month's two figures run from its first day to today by the server's local date, not over
    // the last thirty days.
    const QDate today = momentOf(server).date();
    const QDate monthStart(today.year(), today.month(), 1);
    const qint64 given =
        db.scalar(
              "SELECT COALESCE(SUM(amount_santim), 0) FROM credit_entries WHERE shop_id = ? "
              "AND kind = 'take' AND void = 0 AND day >= ? AND day <= ?",
              {*shop, dayText(monthStart), dayText(today)})
            .toLongLong();
    // One pass over the entries gives every balance and the last movement.
    const QList<Row> rows = db.all(
        "SELECT c.id, c.name, c.phone, c.credit_limit_santim, b.balance, b.last_at FROM "
        "(SELECT customer_id, SUM(CASE WHEN void = 0 THEN (CASE kind WHEN 'take' THEN "
        "amount_santim ELSE -amount_santim END) ELSE 0 END) AS balance, MAX(at) AS last_at "
        "FROM credit_entries WHERE shop_id = ? GROUP BY customer_id) b "
        "JOIN customers c ON c.id = b.customer_id AND c.shop_id = ? "
        "WHERE b.balance <> 0 ORDER BY b.balance DESC, c.name",
        {*shop, *shop});
    // These rows leave out settled customers and deleted ones. Customers who paid ahead are still
    // there, last, with a balance below 0. The last movement counts removed entries, while the
    // balance does not.
    QJsonArray customers;
    for (const Row& row : rows) {
        const qint64 balance = row.value("balance").toLongLong();
        const QVariant limit = row.value("credit_limit_santim");
        customers.append(
            QJsonObject{{"id", row.value("id").toLongLong()},
                        {"name", row.value("name").toString()},
                        {"phone", textOrNull(row.value("phone"))},
                        {"balance_santim", balance},
                        {"over_limit", !limit.isNull() && balance > limit.toLongLong()},
                        {"last_at", textOrNull(row.value("last_at"))}});
    }
    // The total owed adds up only the balances above 0, so it can be more than the sum of the
    // list: 80 000 owed and 30 000 paid ahead show as 80 000 owed.
    return HttpResponse::json(
        200, QJsonObject{{"owed_santim", creditOwedTotal(db, *shop)},
                         {"month_given_santim", given},
                         {"month_collected_santim", creditPaidBack(db, *shop, monthStart, today)},
                         {"customers", customers}});
}

// --- the ledger and the bill ----------------------------------------------------------------

struct Period {
    QDate start;
    QDate end;
};

// Shared by the ledger, which reads its days from the query, and the bill, which reads them from
// the body; where names that place in a refusal. A missing day arrives as an empty text, is no
// valid date and is refused like a wrong one. Start and end may be the same day.
OrReply<Period> periodIn(const QString& start, const QString& end, const QString& where) {
    const QDate first = QDate::fromString(start, QStringLiteral("yyyy-MM-dd"));
    const QDate last = QDate::fromString(end, QStringLiteral("yyyy-MM-dd"));
    if (!first.isValid())
        return refuse(ZAMO_TR_NOOP("Must be a day such as 2025-03-07"),
                      {where, QStringLiteral("start")});
    if (!last.isValid())
        return refuse(ZAMO_TR_NOOP("Must be a day such as 2025-03-07"),
                      {where, QStringLiteral("end")});
    // Also keeps the list of entries, the text and the PDF built from one request within a limit.
    if (last < first || first.daysTo(last) > kLongestPeriodDays)
        return refuse(ZAMO_TR_NOOP("A period runs from start to end, three years at most"),
                      {where, QStringLiteral("end")});
    return Period{first, last};
}

// What the ledger and the PDF bill are both made from, so that the two show the same figures for
// the same period.
struct Ledger {
    Row customer;
    qint64 balanceNow = 0;
    PeriodFigures figures;
    QList<QJsonObject> entries;
};

Ledger ledgerOf(Database& db, qint64 shop, const Row& customer, const Period& period) {
    Ledger l;
    l.customer = customer;
    const qint64 id = customer.value("id").toLongLong();
    // Over all entries, whatever period was asked for. It differs from the closing figure when
    // something was entered after the period's last day.
    l.balanceNow = balanceBetween(db, shop, id, std::nullopt, std::nullopt);
    l.figures = periodFigures(db, shop, id, period.start, period.end);
    l.entries = periodEntries(db, shop, id, period.start, period.end);
    return l;
}

QString billText(const HttpRequest& r, const QString& shopName, const Ledger& l,
                 const Period& period) {
    const Money money{r};
    const auto w = [&r](const char* english, const TrValues& values = {}) {
        // The English text is the key of the translation; worded puts it into the language of the
        // request r.
        return LocalServer::worded(r, QString::fromUtf8(english), values);
    };
    QStringList lines;
    lines << shopName;
    lines << w(ZAMO_TR_NOOP("Bill for {name}, {from} to {to}"),
               {{"name", l.customer.value("name").toString()},
                {"from", dayText(period.start)},
                {"to", dayText(period.end)}});
    // A zero opening is left out here. An amount paid ahead is not zero and gets its line, with a
    // value below 0.
    if (l.figures.opening != 0)
        lines << w(ZAMO_TR_NOOP("Brought forward: {amount}"),
                   {{"amount", money(l.figures.opening)}});
    // Oldest first, as a bill is read.
    for (auto it = l.entries.crbegin(); it != l.entries.crend(); ++it) {
        const QJsonObject& e = *it;
        // The period figures leave removed entries out too, so the lines shown add up from the
        // opening to the balance due. Listing them would break that sum.
        if (flagOf(e, "void")) continue;
        // The amount is stored above 0 for both kinds, so the minus sign of a payment has to be
        // put in front here.
        const QString amount = e.value("kind").toString() == u"take"
                                   ? money(intOf(e, "amount_santim"))
                                   : QStringLiteral("− ") + money(intOf(e, "amount_santim"));
        lines << QStringList{textOf(e, "at").left(10), entryWords(r, e), amount}.join(
            QStringLiteral(" · "));
    }
    lines << w(ZAMO_TR_NOOP("Taken: {amount}"), {{"amount", money(l.figures.taken)}});
    lines << w(ZAMO_TR_NOOP("Paid: {amount}"), {{"amount", money(l.figures.paid)}});
    lines << w(ZAMO_TR_NOOP("Balance due: {amount}"), {{"amount", money(l.figures.closing)}});
    return lines.join(u'\n');
}

// A copy of the request that asks for the bill's language, which may differ from the language of
// the app that sends it. The old header is removed whatever its case, so that just one remains.
// Anything but am gives English, an empty or missing lang included.
HttpRequest inLanguage(const HttpRequest& r, const QString& lang) {
    HttpRequest copy = r;
    copy.headers.removeIf([](const auto& h) { return h.first.toLower() == "accept-language"; });
    copy.headers.append({"Accept-Language", lang == u"am" ? QByteArray("am") : QByteArray("en")});
    return copy;
}

HttpResponse ledger(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    const auto customer = customerOf(db, *shop, *id);
    if (!customer) return noCustomer();
    const auto period = periodIn(r.queryValue(QStringLiteral("start")),
                                 r.queryValue(QStringLiteral("end")), QStringLiteral("query"));
    if (!period) return period.reply();
    // Used for the bill text alone. Refusals above are still answered for the request as it came.
    const HttpRequest asked = inLanguage(r, r.queryValue(QStringLiteral("lang")));
    const Ledger l = ledgerOf(db, *shop, *customer, *period);
    const QString shopName = db.scalar("SELECT name FROM shops WHERE id = ?", {*shop}).toString();
    // The entries stay newest first and keep the removed ones with their void mark, while the text
    // beside them runs oldest first and leaves those out.
    QJsonArray entries;
    for (const QJsonObject& e : l.entries) entries.append(e);
    return HttpResponse::json(
        200, QJsonObject{
                 {"customer", QJsonObject{{"id", *id},
                                          {"name", customer->value("name").toString()},
                                          {"phone", textOrNull(customer->value("phone"))},
                                          {"credit_limit_santim",
                                           numberOrNull(customer->value("credit_limit_santim"))}}},
                 {"balance_now_santim", l.balanceNow},
                 {"opening_santim", l.figures.opening},
                 {"taken_santim", l.figures.taken},
                 {"paid_santim", l.figures.paid},
                 {"closing_santim", l.figures.closing},
                 {"from", dayText(period->start)},
                 {"to", dayText(period->end)},
                 {"text", billText(asked, shopName, l, *period)},
                 {"entries", entries}});
}

HttpResponse billLink(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    const auto customer = customerOf(db, *shop, *id);
    if (!customer) return noCustomer();
    // Checked before the fields are read, so a body that is no object is refused as such and not
    // as a missing day.
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const auto period = periodIn(body.value("start").toString(), body.value("end").toString(),
                                 QStringLiteral("body"));
    if (!period) return period.reply();
    const HttpRequest asked = inLanguage(r, body.value("lang").toString());
    const Ledger l = ledgerOf(db, *shop, *customer, *period);
    const QString shopName = db.scalar("SELECT name FROM shops WHERE id = ?", {*shop}).toString();
    // Refers to asked, the copy in the bill's language, so amounts and words come out in the same
    // one.
    const Money money{asked};
    const auto w = [&asked](const char* english, const TrValues& values = {}) {
        return LocalServer::worded(asked, QString::fromUtf8(english), values);
    };
    const QString name = customer->value("name").toString();
    PdfDocument pdf(
        w(ZAMO_TR_NOOP("Bill for {name}, {from} to {to}"),
          {{"name", name}, {"from", dayText(period->start)}, {"to", dayText(period->end)}}));
    pdf.heading(shopName);
    pdf.subheading(
        w(ZAMO_TR_NOOP("Bill for {name}, {from} to {to}"),
          {{"name", name}, {"from", dayText(period->start)}, {"to", dayText(period->end)}}));
    // Unlike the text bill, the PDF shows this line for a zero opening as well.
    pdf.line(w(ZAMO_TR_NOOP("Brought forward")), money(l.figures.opening));
    pdf.line(w(ZAMO_TR_NOOP("Taken")), money(l.figures.taken));
    pdf.line(w(ZAMO_TR_NOOP("Paid")), QStringLiteral("− ") + money(l.figures.paid));
    pdf.line(w(ZAMO_TR_NOOP("Balance due")), money(l.figures.closing), true);
    pdf.space(12);
    QList<QStringList> rows;
    // Backwards over a list that is newest first, so the table reads from the oldest entry down.
    // Removed ones are skipped, as the figures above leave them out.
    for (auto it = l.entries.crbegin(); it != l.entries.crend(); ++it) {
        if (flagOf(*it, "void")) continue;
        const qint64 amount = intOf(*it, "amount_santim");
        rows << QStringList{textOf(*it, "at").left(10), entryWords(asked, *it),
                            it->value("kind").toString() == u"take"
                                ? money(amount)
                                : QStringLiteral("− ") + money(amount)};
    }
    pdf.table({{w(ZAMO_TR_NOOP("Day")), 1, false},
               {w(ZAMO_TR_NOOP("What")), 3, false},
               {w(ZAMO_TR_NOOP("Amount")), 1, true}},
              rows);
    const QByteArray bytes = pdf.finish();
    // An empty result means that no file was made; stopping here keeps an empty one from being
    // stored and linked.
    if (bytes.isEmpty())
        return HttpResponse::error(500,
                                   QString::fromUtf8(ZAMO_TR_NOOP("The file could not be made")));
    // Customer 12 and a period ending on 31 March 2025 give bill-12-2025-03-31.pdf.
    const QString file = QStringLiteral("bill-%1-%2.pdf").arg(*id).arg(dayText(period->end));
    return HttpResponse::json(
        200,
        QJsonObject{{"url", storeExportFile(server, *shop, file, QStringLiteral("pdf"), bytes)}});
}

// --- takes and payments ---------------------------------------------------------------------

struct TakeLine {
    // The id of a row in items, under the name that the body and credit_entry_items use for it.
    qint64 serviceId;
    // Name and price are copied from the item, so a later rename or new price does not change what
    // an old take says.
    QString name;
    qint64 qty;
    qint64 price;
};

// A checked take, ready to be written. lines is empty when the body gave one amount in place of
// items, and amount is then that figure; otherwise it is the sum of the lines.
struct TakeIn {
    QList<TakeLine> lines;
    qint64 amount = 0;
    QString note;
    bool force = false;
};

// Reads a take in one of two forms. A list of items that is not empty decides the amount from the
// shop's own prices, and an amount_santim sent beside it is not looked at. Without items,
// amount_santim is required. Nothing is written here; take does that after its own checks.
OrReply<TakeIn> takeIn(Database& db, qint64 shop, const HttpRequest& r) {
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    TakeIn in;
    const auto force = flagIn(body, QStringLiteral("force"));
    if (!force) return force.reply();
    in.force = *force;
    // A null note counts as no note, whereas textIn by itself would refuse it.
    if (body.contains("note") && !body.value("note").isNull()) {
        const auto note = textIn(body, QStringLiteral("note"), kMaxNoteChars);
        if (!note) return note.reply();
        in.note = *note;
    }
    // Anything but an array reads as an empty one here and leads to the single amount below.
    const QJsonArray items = body.value("items").toArray();
    if (!items.isEmpty()) {
        if (items.size() > kMaxTakeLines)
            return refuse(ZAMO_TR_NOOP("Too many items in one take"),
                          bodyAt(QStringLiteral("items")));
        for (int i = 0; i < items.size(); ++i) {
            // An element that is no object becomes an empty one, so the refusal names its missing
            // qty.
            const QJsonObject item = items.at(i).toObject();
            // The index goes into the refusal, so the app can point at the line that is wrong:
            // body, items, 2, qty for the third.
            const QJsonArray loc{QStringLiteral("body"), QStringLiteral("items"), i};
            const auto qty = quantityIn(item.value("qty"), loc + QJsonArray{QStringLiteral("qty")});
            if (!qty) return qty.reply();
            const auto serviceId = wholeNumberOf(item.value("service_id"));
            // Priced from the shop's own active item as it is now.
            const auto row = serviceId ? db.one(
                                             "SELECT id, name, price_santim FROM items WHERE "
                                             "id = ? AND shop_id = ? AND active = 1 AND "
                                             "deleted_at IS NULL",
                                             {*serviceId, shop})
                                       : std::nullopt;
            if (!row)
                return refuse(ZAMO_TR_NOOP("No such item"),
                              loc + QJsonArray{QStringLiteral("service_id")});
            const qint64 price = row->value("price_santim").toLongLong();
            // A price of 4 500 and a quantity of 3 make 13 500, which is added to the amount so
            // far. Either step gives none above the top bound, and the sum is tried only when the
            // product exists.
            const auto line = moneyTimes(price, *qty);
            const auto sum = line ? moneySum(in.amount, *line) : std::nullopt;
            if (!sum)
                return refuse(ZAMO_TR_NOOP("The amount is too large"),
                              bodyAt(QStringLiteral("items")));
            in.amount = *sum;
            in.lines << TakeLine{*serviceId, row->value("name").toString(), *qty, price};
        }
        // The table accepts only amounts above 0, so a take of free items is refused here with a
        // reason and does not fail at the insert. The single amount below starts at 1 for the same
        // cause.
        if (in.amount < 1)
            return refuse(ZAMO_TR_NOOP("These items cost nothing"),
                          bodyAt(QStringLiteral("items")));
        return in;
    }
    const auto amount =
        moneyIn(body.value("amount_santim"), bodyAt(QStringLiteral("amount_santim")), 1);
    if (!amount) return amount.reply();
    in.amount = *amount;
    return in;
}

// Reads the entry back from the table, so the reply shows what was stored. The entry must exist,
// since the row is used without a test; the callers pass one just inserted or just looked up.
QJsonObject storedEntry(Database& db, qint64 id) {
    const auto row =
        db.one(QStringLiteral("SELECT %1 WHERE id = ?").arg(QLatin1String(kEntryColumns)), {id});
    return entryRecord(*row, itemsOfEntry(db, id));
}

// The reply of a take or a payment: the entry and the customer's balance after it.
QJsonObject entryReply(Database& db, qint64 shop, qint64 customer, qint64 entry) {
    // voidEntry answers with this too. The entry has to be written or marked before the call, or
    // the balance would not include the change.
    return QJsonObject{{"entry", storedEntry(db, entry)},
                       {"balance_santim", creditBalance(db, shop, customer)}};
}

HttpResponse take(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    const auto customer = customerOf(db, *shop, *id);
    if (!customer) return noCustomer();
    // The key is bound to the shop and to this kind of request, so a payment cannot be answered
    // with the reply of a take.
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("credit-take"), QStringLiteral("shop:%1").arg(*shop));
    // Comes before the checks on the body, the block and the limit: a request sent again gets its
    // first answer, makes no second entry and is not refused because prices or the balance have
    // moved since.
    if (auto kept = keptReply(server, key)) return *kept;
    const auto in = takeIn(db, *shop, r);
    if (!in) return in.reply();
    // Only the owner passes the limit; the role is the token's, whatever the app offered.
    if (in->force && !isOwner(*who)) return ownerOnly();
    // Tested without regard to force, so even the owner has to lift the block before the customer
    // can take more.
    if (customer->value("blocked").toInt() != 0)
        return HttpResponse::error(403, QStringLiteral(ZAMO_TR_NOOP("This customer is blocked")));
    const qint64 before = creditBalance(db, *shop, *id);
    // moneySum gives none below 0, so a customer who has paid ahead is counted from 0 here. With a
    // balance of -150 000 and a take of 20 000 the plain sum of -130 000 would be refused as too
    // large.
    const auto after = moneySum(std::max<qint64>(before, 0), in->amount);
    if (!after)
        return refuse(ZAMO_TR_NOOP("The amount is too large"),
                      bodyAt(QStringLiteral("amount_santim")));
    const QVariant limit = customer->value("credit_limit_santim");
    // Here the real balance counts, so money paid ahead widens what may be taken: -150 000 plus
    // 200 000 is 50 000 and just fits a limit of 50 000. Above the limit the reply is a 409 that
    // names both figures, and the owner may send the take again with force.
    if (!limit.isNull() && before + in->amount > limit.toLongLong() && !in->force) {
        const Money money{r};
        return HttpResponse::error(
            409, LocalServer::worded(r,
                                     QStringLiteral(ZAMO_TR_NOOP(
                                         "{name} would owe {total}, above the limit of {limit}.")),
                                     {{"name", customer->value("name").toString()},
                                      {"total", money(before + in->amount)},
                                      {"limit", money(limit.toLongLong())}}));
    }
    // Read once, so that the day and the time of the entry come from the same moment, even around
    // midnight.
    const QDateTime now = momentOf(server);
    QJsonObject reply;
    // The entry and its items are written together, so a failure cannot leave a take whose amount
    // has no lines behind it. The forced column records that force was sent, also when the limit
    // would not have stood in the way.
    db.transaction([&] {
        const qint64 entry = db.insert(
            "INSERT INTO credit_entries (shop_id, customer_id, kind, amount_santim, note, day, at, "
            "void, forced) VALUES (?, ?, 'take', ?, ?, ?, ?, 0, ?)",
            {*shop, *id, in->amount, orNull(in->note), dayText(now.date()),
             now.toUTC().toString(Qt::ISODate), in->force ? 1 : 0});
        // Numbers the lines from 0 in the order of the body. Together with the entry id it is the
        // primary key, and itemsOfEntry sorts by it.
        int position = 0;
        for (const TakeLine& line : in->lines)
            db.exec(
                "INSERT INTO credit_entry_items (entry_id, position, service_id, name, qty, "
                "price_santim) VALUES (?, ?, ?, ?, ?, ?)",
                {entry, position++, line.serviceId, line.name, line.qty, line.price});
        reply = entryReply(db, *shop, *id, entry);
    });
    // Reached only by a take that was written. The refusals above return without being kept, so a
    // request refused for the limit is judged anew when it is sent again.
    return keepReply(server, key, 200, reply);
}

HttpResponse pay(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    // The customer's block and limit are not looked at: a blocked customer can still pay back.
    if (!customerOf(db, *shop, *id)) return noCustomer();
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("credit-pay"), QStringLiteral("shop:%1").arg(*shop));
    // As in take, a payment sent twice gets the first reply and is entered once.
    if (auto kept = keptReply(server, key)) return *kept;
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    // The amount may exceed what is owed; the balance then goes below 0 and counts as paid ahead.
    const auto amount =
        moneyIn(body.value("amount_santim"), bodyAt(QStringLiteral("amount_santim")), 1);
    if (!amount) return amount.reply();
    const QString method = body.value("method").toString();
    // The same three values as in the table's check. creditCashPaidBack picks out cash by this
    // exact spelling.
    if (method != u"cash" && method != u"telebirr" && method != u"cbe")
        return refuse(ZAMO_TR_NOOP("The method is cash, telebirr or cbe"),
                      bodyAt(QStringLiteral("method")));
    QString note;
    if (body.contains("note") && !body.value("note").isNull()) {
        const auto typed = textIn(body, QStringLiteral("note"), kMaxNoteChars);
        if (!typed) return typed.reply();
        note = *typed;
    }
    const QDateTime now = momentOf(server);
    QJsonObject reply;
    db.transaction([&] {
        const qint64 entry = db.insert(
            "INSERT INTO credit_entries (shop_id, customer_id, kind, amount_santim, method, note, "
            "day, at, void, forced) VALUES (?, ?, 'pay', ?, ?, ?, ?, ?, 0, 0)",
            {*shop, *id, *amount, method, orNull(note), dayText(now.date()),
             now.toUTC().toString(Qt::ISODate)});
        reply = entryReply(db, *shop, *id, entry);
    });
    return keepReply(server, key, 200, reply);
}

// A wrong entry is removed by the owner with a reason; it stays in the ledger, marked, and no
// longer counts.
HttpResponse voidEntry(LocalServer& server, const HttpRequest& r) {
    const auto who = server.requireOwner(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    // One reply for an id that is no number, an unknown entry and an entry of another shop.
    const HttpResponse none =
        HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such entry")));
    if (!id) return none;
    Database& db = server.db();
    const auto entry =
        db.one("SELECT id, customer_id, void FROM credit_entries WHERE id = ? AND shop_id = ?",
               {*id, *shop});
    if (!entry) return none;
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const auto note = textIn(body, QStringLiteral("note"), kMaxNoteChars);
    if (!note) return note.reply();
    // textIn lets an empty text through, and a note of spaces is empty after trimming, so the
    // reason is demanded here.
    if (note->isEmpty())
        return refuse(ZAMO_TR_NOOP("Say why this entry is removed"),
                      bodyAt(QStringLiteral("note")));
    // A second removal is refused, so the first reason and its time are not overwritten.
    if (entry->value("void").toInt() != 0)
        return HttpResponse::error(409,
                                   QStringLiteral(ZAMO_TR_NOOP("This entry was already removed")));
    // Only the mark, the reason and the time are set; amount and items stay for the ledger. The
    // balances follow because their queries count entries with void = 0, a condition that any new
    // sum over this table needs as well.
    db.exec("UPDATE credit_entries SET void = 1, void_note = ?, voided_at = ? WHERE id = ?",
            {*note, momentOf(server).toUTC().toString(Qt::ISODate), *id});
    const qint64 customer = entry->value("customer_id").toLongLong();
    return HttpResponse::json(200, entryReply(db, *shop, customer, *id));
}

// --- one customer ---------------------------------------------------------------------------

QJsonObject customerRecord(Database& db, qint64 shop, const Row& c) {
    // Builds the record from three sources: the customer's row, the credit balance and the shop's
    // sales to them. Sales and credit entries are separate tables, so a take on credit does not
    // count as a visit here.
    const qint64 id = c.value("id").toLongLong();
    const qint64 balance = creditBalance(db, shop, id);
    const auto visits = db.one(
        "SELECT COUNT(*) AS n, SUM(paid_santim) AS spent, MIN(sold_at) AS first, "
        "MAX(sold_at) AS last FROM sales WHERE shop_id = ? AND customer_id = ?",
        {shop, id});
    const qint64 count = visits->value("n").toLongLong();
    QJsonObject out{{"id", id},
                    {"name", c.value("name").toString()},
                    {"phone", textOrNull(c.value("phone"))},
                    {"note", textOrNull(c.value("note"))},
                    {"visits", count},
                    {"spent_santim", numberOrNull(visits->value("spent"))},
                    {"balance_santim", balance},
                    {"credit_limit_santim", numberOrNull(c.value("credit_limit_santim"))},
                    {"blocked", c.value("blocked").toInt() != 0},
                    {"no_shows", 0}};
    const QVariant limit = c.value("credit_limit_santim");
    // Added after the object is made because it needs both the limit and the balance.
    out.insert("over_limit", !limit.isNull() && balance > limit.toLongLong());
    // The average gap in whole days, from the second visit on, since one visit has no gap and
    // would divide by 0. Four visits over 20 days have three gaps, and 20 / 3 gives 6. Several
    // visits within one day give 1, not 0.
    if (count >= 2) {
        const qint64 span =
            visits->value("last").toLongLong() - visits->value("first").toLongLong();
        out.insert("every_days", std::max<qint64>(1, span / 86400 / (count - 1)));
    }
    // Up to three names by quantity sold, not by number of visits; equal quantities go by name.
    // Lines are grouped by the name on the sale, so an item renamed later counts under both names.
    QJsonArray favourites;
    for (const Row& row :
         db.all("SELECT l.name, SUM(l.qty) AS n FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
                "WHERE s.shop_id = ? AND s.customer_id = ? GROUP BY l.name ORDER BY n DESC, l.name "
                "LIMIT 3",
                {shop, id}))
        favourites.append(row.value("name").toString());
    out.insert("favourite_items", favourites);
    // The join drops sales without an employee, so the result is null when no sale of this
    // customer names one.
    const auto staff = db.one(
        "SELECT e.name, COUNT(*) AS n FROM sales s JOIN employees e ON e.id = s.employee_id "
        "WHERE s.shop_id = ? AND s.customer_id = ? GROUP BY e.id ORDER BY n DESC LIMIT 1",
        {shop, id});
    out.insert(
        "favourite_staff",
        staff ? QJsonValue(QJsonObject{{"name", staff->value("name").toString()}}) : QJsonValue());
    // The last 30 sales, newest first. The left join keeps a sale without an employee, with null
    // in its place. The item names take one more query for each sale, which the limit holds to 30.
    QJsonArray history;
    for (const Row& sale :
         db.all("SELECT s.id, s.sold_at, s.paid_santim, e.name AS employee FROM sales s LEFT JOIN "
                "employees e ON e.id = s.employee_id WHERE s.shop_id = ? AND s.customer_id = ? "
                "ORDER BY s.sold_at DESC LIMIT 30",
                {shop, id})) {
        QJsonArray items;
        for (const Row& line :
             db.all("SELECT name FROM sale_lines WHERE sale_id = ? ORDER BY position",
                    {sale.value("id")}))
            items.append(line.value("name").toString());
        history.append(
            QJsonObject{{"items", items},
                        {"at", QDateTime::fromSecsSinceEpoch(sale.value("sold_at").toLongLong())
                                   .toUTC()
                                   .toString(Qt::ISODate)},
                        {"employee", textOrNull(sale.value("employee"))},
                        {"paid_santim", numberOrNull(sale.value("paid_santim"))}});
    }
    out.insert("history", history);
    out.insert("bookings", QJsonArray{});
    return out;
}

HttpResponse getCustomer(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    const auto c = customerOf(db, *shop, *id);
    if (!c) return noCustomer();
    // The same record that patchCustomer returns, so the app can show either reply in the same
    // way.
    return HttpResponse::json(200, customerRecord(db, *shop, *c));
}

HttpResponse patchCustomer(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    const auto c = customerOf(db, *shop, *id);
    if (!c) return noCustomer();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const bool owner = isOwner(*who);
    // The mere presence of such a key is enough, whatever its value, and the whole request is
    // refused before anything is written. Staff can still change the name, phone and note.
    for (const char* key : {"credit_limit_santim", "clear_limit", "blocked"})
        if (body.contains(QLatin1String(key)) && !owner) return ownerOnly();
    // Each field starts from the stored value and is replaced only when the body has its key, so
    // the update below can write all columns and still leave the others as they were.
    QString name = c->value("name").toString();
    if (body.contains("name")) {
        const auto typed = textIn(body, QStringLiteral("name"), kMaxNameChars);
        if (!typed) return typed.reply();
        if (typed->isEmpty())
            return refuse(ZAMO_TR_NOOP("Type the name"), bodyAt(QStringLiteral("name")));
        name = *typed;
    }
    QVariant phone = c->value("phone");
    // An empty text clears the phone to NULL. A null is refused by textIn, unlike in takeIn, where
    // a null note counts as absent.
    if (body.contains("phone")) {
        const auto typed = textIn(body, QStringLiteral("phone"), 40);
        if (!typed) return typed.reply();
        phone = orNull(*typed);
    }
    QVariant note = c->value("note");
    if (body.contains("note")) {
        const auto typed = textIn(body, QStringLiteral("note"), kMaxNoteChars);
        if (!typed) return typed.reply();
        note = orNull(*typed);
    }
    QVariant limit = c->value("credit_limit_santim");
    // Clearing comes first, so a body with clear_limit and a new limit ends with the new limit. A
    // null credit_limit_santim changes nothing; removing the limit takes clear_limit. A limit of 0
    // is allowed and is not the same as none.
    const auto clear = flagIn(body, QStringLiteral("clear_limit"));
    if (!clear) return clear.reply();
    if (*clear) limit = QVariant();
    if (body.contains("credit_limit_santim") && !body.value("credit_limit_santim").isNull()) {
        const auto typed = moneyIn(body.value("credit_limit_santim"),
                                   bodyAt(QStringLiteral("credit_limit_santim")));
        if (!typed) return typed.reply();
        limit = *typed;
    }
    bool blocked = c->value("blocked").toInt() != 0;
    if (body.contains("blocked")) {
        // truthIn and not flagIn, since the key is present here: a null is refused and does not
        // lift the block unnoticed.
        const auto typed = truthIn(body.value("blocked"), bodyAt(QStringLiteral("blocked")));
        if (!typed) return typed.reply();
        blocked = *typed;
    }
    db.exec(
        "UPDATE customers SET name = ?, phone = ?, note = ?, credit_limit_santim = ?, "
        "blocked = ? WHERE id = ?",
        {name, phone, note, limit, blocked ? 1 : 0, *id});
    // Read again after the update, so the reply shows the stored row. The row c still holds the
    // old values.
    return HttpResponse::json(200, customerRecord(db, *shop, *customerOf(db, *shop, *id)));
}

// A deleted customer leaves every list; their entries stay for the shop's books, and with the
// customer gone no longer show in the credit book.
HttpResponse deleteCustomer(LocalServer& server, const HttpRequest& r) {
    const auto who = server.requireOwner(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noCustomer();
    Database& db = server.db();
    if (!customerOf(db, *shop, *id)) return noCustomer();
    // credit_entries has no foreign key on the customer, so the entries do not stand in the way.
    // creditBook's list and creditBalances join the customers and so drop them, while
    // creditPaidBack does not join and still counts the payments.
    db.exec("DELETE FROM customers WHERE id = ?", {*id});
    return HttpResponse::noContent();
}

}  // namespace

// Without a last day this is the balance over all entries. It may be below 0, so callers that need
// an amount owed have to allow for that.
qint64 creditBalance(Database& db, qint64 shop, qint64 customer, std::optional<QDate> through) {
    return balanceBetween(db, shop, customer, std::nullopt, through);
}

// One customer's money paid ahead does not lower what others owe: balances of 80 000, -150 000 and
// 40 000 give 120 000, not -30 000.
qint64 creditOwedTotal(Database& db, qint64 shop) {
    qint64 owed = 0;
    for (const qint64 balance : creditBalances(db, shop))
        if (balance > 0) owed += balance;
    return owed;
}

// Goes by the local day, both ends included. An empty method counts payments of all methods.
qint64 creditPaidBack(Database& db, qint64 shop, QDate first, QDate last, const QString& method) {
    const QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(amount_santim), 0) FROM credit_entries WHERE shop_id = ? AND "
        "kind = 'pay' AND void = 0 AND day >= ? AND day <= ?");
    QVariantList values{shop, dayText(first), dayText(last)};
    if (method.isEmpty()) return db.scalar(sql, values).toLongLong();
    // The added condition brings the last question mark, so the method has to be appended as the
    // last value.
    return db.scalar(sql + QStringLiteral(" AND method = ?"), values << method).toLongLong();
}

// Goes by the moment and not by the day, so a span can begin and end at any hour. The start is
// included and the end is not, so two spans that meet do not count a payment twice. The bounds are
// written in the same UTC form as the stored times, because the column is compared as text.
qint64 creditCashPaidBack(Database& db, qint64 shop, const QDateTime& from, const QDateTime& to) {
    return db
        .scalar(
            "SELECT COALESCE(SUM(amount_santim), 0) FROM credit_entries WHERE shop_id = ? AND "
            "kind = 'pay' AND method = 'cash' AND void = 0 AND at >= ? AND at < ?",
            {shop, from.toUTC().toString(Qt::ISODate), to.toUTC().toString(Qt::ISODate)})
        .toLongLong();
}

// Customers who have no entry left that counts are missing from the result, while settled ones are
// in it with 0. Deleted customers drop out through the join.
QHash<qint64, qint64> creditBalances(Database& db, qint64 shop) {
    QHash<qint64, qint64> out;
    for (const Row& row :
         db.all("SELECT e.customer_id, SUM(CASE e.kind WHEN 'take' THEN e.amount_santim ELSE "
                "-e.amount_santim END) AS balance FROM credit_entries e JOIN customers c ON "
                "c.id = e.customer_id AND c.shop_id = e.shop_id WHERE e.shop_id = ? AND e.void = 0 "
                "GROUP BY e.customer_id",
                {shop}))
        out.insert(row.value("customer_id").toLongLong(), row.value("balance").toLongLong());
    return out;
}

// Neither the columns nor the tables are made conditionally, so this runs once on a database and
// fails on a second run. The customers table must exist before it.
void creditSchema(Database& db) {
    // The customers themselves are the customer book's; credit adds the owner's limit and the
    // block.
    db.exec("ALTER TABLE customers ADD COLUMN credit_limit_santim INTEGER");
    // SQLite needs a default to add a NOT NULL column to a table that has rows; existing customers
    // start out not blocked and without a limit.
    db.exec("ALTER TABLE customers ADD COLUMN blocked INTEGER NOT NULL DEFAULT 0");
    // One line of a customer's credit: goods taken ('take') or money paid back ('pay'). The
    // day is the local date of the entry, by which periods are cut.
    db.exec(R"(CREATE TABLE credit_entries (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        customer_id INTEGER NOT NULL,
        kind TEXT NOT NULL CHECK (kind IN ('take', 'pay')),
        amount_santim INTEGER NOT NULL CHECK (amount_santim > 0),
        method TEXT CHECK (method IS NULL OR method IN ('cash', 'telebirr', 'cbe')),
        note TEXT,
        day TEXT NOT NULL,
        at TEXT NOT NULL,
        forced INTEGER NOT NULL DEFAULT 0,
        void INTEGER NOT NULL DEFAULT 0,
        void_note TEXT,
        voided_at TEXT))");
    // Follows the queries here, which fix the shop and the customer and then cut by day. The
    // columns must stay in this order for that.
    db.exec("CREATE INDEX credit_entries_customer ON credit_entries (shop_id, customer_id, day)");
    // What a take held, with each item's name and price at that moment.
    db.exec(R"(CREATE TABLE credit_entry_items (
        entry_id INTEGER NOT NULL REFERENCES credit_entries (id),
        position INTEGER NOT NULL,
        service_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        qty INTEGER NOT NULL CHECK (qty > 0),
        price_santim INTEGER NOT NULL,
        PRIMARY KEY (entry_id, position)))");
}

// Fills the demo shop with entries that show the different states of the book: below and above the
// limit, a removed entry, a settled part and money paid ahead. It writes to the tables directly,
// so the checks of take and pay do not apply.
void seedCreditDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(server.now());
    // Six of the demo's customers, each given a limit or none.
    const std::optional<qint64> limits[] = {200000, 50000,        std::nullopt,
                                            100000, std::nullopt, std::nullopt};
    QList<qint64> ids;
    for (const Row& row :
         db.all("SELECT id FROM customers WHERE shop_id = ? ORDER BY id LIMIT 6", {shop}))
        ids << row.value("id").toLongLong();
    // With fewer than six customers nothing is written at all, since the entries below name all
    // six by index.
    if (ids.size() < 6) return;
    for (int i = 0; i < 6; ++i)
        db.exec("UPDATE customers SET credit_limit_santim = ? WHERE id = ?",
                {limits[i] ? QVariant(*limits[i]) : QVariant(), ids[i]});
    // Inserts one entry and returns its id. The time is an hour before now, so that an entry from
    // 0 days ago does not lie in the future, and the day is taken from that time and not from
    // today.
    const auto entry = [&](qint64 customer, const char* kind, qint64 amount, int daysAgo,
                           const char* method, const char* note, bool isVoid) {
        const QDateTime at = now.addDays(-daysAgo).addSecs(-3600);
        return db.insert(
            "INSERT INTO credit_entries (shop_id, customer_id, kind, amount_santim, method, note, "
            "day, at, void, void_note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {shop, customer, QString::fromLatin1(kind), amount,
             method ? QVariant(QString::fromLatin1(method)) : QVariant(),
             note ? QVariant(QString::fromUtf8(note)) : QVariant(), dayText(at.date()),
             at.toUTC().toString(Qt::ISODate), isVoid ? 1 : 0,
             isVoid ? QVariant(QStringLiteral("Typed twice")) : QVariant()});
    };
    const auto items = db.all(
        "SELECT id, name, price_santim FROM items WHERE shop_id = ? AND "
        "active = 1 ORDER BY position, id LIMIT 2",
        {shop});
    // One of the first item and two of the second, the same quantities as the lines inserted
    // below, so the amount matches its lines: prices of 3 000 and 5 000 make 13 000.
    qint64 firstAmount = 0;
    for (int i = 0; i < items.size(); ++i)
        firstAmount += (i + 1) * items[i].value("price_santim").toLongLong();
    // At least 100, because a shop without items would give 0 and the table refuses an amount that
    // is not above 0.
    const qint64 first =
        entry(ids[0], "take", std::max<qint64>(firstAmount, 100), 20, nullptr, nullptr, false);
    for (int i = 0; i < items.size(); ++i)
        db.exec(
            "INSERT INTO credit_entry_items (entry_id, position, service_id, name, qty, "
            "price_santim) VALUES (?, ?, ?, ?, ?, ?)",
            {first, i, items[i].value("id"), items[i].value("name"), i + 1,
             items[i].value("price_santim")});
    entry(ids[0], "take", 120000, 8, nullptr, "Sugar and oil", false);
    entry(ids[0], "take", 45000, 5, nullptr, nullptr, true);  // typed twice, removed
    // With the removed 45 000 not counted, this customer owes the first take plus 70 000.
    entry(ids[0], "pay", 50000, 3, "telebirr", nullptr, false);
    entry(ids[1], "take", 80000, 12, nullptr, "Rice 10 kg", false);  // above the 500 birr limit
    entry(ids[2], "take", 35000, 2, nullptr, nullptr, false);
    entry(ids[3], "take", 60000, 40, nullptr, "Flour", false);
    // Leaves 40 000 owed of a limit of 100 000. The take is 40 days old, so it lies before the
    // current month and is not in the month's figure.
    entry(ids[3], "pay", 20000, 1, "cash", nullptr, false);
    entry(ids[4], "take", 15000, 0, nullptr, nullptr, false);
    // The only entry of this customer, so the balance is -150 000: listed in the book, but not
    // part of the total owed.
    entry(ids[5], "pay", 150000, 6, "cbe", "Paid ahead for the month", false);  // in advance
}

void registerCreditRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Binds a handler to the server. The handler pointer is copied into the inner lambda and the
    // server is held by reference, so it must outlive the router's use of these routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/credit", route(creditBook));
    r.get("/credit/{id}", route(ledger));
    r.post("/credit/{id}/take", route(take));
    r.post("/credit/{id}/pay", route(pay));
    r.post("/credit/{id}/bill-link", route(billLink));
    // The id here is that of an entry, not of a customer. The path has one part more than the
    // customer routes above, so it does not collide with them.
    r.post("/credit/entries/{id}/void", route(voidEntry));
    r.get("/customers/{id}", route(getCustomer));
    r.patch("/customers/{id}", route(patchCustomer));
    r.del("/customers/{id}", route(deleteCustomer));
}

}  // namespace zamo::local
