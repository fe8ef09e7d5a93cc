// The owner's figures: the dashboard of the last 7 or 30 days (income by day, this month's
// money in and out, money by type, top staff, best sellers, who works today, the counts behind
// the alerts and the set-up list) and the staff analysis of a report's period. Every figure
// counts the verified sales that the owner did not void; a sale's income is what was paid less
// the tip, which is the person's, not the shop's.
#include "routes/dashboard.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/credit.h"
#include "routes/expenses.h"
#include "routes/money.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/money_figures.h"
#include "server/sales_figures.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// Ethiopia is three hours ahead of UTC all year, without summer time, so a fixed offset is enough
// to find the local day and hour.
constexpr qint64 kEthiopiaOffset = 3 * 3600;
constexpr qint64 kDaySeconds = 24 * 3600;
constexpr int kListedStaff = 10;
constexpr int kListedBestSellers = 10;
constexpr int kTopItemsPerPerson = 3;
// Counted with both ends included: 1 January to 31 December of a leap year is 366 days and just
// fits.
constexpr qint64 kLongestReport = 366;

// Day numbers count from here, so adding a number to it gives the date back.
const QDate kEpochDay(1970, 1, 1);
const char* const kBadPeriod = ZAMO_TR_NOOP("A period runs from start to end, a year at most");

// A missing value such as a person without a photo goes out as JSON null instead of an empty
// string.
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}

