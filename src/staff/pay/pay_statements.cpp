/*
 * Turns a month and a server pay record into request paths and display rows. The period functions
 * first reduce a date to the 1st of its month, so callers may pass whichever day they hold. Both
 * paths take their dates from one helper, so a statement is sent for the same period it was
 * fetched for. The rows copy the server's figures without adding or subtracting.
 */
#include "staff/pay/pay_statements.h"

#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

QDate payMonthOf(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

QDate payPeriodEnd(const QDate& month, const QDateTime& now) {
    // First of the next month minus one day gives the month's length, leap years included. For May
    // 2025 that is 31 May; with now on 12 May the period ends on 12 May.
    const QDate last = payMonthOf(month).addMonths(1).addDays(-1);
    const QDate today = now.date();
    return last > today ? today : last;
}

QDate payMonthStep(const QDate& month, int delta) {
    return payMonthOf(month).addMonths(delta);
}

bool canStepPayMonthForward(const QDate& month, const QDateTime& now) {
    // Comparing month starts leaves the day out: on 1 June, 31 May can step forward, while on 20
    // May, 1 May cannot.
    return payMonthOf(month) < payMonthOf(now.date());
}

namespace {

QString periodQuery(const QDate& month, const QDateTime& now) {
    return QStringLiteral("start=") + isoDay(payMonthOf(month)) + QStringLiteral("&end=") +
           isoDay(payPeriodEnd(month, now));
}

}  // namespace

QString payrollPath(const QDate& month, const QDateTime& now) {
    return QStringLiteral("/payroll?") + periodQuery(month, now);
}

std::optional<QString> sendPayStatementPath(const QJsonObject& statement, const QDate& month,
                                            const QDateTime& now) {
    const QJsonValue id = statement.value(QStringLiteral("employee_id"));
    const auto n = wholeNumberOf(id);
    if (!n || *n < 1 || double(*n) != id.toDouble()) return std::nullopt;
    return QStringLiteral("/payroll/%1/send?").arg(*n) + periodQuery(month, now);
}

namespace {

StatementRow rowOf(StatementRow::Kind kind, const QString& key, const QString& label = {},
                   qint64 santim = 0, bool minus = false) {
    StatementRow row;
    row.kind = kind;
    row.key = key;
    row.label = label;
    row.santim = santim;
    row.minus = minus;
    return row;
}

}  // namespace

QList<StatementRow> statementRows(const QJsonObject& s) {
    using Kind = StatementRow::Kind;
    const qint64 pct = intOf(s, QStringLiteral("commission_pct"));
    const qint64 advances = intOf(s, QStringLiteral("advances_santim"));
    const qint64 salary = intOf(s, QStringLiteral("salary_paid_santim"));
    QList<StatementRow> rows;
    if (pct > 0) {
        rows << rowOf(Kind::Plain, QStringLiteral("commission"),
                      zamo::tr("Commission ({pct}%)", {{"pct", pct}}),
                      intOf(s, QStringLiteral("commission_santim")));
        // Advances get one row at most: here with a minus when there is a commission to take them
        // from, or below without a sign when there is none.
        if (advances > 0)
            rows << rowOf(Kind::Plain, QStringLiteral("advances"), zamo::tr("Advances"), advances,
                          true);
        // The amount due is the server's own field, not commission minus advances worked out here.
        rows << rowOf(Kind::Strong, QStringLiteral("due"), zamo::tr("Commission still due"),
                      intOf(s, QStringLiteral("commission_due_santim")))
             << rowOf(Kind::Divider, QStringLiteral("divider"));
    }
    if (salary > 0)
        rows << rowOf(Kind::Plain, QStringLiteral("salary"), zamo::tr("Salary paid"), salary);
    if (pct <= 0 && advances > 0)
        rows << rowOf(Kind::Plain, QStringLiteral("advances"), zamo::tr("Advances"), advances);
    // The tip rows have no condition: they close the list even when both amounts are zero.
    rows << rowOf(Kind::Plain, QStringLiteral("tips"), zamo::tr("Tips this month"),
                  intOf(s, QStringLiteral("tips_santim")))
         << rowOf(Kind::Strong, QStringLiteral("tips_unpaid"),
                  zamo::tr("Tips not yet paid (total)"),
                  intOf(s, QStringLiteral("tips_unpaid_total_santim")));
    return rows;
}

QString statementAmountText(const StatementRow& row) {
    // The minus is only text in front; row.santim keeps the amount as the server sent it.
    const QString amount = formatSantim(row.santim);
    return row.minus ? QStringLiteral("− ") + amount : amount;
}

}  // namespace zamo
