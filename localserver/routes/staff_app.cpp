/*
 * Signs staff in to their own app by phone and PIN, and serves what that app shows them: their
 * sales, pay, schedule, time-off asks and reviews. A login reads the person's row, checks the PIN
 * in a callback and issues a token stamped with the state of that row. Each /me handler first
 * calls me(), which compares that stamp with the row as it is now and hands back the person and
 * shop that the handler's queries are bound to. Money is in santim, and "today" is the Ethiopian
 * day of the server's clock. The schema step must run before the routes or the demo seed touch the
 * tables.
 */
#include "routes/staff_app.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/dashboard.h"
#include "routes/refusals.h"
#include "routes/review.h"
#include "routes/routes.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/guarded_secret.h"
#include "server/kept_replies.h"
#include "server/local_server.h"
#include "server/sales_figures.h"

namespace zamo::local {

namespace {

using http::HttpAnswer;
using http::HttpRequest;
using http::HttpResponse;

// The most days meSchedule gives in one reply; 62 is accepted and 63 refused.
constexpr int kScheduleDaysMax = 62;
// Counted from today, with both ends allowed: an ask may start today or on the 120th day after it.
constexpr int kAskStartWindowDays = 120;
// Added to the first day to get the latest last day, so the longest ask covers 61 calendar days,
// the first one included.
constexpr int kAskLengthDays = 60;
// A pay period of the app is a month; a year is room enough for any the app asks.
constexpr int kPayPeriodDaysMax = 366;

// Gives year, month, day with leading zeros, so comparing two of these texts puts them in date
// order. The SQL ranges and scheduleDays rely on that.
QString isoDate(QDate day) {
    return day.toString(Qt::ISODate);
}

// A NULL column must reach the app as JSON null; toString() alone would turn it into an empty
// text.
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// Qt writes no offset for a plain local time, so the time is first turned into one with a fixed
// offset. The text then ends in something like +03:00 and names one instant wherever it is read.
QString nowIso() {
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// What a session of the staff app stands on: the person's PIN and their switch as they were at
// the login. A new PIN, the app turned off or the person gone ends every session opened before.
QString sessionStamp(const LocalServer& server, const Row& person) {
    // The row must carry id, pin_hash, staff_app and active, as kPersonColumns does. Login and
    // me() must build this text in the same way and order: adding or moving a field here makes the
    // stamps of open sessions differ, which ends them. The line breaks keep neighbouring values
    // from running together.
    return server.keyedHash(
        QStringLiteral("staff-app-session"),
        person.value("id").toString() + u'\n' + person.value("pin_hash").toString() + u'\n' +
            person.value("staff_app").toString() + u'\n' + person.value("active").toString());
}

// Needs a query that names employees e and shops s. Login and me() both select this list, so the
// stamp is worked out from the same columns both times.
const char* const kPersonColumns =
    "e.id, e.name, e.photo_url, e.pin_hash, e.staff_app, e.active, e.shop_id, "
    "COALESCE(e.commission_pct, 0) AS commission_pct, s.name AS shop, s.vertical";

// Holds no token; signIn adds it. The role is the fixed word for the app and not the person's role
// in the shop, such as barber.
QJsonObject loginReply(const Row& person) {
    return QJsonObject{{"employee_id", person.value("id").toLongLong()},
                       {"shop_id", person.value("shop_id").toLongLong()},
                       {"name", person.value("name").toString()},
                       {"shop", person.value("shop").toString()},
                       {"photo_url", textOrNull(person.value("photo_url"))},
                       {"vertical", person.value("vertical").toString()},
                       {"commission_pct", person.value("commission_pct").toLongLong()},
                       {"role", "staff"}};
}

HttpResponse wrongPin() {
    // One answer for an unknown phone and a wrong PIN, so nobody learns who works where.
    return HttpResponse::error(
        401, QStringLiteral(ZAMO_TR_NOOP("Wrong phone number or PIN. Try again.")));
}

// Takes one of two paths. With at most one person left for the phone, the PIN decides between a
// token and a refusal. With several, a right PIN brings only a list to choose from, and the app
// posts again with employee_id, which leads into the first path.
HttpAnswer staffAppLogin(LocalServer& server, const HttpRequest& r) {
    const QJsonObject body = r.jsonObject();
    const QString phone = body.value(QStringLiteral("phone")).toString().trimmed();
    const QString pin = body.value(QStringLiteral("pin")).toString().trimmed();
    if (phone.isEmpty() || phone.size() > 40)
        return HttpResponse::validation(QStringLiteral("Field required"),
                                        {QStringLiteral("body"), QStringLiteral("phone")});
    if (pin.isEmpty() || pin.size() > 12)
        return HttpResponse::validation(QStringLiteral("Field required"),
                                        {QStringLiteral("body"), QStringLiteral("pin")});
    // A missing or null employee_id means none was chosen yet. Anything else must be a whole
    // number above 0, so 0, -3 or a text that is no number is refused here rather than treated as
    // no choice.
    const QJsonValue chosen = body.value(QStringLiteral("employee_id"));
    const std::optional<qint64> employeeId = wholeNumberOf(chosen);
    if (!chosen.isUndefined() && !chosen.isNull() && (!employeeId || *employeeId <= 0))
        return HttpResponse::validation(QStringLiteral("Not a valid id"),
                                        {QStringLiteral("body"), QStringLiteral("employee_id")});

    // The phone is looked up both as typed and in its normal form, so a number matches in either
    // way of writing. People who are inactive or have the app turned off are left out, and so get
    // the same answer as an unknown phone.
    QList<Row> people = server.db().all(
        QStringLiteral("SELECT %1 FROM employees e JOIN shops s ON s.id = e.shop_id "
                       "WHERE e.active = 1 AND e.staff_app = 1 AND e.phone IN (?, ?) "
                       "ORDER BY s.name, e.id")
            .arg(QLatin1String(kPersonColumns)),
        {phone, normalOwnerPhone(phone)});
    // The choice only narrows the people already found by phone. An id that belongs to another
    // phone leaves the list empty and ends as a wrong PIN.
    if (employeeId) {
        QList<Row> picked;
        for (const Row& p : people)
            if (p.value("id").toLongLong() == *employeeId) picked << p;
        people = picked;
    }

    // The stamp goes into the token here and comes back in me() as deviceKeyHash. It is made from
    // the row read before the PIN check, so a PIN changed in between gives a session that me()
    // turns down.
    auto signIn = [&server](const Row& person) -> HttpAnswer {
        const QString token =
            server.issueToken(QStringLiteral("staff"), person.value("id").toLongLong(),
                              person.value("shop_id").toLongLong(),
                              QString::fromUtf8(kStaffAppTokenRole), sessionStamp(server, person));
        QJsonObject reply = loginReply(person);
        reply.insert(QStringLiteral("token"), token);
        return HttpResponse::json(200, reply);
    };

    if (people.size() <= 1) {
        const std::optional<Row> person =
            people.isEmpty() ? std::nullopt : std::optional<Row>(people.first());
        // Stays empty for an unknown phone and for a person without a PIN. The check below is
        // still called in both cases, so they take the same path as a wrong PIN.
        std::optional<QString> stored;
        if (person && !person->value("pin_hash").isNull())
            stored = person->value("pin_hash").toString();
        // The callback holds its own copies of the person and signIn, so it needs nothing of this
        // function's locals when it runs. It tests person again because there may be none to sign
        // in.
        return verifyStaffAppPin(server, r, phone, pin, stored,
                                 [person, signIn](bool right) -> HttpAnswer {
                                     if (!right || !person) return wrongPin();
                                     return signIn(*person);
                                 });
    }

    // The same phone in several shops: a right PIN for any of them shows which, and the app
    // asks again with the one chosen (whose own PIN is then checked).
    QStringList hashes;
    // People without a PIN have nothing to compare with, so they add no hash.
    for (const Row& p : people)
        if (!p.value("pin_hash").isNull()) hashes << p.value("pin_hash").toString();
    // The try is taken before the PIN is checked and given back only when the PIN was right. A
    // wrong one therefore stays counted against this phone, and tries sent at the same moment each
    // take their own place.
    const GuessTry taken =
        server.guessLimits().reserve(staffAppLoginSubject(phone), kWrongSecretRule);
    if (!taken.granted()) return tooManyWrongTries(r, taken.refusedFor);
    return server.verifyAnyThen(pin, hashes, [&server, taken, people](bool right) -> HttpAnswer {
        if (!right) return wrongPin();
        server.guessLimits().release(taken);
        // No token is issued here, since one PIN may fit more than one shop and a token belongs to
        // a single person and shop.
        QJsonArray choose;
        for (const Row& p : people)
            choose.append(QJsonObject{{"shop", p.value("shop").toString()},
                                      {"name", p.value("name").toString()},
                                      {"employee_id", p.value("id").toLongLong()}});
        return HttpResponse::json(200, QJsonObject{{"choose", choose}});
    });
}

// --- the person behind a staff-app token

bool isStaffAppToken(const TokenRecord& token) {
    // The kind alone is not enough: sessions at the till are of kind staff too, and only the role
    // tells them apart.
    return token.kind == u"staff" && token.role == QLatin1String(kStaffAppTokenRole);
}

// What a handler may rely on once me() has let the request through: the ids come from the token,
// and the row was read during this same request.
struct Me {
    qint64 employee = 0;
    qint64 shop = 0;
    Row person;
};

// Must come first in each /me handler, which returns the reply as it is when there is no person. A
// token of another kind, or one without a shop, gets 403; a session that no longer holds gets 401,
// which tells the app to log in again.
OrReply<Me> me(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    if (!who) return who.reply();
    if (!isStaffAppToken(*who) || !who->shopId)
        return HttpResponse::error(
            403, QStringLiteral(ZAMO_TR_NOOP("Only the staff app can show this")));
    // The shop is part of the condition, so a token stops working when its person no longer
    // belongs to the shop it was issued for.
    const auto person = server.db().one(
        QStringLiteral("SELECT %1 FROM employees e JOIN shops s ON s.id = e.shop_id "
                       "WHERE e.id = ? AND e.shop_id = ?")
            .arg(QLatin1String(kPersonColumns)),
        {who->subjectId, *who->shopId});
    // The switches are tested by themselves as well as through the stamp, so a matching stamp is
    // never enough for somebody inactive or without the app. A new PIN shows only in the stamp:
    // pin_hash changes, the hash made from it differs, and the session is refused.
    if (!person || person->value("active").toInt() != 1 ||
        person->value("staff_app").toInt() != 1 ||
        sessionStamp(server, *person) != who->deviceKeyHash) {
        // Only the staff app's sessions of the person end; those at the till stay.
        server.db().exec("DELETE FROM tokens WHERE kind = 'staff' AND role = ? AND subject_id = ?",
                         {QString::fromUtf8(kStaffAppTokenRole), who->subjectId});
        return HttpResponse::error(
            401, QStringLiteral(ZAMO_TR_NOOP("Your staff app session has ended. Log in again.")));
    }
    return Me{who->subjectId, *who->shopId, *person};
}

// --- figures of one person

struct PersonSales {
    // Counts only rows of kind sale. Counted rows of other kinds still go into income and tips, so
    // income divided by this number need not be an average sale.
    qint64 sales = 0;
    qint64 income = 0;
    qint64 tips = 0;
};

// Both days are included: meHome passes today twice to get a single day.
PersonSales personSales(Database& db, qint64 shop, qint64 employee, QDate first, QDate last) {
    const SalesSpan span = SalesSpan::ofDays(shop, first, last);
    // The order of the values matters: the span's own come first, because its conditions stand
    // before the employee's placeholder. A SUM over no rows is NULL in SQL, so COALESCE turns a
    // day without sales into zeros.
    const auto row =
        db.one(countedSql("SELECT COALESCE(SUM({income}), 0) AS income, "
                          "COALESCE(SUM(s.kind = 'sale'), 0) AS n, "
                          "COALESCE(SUM(s.tip_santim), 0) AS tips FROM sales s WHERE ") +
                   span.where() + QStringLiteral(" AND s.employee_id = ?"),
               span.values() << employee);
    if (!row) return {};
    return {row->value("n").toLongLong(), row->value("income").toLongLong(),
            row->value("tips").toLongLong()};
}

// The pay statements' rule, from the one place that counts sales.
qint64 commissionOf(qint64 income, qint64 pct) {
    return commissionOfIncome(income, pct);
}

// One entry per day from first on: status work (with start and end), weekly_off, or the kind
// of time off that covers it.
QJsonArray scheduleDays(Database& db, qint64 employee, QDate first, int days) {
    // Keyed by weekday, with 0 for Monday. A weekday without a row or without a start time is left
    // out, and that absence is what later makes it weekly_off.
    QHash<int, std::pair<QString, QString>> hours;
    for (const Row& row : db.all("SELECT weekday, start_time, end_time FROM weekly_hours "
                                 "WHERE employee_id = ?",
                                 {employee})) {
        if (row.value("start_time").isNull()) continue;
        hours.insert(row.value("weekday").toInt(),
                     {row.value("start_time").toString(), row.value("end_time").toString()});
    }
    // The first day counts as one of them: 7 days from 1 March end on 7 March.
    const QDate last = first.addDays(days - 1);
    // Picks time off that overlaps the span at all, not just what lies within it. For 1 to 7
    // March, leave from 27 February to 2 March is found, since it ends after the first day and
    // starts before the last.
    const QList<Row> away = db.all(
        "SELECT kind, start_day, end_day FROM time_off "
        "WHERE employee_id = ? AND end_day >= ? AND start_day <= ? "
        "ORDER BY start_day, id",
        {employee, isoDate(first), isoDate(last)});
    QJsonArray out;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const QString day = isoDate(d);
        QJsonObject entry{{"date", day}};
        QString kind;
        // The first match wins, and the rows are ordered by start day and then id. Where two times
        // off cover the same day, the one that started earlier gives the kind.
        for (const Row& t : away) {
            if (t.value("start_day").toString() <= day && day <= t.value("end_day").toString()) {
                kind = t.value("kind").toString();
                break;
            }
        }
        // Qt numbers the days from Monday 1 to Sunday 7 and the table from 0 to 6, hence the 1
        // taken off: a Wednesday is 3 in Qt and looked up as 2.
        const auto worked = hours.constFind(d.dayOfWeek() - 1);
        // Time off is tested before the weekly hours, so a sick day on a working weekday shows as
        // sick and carries no start or end.
        if (!kind.isEmpty()) {
            entry.insert("status", kind);
        } else if (worked != hours.cend()) {
            entry.insert("status", "work");
            entry.insert("start", worked->first);
            entry.insert("end", worked->second);
        } else {
            entry.insert("status", "weekly_off");
        }
        out.append(entry);
    }
    return out;
}

QJsonObject reviewOf(const Row& row) {
    return QJsonObject{{"stars", row.value("stars").toLongLong()},
                       {"note", textOrNull(row.value("note"))},
                       {"created_at", row.value("created_at").toString()}};
}

// Today's figures include commission, while the month gives only tips. The tips owed are asked for
// without dates, so they are a running balance and need not match either figure.
HttpResponse meHome(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    Database& db = server.db();
    const QDate today = ethiopianDayOf(server.now());
    const qint64 pct = who->person.value("commission_pct").toLongLong();
    const PersonSales day = personSales(db, who->shop, who->employee, today, today);
    // Runs from the first of the calendar month up to and including today: on 17 May it covers 1
    // to 17 May.
    const PersonSales month =
        personSales(db, who->shop, who->employee, QDate(today.year(), today.month(), 1), today);
    // The id settles which review is newest when two carry the same time. With no review at all
    // the reply holds null.
    const auto latest = db.one(
        "SELECT stars, note, created_at FROM staff_reviews "
        "WHERE employee_id = ? AND shop_id = ? ORDER BY created_at DESC, "
        "id DESC LIMIT 1",
        {who->employee, who->shop});
    QJsonObject reply{
        {"name", who->person.value("name").toString()},
        {"photo_url", textOrNull(who->person.value("photo_url"))},
        {"shop", who->person.value("shop").toString()},
        {"commission_pct", pct},
        {"tips_owed_santim", tipsOwedTo(db, who->shop, who->employee)},
        {"today", QJsonObject{{"sales", day.sales},
                              {"sales_santim", day.income},
                              {"tips_santim", day.tips},
                              {"commission_santim", commissionOf(day.income, pct)}}},
        {"month", QJsonObject{{"tips_santim", month.tips}}},
        {"week", scheduleDays(db, who->employee, today, 7)},
        // Bookings are not kept by this server yet: the person has none to show.
        {"bookings", QJsonArray()},
        {"latest_review", latest ? QJsonValue(reviewOf(*latest)) : QJsonValue()},
    };
    return HttpResponse::json(200, reply);
}

HttpResponse meSales(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    const QDate today = ethiopianDayOf(server.now());
    // The range takes in the start of today and leaves out the start of tomorrow, so a sale at the
    // very moment of midnight belongs to one day only.
    const qint64 from = ethiopianDayStart(today);
    const qint64 to = ethiopianDayStart(today.addDays(1));
    QJsonArray sales;
    // IS NOT also keeps rows whose review is NULL; with <> the comparison would give NULL and
    // those sales would vanish from the list. A sale without lines has NULL items, which reaches
    // the app as an empty text.
    for (
        const Row& row : server.db().all(
            "SELECT s.id, s.kind, s.status, s.bill_santim, s.tip_santim, s.sold_at, "
            "(SELECT GROUP_CONCAT(l.name, ', ') FROM sale_lines l WHERE l.sale_id = s.id) AS items "
            "FROM sales s WHERE s.shop_id = ? AND s.employee_id = ? AND s.sold_at >= ? "
            "AND s.sold_at < ? AND s.review IS NOT 'voided' ORDER BY s.sold_at DESC, s.id DESC",
            {who->shop, who->employee, from, to})) {
        // The clock time is worked out at a fixed three hours ahead of UTC, whatever zone the
        // server's machine is set to: a sale at 06:30 UTC shows as 09:30.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(row.value("sold_at").toLongLong(),
                                                           Qt::OffsetFromUTC, 3 * 3600);
        sales.append(QJsonObject{{"id", row.value("id").toLongLong()},
                                 {"time", at.toString(QStringLiteral("HH:mm"))},
                                 {"kind", row.value("kind").toString()},
                                 {"items", row.value("items").toString()},
                                 {"status", row.value("status").toString()},
                                 {"bill_santim", row.value("bill_santim").toLongLong()},
                                 {"tip_santim", row.value("tip_santim").toLongLong()}});
    }
    return HttpResponse::json(200, QJsonObject{{"sales", sales}});
}

// Gives nothing for a text that is no ISO date and for a day that does not exist, such as
// 2024-02-30. The caller decides which field to blame.
std::optional<QDate> dayIn(const HttpRequest& r, const QString& name) {
    const QDate d = QDate::fromString(r.queryValue(name), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Puts together three sources for one period: counted sales, advances and salary from the
// expenses, and tip payouts. Each is limited to the same first and last day, both included.
HttpResponse mePay(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    const auto start = dayIn(r, QStringLiteral("start"));
    if (!start)
        return HttpResponse::validation(QStringLiteral("Not a valid date"),
                                        {QStringLiteral("query"), QStringLiteral("start")});
    const auto end = dayIn(r, QStringLiteral("end"));
    // A single day is allowed, with end equal to start. daysTo leaves out the first day, so the
    // longest period is 366 days: 2023-01-01 to 2024-01-01 gives 365 and passes, one day more
    // gives 366 and is refused.
    if (!end || *end < *start || start->daysTo(*end) >= kPayPeriodDaysMax)
        return HttpResponse::validation(QStringLiteral("Not a valid date"),
                                        {QStringLiteral("query"), QStringLiteral("end")});
    Database& db = server.db();
    const qint64 pct = who->person.value("commission_pct").toLongLong();
    const PersonSales period = personSales(db, who->shop, who->employee, *start, *end);
    const qint64 commission = commissionOf(period.income, pct);

    qint64 advances = 0;
    qint64 salary = 0;
    QJsonArray payments;
    // The SQL lets through only the two categories, and the sum below treats whatever is not
    // salary as an advance. A category added to the query would count as an advance unless the sum
    // is changed with it.
    for (const Row& row : db.all("SELECT category, day, note, amount_santim FROM expenses "
                                 "WHERE shop_id = ? AND employee_id = ? AND category IN "
                                 "('advance', 'salary') AND day >= ? AND day <= ? "
                                 "ORDER BY day, id",
                                 {who->shop, who->employee, isoDate(*start), isoDate(*end)})) {
        const qint64 amount = row.value("amount_santim").toLongLong();
        const QString category = row.value("category").toString();
        (category == u"salary" ? salary : advances) += amount;
        payments.append(QJsonObject{{"category", category},
                                    {"day", row.value("day").toString()},
                                    {"note", textOrNull(row.value("note"))},
                                    {"amount_santim", amount}});
    }
    qint64 tipsPaid = 0;
    QJsonArray payouts;
    // paid_at holds a time as well, so only its first ten characters, the day, are compared.
    // Whole, a payout at 2024-05-17T18:20 would sort after 2024-05-17 and fall out of a period
    // ending that day.
    for (const Row& row : db.all("SELECT amount_santim, paid_at FROM tip_payouts "
                                 "WHERE shop_id = ? AND employee_id = ? AND substr(paid_at, 1, 10) "
                                 ">= ? AND substr(paid_at, 1, 10) <= ? ORDER BY paid_at, id",
                                 {who->shop, who->employee, isoDate(*start), isoDate(*end)})) {
        const qint64 amount = row.value("amount_santim").toLongLong();
        tipsPaid += amount;
        payouts.append(
            QJsonObject{{"paid_at", row.value("paid_at").toString()}, {"amount_santim", amount}});
    }
    // Salary is shown but does not touch the commission due: a commission of 4000 with advances of
    // 5000 gives -1000 whatever salary was paid. The unpaid tips are the balance over all time, so
    // they need not equal this period's tips less its payouts.
    const QJsonObject reply{
        {"sales", period.sales},
        {"sales_santim", period.income},
        {"commission_pct", pct},
        {"commission_santim", commission},
        {"advances_santim", advances},
        // What is left of the commission once the advances are taken off it; below 0 when the
        // advances were more, so the person sees what they owe rather than a 0.
        {"commission_due_santim", commission - advances},
        {"tips_santim", period.tips},
        {"tips_paid_santim", tipsPaid},
        {"tips_unpaid_total_santim", tipsOwedTo(db, who->shop, who->employee)},
        {"salary_paid_santim", salary},
        {"payments", payments},
        {"tip_payouts", payouts},
    };
    return HttpResponse::json(200, reply);
}

// The one shape of an ask, used both for the list and for the reply to a new ask, so the app can
// read them alike. The row must have all seven columns.
QJsonObject askOf(const Row& row) {
    return QJsonObject{
        {"id", row.value("id").toLongLong()},      {"start", row.value("start_day").toString()},
        {"end", row.value("end_day").toString()},  {"kind", row.value("kind").toString()},
        {"note", textOrNull(row.value("note"))},   {"answer", textOrNull(row.value("answer"))},
        {"status", row.value("status").toString()}};
}

HttpResponse meSchedule(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    bool ok = false;
    // Without the parameter four weeks are given. A text that is no number clears ok and is
    // refused, rather than read as 0.
    const int days = r.queryValue(QStringLiteral("days"), QStringLiteral("28")).toInt(&ok);
    if (!ok || days < 1 || days > kScheduleDaysMax)
        return HttpResponse::validation(QStringLiteral("Not a valid number of days"),
                                        {QStringLiteral("query"), QStringLiteral("days")});
    Database& db = server.db();
    const QDate today = ethiopianDayOf(server.now());
    // An answered ask stays listed until its last day is more than 30 days back: on 31 March one
    // that ended on 1 March is still there, and the next day it is gone.
    QJsonArray asks;
    // The asks still ahead or waiting, newest first; those long past are history.
    for (const Row& row : db.all("SELECT id, start_day, end_day, kind, note, answer, status "
                                 "FROM time_off_requests WHERE employee_id = ? AND shop_id = ? "
                                 "AND (status = 'pending' OR end_day >= ?) "
                                 "ORDER BY start_day DESC, id DESC",
                                 {who->employee, who->shop, isoDate(today.addDays(-30))}))
        asks.append(askOf(row));
    // The days are built from the recorded time off and not from the asks, so a pending ask
    // appears under requests without changing the calendar.
    return HttpResponse::json(
        200,
        QJsonObject{{"days", scheduleDays(db, who->employee, today, days)}, {"requests", asks}});
}

HttpResponse askTimeOff(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    // The key includes the employee, so one person's kept reply is not given to another. It is
    // looked up before the checks and the insert: a request sent again gets its first answer and
    // adds no second ask, even if its first day has since passed.
    const KeptReplyKey key = keptReplyKey(r, QStringLiteral("me/time-off"),
                                          QStringLiteral("staff:%1").arg(who->employee));
    if (auto kept = keptReply(server, key)) return *kept;
    const QJsonObject body = r.jsonObject();
    // A missing field or one that is not text reads as an empty string, which gives an invalid
    // date and is refused below.
    const QDate start = QDate::fromString(body.value("start").toString(), Qt::ISODate);
    const QDate end = QDate::fromString(body.value("end").toString(), Qt::ISODate);
    const QString kind = body.value("kind").toString();
    const QDate today = ethiopianDayOf(server.now());
    if (!start.isValid() || start < today || start > today.addDays(kAskStartWindowDays))
        return refuse(ZAMO_TR_NOOP("Choose a first day from today on"), "start");
    // With a first day of 1 June the latest last day is 31 July. An ask for one day has the same
    // first and last day.
    if (!end.isValid() || end < start || end > start.addDays(kAskLengthDays))
        return refuse(ZAMO_TR_NOOP("The last day must be within 60 days of the first"), "end");
    // The same three kinds as the CHECK on the table, tested here so that the app gets a refusal
    // naming the field instead of a failed insert. The two lists must change together.
    if (kind != u"off" && kind != u"sick" && kind != u"leave")
        return refuse("Not a kind of time off", "kind");
    // Stays NULL when the note is missing, null or empty, so the table has one way of saying that
    // there is none.
    QVariant note;
    if (body.contains(QStringLiteral("note")) && !body.value("note").isNull()) {
        const auto text = textIn(body, QStringLiteral("note"), kMaxNoteChars);
        if (!text) return text.reply();
        if (!text->isEmpty()) note = *text;
    }
    const qint64 id = server.db().insert(
        "INSERT INTO time_off_requests (shop_id, employee_id, start_day, end_day, kind, note, "
        "status, created_at) VALUES (?, ?, ?, ?, ?, ?, 'pending', ?)",
        {who->shop, who->employee, isoDate(start), isoDate(end), kind, note, nowIso()});
    // Read back from the table so that the reply shows what was stored, in the same shape as
    // meSchedule gives it.
    const auto row = server.db().one(
        "SELECT id, start_day, end_day, kind, note, answer, status "
        "FROM time_off_requests WHERE id = ?",
        {id});
    // Only this success is kept under the key; the refusals above return without keeping anything,
    // so a corrected ask is looked at afresh.
    return keepReply(server, key, 201, askOf(*row));
}

HttpResponse cancelAsk(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    bool ok = false;
    const qint64 id = r.params.value(QStringLiteral("id")).toLongLong(&ok);
    // An id that is no number, one that does not exist and another person's ask all end in the
    // same 404, so the reply does not tell whether somebody else's ask exists.
    const auto row = ok && id > 0 ? server.db().one(
                                        "SELECT status FROM time_off_requests WHERE id = ? AND "
                                        "employee_id = ? AND shop_id = ?",
                                        {id, who->employee, who->shop})
                                  : std::nullopt;
    if (!row)
        return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("This ask was not found")));
    if (row->value("status").toString() != u"pending")
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP("The owner has already answered this ask")));
    // The status is part of the delete as well, so this statement cannot remove an ask that has
    // been answered.
    server.db().exec("DELETE FROM time_off_requests WHERE id = ? AND status = 'pending'", {id});
    return HttpResponse::json(200, QJsonObject{{"id", id}, {"deleted", true}});
}