// A quotient rounded to the nearest whole number, halves away from zero; d above 0.
qint64 roundedQuotient(qint64 n, qint64 d) {
    // Adds half the divisor before dividing: 7 / 2 is (14 + 2) / 4 = 4. Integer division cuts
    // towards zero, so the sign is taken off first and put back after; -7 / 2 gives -4.
    const qint64 magnitude = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

// n / d with one decimal, rounded as above; 0 when d is 0.
double oneDecimal(qint64 n, qint64 d) {
    // Scales by ten, rounds to a whole number and scales back: 10 / 3 becomes 100 / 3, rounded to
    // 33, then 3.3.
    return d <= 0 ? 0.0 : double(roundedQuotient(n * 10, d)) / 10.0;
}

// Shifts the sale's time to local time, takes the second of the day and divides by 3600: 06:30 UTC
// is 23400, plus 10800 is 34200, which is hour 9. Of equal hours the earlier wins, and a span
// without sales gives null. The offset and the day length are bound first, as their placeholders
// come before those of the span.
QJsonValue busiestHourOf(Database& db, const SalesSpan& span) {
    const auto row =
        db.one("SELECT ((s.sold_at + ?) % ?) / 3600 AS h, COUNT(*) AS n FROM sales s WHERE " +
                   span.where() + " AND s.kind = 'sale' GROUP BY h ORDER BY n DESC, h LIMIT 1",
               QVariantList{kEthiopiaOffset, kDaySeconds} + span.values());
    return row ? QJsonValue(row->value("h").toInt()) : QJsonValue();
}

// Ranks by income without tips, with the lower id first among equals. Cuts add up only rows of
// kind 'sale', while tips add up every counted row, so a tip given alone raises the tips but not
// the cuts. The limit is the last placeholder, hence appended after the span's values.
QJsonArray topStaffOf(Database& db, const SalesSpan& span) {
    QJsonArray out;
    for (const Row& row :
         db.all(countedSql("SELECT e.id, e.name, e.photo_url, SUM({income}) AS income, "
                           "SUM(s.kind = 'sale') AS n, SUM(s.tip_santim) AS tips "
                           "FROM sales s JOIN employees e ON e.id = s.employee_id "
                           "WHERE ") +
                    span.where() + " GROUP BY e.id ORDER BY income DESC, e.id LIMIT ?",
                span.values() << kListedStaff)) {
        const qint64 id = row.value("id").toLongLong();
        out.append(QJsonObject{{"id", id},
                               {"employee_id", id},
                               {"name", row.value("name").toString()},
                               {"photo_url", textOrNull(row.value("photo_url"))},
                               {"sales_santim", row.value("income").toLongLong()},
                               {"cuts", row.value("n").toLongLong()},
                               {"tips_santim", row.value("tips").toLongLong()}});
    }
    return out;
}

// What is still owed to each person, added up: their tips less what was handed out.
qint64 tipsOwedOf(Database& db, qint64 shop) {
    qint64 total = 0;
    // Each person is held at 0 before adding. With 500 owed to one and 200 too much handed to
    // another the total is 500, not 300.
    for (const qint64 v : tipsUnpaidByPerson(db, shop)) total += std::max<qint64>(0, v);
    return total;
}

// The query must have exactly one placeholder, for the shop.
qint64 countOf(Database& db, const char* query, qint64 shop) {
    return db.scalar(QString::fromUtf8(query), {shop}).toLongLong();
}

// The state of the set-up list: services, staff, accounts and unchecked are counts, while
// sms_phone and tin are yes or no. The phone counts as set up once any pairing code of the shop
// has been used, and a tax number made of blanks counts as missing.
QJsonObject setupOf(Database& db, qint64 shop) {
    const QString tin = db.scalar("SELECT tin FROM shops WHERE id = ?", {shop}).toString();
    return {
        {"services", countOf(db,
                             "SELECT COUNT(*) FROM items WHERE shop_id = ? AND active = 1 "
                             "AND deleted_at IS NULL",
                             shop)},
        {"staff",
         countOf(db, "SELECT COUNT(*) FROM employees WHERE shop_id = ? AND active = 1", shop)},
        {"accounts",
         countOf(db, "SELECT COUNT(*) FROM payment_accounts WHERE shop_id = ? AND active = 1",
                 shop)},
        {"sms_phone",
         countOf(db, "SELECT COUNT(*) FROM pairing_codes WHERE shop_id = ? AND used_at IS NOT NULL",
                 shop) > 0},
        {"tin", !tin.trimmed().isEmpty()},
        {"unchecked", countOf(db,
                              "SELECT COUNT(*) FROM items WHERE shop_id = ? AND active = 1 "
                              "AND deleted_at IS NULL AND needs_check = 1",
                              shop)},
    };
}

// Monday 0 ... Sunday 6, as the weekly hours are kept.
int weekdayIndex(QDate day) {
    // Qt numbers the days from Monday 1 to Sunday 7.
    return day.dayOfWeek() - 1;
}

// Who works today by their weekly hours, and who is away: time off first, then the weekly
// day off. A person without any weekly hours is not planned, so neither list has them.
std::pair<QJsonArray, QJsonArray> whoWorksOn(Database& db, qint64 shop, QDate day) {
    // Days are stored as year-month-day text, which sorts in date order, so the SQL can compare
    // them as strings.
    const QString iso = day.toString(Qt::ISODate);
    QJsonArray working;
    QJsonArray away;
    // There is at most one weekly_hours row per person and weekday, so the join gives one row per
    // employee. start_time is NULL both on a day off and for someone with no hours at all;
    // `planned` tells the two apart. Where several absences cover the day, the one recorded last
    // gives the status.
    for (const Row& row : db.all(
             "SELECT e.id, e.name, e.photo_url, h.start_time, h.end_time, "
             "(SELECT COUNT(*) FROM weekly_hours w WHERE w.employee_id = e.id) AS planned, "
             "(SELECT t.kind FROM time_off t WHERE t.employee_id = e.id AND t.start_day <= ? "
             "AND t.end_day >= ? ORDER BY t.id DESC LIMIT 1) AS away "
             "FROM employees e LEFT JOIN weekly_hours h ON h.employee_id = e.id AND h.weekday = ? "
             "WHERE e.shop_id = ? AND e.active = 1 ORDER BY h.start_time, e.id",
             {iso, iso, weekdayIndex(day), shop})) {
        const qint64 id = row.value("id").toLongLong();
        const QString name = row.value("name").toString();
        // Tested before the hours: someone on sick leave is away even on a weekday they would
        // normally work.
        if (!row.value("away").isNull()) {
            away.append(QJsonObject{
                {"employee_id", id}, {"name", name}, {"status", row.value("away").toString()}});
        } else if (!row.value("start_time").isNull()) {
            working.append(QJsonObject{{"employee_id", id},
                                       {"name", name},
                                       {"photo_url", textOrNull(row.value("photo_url"))},
                                       {"start", row.value("start_time").toString()},
                                       {"end", row.value("end_time").toString()}});
        } else if (row.value("planned").toLongLong() > 0) {
            // Has weekly hours, but none for this weekday.
            away.append(QJsonObject{{"employee_id", id}, {"name", name}, {"status", "weekly_off"}});
        }
    }
    return {working, away};
}

// Open to the owner only. Nearly all figures are worked out from the sales tables on each call,
// and several helpers read the same span, so the cards of one reply agree on what the period is.
HttpResponse dashboard(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    const QString daysText = r.queryValue(QStringLiteral("days"), QStringLiteral("7"));
    if (daysText != u"7" && daysText != u"30")
        return HttpResponse::validation(QString::fromUtf8(ZAMO_TR_NOOP("The days are 7 or 30")),
                                        {QStringLiteral("query"), QStringLiteral("days")});
    const int days = daysText.toInt();
    Database& db = server.db();
    // Has to come before periodMoney reads the months further down, so that bills it records are
    // already part of those figures.
    makeDueBills(server, *shop);

    // The Ethiopian calendar day, which begins at 21:00 UTC of the day before; the UTC date would
    // be one behind for the first three hours of each local day.
    const QDate today = ethiopianDayOf(server.now());
    // Today is one of the days, so 7 days start six days ago.
    const QDate periodStart = today.addDays(1 - days);
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate previousMonthStart = monthStart.addMonths(-1);
    // One read serves the chart, the month, today and yesterday. Either start can be the earlier:
    // on 1 March after a February of 28 days, 30 days reach back to 31 January, before the
    // previous month begins.
    const auto byDay = salesByDay(db, *shop, std::min(periodStart, previousMonthStart), today);

    QJsonArray dayList;
    // Walks the calendar and not the map, so a day without sales still gets its entry with zeros
    // and the chart has no gaps.
    for (QDate d = periodStart; d <= today; d = d.addDays(1)) {
        const SaleTotals f = byDay.value(dayNumber(d));
        dayList.append(QJsonObject{
            {"day", d.toString(Qt::ISODate)}, {"income_santim", f.income}, {"sales", f.sales}});
    }
    const SaleTotals period = sumOfDays(byDay, periodStart, today);
    const SaleTotals month = sumOfDays(byDay, monthStart, today);
    const SaleTotals todays = byDay.value(dayNumber(today));
    const SaleTotals yesterdays = byDay.value(dayNumber(today.addDays(-1)));
    // Runs from the start of the first day to the start of tomorrow, which takes in the whole of
    // today.
    const SalesSpan span{*shop, ethiopianDayStart(periodStart),
                         ethiopianDayStart(today.addDays(1))};
    const auto [working, away] = whoWorksOn(db, *shop, today);

    // The figures cover different times. Busiest hour, methods, top lists and unassigned payments
    // follow the chosen 7 or 30 days; month_* and money_month run from the first of the month to
    // today. The sales to review, tips owed and credit owed have no period at all, so an old open
    // item still shows.
    QJsonObject reply{
        {"days", dayList},
        {"period_income_santim", period.income},
        {"period_sales", period.sales},
        {"month_income_santim", month.income},
        {"month_sales", month.sales},
        {"busiest_hour", busiestHourOf(db, span)},
        {"money_month", periodMoney(db, *shop, monthStart, today)},
        {"money_prev_month", periodMoney(db, *shop, previousMonthStart, monthStart.addDays(-1))},
        {"period_by_method_santim", salesByMethod(db, span)},
        {"top_staff", topStaffOf(db, span)},
        {"top_services", itemsSold(db, span, kListedBestSellers)},
        {"working_today", working},
        {"away_today", away},
        {"today_income_santim", todays.income},
        {"yesterday_income_santim", yesterdays.income},
        {"today_sales", todays.sales},
        {"today_tips_santim", todays.tips},
        {"unassigned_payments", notCounted(db, span).unassignedPayments},
        {"to_review", countOf(db,
                              "SELECT COUNT(*) FROM sales WHERE shop_id = ? "
                              "AND status = 'flagged' AND review IS NULL",
                              *shop)},
        {"tips_owed_santim", tipsOwedOf(db, *shop)},
        // The bookings' counts are not worked out here yet; online orders, offers and sellers
        // have no records on this server.
        {"bookings_requested", 0},
        {"orders_new", 0},
        {"orders_open", 0},
        {"offers_pending", 0},
        {"seller_requests", 0},
        {"staff_requests", countOf(db,
                                   "SELECT COUNT(*) FROM time_off_requests q JOIN employees e "
                                   "ON e.id = q.employee_id WHERE q.shop_id = ? "
                                   "AND q.status = 'pending' AND e.active = 1",
                                   *shop)},
        {"bookings_today", 0},
        {"credit_owed_santim", creditOwedTotal(db, *shop)},
        {"setup", setupOf(db, *shop)},
        {"vertical", db.scalar("SELECT vertical FROM shops WHERE id = ?", {*shop}).toString()},
    };
    return HttpResponse::json(200, reply);
}

// --- the demo's history

struct PastLine {
    qint64 id;
    QString name;
    // In santim, like the bill it is added into.
    qint64 price;
};

// Qt writes a plain local time without its offset. Converting it to a fixed offset first puts the
// offset into the text, so it names one exact moment. The offset is the one of the machine's own
// time zone.
QString isoLocalOf(qint64 seconds) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// A verified sale of one or two items, paid in cash or by a Telebirr or CBE payment that the
// shop phone forwarded (recorded as matched, without a reference, so no receipt names it).
void insertPastSale(Database& db, qint64 shop, qint64 employee, const QList<PastLine>& lines,
                    const QString& method, qint64 soldAt, const QString& ref) {
    // The bill is the sum of the lines and is also written as the amount paid, with a tip of 0, so
    // the whole sum is the shop's income.
    qint64 bill = 0;
    for (const PastLine& line : lines) bill += line.price;
    const QString at = isoLocalOf(soldAt);
    // Stays null for cash, which leaves payment_id NULL. Otherwise the payment has to be inserted
    // before the sale, because the sale stores its id.
    QVariant payment;
    if (method != u"cash")
        payment = db.insert(
            "INSERT INTO payments (shop_id, provider, amount_santim, payer_name, status, "
            "received_at) VALUES (?, ?, ?, 'Customer', 'matched', ?)",
            {shop, method, bill, at});
    // The sale itself says only 'cash' or 'scan'; whether it was telebirr or cbe is read from the
    // provider of the linked payment.
    const qint64 sale = db.insert(
        "INSERT INTO sales (shop_id, client_ref, employee_id, kind, method, status, bill_santim, "
        "paid_santim, tip_santim, payment_id, sold_at, created_at, received_at, reply) "
        "VALUES (?, ?, ?, 'sale', ?, 'verified', ?, ?, 0, ?, ?, ?, ?, '{}')",
        {shop, ref, employee, method == u"cash" ? QStringLiteral("cash") : QStringLiteral("scan"),
         bill, bill, payment, soldAt, at, at});
    // Positions start at 1. The item's cost is copied into the line, so a later change to the item
    // leaves this sale's cost as it was.
    int position = 0;
    for (const PastLine& line : lines)
        db.exec(
            "INSERT INTO sale_lines (sale_id, position, service_id, name, price_santim, qty, "
            "cost_santim) VALUES (?, ?, ?, ?, ?, 1, (SELECT cost_santim FROM items WHERE id = ?))",
            {sale, ++position, line.id, line.name, line.price, line.id});
}

}  // namespace

