/*
 * Answers the pay and tip requests of a shop: pay statements for a period, sending one of them,
 * one person's recent sales, and a change to a sale's tip. A handler first settles who is asking,
 * then the path, query or body, and returns the ready reply of the first check that fails.
 * Statements are built in one place, statementsOf, so the list and the text that is sent agree.
 * Money is in whole santim throughout. The schema step must run before the demo data and the
 * routes, as both use its columns and tables.
 */
#include "routes/pay.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdio>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/dashboard.h"
#include "routes/expenses.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/sales_figures.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

constexpr int kMaxReasonChars = 500;

const char* const kNotOnStaff = ZAMO_TR_NOOP("This person is not on the shop's staff");
const char* const kSaleNotFound = ZAMO_TR_NOOP("This sale is not in the shop's records");
const char* const kVoidTip = ZAMO_TR_NOOP("A cancelled sale's tip cannot be changed");
// The text has a placeholder, so it has to go through word() with a value for `room`; the three
// above are used as they are.
const char* const kTipAboveRoom = ZAMO_TR_NOOP("The tip can be at most {room}");

// Qt writes no offset for a plain local time in ISODate form. Converting to a fixed offset first
// puts it in the text, as in 2024-05-01T09:00:00+03:00, so the stored moment stays clear if the
// machine's zone changes.
QString nowLocal() {
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// Keeps "not given" apart from "given but empty": a NULL column becomes JSON null, an empty text
// stays an empty string.
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

QString word(const HttpRequest& r, const char* english, const TrValues& values = {}) {
    return LocalServer::worded(r, QString::fromUtf8(english), values);
}

// The {id} of the path: a whole number above 0 in plain digits.
OrReply<qint64> pathId(const HttpRequest& r) {
    // At most 18 digits are let through, so the largest id, 999999999999999999, still fits in 64
    // bits and toLongLong below cannot overflow. A sign, a leading zero or a plain 0 is refused.
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,17}$"));
    const QString text = r.params.value(QStringLiteral("id"));
    if (!digits.match(text).hasMatch())
        return HttpResponse::validation(QString::fromUtf8(ZAMO_TR_NOOP("Must be a whole number")),
                                        {QStringLiteral("path"), QStringLiteral("id")});
    return text.toLongLong();
}

// The person as the staff screens read them. Columns a later step adds (the staff app, the
// Telegram link) are read when they are there.
QJsonObject employeeRecord(const Row& row) {
    // A database without the staff_app column reports true for everyone, while a column that is
    // there decides by its value.
    return {{"id", row.value("id").toLongLong()},
            {"name", row.value("name").toString()},
            {"role", row.value("role").toString()},
            {"phone", textOrNull(row.value("phone"))},
            {"photo_url", textOrNull(row.value("photo_url"))},
            {"active", row.value("active").toInt() != 0},
            {"commission_pct", row.value("commission_pct").toLongLong()},
            {"staff_app", row.contains("staff_app") ? row.value("staff_app").toInt() != 0 : true},
            {"telegram_id", textOrNull(row.value("telegram_id"))}};
}

std::optional<Row> personOf(Database& db, qint64 shop, qint64 id) {
    // The shop is part of the condition, so an id that belongs to another shop's person gives
    // nothing, and callers answer 404 just as for an unknown id.
    return db.one("SELECT * FROM employees WHERE id = ? AND shop_id = ?", {id, shop});
}

// --- the month's statements

struct Statement {
    // Figures start at 0 and are filled in by separate queries, so a person whom a query does not
    // return keeps a true zero.
    qint64 id = 0;
    QString name;
    qint64 pct = 0;
    qint64 sales = 0;
    qint64 commission = 0;
    qint64 advances = 0;
    qint64 salary = 0;
    qint64 tips = 0;
    // Unlike the other figures this one has no period: it is all that the person is still owed in
    // tips, whatever dates were asked for.
    qint64 tipsUnpaid = 0;
    bool active = true;

    // Decides whether someone who has left is still listed. Unpaid tips count too, so a person who
    // left stays on the statements of any period until those tips are paid.
    bool hasFigures() const {
        return sales || commission || advances || salary || tips || tipsUnpaid;
    }
    QJsonObject json() const {
        // The amount due is worked out here and not stored. A commission of 30000 with advances of
        // 50000 gives -20000, meaning the person has been paid 20000 santim ahead.
        return {{"employee_id", id},
                {"name", name},
                {"sales", sales},
                {"commission_pct", pct},
                {"commission_santim", commission},
                {"advances_santim", advances},
                // Advances are paid out of the commission; what is left is still owed, below 0
                // when the advances were more, as the person's own app shows it.
                {"commission_due_santim", commission - advances},
                {"salary_paid_santim", salary},
                {"tips_santim", tips},
                {"tips_unpaid_total_santim", tipsUnpaid}};
    }
};

