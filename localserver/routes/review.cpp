// The owner's evening: the receiving accounts that make payments the shop's income, the sales
// the server flagged and the receipts it blocked, the tips owed and handed out, and the day's
// summary. Every route here is the owner's alone; a cashier's token gets 403.
#include "routes/review.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <limits>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/dashboard.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "routes/till.h"
#include "server/kept_replies.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// Lengths here count QChars, that is UTF-16 units, as QString::size() does, and for the name and
// the reason they are taken after trimming.
constexpr int kMaxHolderLength = 100;
constexpr int kMaxNumberLength = 40;
constexpr int kLeastNoteLength = 3;
constexpr int kMaxNoteLength = 500;
constexpr int kListedBlockedReceipts = 50;

// Kept as untranslated English and handed to the 409 reply of payout when the amount the owner saw
// no longer matches.
const char* const kTipsChanged = ZAMO_TR_NOOP("The tips owed have changed. Check the new amount.");

// The move to a fixed offset makes Qt write the offset into the text, as in
// 2025-03-07T18:30:00+03:00. A plain local time would be written without it, and the instant could
// not be told afterwards.
QString nowLocal() {
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// A database NULL goes out as JSON null, so the app can tell "no value" from a text.
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// Gives either the object or a finished refusal, which the handler returns as it is. A missing
// body, an array and a bare value are all turned down here, so handlers can read fields straight
// away.
OrReply<QJsonObject> bodyOf(const HttpRequest& r) {
    if (!r.json() || !r.json()->isObject())
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The body must be a JSON object")),
            {QStringLiteral("body")});
    return r.jsonObject();
}

// The {id} of the path: a whole number above 0 written in plain digits, nothing else.
OrReply<qint64> pathId(const HttpRequest& r) {
    // At most 18 digits are let through, so toLongLong cannot overflow: 999999999999999999 still
    // fits in 64 bits. A leading zero, a sign and 0 itself do not match.
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,17}$"));
    const QString text = r.params.value(QStringLiteral("id"));
    if (!digits.match(text).hasMatch())
        return HttpResponse::validation(QString::fromUtf8(ZAMO_TR_NOOP("Must be a whole number")),
                                        {QStringLiteral("path"), QStringLiteral("id")});
    return text.toLongLong();
}

// A missing field and an explicit null get the same "Field required"; a value of the wrong kind
// gets the whole-number message.
OrReply<qint64> positiveId(const QJsonObject& body, const char* key) {
    const QJsonValue v = body.value(QString::fromUtf8(key));
    if (v.isUndefined() || v.isNull()) return refuse(ZAMO_TR_NOOP("Field required"), key);
    const auto n = wholeNumberOf(v);
    if (!n || double(*n) != v.toDouble() || *n < 1)
        return refuse(ZAMO_TR_NOOP("Must be a whole number"), key);
    return *n;
}

// --- receiving accounts

QJsonObject accountRecord(const Row& row) {
    // The shape of an account in both the list and the reply to adding one, so the app can put a
    // new account into its list unchanged.
    return {{"id", row.value("id").toLongLong()},
            {"provider", row.value("provider").toString()},
            {"holder_name", row.value("holder_name").toString()},
            {"last4", row.value("last4").toString()},
            {"active", row.value("active").toInt() != 0}};
}

// Removed accounts stay listed, inactive, so a payment they received keeps its name.
HttpResponse accounts(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QJsonArray list;
    for (const Row& row :
         server.db().all("SELECT * FROM payment_accounts WHERE shop_id = ? ORDER BY id", {*shop}))
        list.append(accountRecord(row));
    return HttpResponse::json(200, list);
}