// Shifts to local time and divides by the length of a day, rounding down. 75600 (21:00 UTC on 1
// January 1970) plus 10800 is 86400, so it is already 2 January. Plain division would round times
// before 1970 towards zero, hence the second branch: a local value of -1 gives day -1, 31 December
// 1969.
QDate ethiopianDayOf(qint64 secondsSinceEpoch) {
    const qint64 local = secondsSinceEpoch + kEthiopiaOffset;
    const qint64 days =
        local >= 0 ? local / kDaySeconds : -((kDaySeconds - 1 - local) / kDaySeconds);
    return kEpochDay.addDays(days);
}

// The inverse of ethiopianDayOf for the first second of a day: day number 1 gives 86400 - 10800 =
// 75600. The end of a day is the start of the next one.
qint64 ethiopianDayStart(QDate day) {
    return dayNumber(day) * kDaySeconds - kEthiopiaOffset;
}

// Sales on the days first to last by the shop's active barbers, each on the days their weekly
// hours have them in and not away, about perWeekday a day and nearly twice that on Saturdays
// and Sundays, between 09:00 and 19:00; none later than notAfter. The same seed makes the
// same sales, so a benchmark measures the same shop each time.
void fillSalesHistory(Database& db, qint64 shop, QDate first, QDate last, int perWeekday,
                      quint32 seed, qint64 notAfter) {
    // Barbers and items are later picked by their index in these lists, so the ORDER BY is part of
    // what makes the same seed give the same sales.
    QList<qint64> barbers;
    for (const Row& row : db.all("SELECT id FROM employees WHERE shop_id = ? AND active = 1 "
                                 "AND role = 'barber' ORDER BY id",
                                 {shop}))
        barbers << row.value("id").toLongLong();
    QList<PastLine> items;
    for (const Row& row :
         db.all("SELECT id, name, price_santim FROM items WHERE shop_id = ? AND active = 1 "
                "AND deleted_at IS NULL ORDER BY position, id",
                {shop}))
        items << PastLine{row.value("id").toLongLong(), row.value("name").toString(),
                          row.value("price_santim").toLongLong()};
    // Without this the draws below would index into an empty list.
    if (barbers.isEmpty() || items.isEmpty()) return;
    // Holds only weekdays that have a row without times. A barber without any weekly hours has no
    // entry here and counts as present every day, unlike in whoWorksOn, which leaves such a person
    // out.
    QSet<QString> offDays;  // "employee:weekday"
    for (const Row& row :
         db.all("SELECT h.employee_id, h.weekday FROM weekly_hours h JOIN employees e "
                "ON e.id = h.employee_id WHERE e.shop_id = ? AND h.start_time IS NULL",
                {shop}))
        offDays << row.value("employee_id").toString() + u':' + row.value("weekday").toString();

    // One generator serves the whole run and each draw moves it on. Adding, removing or reordering
    // a draw anywhere below changes every sale that follows.
    QRandomGenerator random(seed);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        QList<qint64> present;
        for (const qint64 b : barbers) {
            const bool off =
                offDays.contains(QString::number(b) + u':' + QString::number(weekdayIndex(day)));
            const bool away =
                db.scalar(
                      "SELECT COUNT(*) FROM time_off WHERE employee_id = ? AND start_day <= ? "
                      "AND end_day >= ?",
                      {b, day.toString(Qt::ISODate), day.toString(Qt::ISODate)})
                    .toLongLong() > 0;
            if (!off && !away) present << b;
        }
        // If everyone is off, all barbers stand in, so no day of the history is left without
        // someone to sell.
        if (present.isEmpty()) present = barbers;
        const bool weekend = day.dayOfWeek() >= 6;
        // Whole numbers: 7 on a weekday becomes 63 / 5 = 12 at the weekend.
        const int base = weekend ? perWeekday * 9 / 5 : perWeekday;
        // Varies the count around the base. For 7 it is 7 plus 0 to 2, less 1, so 6 to 8 sales;
        // for a weekend base of 12 it is 12 plus 0 to 4, less 2, so 10 to 14. At least one sale is
        // planned even for a very small base.
        const int count = std::max(1, base + int(random.bounded(base / 3 + 1)) - base / 6);
        const qint64 opening = ethiopianDayStart(day) + 9 * 3600;
        for (int n = 0; n < count; ++n) {
            // Up to 35999 seconds after 09:00, so the latest possible time is 18:59:59.
            const qint64 at = opening + qint64(random.bounded(10 * 3600));
            // Skips this sale and goes on with the next, because the times are drawn in no order
            // and a later draw may still fall before the limit. The number n is used up all the
            // same, so the refs of a day cut short can have gaps.
            if (at > notAfter) continue;
            QList<PastLine> lines{items[int(random.bounded(qsizetype(items.size())))]};
            // About one sale in four gets a second item, which may be the same one again.
            if (random.bounded(4) == 0)
                lines << items[int(random.bounded(qsizetype(items.size())))];
            // Of twenty equal chances ten are cash, seven telebirr and three cbe: 50, 35 and 15
            // per cent.
            const quint32 pick = random.bounded(20);
            const QString method = pick < 10   ? QStringLiteral("cash")
                                   : pick < 17 ? QStringLiteral("telebirr")
                                               : QStringLiteral("cbe");
            // The ref is unique by day and number, so a day should be filled only once. Its
            // "demo-" beginning is also what topUpDashboardDemo looks for to recognise a demo
            // shop.
            insertPastSale(db, shop, present[int(random.bounded(qsizetype(present.size())))], lines,
                           method, at,
                           QStringLiteral("demo-day-%1-%2").arg(day.toString(Qt::ISODate)).arg(n));
        }
    }
}

