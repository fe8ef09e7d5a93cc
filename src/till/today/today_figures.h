#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zamo {

// What the day card adds up. Only sales the server verified count: a pending or flagged sale
// is listed but not money yet.
struct TodayFigures {
    qint64 totalSantim = 0;
    qint64 tipsSantim = 0;
    int count = 0;
};

TodayFigures todayFigures(const QList<QJsonObject>& sales);

// "3 sales · tips 120 ETB", the line under the day's total.
QString todayCountLine(const TodayFigures& figures);

// The till's business day: the local date four hours ago, so a day's business runs until
// 04:00 of the next calendar date (a late shift's sales stay on the day they began).
QDate businessDay(const QDateTime& now);

// The expenses of GET /expenses whose cash came out of the till's drawer, in the reply's order.
QList<QJsonObject> drawerExpenses(const QJsonObject& reply);

// The close-day reply as the person reads it: a title by the difference and the paragraphs of
// the figures the reply has.
struct CloseDayResult {
    QString title;
    QString body;
};

CloseDayResult closeDayResult(const QJsonObject& reply);

}  // namespace zamo
