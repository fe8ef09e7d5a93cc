#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <optional>

namespace zamo::local {

class Database;

// The one place where the stored sales become figures: income, sales, tips, money by method,
// what is not counted yet and the items sold, for the dashboard, the reports and the tax
// report alike. A counted sale is verified and not voided by the owner; its income is what
// was paid less the tip, which is the person's, not the shop's. Days are the shop's days in
// Ethiopia.

// A query text with {counted} (the counted sales, on the table aliased s) and {income} (one
// sale's income) filled in.
QString countedSql(const char* text);

struct SaleTotals {
    qint64 income = 0;
    qint64 sales = 0;  // sales proper; a tip on its own is not a sale
    qint64 tips = 0;
};

// The counted sales of the shop in [from, to) (seconds since the epoch), on s.
// With an employee, only that person's sales.
struct SalesSpan {
    qint64 shop;
    qint64 from;
    qint64 to;
    std::optional<qint64> employee = std::nullopt;
    static SalesSpan ofDays(qint64 shop, QDate first, QDate last);
    SalesSpan of(qint64 person) const { return {shop, from, to, person}; }
    QString where() const;
    QVariantList values() const;
};

// Days counted from 1970-01-01, as salesByDay keys them.
qint64 dayNumber(QDate day);
QHash<qint64, SaleTotals> salesByDay(Database& db, qint64 shop, QDate first, QDate last);
SaleTotals sumOfDays(const QHash<qint64, SaleTotals>& byDay, QDate first, QDate last);
SaleTotals salesTotals(Database& db, const SalesSpan& span);

// {telebirr, cbe, cash} income in santim.
QJsonObject salesByMethod(Database& db, const SalesSpan& span);

// The counted sales' lines of a span (tips have none) summed once per person and item: the
// items sold, each person's best sellers and the profit's costs are all worked out from these
// sums, so a report reads a year of lines once and its figures cannot drift apart.
struct LineSum {
    qint64 person = 0;
    QVariant item;  // the lines' item id; null for lines of no item
    QString name;   // the largest name the item was sold under, as SQL's MAX takes it
    qint64 qty = 0;
    qint64 santim = 0;        // price × qty
    qint64 noCostQty = 0;     // of qty, the lines sold with no cost known
    qint64 noCostSantim = 0;  // their price × qty
    qint64 cost = 0;          // cost × qty of the lines with a cost
};
QList<LineSum> saleLineSums(Database& db, const SalesSpan& span);
// The sums over everybody, one per item, in the order of the item ids (null first); person 0.
QList<LineSum> sumsByItem(const QList<LineSum>& lines);

// Items sold, most first: {name, qty, santim}; at most `limit` when one is given.
QJsonArray itemsSold(Database& db, const SalesSpan& span, std::optional<int> limit = std::nullopt);
QJsonArray itemsSold(const QList<LineSum>& lines, std::optional<int> limit = std::nullopt);

// Each person's counted sales of a span by the shop's day (days counted as dayNumber counts
// them) and how many sales proper fell in each hour of the shop's day, read in one pass.
struct PersonSales {
    QMap<qint64, SaleTotals> byDay;
    std::array<qint64, 24> salesByHour{};
};
QHash<qint64, PersonSales> salesByPerson(Database& db, const SalesSpan& span);

// What the figures leave out: sales waiting for their payment's message, flagged sales the
// owner has not decided on (both within the span), and payments of the shop not yet assigned
// to a sale.
struct NotCounted {
    qint64 pending = 0;
    qint64 flagged = 0;
    qint64 unassignedPayments = 0;
};
NotCounted notCounted(Database& db, const SalesSpan& span);

// Commission on an income at a rate of pct %, in whole santim, cut: the shop never pays a
// fraction of a santim more than it owes.
qint64 commissionOfIncome(qint64 income, qint64 pct);
// Commission earned in the span, per person: commissionOfIncome of the income of their counted
// sales at their rate (commission_pct of the staff record). People without a rate are left out.
QHash<qint64, qint64> commissionByPerson(Database& db, const SalesSpan& span);
// The shop's whole commission of the span: the sum of the people's.
qint64 commissionTotal(Database& db, const SalesSpan& span);
qint64 commissionTotal(const QHash<qint64, qint64>& byPerson);

// Per person of the shop: the tips of all their counted sales, whatever their day, less what
// was handed out of them; the same figure as GET /tips/balances. People without tips or
// payouts are left out.
QHash<qint64, qint64> tipsUnpaidByPerson(Database& db, qint64 shop);

}  // namespace zamo::local
