#include "server/sales_figures.h"

#include <QSqlQuery>
#include <algorithm>

#include "routes/dashboard.h"
#include "server/database.h"

namespace zamo::local {

namespace {

constexpr qint64 kEthiopiaOffset = 3 * 3600;
constexpr qint64 kDaySeconds = 24 * 3600;
const QDate kEpochDay(1970, 1, 1);

const char* const kCounted = "s.status = 'verified' AND s.review IS NOT 'voided'";
const char* const kIncome = "s.paid_santim - s.tip_santim";

}  // namespace

QString countedSql(const char* text) {
    return QString::fromUtf8(text)
        .replace(QLatin1String("{counted}"), QLatin1String(kCounted))
        .replace(QLatin1String("{income}"), QLatin1String(kIncome));
}

SalesSpan SalesSpan::ofDays(qint64 shop, QDate first, QDate last) {
    return {shop, ethiopianDayStart(first), ethiopianDayStart(last.addDays(1))};
}

QString SalesSpan::where() const {
    QString text = countedSql("s.shop_id = ? AND s.sold_at >= ? AND s.sold_at < ? AND {counted}");
    if (employee) text += QLatin1String(" AND s.employee_id = ?");
    return text;
}

QVariantList SalesSpan::values() const {
    QVariantList out{shop, from, to};
    if (employee) out << *employee;
    return out;
}

qint64 dayNumber(QDate day) {
    return kEpochDay.daysTo(day);
}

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

SaleTotals sumOfDays(const QHash<qint64, SaleTotals>& byDay, QDate first, QDate last) {
    SaleTotals sum;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const SaleTotals f = byDay.value(dayNumber(d));
        sum.income += f.income;
        sum.sales += f.sales;
        sum.tips += f.tips;
    }
    return sum;
}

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

QJsonObject salesByMethod(Database& db, const SalesSpan& span) {
    QJsonObject out{{"telebirr", 0}, {"cbe", 0}, {"cash", 0}};
    // A receipt sale without the payment's record (one typed before the SMS came) counts as
    // Telebirr, the provider most receipts are of.
    for (const Row& row : db.all(countedSql("SELECT CASE WHEN s.method = 'cash' THEN 'cash' "
                                            "WHEN p.provider = 'cbe' THEN 'cbe' ELSE 'telebirr' "
                                            "END AS m, SUM({income}) AS income FROM sales s "
                                            "LEFT JOIN payments p ON p.id = s.payment_id WHERE ") +
                                     span.where() + " GROUP BY m",
                                 span.values())) {
        const QString method = row.value("m").toString();
        if (out.contains(method)) out.insert(method, row.value("income").toLongLong());
    }
    return out;
}

QList<LineSum> saleLineSums(Database& db, const SalesSpan& span) {
    QList<LineSum> out;
    for (const Row& row :
         db.all("SELECT s.employee_id AS e, l.service_id AS item, MAX(l.name) AS name, "
                "SUM(l.qty) AS qty, SUM(l.qty * l.price_santim) AS santim, "
                "SUM(CASE WHEN l.cost_santim IS NULL THEN l.qty ELSE 0 END) AS no_cost_qty, "
                "SUM(CASE WHEN l.cost_santim IS NULL THEN l.qty * l.price_santim ELSE 0 END) "
                "AS no_cost_santim, SUM(COALESCE(l.cost_santim, 0) * l.qty) AS cost "
                "FROM sales s JOIN sale_lines l ON l.sale_id = s.id WHERE " +
                    span.where() + " AND s.kind = 'sale' GROUP BY e, l.service_id",
                span.values())) {
        const QVariant item = row.value("item");
        out << LineSum{row.value("e").toLongLong(),
                       item.isNull() ? QVariant() : QVariant(item.toLongLong()),
                       row.value("name").toString(),
                       row.value("qty").toLongLong(),
                       row.value("santim").toLongLong(),
                       row.value("no_cost_qty").toLongLong(),
                       row.value("no_cost_santim").toLongLong(),
                       row.value("cost").toLongLong()};
    }
    return out;
}

namespace {

// SQL orders null before every number.
bool itemBefore(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    return a.toLongLong() < b.toLongLong();
}

// SQLite compares texts by their UTF-8 bytes.
bool nameBefore(const QString& a, const QString& b) {
    return a.toUtf8() < b.toUtf8();
}

}  // namespace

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

QJsonArray itemsSold(Database& db, const SalesSpan& span, std::optional<int> limit) {
    return itemsSold(saleLineSums(db, span), limit);
}

QHash<qint64, PersonSales> salesByPerson(Database& db, const SalesSpan& span) {
    QHash<qint64, PersonSales> out;
    // Summed here rather than grouped by SQL: two groupings of a year's sales each sorted them.
    QSqlQuery rows = db.exec(countedSql("SELECT s.employee_id, s.sold_at + ?, {income}, "
                                        "s.kind = 'sale', s.tip_santim FROM sales s WHERE ") +
                                 span.where(),
                             QVariantList{kEthiopiaOffset} + span.values());
    while (rows.next()) {
        const qint64 at = rows.value(1).toLongLong();  // in the shop's time
        const bool sale = rows.value(3).toLongLong() != 0;
        PersonSales& person = out[rows.value(0).toLongLong()];
        SaleTotals& day = person.byDay[at / kDaySeconds];
        day.income += rows.value(2).toLongLong();
        day.tips += rows.value(4).toLongLong();
        if (!sale) continue;
        ++day.sales;
        ++person.salesByHour[(at % kDaySeconds) / 3600];
    }
    return out;
}

NotCounted notCounted(Database& db, const SalesSpan& span) {
    const auto row =
        db.one(QStringLiteral("SELECT COALESCE(SUM(status = 'pending'), 0) AS pending, "
                              "COALESCE(SUM(status = 'flagged' AND review IS NULL), 0) AS flagged "
                              "FROM sales WHERE shop_id = ? AND sold_at >= ? AND sold_at < ?") +
                   (span.employee ? QStringLiteral(" AND employee_id = ?") : QString()),
               span.values());
    NotCounted out;
    if (row) {
        out.pending = row->value("pending").toLongLong();
        out.flagged = row->value("flagged").toLongLong();
    }
    out.unassignedPayments =
        db.scalar("SELECT COUNT(*) FROM payments WHERE shop_id = ? AND status = 'waiting'",
                  {span.shop})
            .toLongLong();
    return out;
}

qint64 commissionOfIncome(qint64 income, qint64 pct) {
    // Income is at most a year of sales, far inside what 64 bits hold times 100.
    return income > 0 && pct > 0 ? income * pct / 100 : 0;
}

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

qint64 commissionTotal(Database& db, const SalesSpan& span) {
    qint64 total = 0;
    for (const qint64 v : commissionByPerson(db, span)) total += v;
    return total;
}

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
