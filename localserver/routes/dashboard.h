#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QtGlobal>
#include <utility>

#include "http/http_request.h"
#include "server/or_reply.h"

namespace zamo::local {

class Database;
class LocalServer;
struct LineSum;

// The owner's figures: GET /dashboard of the last 7 or 30 days, and the staff analysis of a
// report's period. The schema step (the staff's weekly hours and time off, in the shape the
// schedule writes them) and the demo's history live here beside the routes that read them.
void dashboardSchema(Database& db);
// Weeks of past sales (busier at weekends), weekly hours with a day off for each person and a
// barber sick today.
void seedDashboardDemo(LocalServer& server);
// On a later --demo start: the days since the demo's last sale get sales of their own, so
// the owner's chart never runs empty.
void topUpDashboardDemo(LocalServer& server);

// The shop's day is the calendar day in Ethiopia, UTC+3 all year round.
QDate ethiopianDayOf(qint64 secondsSinceEpoch);
qint64 ethiopianDayStart(QDate day);  // in seconds since the epoch

// Sales by the shop's active barbers on the days first to last (about perWeekday a day,
// nearly twice that at weekends), none after notAfter; the demo's history and the
// benchmark's year. The same seed gives the same sales.
void fillSalesHistory(Database& db, qint64 shop, QDate first, QDate last, int perWeekday,
                      quint32 seed, qint64 notAfter);

// The start and end of GET /reports (both, or neither for the one day fallback), or 422.
OrReply<std::pair<QDate, QDate>> reportPeriodIn(const http::HttpRequest& request, QDate fallback);

// One entry per member of staff for the days start to end (both included), best first, as
// the reports' staff analysis shows them.
QJsonArray staffAnalysis(Database& db, qint64 shop, QDate start, QDate end);
// The same from the period's sale line sums (saleLineSums) and commission by person
// (commissionByPerson), already read.
QJsonArray staffAnalysis(Database& db, qint64 shop, QDate start, QDate end,
                         const QList<LineSum>& lines, const QHash<qint64, qint64>& commission);

}  // namespace zamo::local