namespace {

// The name must match an employee of the demo shop exactly, since the seeding finds the id by it.
struct DemoHours {
    const char* name;
    const char* start;
    const char* end;
    int dayOff;  // Monday 0 ... Sunday 6
};

const DemoHours kDemoHours[] = {
    {"Selam Tesfaye", "08:00", "17:00", 6}, {"Hanna Girma", "12:00", "20:00", 2},
    {"Dawit Alemu", "08:00", "14:00", 3},   {"Yonas Bekele", "08:30", "19:00", 0},
    {"Meron Haile", "09:00", "20:00", 1},   {"Samuel Girma", "09:00", "18:00", 4},
};

}  // namespace

// Adds one barber, weekly hours for six people, a sick day for today, and then past sales if there
// are none. The hours and the absence come before the sales because fillSalesHistory reads both to
// decide who was in.
void seedDashboardDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Must come before the loop: the table of hours names this barber too, and the look-up there
    // needs the row. The other five have to be there from earlier seeding, as weekly_hours does
    // not accept a missing employee.
    db.insert(
        "INSERT INTO employees (shop_id, name, role, active, created_at) "
        "VALUES (?, 'Samuel Girma', 'barber', 1, ?)",
        {shop, now});
    for (const DemoHours& h : kDemoHours) {
        const QVariant id = db.scalar("SELECT id FROM employees WHERE shop_id = ? AND name = ?",
                                      {shop, QString::fromUtf8(h.name)});
        // All seven days get a row, the day off with NULL times. fillSalesHistory recognises a day
        // off by exactly such a row.
        for (int day = 0; day < 7; ++day) {
            const bool off = day == h.dayOff;
            db.exec(
                "INSERT INTO weekly_hours (employee_id, weekday, start_time, end_time) "
                "VALUES (?, ?, ?, ?)",
                {id, day, off ? QVariant() : QString::fromUtf8(h.start),
                 off ? QVariant() : QString::fromUtf8(h.end)});
        }
    }
    const QDate today = ethiopianDayOf(server.now());
    const QString todayText = today.toString(Qt::ISODate);
    // Away for today only, so the dashboard has someone to show as sick. The id comes from the
    // SELECT, which is why the shop is bound twice, first as a value and last as a condition.
    db.insert(
        "INSERT INTO time_off (shop_id, employee_id, start_day, end_day, kind, created_at) "
        "SELECT ?, id, ?, ?, 'sick', ? FROM employees WHERE shop_id = ? AND name = 'Samuel Girma'",
        {shop, todayText, todayText, now, shop});
    // From the first of last month, so both money cards have a month behind them; today's
    // sales are the till's. Where an earlier part of the demo made a history, it stays alone.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    // Only sales before today count here, so sales already made today do not keep the history from
    // being filled.
    if (db.scalar("SELECT COUNT(*) FROM sales WHERE shop_id = ? AND sold_at < ?",
                  {shop, ethiopianDayStart(today)})
            .toLongLong() == 0)
        fillSalesHistory(db, shop, first, today.addDays(-1), 7, quint32(dayNumber(today)),
                         server.now());
}