// Everyone working here, and those who left but still have figures in the period, in the
// staff's order. `only` narrows it to one person.
QList<Statement> statementsOf(Database& db, qint64 shop, QDate first, QDate last, QDate today,
                              std::optional<qint64> only = std::nullopt) {
    // A bill's expense is made when its day has come, never ahead of it.
    makeDueBills(db, shop, std::min(last, today));
    const SalesSpan span = SalesSpan::ofDays(shop, first, last);
    // Keyed by employee id in a sorted map, which is what gives the final list its order by id; a
    // hash would lose it. The map is also the filter for the queries below, which read the whole
    // shop even when `only` is set.
    QMap<qint64, Statement> out;
    QString people = QStringLiteral("SELECT * FROM employees WHERE shop_id = ?");
    QVariantList values{shop};
    if (only) {
        people += QStringLiteral(" AND id = ?");
        values << *only;
    }
    // People who have left are read as well, because whether they have figures is known only after
    // the other queries have run.
    for (const Row& row : db.all(people + " ORDER BY id", values)) {
        Statement s;
        s.id = row.value("id").toLongLong();
        s.name = row.value("name").toString();
        s.pct = row.value("commission_pct").toLongLong();
        s.active = row.value("active").toInt() != 0;
        out.insert(s.id, s);
    }
    // Comparing kind with 'sale' gives 1 or 0 in SQLite, so the sum counts sales only, while tips
    // are added from rows of every kind. Two sales and one row of another kind with a tip of 1000
    // each give n = 2 and tips = 3000.
    for (const Row& row : db.all(countedSql("SELECT s.employee_id AS e, SUM(s.kind = 'sale') AS n, "
                                            "SUM(s.tip_santim) AS tips FROM sales s WHERE ") +
                                     span.where() + " GROUP BY s.employee_id",
                                 span.values())) {
        auto it = out.find(row.value("e").toLongLong());
        // Groups for people outside the map are passed over, which includes everyone else when one
        // person was asked for.
        if (it == out.end()) continue;
        it->sales = row.value("n").toLongLong();
        it->tips = row.value("tips").toLongLong();
    }
    const QHash<qint64, qint64> commission = commissionByPerson(db, span);
    // The check comes first because operator[] on the map would add an empty statement with id 0
    // for an unknown person.
    for (auto it = commission.begin(); it != commission.end(); ++it)
        if (out.contains(it.key())) out[it.key()].commission = it.value();
    // Days are stored as ISO text, which sorts in date order, so both limits can be compared as
    // text and both days are included. This has to come after makeDueBills above, or expenses made
    // by that call would be left out of the sums.
    for (const Row& row :
         db.all("SELECT employee_id AS e, category, SUM(amount_santim) AS total FROM expenses "
                "WHERE shop_id = ? AND day >= ? AND day <= ? AND employee_id IS NOT NULL "
                "AND category IN ('advance', 'salary') GROUP BY employee_id, category",
                {shop, first.toString(Qt::ISODate), last.toString(Qt::ISODate)})) {
        // There is one row per person and category, so the assignment below sets each field at
        // most once; the category picks which of the two fields it goes to.
        auto it = out.find(row.value("e").toLongLong());
        if (it == out.end()) continue;
        (row.value("category").toString() == u"advance" ? it->advances : it->salary) =
            row.value("total").toLongLong();
    }
    // Takes no span on purpose of the figure: tips left unpaid from earlier periods are still owed
    // now.
    const QHash<qint64, qint64> unpaid = tipsUnpaidByPerson(db, shop);
    for (auto it = unpaid.begin(); it != unpaid.end(); ++it)
        if (out.contains(it.key())) out[it.key()].tipsUnpaid = it.value();
    QList<Statement> list;
    // A person asked for by id is kept even when they have left and have no figures, so with
    // `only` the list is empty just when the shop has no such person.
    for (const Statement& s : std::as_const(out))
        if (s.active || s.hasFigures() || only) list << s;
    return list;
}

