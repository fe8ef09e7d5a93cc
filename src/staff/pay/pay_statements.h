#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace zamo {

// The month a pay statement covers runs from its first day to payPeriodEnd: the month's last
// day, or today while that day is still to come. Figures come from the server; these only
// choose the period and which rows a statement shows.
QDate payMonthOf(const QDate& day);
QDate payPeriodEnd(const QDate& month, const QDateTime& now);
QDate payMonthStep(const QDate& month, int delta);
// Later months have no figures yet: the forward arrow stops at the current month.
bool canStepPayMonthForward(const QDate& month, const QDateTime& now);

QString payrollPath(const QDate& month, const QDateTime& now);
// None for an id that is not a whole number above 0.
std::optional<QString> sendPayStatementPath(const QJsonObject& statement, const QDate& month,
                                            const QDateTime& now);

// One line of a statement card: a label and an amount at the right.
struct StatementRow {
    enum class Kind { Plain, Strong, Divider };
    Kind kind = Kind::Plain;
    QString key;    // what the row is, for tests and accessible names: commission, advances, ...
    QString label;  // already translated
    qint64 santim = 0;
    bool minus = false;  // advances taken out of the commission
};

// The rows of one statement, in the card's order: the commission block when the person has
// a rate (with the advances under it), the salary, the advances of a person without a rate,
// then the tips.
QList<StatementRow> statementRows(const QJsonObject& statement);
// The row's amount as the card shows it: "− " before the advances taken from commission.
QString statementAmountText(const StatementRow& row);

}  // namespace zamo
