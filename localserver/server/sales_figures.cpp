/*
 * Turns the stored sales, payments and tip payouts into money and count figures, in whole santim.
 * A SalesSpan supplies both a WHERE text and the values for its placeholders, and most queries put
 * their own SELECT in front and bind the two together. The two fragments filled in by countedSql
 * keep one meaning of a counted sale and of income across those queries. Some figures are grouped
 * by SQL, while the larger ones are read row by row and summed in hashes here. Line sums are made
 * once by saleLineSums and can then be folded by item and ranked without reading the database
 * again.
 */
#include "server/sales_figures.h"

#include <algorithm>

#include "routes/dashboard.h"
#include "server/database.h"

namespace zamo::local {

namespace {

// Added to a UTC time before dividing into days, so that a day starts at midnight three hours
// ahead of UTC.
constexpr qint64 kEthiopiaOffset = 3 * 3600;
constexpr qint64 kDaySeconds = 24 * 3600;
const QDate kEpochDay(1970, 1, 1);

// IS NOT treats null as a plain value, so a sale with no review stays counted; with <> the
// comparison would be null and the sale would drop out. Both fragments name the alias s, so a
// query using them must call its sales table s.
const char* const kCounted = "s.status = 'verified' AND s.review IS NOT 'voided'";
// There are no parentheses around the subtraction, so the placeholder must stand alone, as inside
// SUM( ) or after THEN, and not next to a stronger operator such as *.
const char* const kIncome = "s.paid_santim - s.tip_santim";

}  // namespace

// Plain text replacement: a text without the placeholders passes through unchanged, and ? marks
// are left for binding.
QString countedSql(const char* text) {
    return QString::fromUtf8(text)
        .replace(QLatin1String("{counted}"), QLatin1String(kCounted))
        .replace(QLatin1String("{income}"), QLatin1String(kIncome));
}

// Both days are included: the end is the start of the day after last, and the query takes times
// strictly before it. With first equal to last the span is that one whole day.
SalesSpan SalesSpan::ofDays(qint64 shop, QDate first, QDate last) {
    return {shop, ethiopianDayStart(first), ethiopianDayStart(last.addDays(1))};
}

// The order of the ? marks here must match values() exactly: shop, from, to, then the employee if
// there is one. Conditions are joined by AND alone, so a caller can append more with AND.
QString SalesSpan::where() const {
    QString text = countedSql("s.shop_id = ? AND s.sold_at >= ? AND s.sold_at < ? AND {counted}");
    if (employee) text += QLatin1String(" AND s.employee_id = ?");
    return text;
}

// A query with ? marks of its own ahead of where() must put their values before these, as
// salesByDay does with the offset and the day length.
QVariantList SalesSpan::values() const {
    QVariantList out{shop, from, to};
    if (employee) out << *employee;
    return out;
}

// 1970-01-01 gives 0 and 1970-01-02 gives 1, the same number the SQL in salesByDay gets by
// dividing shifted seconds by 86400.
qint64 dayNumber(QDate day) {
    return kEpochDay.daysTo(day);
}

// The integer division gives the shop's day: a sale at 75600 (21:00 UTC) becomes 75600 + 10800 =
// 86400, which is day 1, not day 0. A comparison is 0 or 1 in SQLite, so summing s.kind = 'sale'
// counts the sales proper. A day without counted sales has no entry.
QHash<qint64, SaleTotals> salesByDay(Database& db, qint64 shop, QDate first, QDate last) {
    QHash<qint64, SaleTotals> out;
    const SalesSpan span = SalesSpan::ofDays(shop, first, last);
    for (const Row& row :
         db.all(countedSql("SELECT (s.sold_at + ?) / ? AS d, SUM({income}) AS income, "
                           "SUM(s.kind = 'sale') AS n, SUM(s.tip_santim) AS tips FROM sales s "
                           "WHERE ") +
                    span.where() + " GROUP BY d",
                QVariantList{kEthiopiaOffset, kDaySeconds} + span.values()))
        out.insert(row.value("d").toLongLong(),
                   {row.value("income").toLongLong(), row.value("n").toLongLong(),
                    row.value("tips").toLongLong()});
    return out;
}

// Lets one salesByDay result serve several shorter periods. Both ends are included, and a first
// after last gives zeros.
SaleTotals sumOfDays(const QHash<qint64, SaleTotals>& byDay, QDate first, QDate last) {
    SaleTotals sum;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // value() returns zeros for a day without an entry and, unlike operator[], adds nothing to
        // the hash.
        const SaleTotals f = byDay.value(dayNumber(d));
        sum.income += f.income;
        sum.sales += f.sales;
        sum.tips += f.tips;
    }
    return sum;
}