// Brings a demo shop that was left alone for some days up to the present, so that the recent days
// of the chart are not empty.
void topUpDashboardDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    // A shop without a sale whose ref begins with "demo-" is left untouched. Past this check at
    // least one sale exists, so the MAX below has a value.
    if (shop <= 0 ||
        db.scalar("SELECT COUNT(*) FROM sales WHERE shop_id = ? AND client_ref LIKE 'demo-%'",
                  {shop})
                .toLongLong() == 0)
        return;
    const qint64 last =
        db.scalar("SELECT MAX(sold_at) FROM sales WHERE shop_id = ?", {shop}).toLongLong();
    const QDate today = ethiopianDayOf(server.now());
    // Starts on the day after the latest sale of any kind, so no day gets demo sales twice and the
    // refs do not repeat. If something was already sold today, `from` is tomorrow and nothing is
    // added. Otherwise today is filled too, but only up to the present moment, which is passed as
    // notAfter.
    const QDate from = ethiopianDayOf(last).addDays(1);
    if (from > today) return;
    // A long pause fills at most the chart's 30 days.
    fillSalesHistory(db, shop, std::max(from, today.addDays(-29)), today, 7,
                     quint32(dayNumber(today)), server.now());
}

// The fallback is a single day, used only when neither start nor end is given. With just one of
// them, the other reads as empty text and is refused by name.
OrReply<std::pair<QDate, QDate>> reportPeriodIn(const HttpRequest& r, QDate fallback) {
    if (!r.query.contains(QStringLiteral("start")) && !r.query.contains(QStringLiteral("end")))
        return std::pair{fallback, fallback};
    QDate days[2];
    const QString names[2] = {QStringLiteral("start"), QStringLiteral("end")};
    for (int i = 0; i < 2; ++i) {
        const QString text = r.queryValue(names[i]);
        days[i] = QDate::fromString(text, Qt::ISODate);
        // Exactly ten characters are asked for, so a day followed by a time is refused even where
        // Qt would read the day from it.
        if (text.size() != 10 || !days[i].isValid())
            return HttpResponse::validation(
                QString::fromUtf8(ZAMO_TR_NOOP("Must be a day such as 2025-03-07")),
                {QStringLiteral("query"), names[i]});
    }
    // daysTo leaves out the first day, so 365 means 366 days and is the most that passes. Start
    // and end on the same day give 0 and are fine.
    if (days[0] > days[1] || days[0].daysTo(days[1]) >= kLongestReport)
        return HttpResponse::validation(QString::fromUtf8(kBadPeriod),
                                        {QStringLiteral("query"), QStringLiteral("end")});
    return std::pair{days[0], days[1]};
}