// Only the last four digits are kept: the full number is read, checked and dropped here.
HttpResponse addAccount(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto body = bodyOf(r);
    if (!body) return body.reply();
    // Looked up before any check of the fields: a request whose reply is already kept gets that
    // reply again and adds no second account. The key carries the shop, so two shops never share a
    // reply. Only the success at the end is kept, not the refusals in between.
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("accounts"), QStringLiteral("shop:%1").arg(*shop));
    if (auto kept = keptReply(server, key)) return *kept;
    const QString provider = body->value("provider").toString();
    if (provider != u"telebirr" && provider != u"cbe")
        return refuse(ZAMO_TR_NOOP("The provider is telebirr or cbe"), "provider");
    // Trimmed before measuring, so a name of spaces alone counts as empty.
    const QString holder = body->value("holder_name").toString().trimmed();
    if (!body->value("holder_name").isString() || holder.isEmpty() ||
        holder.size() > kMaxHolderLength)
        return refuse(ZAMO_TR_NOOP("The name must have 1 to 100 characters"), "holder_name");
    if (const auto problem = textProblem(holder, kMaxHolderLength))
        return HttpResponse::validation(*problem,
                                        {QStringLiteral("body"), QStringLiteral("holder_name")});
    const QJsonValue numberValue = body->value("number");
    QString digits;
    // Spaces, dashes and letters are passed over: "12-34 56" becomes 123456, of which 3456 is
    // stored. The 40-character limit below applies to the text as typed, separators included,
    // while the least of 4 applies to the digits.
    for (const QChar c : numberValue.toString())
        if (c >= u'0' && c <= u'9') digits += c;
    if (!numberValue.isString() || digits.size() < 4 ||
        numberValue.toString().size() > kMaxNumberLength)
        return refuse(ZAMO_TR_NOOP("The number needs at least 4 digits"), "number");
    const qint64 id = server.db().insert(
        "INSERT INTO payment_accounts (shop_id, provider, holder_name, last4, created_at) "
        "VALUES (?, ?, ?, ?, ?)",
        {*shop, provider, holder, digits.right(4),
         QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    // The row is read back because the insert does not name the active column; its value comes
    // from the table itself.
    return keepReply(
        server, key, 200,
        accountRecord(*server.db().one("SELECT * FROM payment_accounts WHERE id = ?", {id})));
}

// The account turns inactive: a CBE payment to it is held back again from now on.
HttpResponse removeAccount(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto id = pathId(r);
    if (!id) return id.reply();
    Database& db = server.db();
    // An account of another shop, an unknown id and one that is already inactive all end in the
    // same 404, so removing an account twice fails the second time.
    if (!db.one("SELECT id FROM payment_accounts WHERE id = ? AND shop_id = ? AND active = 1",
                {*id, *shop}))
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Account not found")));
    db.exec("UPDATE payment_accounts SET active = 0 WHERE id = ?", {*id});
    return HttpResponse::json(200, QJsonObject{{"ok", true}});
}

// --- the review of flagged sales

const char* const kAwaitingReview = "sales.status = 'flagged' AND sales.review IS NULL";

// Brings together the two lists the owner goes through: flagged sales nobody has decided on yet,
// and the latest receipts that were blocked.
HttpResponse flags(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    Database& db = server.db();
    QJsonArray blocked;
    // Newest first and cut at 50. Older blocked receipts stay in the table but are not shown here.
    for (const Row& row : db.all("SELECT id, employee_id, reference, url, at FROM blocked_receipts "
                                 "WHERE shop_id = ? ORDER BY id DESC LIMIT ?",
                                 {*shop, kListedBlockedReceipts})) {
        blocked.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                   {"employee_id", row.value("employee_id").toLongLong()},
                                   {"at", row.value("at").toString()},
                                   {"reference", textOrNull(row.value("reference"))},
                                   {"url", textOrNull(row.value("url"))}});
    }
    // The condition passed to listSales stops holding once decide sets the review column, so a
    // sale leaves this list as soon as it is approved or voided.
    return HttpResponse::json(
        200, QJsonObject{{"sales", listSales(db, r, *shop, QString::fromUtf8(kAwaitingReview), {})},
                         {"rejected_duplicates", blocked}});
}

