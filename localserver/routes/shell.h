#pragma once

#include <QString>
#include <optional>

#include "routes/bounds.h"
#include "server/or_reply.h"
#include "server/tokens.h"

namespace zamo::local {

class Database;
class LocalServer;

// What the home shell reads: the shop, its staff and items, the payments inbox and the
// latest-news polls. The schema step, the demo rows and the SMS phone's stand-in live here
// beside the routes that read them.
void shellSchema(Database& db);
void seedShellDemo(LocalServer& server);

// The caller's own shop, which every read and write of a shop's data is about; a token without
// one (a courier's) gets 404, no token 401.
OrReply<qint64> shopOf(const OrReply<TokenRecord>& who);
// GET /shop's answer for one shop, which its writes answer too.
http::HttpResponse shopRecord(LocalServer& server, const http::HttpRequest& request, qint64 shopId);

// The most one payment may carry: the one money bound of every route.
inline constexpr qint64 kMaxPaymentSantim = kMaxMoneySantim;

// One payment message as the shop's SMS phone would forward it.
struct IncomingPayment {
    qint64 shopId = 0;
    QString provider;  // "telebirr" or "cbe"
    qint64 amountSantim = 0;
    QString sender;
    std::optional<QString> reference;  // the transaction number of the message
    std::optional<QString> account;    // the last four digits of the receiving CBE account
};

// A transaction number as it is kept and compared: without the invisible characters a copy
// and paste may bring along (zero-width space and joiners, byte-order mark, soft hyphen and
// the other format characters) and without blanks around it.
QString cleanReference(const QString& typed);

// Records the payment: in the inbox, or held back when it went to a CBE account the shop has
// not declared. Gives the new id, or nothing with the reason in `error`; duplicate, when
// given, tells whether the reason is a payment with the same reference recorded before.
// The shop phone's stand-in calls receivePayment (routes/till.h), which also settles a sale
// waiting for it. Throws DbError when the database fails (Busy when another connection holds it).
std::optional<qint64> addIncomingPayment(Database& db, const IncomingPayment& payment,
                                         QString* error, bool* duplicate = nullptr);

}  // namespace zamo::local