// For callers that have not yet summed the lines and commission; it reads both for the same days
// and hands over to the longer form below.
QJsonArray staffAnalysis(Database& db, qint64 shop, QDate start, QDate end) {
    const SalesSpan span = SalesSpan::ofDays(shop, start, end);
    return staffAnalysis(db, shop, start, end, saleLineSums(db, span),
                         commissionByPerson(db, span));
}

// `lines` and `commission` must cover the same shop and days as start and end. They are taken as
// given, so sums of another period would stand beside this one's income unnoticed.
QJsonArray staffAnalysis(Database& db, qint64 shop, QDate start, QDate end,
                         const QList<LineSum>& lines, const QHash<qint64, qint64>& commission) {
    struct Person {
        qint64 id = 0;
        QString name;
        QVariant photo;
        SaleTotals sold;
        qint64 previous = 0;
        qint64 daysWithSales = 0;
        QDate bestDay;
        // -1 means no day seen yet. A day with income 0, such as one with only a tip, is still
        // greater and becomes the best day; someone without any day keeps -1 and gets null.
        qint64 bestIncome = -1;
        std::optional<int> busiestHour;
        QJsonArray topItems;
        qint64 scheduled = 0;
        qint64 sick = 0;
        qint64 leave = 0;
    };
    // Both ends count, so a single day has length 1.
    const qint64 length = start.daysTo(end) + 1;
    const SalesSpan span{shop, ethiopianDayStart(start), ethiopianDayStart(end.addDays(1))};
    // The stretch of equal length directly before: for 8 to 14 March it is 1 to 7 March. It ends
    // where the period starts, so no sale falls in both.
    const SalesSpan before{shop, ethiopianDayStart(start.addDays(-length)), span.from};

    // Sorted by id, which later decides the order of people with equal income.
    QMap<qint64, Person> people;
    // Whoever sold in the period, and whoever was planned to work in it.
    for (const Row& row :
         db.all("SELECT e.id, e.name, e.photo_url FROM employees e WHERE e.shop_id = ? AND ("
                "EXISTS (SELECT 1 FROM sales s WHERE s.employee_id = e.id AND " +
                    span.where() +
                    ") OR (e.active = 1 AND EXISTS (SELECT 1 FROM weekly_hours h "
                    "WHERE h.employee_id = e.id AND h.start_time IS NOT NULL)))",
                QVariantList{shop} + span.values())) {
        Person p;
        p.id = row.value("id").toLongLong();
        p.name = row.value("name").toString();
        p.photo = row.value("photo_url");
        people.insert(p.id, p);
    }
    // One read holds each person's sales by day and by hour, and everything in the loop below
    // comes from it.
    const QHash<qint64, PersonSales> sold = salesByPerson(db, span);
    for (auto it = people.begin(); it != people.end(); ++it) {
        const auto found = sold.constFind(it.key());
        // Someone planned to work who sold nothing stays in the list with zeros.
        if (found == sold.cend()) continue;
        for (auto day = found->byDay.cbegin(); day != found->byDay.cend(); ++day) {
            it->sold.income += day->income;
            it->sold.sales += day->sales;
            it->sold.tips += day->tips;
            // A day that brought only a tip has no sale and does not lower the average of sales
            // per day.
            if (day->sales > 0) ++it->daysWithSales;
            // The first of the best days counts.
            if (day->income > it->bestIncome) {
                it->bestIncome = day->income;
                it->bestDay = kEpochDay.addDays(day.key());
            }
        }
        // The hour with the most sales; the earliest of equals.
        const auto& hours = found->salesByHour;
        // max_element returns the first of equal values, and its distance from the start is the
        // hour. A largest value of 0 means there was no sale, so the hour stays null.
        const auto busiest = std::max_element(hours.begin(), hours.end());
        if (*busiest > 0) it->busiestHour = int(busiest - hours.begin());
    }
    for (const Row& row : db.all(countedSql("SELECT s.employee_id AS e, SUM({income}) AS income "
                                            "FROM sales s WHERE ") +
                                     before.where() + " GROUP BY e",
                                 before.values())) {
        // Looked up with find, because the index operator would add an empty person for anyone who
        // sold only in the earlier period.
        auto it = people.find(row.value("e").toLongLong());
        if (it != people.end()) it->previous = row.value("income").toLongLong();
    }
    // Each person's best sellers: most sold first, then by item id (null first), as SQL orders.
    QList<const LineSum*> byPerson;
    // Holds pointers into the caller's list, so that sorting does not copy the sums; the list must
    // not change while they are in use.
    for (const LineSum& sum : lines) byPerson << &sum;
    // Groups by person first, which lets the loop below take the first rows it meets for each one.
    std::stable_sort(byPerson.begin(), byPerson.end(), [](const LineSum* a, const LineSum* b) {
        if (a->person != b->person) return a->person < b->person;
        if (a->qty != b->qty) return a->qty > b->qty;
        // When both are null neither comes first, as a sort comparison must not put equal elements
        // before each other.
        if (a->item.isNull() || b->item.isNull()) return a->item.isNull() && !b->item.isNull();
        return a->item.toLongLong() < b->item.toLongLong();
    });
    for (const LineSum* sum : std::as_const(byPerson)) {
        auto it = people.find(sum->person);
        // The rows arrive best first, so the first three per person are the ones wanted and the
        // rest are passed over.
        if (it != people.end() && it->topItems.size() < kTopItemsPerPerson)
            it->topItems.append(QJsonObject{{"name", sum->name}, {"qty", sum->qty}});
    }
    // The days their weekly hours have them in, less the days they were away; sick days and
    // leave within the period.
    QHash<qint64, QSet<int>> workdays;
    for (const Row& row : db.all("SELECT h.employee_id, h.weekday FROM weekly_hours h JOIN "
                                 "employees e ON e.id = h.employee_id WHERE e.shop_id = ? "
                                 "AND h.start_time IS NOT NULL",
                                 {shop}))
        workdays[row.value("employee_id").toLongLong()] << row.value("weekday").toInt();
    // Any absence that overlaps the period is selected: it begins by the last day and ends no
    // earlier than the first.
    QHash<qint64, QList<std::pair<QDate, QDate>>> absences;
    for (const Row& row :
         db.all("SELECT employee_id, kind, start_day, end_day FROM time_off WHERE shop_id = ? "
                "AND start_day <= ? AND end_day >= ?",
                {shop, end.toString(Qt::ISODate), start.toString(Qt::ISODate)})) {
        auto it = people.find(row.value("employee_id").toLongLong());
        if (it == people.end()) continue;
        // Cut to the period: an absence from 28 February to 3 March counts three days in a report
        // on March.
        const QDate from =
            std::max(start, QDate::fromString(row.value("start_day").toString(), Qt::ISODate));
        const QDate to =
            std::min(end, QDate::fromString(row.value("end_day").toString(), Qt::ISODate));
        // A stored day that cannot be read as a date makes the whole absence drop out instead of
        // giving a wrong count.
        if (!from.isValid() || !to.isValid() || from > to) continue;
        const QString kind = row.value("kind").toString();
        // Only sick days and leave are counted here; they are calendar days, including weekdays
        // the person would not have worked. The kind 'off' adds to neither, but like the others it
        // goes into the absences and lowers the scheduled days.
        if (kind == u"sick") it->sick += from.daysTo(to) + 1;
        if (kind == u"leave") it->leave += from.daysTo(to) + 1;
        absences[it->id] << std::pair{from, to};
    }
    qint64 total = 0;
    // The total has to be complete before the shares are worked out, which is why ranking waits
    // for a loop of its own.
    for (Person& p : people) {
        total += p.sold.income;
        const QSet<int> in = workdays.value(p.id);
        // Without weekly hours there is nothing to schedule, and scheduled_days stays 0.
        if (in.isEmpty()) continue;
        const auto& off = absences[p.id];
        for (QDate d = start; d <= end; d = d.addDays(1)) {
            const bool away = std::any_of(off.begin(), off.end(), [&](const auto& range) {
                return range.first <= d && d <= range.second;
            });
            // For someone in from Monday to Saturday, a full week gives 6; with one sick Tuesday
            // it gives 5. Days covered by two absences are taken off once.
            if (in.contains(weekdayIndex(d)) && !away) ++p.scheduled;
        }
    }

    QList<Person> ranked = people.values();
    // The sort is stable and the people come in by id, so equal incomes keep the lower id first.
    // They still get different ranks.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Person& a, const Person& b) {
        return a.sold.income > b.sold.income;
    });
    QJsonArray out;
    int rank = 0;
    for (const Person& p : ranked) {
        const qint64 sales = p.sold.sales;
        // The change is null when the period before had no income: 1200 after 1000 gives 20, but
        // nothing can be compared with 0. The share is of the listed people's income and is 0 when
        // that is 0. The average sale is cut to whole santim, and sales per day divides by the
        // days with a sale, not by the length of the period.
        out.append(QJsonObject{
            {"rank", ++rank},
            {"employee_id", p.id},
            {"name", p.name},
            {"photo_url", textOrNull(p.photo)},
            {"income_santim", p.sold.income},
            {"change_pct", p.previous > 0 ? QJsonValue(roundedQuotient(
                                                (p.sold.income - p.previous) * 100, p.previous))
                                          : QJsonValue()},
            {"share_pct", oneDecimal(p.sold.income * 100, total)},
            {"sales", sales},
            {"avg_sale_santim", sales > 0 ? p.sold.income / sales : 0},
            {"sales_per_day", oneDecimal(sales, p.daysWithSales)},
            {"days_with_sales", p.daysWithSales},
            {"scheduled_days", p.scheduled},
            {"tips_santim", p.sold.tips},
            {"commission_santim", commission.value(p.id)},
            {"best_day", p.bestIncome >= 0
                             ? QJsonValue(QJsonObject{{"day", p.bestDay.toString(Qt::ISODate)},
                                                      {"income_santim", p.bestIncome}})
                             : QJsonValue()},
            {"busiest_hour", p.busiestHour ? QJsonValue(*p.busiestHour) : QJsonValue()},
            {"sick_days", p.sick},
            {"leave_days", p.leave},
            {"top_items", p.topItems},
        });
    }
    return out;
}