// SUM over no rows is null in SQL, hence the COALESCE around each sum: an empty span gives zeros.
SaleTotals salesTotals(Database& db, const SalesSpan& span) {
    const auto row =
        db.one(countedSql("SELECT COALESCE(SUM({income}), 0) AS income, "
                          "COALESCE(SUM(s.kind = 'sale'), 0) AS n, "
                          "COALESCE(SUM(s.tip_santim), 0) AS tips FROM sales s WHERE ") +
                   span.where(),
               span.values());
    if (!row) return {};
    return {row->value("income").toLongLong(), row->value("n").toLongLong(),
            row->value("tips").toLongLong()};
}

// The LEFT JOIN keeps sales that have no payment row. For those p.provider is null, and IS NOT
// 'cbe' is then true, which is what puts them under telebirr; <> would lose them from all three
// sums. Both tables are aliased, so the columns in where() stay tied to the sale.
QJsonObject salesByMethod(Database& db, const SalesSpan& span) {
    // A receipt sale without the payment's record (one typed before the SMS came) counts as
    // Telebirr, the provider most receipts are of. One row of sums: grouping a year's sales by
    // method sorted them all first.
    const auto row = db.one(
        countedSql("SELECT COALESCE(SUM(CASE WHEN s.method = 'cash' THEN {income} END), 0) "
                   "AS cash, COALESCE(SUM(CASE WHEN s.method <> 'cash' AND p.provider = 'cbe' "
                   "THEN {income} END), 0) AS cbe, COALESCE(SUM(CASE WHEN s.method <> 'cash' "
                   "AND p.provider IS NOT 'cbe' THEN {income} END), 0) AS telebirr FROM sales s "
                   "LEFT JOIN payments p ON p.id = s.payment_id WHERE ") +
            span.where(),
        span.values());
    if (!row) return {{"telebirr", 0}, {"cbe", 0}, {"cash", 0}};
    return {{"telebirr", row->value("telebirr").toLongLong()},
            {"cbe", row->value("cbe").toLongLong()},
            {"cash", row->value("cash").toLongLong()}};
}

namespace {

// The value of key, -1 when it was not there yet.
template <class Key>
qsizetype& indexIn(QHash<Key, qsizetype>& hash, const Key& key) {
    auto it = hash.find(key);
    if (it == hash.end()) it = hash.insert(key, -1);
    return *it;
}

}  // namespace

// Each line is added to the sum of its person and item, found through a hash that holds positions
// in a list. Positions are used because the list may move its elements as it grows. Tips on their
// own are left out by the kind condition.
QList<LineSum> saleLineSums(Database& db, const SalesSpan& span) {
    // Summed here rather than grouped by SQL: sorting a year's lines into their groups cost
    // SQLite twice what reading them does.
    struct Sum {
        LineSum line;
        QByteArray name;  // as stored, for SQL's MAX, which compares the UTF-8 bytes
    };
    QList<Sum> sums;
    QHash<std::pair<qint64, qint64>, qsizetype> at;  // (person, item) -> its sum in sums
    QHash<qint64, qsizetype> noItemAt;               // person -> the sum of their lines of no item
    db.eachRow(
        "SELECT s.employee_id, l.service_id, l.name, l.qty, l.price_santim, "
        "l.cost_santim FROM sales s JOIN sale_lines l ON l.sale_id = s.id WHERE " +
            span.where() + " AND s.kind = 'sale'",
        span.values(), [&](const RawRow& row) {
            const qint64 person = row.integer(0);
            // Lines of no item have their own hash, so they cannot be mixed with an item whatever
            // number its id is.
            const bool noItem = row.isNull(1);
            const qint64 item = row.integer(1);
            qsizetype& index = noItem ? indexIn(noItemAt, person) : indexIn(at, {person, item});
            const QByteArrayView name = row.text(2);
            // First line of this person and item: index is a reference into the hash, so setting
            // it here also records the position for later lines.
            if (index < 0) {
                index = sums.size();
                Sum sum;
                sum.line.person = person;
                if (!noItem) sum.line.item = item;
                sum.name = name.toByteArray();
                sums << sum;
            }
            // Taken only after the append above, which could have moved the elements.
            Sum& sum = sums[index];
            // Keeps the largest name by bytes, so the result does not depend on the order the rows
            // come in. The view owns no text, so toByteArray makes the copy that is kept.
            if (sum.name < name) sum.name = name.toByteArray();
            const qint64 qty = row.integer(3);
            const qint64 santim = qty * row.integer(4);
            sum.line.qty += qty;
            sum.line.santim += santim;
            // An unknown cost is kept apart rather than taken as zero. Three pieces at 2000 with a
            // cost of 1500 add 6000 to santim and 4500 to cost; with a null cost they add 6000 to
            // both santim and noCostSantim, and nothing to cost.
            if (row.isNull(5)) {
                sum.line.noCostQty += qty;
                sum.line.noCostSantim += santim;
            } else {
                sum.line.cost += row.integer(5) * qty;
            }
        });
    // In the order SQL's grouping gave: by person, then by item with null first.
    std::sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) {
        if (a.line.person != b.line.person) return a.line.person < b.line.person;
        // Two nulls compare as equal, as std::sort requires: neither may come before the other.
        if (a.line.item.isNull() || b.line.item.isNull())
            return a.line.item.isNull() && !b.line.item.isNull();
        return a.line.item.toLongLong() < b.line.item.toLongLong();
    });
    QList<LineSum> out;
    out.reserve(sums.size());
    for (Sum& sum : sums) {
        // Names are decoded once per sum here, not once per line read.
        sum.line.name = QString::fromUtf8(sum.name);
        out << std::move(sum.line);
    }
    return out;
}

