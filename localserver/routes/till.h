#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>

#include "http/http_request.h"
#include "http/http_response.h"
#include "routes/shell.h"

namespace zamo::local {

class Database;
class LocalServer;

// The till's records: sales with their lines, receipts refused as used twice, drawer
// expenses and the day's cash closes. The schema step and the demo rows live here beside the
// routes that read them.
void tillSchema(Database& db);
void seedTillDemo(LocalServer& server);

// A shop's business day runs from 04:00 local time to 04:00 of the next calendar day, so a
// sale at 01:30 after a late evening belongs to that evening's day.
QDate businessDayOf(const QDateTime& moment);
// The first moment of the day and the first moment after it, in local time.
std::pair<QDateTime, QDateTime> businessDayBounds(QDate day);

// Whether a receipt's text (a transaction number, a receipt link, a payment SMS) names the
// reference: the reference stands in it on its own, not inside a longer run of letters and
// digits, in any case.
bool receiptNames(const QString& receiptText, const QString& reference);

// A payment from the shop phone: recorded as addIncomingPayment does and, in the same
// transaction, turned into the payment of the oldest sale still waiting for it (a scanned
// sale whose receipt names its reference). settledSale, when given, gets that sale's id;
// duplicate as addIncomingPayment gives it.
std::optional<qint64> receivePayment(Database& db, const IncomingPayment& payment, QString* error,
                                     std::optional<qint64>* settledSale = nullptr,
                                     bool* duplicate = nullptr);

// The shop's sales that `where` picks (a condition on the table `sales`, whose values follow
// the shop's id), newest first, as GET /sales lists them: with their lines, and the reasons in
// the request's language. A sale the owner rejected is never listed.
QJsonArray listSales(Database& db, const http::HttpRequest& r, qint64 shop, const QString& where,
                     const QVariantList& values);

// A sale or a tip paid by a payment waiting in the inbox, from the body of POST
// /inbox/{id}/assign: the person, and the lines and the customer of a sale or tip_only. The
// sale is recorded as POST /sales records one and gets its reply; a payment that is no longer
// waiting (another till assigned it, the owner set it aside) is refused with 409, one the shop
// does not have with 404.
http::HttpResponse recordInboxSale(const http::HttpRequest& request, Database& db, qint64 shop,
                                   qint64 paymentId);

}  // namespace zamo::local