// Both tables refer to employees, and time_off to shops as well. The check on weekday matches
// weekdayIndex, and the kinds are the values that whoWorksOn passes on as a status and
// staffAnalysis counts.
void dashboardSchema(Database& db) {
    // A person's regular week, as PUT /employees/{id}/week writes it: one row per weekday
    // (Monday 0 ... Sunday 6); a day without times is the weekly day off.
    db.exec(R"(CREATE TABLE weekly_hours (
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        weekday INTEGER NOT NULL CHECK (weekday BETWEEN 0 AND 6),
        start_time TEXT,
        end_time TEXT,
        PRIMARY KEY (employee_id, weekday)))");
    // Days off, sick days and leave, as POST /time-off records them; both days included.
    db.exec(R"(CREATE TABLE time_off (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        start_day TEXT NOT NULL,
        end_day TEXT NOT NULL,
        kind TEXT NOT NULL CHECK (kind IN ('off', 'sick', 'leave')),
        note TEXT,
        created_at TEXT NOT NULL))");
    // Serves the look-ups of one person's absences on a day, in whoWorksOn and fillSalesHistory.
    db.exec("CREATE INDEX time_off_employee ON time_off (employee_id, start_day)");
    // Serves staffAnalysis, which reads the absences of the whole shop for a period.
    db.exec("CREATE INDEX time_off_shop ON time_off (shop_id, start_day)");
}

void registerDashboardRoutes(LocalServer& server) {
    // The server is captured by reference and has to outlive the route.
    server.router().get(
        "/dashboard", [&server](const HttpRequest& request) { return dashboard(server, request); });
}

}  // namespace zamo::local