HttpResponse payroll(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    // The current Ethiopian day is handed in so that the period is judged by the shop's calendar
    // day and not by the machine's zone.
    const auto period = reportPeriodIn(r, ethiopianDayOf(server.now()));
    if (!period) return period.reply();
    QJsonArray list;
    // Reading the payroll can also write, since statementsOf makes the expenses of bills that have
    // come due.
    for (const Statement& s : statementsOf(server.db(), *shop, period->first, period->second,
                                           ethiopianDayOf(server.now())))
        list.append(s.json());
    return HttpResponse::json(200, list);
}

QString money(const HttpRequest& r, qint64 santim) {
    return word(r, ZAMO_TR_NOOP("{amount} ETB"), {{"amount", formatAmount(santim)}});
}

// The statement as the person reads it in Telegram, in the owner's language.
QString statementText(const HttpRequest& r, const QString& shopName, QDate first, QDate last,
                      const Statement& s) {
    // The label is translated by itself and then set into a translated pattern, so a language can
    // change the order or the punctuation around the value.
    const auto line = [&](const char* label, qint64 santim) {
        return word(r, ZAMO_TR_NOOP("{label}: {value}"),
                    {{"label", word(r, label)}, {"value", money(r, santim)}});
    };
    // The singular is a text of its own because word() only fills in values. Zero sales takes the
    // other form, "0 sales".
    QStringList lines{
        word(r, ZAMO_TR_NOOP("{shop}: pay statement of {name}"),
             {{"shop", shopName}, {"name", s.name}}),
        first.toString(Qt::ISODate) + QStringLiteral(" – ") + last.toString(Qt::ISODate),
        s.sales == 1 ? word(r, ZAMO_TR_NOOP("1 sale"))
                     : word(r, ZAMO_TR_NOOP("{n} sales"), {{"n", s.sales}})};
    const QJsonObject j = s.json();
    // For someone on commission the advances stand between the commission and what is due, so the
    // reader can follow the sum: 300 less 100 leaves 200 ETB. The amount due is taken from json()
    // so the text and the payroll list cannot differ.
    if (s.pct > 0) {
        lines << word(r, ZAMO_TR_NOOP("{label}: {value}"),
                      {{"label", word(r, ZAMO_TR_NOOP("Commission ({pct}%)"), {{"pct", s.pct}})},
                       {"value", money(r, s.commission)}});
        if (s.advances > 0) lines << line(ZAMO_TR_NOOP("Advances"), s.advances);
        lines << line(ZAMO_TR_NOOP("Commission still due"),
                      j.value("commission_due_santim").toInteger());
    }
    if (s.salary > 0) lines << line(ZAMO_TR_NOOP("Salary paid"), s.salary);
    // With no commission rate there is nothing to take advances from, so they get a line without
    // an amount due. The test on pct keeps them from being printed twice.
    if (s.pct == 0 && s.advances > 0) lines << line(ZAMO_TR_NOOP("Advances"), s.advances);
    // Both tip lines are printed even at zero, unlike salary and advances.
    lines << line(ZAMO_TR_NOOP("Tips this month"), s.tips)
          << line(ZAMO_TR_NOOP("Tips not yet paid (total)"), s.tipsUnpaid);
    return lines.join(QLatin1Char('\n'));
}

// Telegram is not reached from here: the statement waits in the outbox, where a test or a
// developer reads what would have gone out.
HttpResponse sendStatement(LocalServer& server, const HttpRequest& r) {
    // The whole answer is kept, not just the shop, because the sender's id is stored with the
    // statement.
    const auto who = server.requireOwner(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = pathId(r);
    if (!id) return id.reply();
    const auto period = reportPeriodIn(r, ethiopianDayOf(server.now()));
    if (!period) return period.reply();
    Database& db = server.db();
    // Checked before the statement is built, so a request for an unknown person does not set off
    // the making of due bills.
    if (!personOf(db, *shop, *id)) return HttpResponse::error(404, QString::fromUtf8(kNotOnStaff));
    const QList<Statement> one =
        statementsOf(db, *shop, period->first, period->second, ethiopianDayOf(server.now()), *id);
    // Guards first() below, which must not be called on an empty list.
    if (one.isEmpty()) return HttpResponse::error(404, QString::fromUtf8(kNotOnStaff));
    const QString shopName = db.scalar("SELECT name FROM shops WHERE id = ?", {*shop}).toString();
    const QString text = statementText(r, shopName, period->first, period->second, one.first());
    // The finished text is stored, not the figures behind it, so a later tip correction or change
    // of rate does not alter what this statement says.
    const qint64 row = db.insert(
        "INSERT INTO pay_statement_outbox (shop_id, employee_id, start_day, end_day, text, "
        "sent_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {*shop, *id, period->first.toString(Qt::ISODate), period->second.toString(Qt::ISODate),
         text, who->subjectId, nowLocal()});
    std::fprintf(stderr,
                 "telegram stand-in: pay statement %lld for employee %lld kept in the outbox\n",
                 static_cast<long long>(row), static_cast<long long>(*id));
    return HttpResponse::json(200, QJsonObject{{"sent", true}, {"employee_id", *id}});
}