// Replies with a bare array, unlike the other /me lists, which sit inside an object; without
// reviews it is an empty array.
HttpResponse meReviews(LocalServer& server, const HttpRequest& r) {
    const auto who = me(server, r);
    if (!who) return who.reply();
    QJsonArray list;
    for (const Row& row : server.db().all("SELECT stars, note, created_at FROM staff_reviews "
                                          "WHERE employee_id = ? AND shop_id = ? "
                                          "ORDER BY created_at DESC, id DESC",
                                          {who->employee, who->shop}))
        list.append(reviewOf(row));
    return HttpResponse::json(200, list);
}

}  // namespace

// Limits only the staff app's tokens; true for any other token just means that this rule does not
// concern it. The closing slash matters, as /menu would otherwise pass too. A new route for the
// app has to live under /me/ and call me(), which keeps the other tokens out.
bool staffAppTokenAllowedOn(const TokenRecord& token, const QString& path) {
    if (!isStaffAppToken(token)) return true;
    return path.startsWith(QLatin1String("/me/"));
}

// The employees and shops tables must exist already, since columns are added to the one and both
// are referred to. Each step leaves alone what is already there, so it can run again on the same
// database.
void staffAppSchema(Database& db) {
    // The staff records may already carry these from the staff editor's own step.
    addColumnIfMissing(db, "employees", "staff_app", "INTEGER NOT NULL DEFAULT 1");
    addColumnIfMissing(db, "employees", "commission_pct", "INTEGER NOT NULL DEFAULT 0");
    // Serves the login, which looks people up by phone across all shops.
    db.exec("CREATE INDEX IF NOT EXISTS employees_phone ON employees (phone)");
    // The asks the staff send from their app; the owner answers them (approved: the time off is
    // recorded in time_off).
    db.exec(R"(CREATE TABLE IF NOT EXISTS time_off_requests (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        start_day TEXT NOT NULL,
        end_day TEXT NOT NULL,
        kind TEXT NOT NULL CHECK (kind IN ('off', 'sick', 'leave')),
        note TEXT,
        status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'approved', 'declined')),
        answer TEXT,
        created_at TEXT NOT NULL,
        answered_at TEXT))");
    db.exec(
        "CREATE INDEX IF NOT EXISTS time_off_requests_employee ON time_off_requests "
        "(employee_id, start_day)");
    // The owner's feedback on a person: stars and an optional note.
    db.exec(R"(CREATE TABLE IF NOT EXISTS staff_reviews (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        stars INTEGER NOT NULL CHECK (stars BETWEEN 1 AND 5),
        note TEXT,
        created_at TEXT NOT NULL))");
    db.exec("CREATE INDEX IF NOT EXISTS staff_reviews_employee ON staff_reviews (employee_id)");
}