namespace {

// SQL orders null before every number.
bool itemBefore(const QVariant& a, const QVariant& b) {
    // False when both are null, which keeps this a valid ordering for std::sort.
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    return a.toLongLong() < b.toLongLong();
}

// SQLite compares texts by their UTF-8 bytes.
bool nameBefore(const QString& a, const QString& b) {
    // QString's own < compares UTF-16 units, which orders characters beyond U+FFFF differently:
    // U+1F600 comes before U+FF01 there, but after it in UTF-8.
    return a.toUtf8() < b.toUtf8();
}

}  // namespace

// Folds away the person: two people with 2 and 3 pieces of item 7 become one sum of 5.
QList<LineSum> sumsByItem(const QList<LineSum>& lines) {
    QList<LineSum> out;
    QHash<qint64, qsizetype> at;  // item id -> its sum in out
    qsizetype none = -1;          // the sum of the lines of no item
    for (const LineSum& line : lines) {
        qsizetype index = -1;
        if (line.item.isNull()) {
            index = none;
        } else if (const auto it = at.constFind(line.item.toLongLong()); it != at.cend()) {
            index = *it;
        }
        if (index < 0) {
            // The first sum of an item is copied whole, so the loop must go on to the next line
            // here; falling through would add it twice.
            LineSum sum = line;
            sum.person = 0;
            index = out.size();
            out << sum;
            if (line.item.isNull())
                none = index;
            else
                at.insert(line.item.toLongLong(), index);
            continue;
        }
        LineSum& sum = out[index];
        if (nameBefore(sum.name, line.name)) sum.name = line.name;
        sum.qty += line.qty;
        sum.santim += line.santim;
        sum.noCostQty += line.noCostQty;
        sum.noCostSantim += line.noCostSantim;
        sum.cost += line.cost;
    }
    std::sort(out.begin(), out.end(),
              [](const LineSum& a, const LineSum& b) { return itemBefore(a.item, b.item); });
    return out;
}

QJsonArray itemsSold(const QList<LineSum>& lines, std::optional<int> limit) {
    QList<LineSum> items = sumsByItem(lines);
    // Equal quantities are ranked by money, and what is still equal stays in item id order because
    // the sort is stable. That keeps the choice the same from run to run when a limit cuts through
    // a tie.
    std::stable_sort(items.begin(), items.end(), [](const LineSum& a, const LineSum& b) {
        if (a.qty != b.qty) return a.qty > b.qty;
        return a.santim > b.santim;
    });
    if (limit && *limit >= 0) items = items.mid(0, *limit);  // as SQL, a negative LIMIT is none
    QJsonArray out;
    for (const LineSum& i : std::as_const(items))
        out.append(QJsonObject{{"name", i.name}, {"qty", i.qty}, {"santim", i.santim}});
    return out;
}

// A caller that needs other figures from the same lines can call saleLineSums once and use the
// other overload.
QJsonArray itemsSold(Database& db, const SalesSpan& span, std::optional<int> limit) {
    return itemsSold(saleLineSums(db, span), limit);
}