// --- one person's sales

QString methodOf(const Row& row) {
    // The row must come from a query that joins payments, because anything but cash is told apart
    // by the payment's provider. With no payment joined the provider reads as empty text and falls
    // to the last case.
    if (row.value("method").toString() == u"cash") return QStringLiteral("cash");
    // A receipt without the payment's record counts as Telebirr, as the sales figures do.
    return row.value("provider").toString() == u"cbe" ? QStringLiteral("cbe")
                                                      : QStringLiteral("telebirr");
}

HttpResponse staffSales(LocalServer& server, const HttpRequest& r) {
    // Asks for auth and not requireOwner, so the role does not decide whether the sales are shown;
    // it only sets can_edit_tips in the answer. The tip route makes its own owner check.
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = pathId(r);
    if (!id) return id.reply();
    const QString daysText = r.queryValue(QStringLiteral("days"));
    // The text must match exactly, so a missing value, "07" or "14" all become 0 and are refused.
    const int days = daysText == u"1" ? 1 : daysText == u"7" ? 7 : daysText == u"30" ? 30 : 0;
    if (days == 0)
        return HttpResponse::validation(QString::fromUtf8(ZAMO_TR_NOOP("Days are 1, 7 or 30")),
                                        {QStringLiteral("query"), QStringLiteral("days")});
    Database& db = server.db();
    const auto person = personOf(db, *shop, *id);
    if (!person) return HttpResponse::error(404, QString::fromUtf8(kNotOnStaff));
    const QDate today = ethiopianDayOf(server.now());
    // Today is one of the days, hence 1 - days: for 7 the span starts 6 days back, and for 1 it is
    // today alone.
    const SalesSpan span = SalesSpan::ofDays(*shop, today.addDays(1 - days), today).of(*id);

    // All lines of the span are read in one query and grouped by sale, which saves a query per
    // sale. The limits are the same as for the sales below, start included and end not, so every
    // listed sale finds its lines.
    QHash<qint64, QJsonArray> linesOf;
    for (const Row& line :
         db.all("SELECT l.sale_id, l.name, l.qty FROM sale_lines l JOIN sales s "
                "ON s.id = l.sale_id WHERE s.shop_id = ? AND s.employee_id = ? "
                "AND s.sold_at >= ? AND s.sold_at < ? ORDER BY l.sale_id, l.position",
                {*shop, *id, span.from, span.to}))
        linesOf[line.value("sale_id").toLongLong()].append(QJsonObject{
            {"name", line.value("name").toString()}, {"qty", line.value("qty").toLongLong()}});
    QJsonArray sales;
    qint64 verified = 0;
    // The left join keeps sales that have no payment, such as cash ones. Sales at the same moment
    // are ordered by id, newest first, so the list does not shift between requests.
    for (const Row& row :
         db.all("SELECT s.*, p.provider, p.payer_name FROM sales s LEFT JOIN payments p "
                "ON p.id = s.payment_id WHERE s.shop_id = ? AND s.employee_id = ? "
                "AND s.sold_at >= ? AND s.sold_at < ? ORDER BY s.sold_at DESC, s.id DESC",
                {*shop, *id, span.from, span.to})) {
        // A cancelled sale stays in the list, but its review outranks its status: one that was
        // verified and then voided shows as "void" and is not counted in `verified`.
        const bool voided = row.value("review").toString() == u"voided";
        const QString status = voided ? QStringLiteral("void") : row.value("status").toString();
        if (status == u"verified") ++verified;
        const qint64 saleId = row.value("id").toLongLong();
        sales.append(QJsonObject{
            {"id", saleId},
            {"status", status},
            {"method", methodOf(row)},
            {"created_at", row.value("created_at").toString()},
            {"bill_santim", row.value("bill_santim").toLongLong()},
            {"tip_santim", row.value("tip_santim").toLongLong()},
            {"paid_santim", row.value("paid_santim").toLongLong()},
            {"kind", row.value("kind").toString()},
            {"lines", linesOf.value(saleId)},
            {"payment",
             row.value("payer_name").isNull()
                 ? QJsonValue()
                 : QJsonValue(QJsonObject{{"payer_name", row.value("payer_name").toString()}})}});
    }
    // These come from the shared sales figures for the same span and are not added up from the
    // list, which also holds cancelled sales.
    const SaleTotals totals = salesTotals(db, span);
    const NotCounted waiting = notCounted(db, span);
    // A person with no unpaid tips may be absent from the hash; value() then gives 0. This figure
    // covers all time, not the chosen days.
    return HttpResponse::json(
        200, QJsonObject{{"employee", employeeRecord(*person)},
                         {"tips_unpaid_santim", tipsUnpaidByPerson(db, *shop).value(*id)},
                         {"can_edit_tips", who->role == u"owner"},
                         {"totals", QJsonObject{{"sales", totals.sales},
                                                {"sales_santim", totals.income},
                                                {"tips_santim", totals.tips},
                                                {"verified", verified},
                                                {"waiting", waiting.pending},
                                                {"flagged", waiting.flagged}}},
                         {"sales", sales}});
}