// Meant to run once on a fresh demo database: the inserts do not look for earlier rows, so a
// second run would add the reviews, the ask and the second job again.
void seedStaffAppDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const auto barber = db.one(
        "SELECT id, name, pin_hash FROM employees WHERE shop_id = ? AND role = 'barber' AND "
        "active = 1 ORDER BY id LIMIT 1",
        {shop});
    if (!barber) return;
    const qint64 id = barber->value("id").toLongLong();
    const QString typed = QStringLiteral("0912345678");
    const QString phone = normalOwnerPhone(typed);
    // Turns the app off for the whole shop first and then on for the one barber. The other way
    // round, the barber would lose it too.
    db.exec("UPDATE employees SET staff_app = 0 WHERE shop_id = ?", {shop});
    db.exec("UPDATE employees SET phone = ?, staff_app = 1, commission_pct = 40 WHERE id = ?",
            {phone, id});
    // The same person works in the second business too, with the same PIN; its keyed hash is
    // made at the first login there, as for a PIN stored before keyed hashes were kept.
    const QVariant second = db.scalar("SELECT MIN(id) FROM shops WHERE id <> ?", {shop});
    QString secondName;
    if (!second.isNull()) {
        // The same phone in two shops makes the demo login answer with the list to choose from.
        // The hash is copied, so one PIN fits both jobs.
        db.insert(
            "INSERT INTO employees (shop_id, name, role, phone, pin_hash, staff_app, "
            "commission_pct, created_at) VALUES (?, ?, 'barber', ?, ?, 1, 0, ?)",
            {second, barber->value("name"), phone, barber->value("pin_hash"), nowIso()});
        secondName = db.scalar("SELECT name FROM shops WHERE id = ?", {second}).toString();
    }
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        int stars;
        const char* note;
        int daysAgo;
    } reviews[] = {{4, "Good with the children's cuts.", 20},
                   {4, nullptr, 9},
                   {5, "Customers ask for you by name. Thank you!", 2}};
    // The review without a text is stored with a NULL note, and the one from two days ago becomes
    // the latest_review on the home screen.
    for (const auto& review : reviews)
        db.insert(
            "INSERT INTO staff_reviews (shop_id, employee_id, stars, note, created_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {shop, id, review.stars,
             review.note ? QVariant(QString::fromUtf8(review.note)) : QVariant(),
             now.addDays(-review.daysAgo).toString(Qt::ISODate)});
    const QDate today = ethiopianDayOf(server.now());
    db.insert(
        "INSERT INTO time_off_requests (shop_id, employee_id, start_day, end_day, kind, "
        "note, status, answer, created_at, answered_at) VALUES (?, ?, ?, ?, 'leave', ?, "
        "'approved', ?, ?, ?)",
        {shop, id, isoDate(today.addDays(18)), isoDate(today.addDays(20)),
         QStringLiteral("My sister's wedding"), QStringLiteral("Enjoy it!"), nowIso(), nowIso()});
    std::fprintf(stderr, "  My Zamo Staff: %s, phone %s, the PIN above (in %s%s%s)\n",
                 qPrintable(barber->value("name").toString()), qPrintable(typed),
                 qPrintable(db.scalar("SELECT name FROM shops WHERE id = ?", {shop}).toString()),
                 secondName.isEmpty() ? "" : " and ", qPrintable(secondName));
    std::fflush(stderr);
}

void registerStaffAppRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    r.post("/auth/staff-app/login",
           [&server](const HttpRequest& request) { return staffAppLogin(server, request); });
    // Turns a plain handler into what the router takes, an HttpAnswer, with the server bound in.
    // The login is registered by itself because it may have to wait for the PIN check and so
    // returns an HttpAnswer already, which does not fit this pointer type.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) -> HttpAnswer {
            return handler(server, request);
        };
    };
    r.get("/me/home", route(meHome));
    r.get("/me/sales", route(meSales));
    r.get("/me/pay", route(mePay));
    r.get("/me/schedule", route(meSchedule));
    r.post("/me/time-off", route(askTimeOff));
    // The name in braces must stay id, as cancelAsk reads the parameter by that name.
    r.del("/me/time-off/{id}", route(cancelAsk));
    r.get("/me/reviews", route(meReviews));
}

}  // namespace zamo::local