// Rows arrive in no set order; operator[] starts a person or a day at zeros the first time it is
// met.
QHash<qint64, PersonSales> salesByPerson(Database& db, const SalesSpan& span) {
    QHash<qint64, PersonSales> out;
    // Summed here rather than grouped by SQL: two groupings of a year's sales each sorted them.
    db.eachRow(countedSql("SELECT s.employee_id, s.sold_at + ?, {income}, s.kind = 'sale', "
                          "s.tip_santim FROM sales s WHERE ") +
                   span.where(),
               QVariantList{kEthiopiaOffset} + span.values(), [&](const RawRow& row) {
                   const qint64 at = row.integer(1);  // in the shop's time
                   PersonSales& person = out[row.integer(0)];
                   // With at = 100000 the day is 1 and the remainder 13600, which falls in hour 3.
                   // The hour index stays within 0 to 23 as long as the shifted time is not
                   // negative.
                   SaleTotals& day = person.byDay[at / kDaySeconds];
                   day.income += row.integer(2);
                   day.tips += row.integer(4);
                   // A tip on its own has already added to the day's money and tips; it must not
                   // raise the sales counts.
                   if (row.integer(3) == 0) return;
                   ++day.sales;
                   ++person.salesByHour[(at % kDaySeconds) / 3600];
               });
    return out;
}

// The conditions are written out because where() admits verified sales alone. Their ? marks keep
// the order of span.values(), so the same values bind here.
NotCounted notCounted(Database& db, const SalesSpan& span) {
    const auto row =
        db.one(QStringLiteral("SELECT COALESCE(SUM(status = 'pending'), 0) AS pending, "
                              "COALESCE(SUM(status = 'flagged' AND review IS NULL), 0) AS flagged "
                              "FROM sales WHERE shop_id = ? AND status IN ('pending', 'flagged') "
                              "AND sold_at >= ? AND sold_at < ?") +
                   (span.employee ? QStringLiteral(" AND employee_id = ?") : QString()),
               span.values());
    NotCounted out;
    if (row) {
        out.pending = row->value("pending").toLongLong();
        out.flagged = row->value("flagged").toLongLong();
    }
    // Waiting payments are counted for the whole shop: neither the span's times nor its employee
    // narrows them.
    out.unassignedPayments =
        db.scalar("SELECT COUNT(*) FROM payments WHERE shop_id = ? AND status = 'waiting'",
                  {span.shop})
            .toLongLong();
    return out;
}

// Integer division drops the fraction: 999 at 5 % is 4995 / 100 = 49. A zero or negative income or
// rate gives 0.
qint64 commissionOfIncome(qint64 income, qint64 pct) {
    // Income is at most a year of sales, far inside what 64 bits hold times 100.
    return income > 0 && pct > 0 ? income * pct / 100 : 0;
}

// Income is summed per person before the rate is applied, so the cut happens once: two sales of
// 150 at 1 % give 300 / 100 = 3, where cutting each would give 1 + 1 = 2. The rate is the one in
// the staff record when this runs, also for past spans.
QHash<qint64, qint64> commissionByPerson(Database& db, const SalesSpan& span) {
    QHash<qint64, qint64> out;
    for (const Row& row :
         db.all(countedSql("SELECT s.employee_id AS e, e.commission_pct AS pct, "
                           "SUM({income}) AS income FROM sales s JOIN employees e "
                           "ON e.id = s.employee_id WHERE ") +
                    span.where() +
                    " AND s.kind = 'sale' AND e.commission_pct > 0 GROUP BY s.employee_id",
                span.values())) {
        out.insert(row.value("e").toLongLong(), commissionOfIncome(row.value("income").toLongLong(),
                                                                   row.value("pct").toLongLong()));
    }
    return out;
}

// Adds amounts already cut per person, so the total matches the people's figures; a rate applied
// to the shop's whole income could differ.
qint64 commissionTotal(const QHash<qint64, qint64>& byPerson) {
    qint64 total = 0;
    for (const qint64 v : byPerson) total += v;
    return total;
}

qint64 commissionTotal(Database& db, const SalesSpan& span) {
    return commissionTotal(commissionByPerson(db, span));
}

// Tips and payouts are summed by separate queries, since joining the two tables would repeat each
// tip for every payout. Someone paid in full stays in the result with 0, and payouts above the
// counted tips give a negative figure.
QHash<qint64, qint64> tipsUnpaidByPerson(Database& db, qint64 shop) {
    QHash<qint64, qint64> out;
    for (const Row& row :
         db.all(countedSql("SELECT s.employee_id AS e, SUM(s.tip_santim) AS tips FROM sales s "
                           "WHERE s.shop_id = ? AND {counted} AND s.tip_santim > 0 "
                           "GROUP BY s.employee_id"),
                {shop}))
        out[row.value("e").toLongLong()] += row.value("tips").toLongLong();
    for (const Row& row : db.all("SELECT employee_id, SUM(amount_santim) AS paid FROM tip_payouts "
                                 "WHERE shop_id = ? GROUP BY employee_id",
                                 {shop}))
        out[row.value("employee_id").toLongLong()] -= row.value("paid").toLongLong();
    return out;
}

}  // namespace zamo::local