// --- the owner's tip correction

// A cash customer paid the bill and the tip together, so what they paid follows the tip; a
// payment's amount is what the bank moved, and the tip can only be what it holds above the
// bill.
HttpResponse correctTip(LocalServer& server, const HttpRequest& r) {
    const auto who = server.requireOwner(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    const auto id = pathId(r);
    if (!id) return id.reply();
    if (!r.json() || !r.json()->isObject())
        return HttpResponse::validation(
            QString::fromUtf8(ZAMO_TR_NOOP("The body must be a JSON object")),
            {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const QJsonValue tipValue = body.value(QStringLiteral("tip_santim"));
    const auto tip = wholeNumberOf(tipValue);
    // The number read must equal the one in the JSON, so a fraction cut to a whole number is
    // refused: 250 is not 250.5. The test for an empty `tip` has to stay first, as the others read
    // its value.
    if (!tip || double(*tip) != tipValue.toDouble() || *tip < 0 || *tip > kMaxPaymentSantim)
        return HttpResponse::validation(QString::fromUtf8(ZAMO_TR_NOOP("Must be a whole number")),
                                        {QStringLiteral("body"), QStringLiteral("tip_santim")});
    // The reason may be left out; when given, it is checked before the transaction opens.
    QString reason;
    if (body.contains(QStringLiteral("reason"))) {
        const auto text = textIn(body, QStringLiteral("reason"), kMaxReasonChars);
        if (!text) return text.reply();
        reason = *text;
    }
    Database& db = server.db();
    // The work inside the transaction cannot return a response, so it leaves it here. Every way
    // out of the block must set it first, because it is read without a check at the end.
    std::optional<HttpResponse> reply;
    db.transaction([&] {
        // The sale is read inside the transaction so that the old tip and the paid amount used in
        // the sums are the ones being replaced.
        const auto sale = db.one("SELECT * FROM sales WHERE id = ? AND shop_id = ?", {*id, *shop});
        if (!sale) {
            reply = HttpResponse::error(404, QString::fromUtf8(kSaleNotFound));
            return;
        }
        if (sale->value("review").toString() == u"voided") {
            reply = HttpResponse::error(409, QString::fromUtf8(kVoidTip));
            return;
        }
        const qint64 before = sale->value("tip_santim").toLongLong();
        const qint64 bill = sale->value("bill_santim").toLongLong();
        qint64 paid = sale->value("paid_santim").toLongLong();
        if (sale->value("method").toString() == u"cash") {
            // Takes the old tip out of what was paid and puts the new one in: paid 11000 with a
            // tip of 1000, changed to 2500, becomes 10000 + 2500 = 12500. An empty result means
            // the sum is out of range.
            const auto more = moneySum(paid - before, *tip);
            if (!more) {
                reply = HttpResponse::validation(
                    QString::fromUtf8(ZAMO_TR_NOOP("The number is out of range")),
                    {QStringLiteral("body"), QStringLiteral("tip_santim")});
                return;
            }
            paid = *more;
        } else if (*tip > std::max<qint64>(0, paid - bill)) {
            // A payment of 11500 on a bill of 10000 leaves room for 1500. If less than the bill
            // was paid the room is 0, not negative, so a tip of 0 is still accepted. Here `paid`
            // stays as it was.
            reply = HttpResponse::validation(
                word(r, kTipAboveRoom, {{"room", formatSantim(std::max<qint64>(0, paid - bill))}}),
                {QStringLiteral("body"), QStringLiteral("tip_santim")});
            return;
        }
        db.exec("UPDATE sales SET tip_santim = ?, paid_santim = ? WHERE id = ?", {*tip, paid, *id});
        // Written in the same transaction as the update, so a changed tip and its record belong
        // together. Setting the same tip again also adds a row, with equal before and after.
        db.insert(
            "INSERT INTO sale_history (sale_id, shop_id, what, before_santim, after_santim, "
            "reason, by_kind, by_id, at) VALUES (?, ?, 'tip', ?, ?, ?, ?, ?, ?)",
            {*id, *shop, before, *tip, reason, who->kind, who->subjectId, nowLocal()});
        reply = HttpResponse::json(
            200, QJsonObject{{"id", *id}, {"tip_santim", *tip}, {"paid_santim", paid}});
    });
    return *reply;
}

bool hasColumn(Database& db, const char* table, const char* column) {
    for (const Row& row : db.all(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
        if (row.value("name").toString() == QLatin1String(column)) return true;
    return false;
}

}  // namespace

// Needs the employees and sales tables to be there already, for the new column and the index. The
// tables are created without IF NOT EXISTS, so a second run on the same database fails.
void paySchema(Database& db) {
    // The share of each of a person's sales paid to them, 0 to 100; 0 for the salaried. The
    // staff editor's step may have added it first.
    if (!hasColumn(db, "employees", "commission_pct"))
        db.exec(
            "ALTER TABLE employees ADD COLUMN commission_pct INTEGER NOT NULL DEFAULT 0 "
            "CHECK (commission_pct BETWEEN 0 AND 100)");
    // Statements that would have gone to Telegram, with the text as the person reads it.
    db.exec(R"(CREATE TABLE pay_statement_outbox (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        start_day TEXT NOT NULL,
        end_day TEXT NOT NULL,
        text TEXT NOT NULL,
        sent_by INTEGER NOT NULL,
        created_at TEXT NOT NULL))");
    // What was changed on a sale after it was recorded, by whom and why.
    db.exec(R"(CREATE TABLE sale_history (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        sale_id INTEGER NOT NULL REFERENCES sales (id),
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        what TEXT NOT NULL,
        before_santim INTEGER,
        after_santim INTEGER,
        reason TEXT NOT NULL,
        by_kind TEXT NOT NULL,
        by_id INTEGER NOT NULL,
        at TEXT NOT NULL))");
    db.exec("CREATE INDEX sale_history_sale ON sale_history (sale_id)");
    // Fits staffSales, which asks for one person and a range of times: the person comes first in
    // the index, then the range.
    db.exec("CREATE INDEX sales_employee_time ON sales (employee_id, sold_at)");
}

// Needs the demo shop and its staff to exist; people are found by name, and a missing one is
// passed over. Run it once, since each call adds the salary again.
void seedPayDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const auto rate = [&](const char* name, int pct) {
        // A rate the staff app's demo gave stays.
        db.exec(
            "UPDATE employees SET commission_pct = ? WHERE shop_id = ? AND name = ? "
            "AND commission_pct = 0",
            {pct, shop, QString::fromUtf8(name)});
    };
    rate("Yonas Bekele", 30);
    rate("Meron Haile", 25);
    const QVariant samuel =
        db.scalar("SELECT id FROM employees WHERE shop_id = ? AND name = 'Samuel Girma'", {shop});
    if (samuel.isNull()) return;
    // The amount is 6000 ETB in santim. With the category 'salary', an employee and today's date,
    // it shows up as salary paid in the statement of a period that includes today.
    db.insert(
        "INSERT INTO expenses (shop_id, category, amount_santim, from_drawer, day, created_at, "
        "employee_id, paid_with) VALUES (?, 'salary', 600000, 0, ?, ?, ?, 'cash')",
        {shop, ethiopianDayOf(server.now()).toString(Qt::ISODate), nowLocal(), samuel});
}

void registerPayRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain handler function into the one-argument form the router takes. The handler is
    // copied into the inner function because the parameter is gone once route returns; the server
    // is held by reference and must outlive its routes.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/payroll", route(payroll));
    // The placeholder has to be called id here and below, as pathId looks it up by that name.
    r.post("/payroll/{id}/send", route(sendStatement));
    r.get("/staff/{id}/sales", route(staffSales));
    r.patch("/sales/{id}/tip", route(correctTip));
}

}  // namespace zamo::local