// Approving makes a flagged sale verified, so it counts in the day's totals; voiding takes it
// out of every list and total. Either needs the owner's reason, and a sale is decided once.
HttpResponse decide(LocalServer& server, const HttpRequest& r, bool approve) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const auto id = pathId(r);
    if (!id) return id.reply();
    const auto body = bodyOf(r);
    if (!body) return body.reply();
    // Measured after trimming, so "  ok  " counts as 2 characters and is refused.
    const QString note = body->value("note").toString().trimmed();
    if (!body->value("note").isString() || note.size() < kLeastNoteLength ||
        note.size() > kMaxNoteLength)
        return refuse(ZAMO_TR_NOOP("The reason must have 3 to 500 characters"), "note");
    Database& db = server.db();
    const auto sale =
        db.one("SELECT status, review FROM sales WHERE id = ? AND shop_id = ?", {*id, *shop});
    if (!sale) return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("Sale not found")));
    // The status alone is not enough to tell: a voided sale keeps the status 'flagged', and only
    // its review column shows that it has been decided.
    if (sale->value("status").toString() != u"flagged" || !sale->value("review").isNull())
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP("This sale is not waiting for review")));
    // Approval changes the status to 'verified', which the tips query asks for, so the sale's tip
    // is owed from then on. Voiding leaves the status at 'flagged' and records the decision in
    // review alone.
    db.exec(
        "UPDATE sales SET status = ?, review = ?, review_note = ?, reviewed_at = ? WHERE id = ?",
        {approve ? QStringLiteral("verified") : QStringLiteral("flagged"),
         approve ? QStringLiteral("approved") : QStringLiteral("voided"), note, nowLocal(), *id});
    return HttpResponse::json(
        200, QJsonObject{{"id", *id}, {"review", approve ? "approved" : "voided"}});
}

// This and voidSale exist because the route helper takes plain functions of two arguments, while
// decide needs a third.
HttpResponse approveSale(LocalServer& server, const HttpRequest& r) {
    return decide(server, r, true);
}

HttpResponse voidSale(LocalServer& server, const HttpRequest& r) {
    return decide(server, r, false);
}

// --- tips

// Per person of the shop: the tips of their verified sales and what was handed out of them.
const char* const kTipsOfStaff = R"(SELECT e.id, e.name, e.photo_url,
    (SELECT COALESCE(SUM(s.tip_santim), 0) FROM sales s
        WHERE s.shop_id = e.shop_id AND s.employee_id = e.id AND s.status = 'verified'
        AND s.review IS NOT 'voided') AS earned,
    (SELECT COALESCE(SUM(p.amount_santim), 0) FROM tip_payouts p
        WHERE p.employee_id = e.id) AS paid
    FROM employees e WHERE e.shop_id = ?)";

// Not cut off at 0: earned 500 against 800 paid would give -300, and payout treats 0 and below
// alike as nothing owed. The query adds up sales and payouts in two separate subselects, since
// joining both tables would count a sale once for each payout.
qint64 unpaidOf(const Row& row) {
    return row.value("earned").toLongLong() - row.value("paid").toLongLong();
}

// Everyone who ever earned a tip, in the staff's order; those paid in full owe 0.
HttpResponse tipBalances(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    QJsonArray list;
    // The query's "review IS NOT 'voided'" also holds where review is NULL, as it is for a sale
    // that was never flagged. A plain <> would drop those rows and with them most tips.
    for (const Row& row :
         server.db().all(QString::fromUtf8(kTipsOfStaff) + " ORDER BY e.id", {*shop})) {
        if (row.value("earned").toLongLong() <= 0) continue;
        list.append(QJsonObject{{"employee_id", row.value("id").toLongLong()},
                                {"name", row.value("name").toString()},
                                {"photo_url", textOrNull(row.value("photo_url"))},
                                {"unpaid_santim", unpaidOf(row)}});
    }
    return HttpResponse::json(200, list);
}

// The whole balance is handed out. The amount the owner was shown travels along: tips that
// came in after the dialog opened would otherwise be marked paid unseen.
HttpResponse payout(LocalServer& server, const HttpRequest& r) {
    // Kept apart from the shop because the token's subjectId is stored as the payer below.
    const auto who = server.requireOwner(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto body = bodyOf(r);
    if (!body) return body.reply();
    const auto employee = positiveId(*body, "employee_id");
    if (!employee) return employee.reply();
    // Stays empty when the amount is missing or null, and then the comparison with the current
    // balance is left out.
    std::optional<qint64> shown;
    if (const QJsonValue v = body->value("amount_santim"); !v.isUndefined() && !v.isNull()) {
        const auto n = wholeNumberOf(v);
        // 0 is accepted as a shown amount: if 300 has come in since, the owner hears that the tips
        // changed, not that the number is wrong.
        if (!n || double(*n) != v.toDouble() || *n < 0 || *n > kMaxPaymentSantim)
            return refuse(ZAMO_TR_NOOP("Must be a whole number"), "amount_santim");
        shown = *n;
    }
    Database& db = server.db();
    // The lambda cannot return from the handler, so it leaves its answer here. Each way out of it
    // must set the reply, because it is dereferenced without a test at the end.
    std::optional<HttpResponse> reply;
    // The balance is read and the payout written in one transaction, so the amount checked is the
    // amount recorded.
    db.transaction([&] {
        // The shop is part of the query, so a person of another shop is not found. Being active is
        // not asked for: someone who has left can still be paid what they earned.
        const auto row =
            db.one(QString::fromUtf8(kTipsOfStaff) + " AND e.id = ?", {*shop, *employee});
        if (!row) {
            reply = refuse(ZAMO_TR_NOOP("This person is not on the shop's staff"), "employee_id");
            return;
        }
        const qint64 unpaid = unpaidOf(*row);
        // Compared before the test for 0. If 900 was shown and another payout has just cleared it,
        // the answer is that the tips changed, which fits what the owner sees better than "No tips
        // are owed".
        if (shown && *shown != unpaid) {
            reply = HttpResponse::error(409, QString::fromUtf8(kTipsChanged));
            return;
        }
        if (unpaid <= 0) {
            reply = HttpResponse::error(
                409, QStringLiteral(ZAMO_TR_NOOP("No tips are owed to this person")));
            return;
        }
        // The amount stored is the balance just worked out, not the one sent, and the table's
        // CHECK needs it above 0.
        db.insert(
            "INSERT INTO tip_payouts (shop_id, employee_id, amount_santim, paid_by, paid_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {*shop, *employee, unpaid, who->subjectId, nowLocal()});
        reply = HttpResponse::json(
            200,
            QJsonObject{{"employee_id", *employee}, {"paid_santim", unpaid}, {"unpaid_santim", 0}});
    });
    return *reply;
}

}  // namespace

// Gives 0 both for someone paid in full and for someone who is not on this shop's staff; the
// caller cannot tell the two apart.
qint64 tipsOwedTo(Database& db, qint64 shop, qint64 employee) {
    const auto row = db.one(QString::fromUtf8(kTipsOfStaff) + " AND e.id = ?", {shop, employee});
    return row ? unpaidOf(*row) : 0;
}

// Meant to run once, after the sales table exists: SQLite's ADD COLUMN fails on a missing table
// and on a column already there. Existing sales get a NULL review, which the CHECK lets pass and
// which means "not decided".
void reviewSchema(Database& db) {
    // The owner's decision on a flagged sale: 'approved' (the sale is verified from then on)
    // or 'voided' (out of every list and total), with the reason given.
    db.exec("ALTER TABLE sales ADD COLUMN review TEXT CHECK (review IN ('approved', 'voided'))");
    // NULL, like review, until decide fills all three in one UPDATE.
    db.exec("ALTER TABLE sales ADD COLUMN review_note TEXT");
    db.exec("ALTER TABLE sales ADD COLUMN reviewed_at TEXT");
    db.exec("CREATE INDEX sales_shop_status ON sales (shop_id, status)");

    // Tips handed out to a person; what they are owed is their tips less these.
    db.exec(R"(CREATE TABLE tip_payouts (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        amount_santim INTEGER NOT NULL CHECK (amount_santim > 0),
        paid_by INTEGER NOT NULL,
        paid_at TEXT NOT NULL))");
    // The tips query adds up payouts once per person, and this index spares it a scan of the whole
    // table each time.
    db.exec("CREATE INDEX tip_payouts_employee ON tip_payouts (employee_id)");
}

void registerReviewRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain handler into the one-argument callable the router takes. The server is held by
    // reference, so it must live as long as its routes are called.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/accounts", route(accounts));
    r.post("/accounts", route(addAccount));
    r.del("/accounts/{id}", route(removeAccount));
    r.get("/flags", route(flags));
    r.post("/sales/{id}/approve", route(approveSale));
    r.post("/sales/{id}/void", route(voidSale));
    r.get("/tips/balances", route(tipBalances));
    r.post("/payouts", route(payout));
}

}  // namespace zamo::local
