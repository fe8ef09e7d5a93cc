// The till: sales with the server's verdict on each, the receipt check before a sale, the
// business day's sales and drawer expenses, and closing the day.
#include "routes/till.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "routes/bookings.h"
#include "routes/bounds.h"
#include "routes/credit.h"
#include "routes/refusals.h"
#include "routes/routes.h"
#include "server/demo_data.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

constexpr qint64 kMaxLineQuantity = 10000;
constexpr int kMaxClientRefLength = 64;
constexpr int kMaxReceiptLength = 2000;
constexpr int kDayStartHour = 4;

// Reasons and warnings are stored in English and worded for each request, like refusals.
const char* const kCashBelowBill = ZAMO_TR_NOOP("Cash paid is less than the bill");
const char* const kPaymentBelowBill = ZAMO_TR_NOOP("The payment is less than the bill");
const char* const kReceiptUsed =
    ZAMO_TR_NOOP("This receipt was already used for another sale. It cannot be used again.");
const char* const kPaymentNotFound = ZAMO_TR_NOOP("This payment is not in the inbox");
const char* const kPaymentGone =
    ZAMO_TR_NOOP("This payment is no longer in the inbox. Someone else may have assigned it.");

// A key that is absent or null was not given.
bool given(const QJsonObject& body, const QString& key) {
    const QJsonValue v = body.value(key);
    return !v.isUndefined() && !v.isNull();
}

OrReply<qint64> wholeNumber(const QJsonValue& v, const QJsonArray& loc, qint64 least, qint64 most) {
    const auto n = wholeNumberOf(v);
    // wholeNumberOf cuts a fraction; here 150.5 santim is no amount at all.
    if (!n || double(*n) != v.toDouble())
        return refuse(ZAMO_TR_NOOP("Must be a whole number"), loc);
    if (*n < least || *n > most) return refuse(ZAMO_TR_NOOP("The number is out of range"), loc);
    return *n;
}

OrReply<qint64> idIn(const QJsonObject& body, const QString& key) {
    return wholeNumber(body.value(key), bodyAt(key), 1, std::numeric_limits<qint64>::max());
}

OrReply<qint64> santimIn(const QJsonObject& body, const QString& key) {
    return wholeNumber(body.value(key), bodyAt(key), 0, kMaxPaymentSantim);
}

QString isoLocal(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonArray jsonList(const QVariant& text) {
    return QJsonDocument::fromJson(text.toString().toUtf8()).array();
}

QString jsonText(const QJsonValue& value) {
    return QString::fromUtf8(http::toJsonBytes(value));
}

QJsonValue numberOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong());
}

QJsonArray worded(const HttpRequest& r, const QJsonArray& texts) {
    QJsonArray out;
    for (const QJsonValue& t : texts) out.append(LocalServer::wordFor(r, t.toString()));
    return out;
}

QJsonObject withWordedReasons(const HttpRequest& r, QJsonObject record) {
    record.insert("reasons", worded(r, record.value("reasons").toArray()));
    return record;
}

// The same receipt typed again with other blanks or letter case is the same receipt.
QString receiptKey(const QString& scan) {
    return scan.simplified().toLower();
}

struct SaleLine {
    qint64 serviceId = 0;
    QString name;
    qint64 priceSantim = 0;
    qint64 qty = 0;
};

struct SaleInput {
    QString clientRef;
    qint64 employeeId = 0;
    QList<SaleLine> lines;
    bool tipOnly = false;
    bool cash = true;  // else paid by a scanned or typed receipt
    std::optional<qint64> cashPaid;
    QString scan;
    std::optional<qint64> customerId;
    std::optional<qint64> bookingId;
    std::optional<QDateTime> recordedAt;
    // Paid by this payment of the inbox (method "scan", no receipt text).
    std::optional<qint64> paymentId;
};

OrReply<QString> clientRefIn(const QJsonObject& body) {
    const QJsonValue v = body.value("client_ref");
    if (v.isUndefined() || v.isNull())
        return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("client_ref"));
    const QString ref = v.toString();
    if (!v.isString() || ref.trimmed().isEmpty() || ref.size() > kMaxClientRefLength)
        return refuse(ZAMO_TR_NOOP("The client reference must have 1 to 64 characters"),
                      bodyAt("client_ref"));
    return ref;
}

OrReply<QList<SaleLine>> linesIn(Database& db, qint64 shop, const QJsonValue& value) {
    if (!value.isArray()) return refuse(ZAMO_TR_NOOP("Must be a list"), bodyAt("lines"));
    QList<SaleLine> lines;
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject line = list.at(i).toObject();
        const auto loc = [i](const char* key) {
            return QJsonArray{QStringLiteral("body"), QStringLiteral("lines"), int(i),
                              QString::fromUtf8(key)};
        };
        if (!given(line, "service_id"))
            return refuse(ZAMO_TR_NOOP("Field required"), loc("service_id"));
        const auto id = wholeNumber(line.value("service_id"), loc("service_id"), 1,
                                    std::numeric_limits<qint64>::max());
        if (!id) return id.reply();
        if (!given(line, "qty")) return refuse(ZAMO_TR_NOOP("Field required"), loc("qty"));
        const auto qty = wholeNumber(line.value("qty"), loc("qty"), 1, kMaxLineQuantity);
        if (!qty) return qty.reply();
        // The name and price at the moment of the sale: a later change of the item does not
        // rewrite what was sold.
        const auto item = db.one(
            "SELECT name, price_santim FROM items WHERE id = ? AND shop_id = ?", {*id, shop});
        if (!item)
            return refuse(ZAMO_TR_NOOP("This item is not in the shop's list"), loc("service_id"));
        lines.append(
            {*id, item->value("name").toString(), item->value("price_santim").toLongLong(), *qty});
    }
    return lines;
}

OrReply<SaleInput> customerAndBookingIn(const QJsonObject& body, SaleInput in) {
    for (const char* key : {"customer_id", "booking_id"}) {
        if (!given(body, key)) continue;
        if (in.tipOnly)
            return refuse(ZAMO_TR_NOOP("A tip has no customer or booking"), bodyAt(key));
        const auto id = idIn(body, key);
        if (!id) return id.reply();
        (qstrcmp(key, "customer_id") == 0 ? in.customerId : in.bookingId) = *id;
    }
    return in;
}

// Everything of a sale's body but its client reference, which is read first so that a sale
// already recorded gets its first reply whatever has changed since (an item deleted, a
// person who left). A sale paid by a payment of the inbox (paymentId) has no method, cash
// or receipt, and a tip of it no lines.
OrReply<SaleInput> saleIn(Database& db, qint64 shop, const QJsonObject& body, QString clientRef,
                          std::optional<qint64> paymentId = std::nullopt) {
    SaleInput in;
    in.clientRef = std::move(clientRef);
    in.paymentId = paymentId;

    if (!given(body, "employee_id"))
        return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("employee_id"));
    const auto employee = idIn(body, "employee_id");
    if (!employee) return employee.reply();
    if (!db.one("SELECT id FROM employees WHERE id = ? AND shop_id = ?", {*employee, shop}))
        return refuse(ZAMO_TR_NOOP("This person is not on the shop's staff"),
                      bodyAt("employee_id"));
    in.employeeId = *employee;

    if (given(body, "tip_only")) {
        if (!body.value("tip_only").isBool())
            return refuse(ZAMO_TR_NOOP("Must be true or false"), bodyAt("tip_only"));
        in.tipOnly = body.value("tip_only").toBool();
    }

    if (given(body, "lines") || !(in.tipOnly && paymentId)) {
        if (!given(body, "lines")) return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("lines"));
        auto lines = linesIn(db, shop, body.value("lines"));
        if (!lines) return lines.reply();
        in.lines = *lines;
    }
    if (in.tipOnly && !in.lines.isEmpty())
        return refuse(ZAMO_TR_NOOP("A tip has no items"), bodyAt("lines"));
    if (paymentId) {
        in.cash = false;
        return customerAndBookingIn(body, in);
    }

    if (!given(body, "method")) return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("method"));
    const QString method = body.value("method").toString();
    if (method != u"cash" && method != u"scan")
        return refuse(ZAMO_TR_NOOP("The method is cash or scan"), bodyAt("method"));
    in.cash = method == u"cash";

    if (given(body, "cash_paid_santim")) {
        if (!in.cash)
            return refuse(ZAMO_TR_NOOP("Only a cash payment has a cash amount"),
                          bodyAt("cash_paid_santim"));
        const auto paid = santimIn(body, "cash_paid_santim");
        if (!paid) return paid.reply();
        in.cashPaid = *paid;
    }
    if (in.cash && given(body, "scan"))
        return refuse(ZAMO_TR_NOOP("Only a scanned payment has a receipt"), bodyAt("scan"));
    if (!in.cash) {
        if (!given(body, "scan")) return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("scan"));
        in.scan = body.value("scan").toString().trimmed();
        if (!body.value("scan").isString() || in.scan.isEmpty() ||
            in.scan.size() > kMaxReceiptLength)
            return refuse(ZAMO_TR_NOOP("The receipt text must have 1 to 2000 characters"),
                          bodyAt("scan"));
    }

    auto withCustomer = customerAndBookingIn(body, in);
    if (!withCustomer) return withCustomer;
    in = *withCustomer;

    if (given(body, "recorded_at")) {
        const QString text = body.value("recorded_at").toString();
        const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
        if (!at.isValid() || !text.contains(u'T'))
            return refuse(ZAMO_TR_NOOP("Must be a date and time such as 2025-03-07T09:05:41"),
                          bodyAt("recorded_at"));
        in.recordedAt = at;
    }

    if (in.tipOnly && in.cash && in.cashPaid.value_or(0) <= 0)
        return refuse(ZAMO_TR_NOOP("A tip needs an amount above 0"), bodyAt("cash_paid_santim"));
    if (!in.tipOnly && in.cash && in.lines.isEmpty() && in.cashPaid.value_or(0) <= 0)
        return refuse(ZAMO_TR_NOOP("A sale needs an item or an amount"), bodyAt("lines"));
    return in;
}

// The bill in santim, or nothing when it would pass the largest amount one sale may carry.
std::optional<qint64> billOf(const QList<SaleLine>& lines) {
    qint64 bill = 0;
    for (const SaleLine& line : lines) {
        if (line.priceSantim > (kMaxPaymentSantim - bill) / line.qty) return std::nullopt;
        bill += line.priceSantim * line.qty;
    }
    return bill;
}

struct Verdict {
    QString status;
    qint64 paid = 0;
    qint64 tip = 0;
    QStringList reasons;
};

// received: the cash taken or the payment's amount; none while a receipt waits for its
// payment message, when the bill stands for what is to come.
Verdict judge(bool tipOnly, qint64 bill, std::optional<qint64> received, bool byReceipt) {
    if (!received) return {QStringLiteral("pending"), tipOnly ? 0 : bill, 0, {}};
    if (tipOnly) return {QStringLiteral("verified"), *received, *received, {}};
    Verdict v{QStringLiteral("verified"), *received, std::max<qint64>(0, *received - bill), {}};
    if (*received < bill) {
        v.status = QStringLiteral("flagged");
        v.reasons << QString::fromUtf8(byReceipt ? kPaymentBelowBill : kCashBelowBill);
    }
    return v;
}

// The payment whose reference the receipt names, the longest reference first, so FT123 does
// not stand in for FT1234 when both are recorded.
std::optional<Row> paymentNamedBy(Database& db, qint64 shop, const QString& receipt) {
    for (const Row& p :
         db.all("SELECT * FROM payments WHERE shop_id = ? AND reference IS NOT NULL "
                "AND instr(lower(?), lower(reference)) > 0 ORDER BY length(reference) DESC, id",
                {shop, receipt})) {
        if (receiptNames(receipt, p.value("reference").toString())) return p;
    }
    return std::nullopt;
}

// The sale that already used this receipt: the one its payment went to, or, for a payment
// that has not arrived, one recorded with the same receipt text.
std::optional<Row> saleThatUsed(Database& db, qint64 shop, const std::optional<Row>& payment,
                                const QString& receipt) {
    if (payment) {
        if (payment->value("status").toString() != u"matched") return std::nullopt;
        return db.one("SELECT id, paid_santim, status FROM sales WHERE payment_id = ?",
                      {payment->value("id")});
    }
    return db.one(
        "SELECT id, paid_santim, status FROM sales WHERE shop_id = ? AND scan_key = ? "
        "ORDER BY id LIMIT 1",
        {shop, receiptKey(receipt)});
}

bool isLink(const QString& text) {
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

struct SaleOutcome {
    int status = 200;
    QJsonObject reply;  // as stored: reasons in English
};

QJsonObject saleReply(qint64 id, const SaleInput& in, qint64 bill, const Verdict& v,
                      const QString& createdAt) {
    return QJsonObject{{"id", id},
                       {"status", v.status},
                       {"kind", in.tipOnly ? "tip" : "sale"},
                       {"tip_santim", v.tip},
                       {"employee_id", in.employeeId},
                       {"reasons", QJsonArray::fromStringList(v.reasons)},
                       {"paid_santim", v.paid},
                       {"bill_santim", bill},
                       {"created_at", createdAt}};
}

// A receipt used before: refused, and kept for the owner's review.
SaleOutcome blockReceipt(Database& db, qint64 shop, const SaleInput& in,
                         const std::optional<Row>& payment, qint64 firstSale) {
    const QJsonObject reply{{"detail", QString::fromUtf8(kReceiptUsed)}};
    const QVariant reference = payment           ? payment->value("reference")
                               : isLink(in.scan) ? QVariant()
                                                 : QVariant(in.scan.left(kMaxClientRefLength));
    db.insert(
        "INSERT INTO blocked_receipts (shop_id, client_ref, employee_id, scan, reference, url, "
        "first_sale_id, at, reply) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {shop, in.clientRef, in.employeeId, in.scan, reference,
         isLink(in.scan) ? QVariant(in.scan) : QVariant(), firstSale,
         isoLocal(QDateTime::currentDateTime()), jsonText(reply)});
    return {409, reply};
}

SaleOutcome recordSale(Database& db, qint64 shop, const SaleInput& in, const QDateTime& soldAt) {
    SaleOutcome outcome;
    db.transaction([&] {
        const qint64 bill = billOf(in.lines).value_or(kMaxPaymentSantim);
        std::optional<Row> payment;
        Verdict verdict;
        if (in.paymentId) {
            payment = db.one("SELECT * FROM payments WHERE id = ? AND shop_id = ?",
                             {*in.paymentId, shop});
            if (!payment) {
                outcome = {404, {{"detail", QString::fromUtf8(kPaymentNotFound)}}};
                return;
            }
            // Another till assigned it, or it was set aside, a moment ago.
            if (payment->value("status").toString() != u"waiting") {
                outcome = {409, {{"detail", QString::fromUtf8(kPaymentGone)}}};
                return;
            }
            verdict = judge(in.tipOnly, bill, payment->value("amount_santim").toLongLong(), true);
        } else if (in.cash) {
            verdict = judge(in.tipOnly, bill, in.cashPaid.value_or(bill), false);
        } else {
            payment = paymentNamedBy(db, shop, in.scan);
            if (const auto used = saleThatUsed(db, shop, payment, in.scan)) {
                outcome = blockReceipt(db, shop, in, payment, used->value("id").toLongLong());
                return;
            }
            // A payment held back or set aside is not the shop's to use yet.
            if (payment && payment->value("status").toString() != u"waiting") payment.reset();
            verdict = judge(in.tipOnly, bill,
                            payment ? std::optional(payment->value("amount_santim").toLongLong())
                                    : std::nullopt,
                            true);
        }
        const QString createdAt = isoLocal(soldAt);
        const qint64 id = db.insert(
            "INSERT INTO sales (shop_id, client_ref, employee_id, kind, method, status, "
            "bill_santim, paid_santim, tip_santim, cash_paid_santim, scan, scan_key, payment_id, "
            "customer_id, booking_id, reasons, sold_at, created_at, received_at, reply) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '{}')",
            {shop, in.clientRef, in.employeeId,
             in.tipOnly ? QStringLiteral("tip") : QStringLiteral("sale"),
             in.cash ? QStringLiteral("cash") : QStringLiteral("scan"), verdict.status, bill,
             verdict.paid, verdict.tip, in.cashPaid ? QVariant(*in.cashPaid) : QVariant(),
             in.cash || in.paymentId ? QVariant() : QVariant(in.scan),
             in.cash || in.paymentId ? QVariant() : QVariant(receiptKey(in.scan)),
             payment ? payment->value("id") : QVariant(),
             in.customerId ? QVariant(*in.customerId) : QVariant(),
             in.bookingId ? QVariant(*in.bookingId) : QVariant(),
             jsonText(QJsonArray::fromStringList(verdict.reasons)), soldAt.toSecsSinceEpoch(),
             createdAt, isoLocal(QDateTime::currentDateTime())});
        int position = 0;
        for (const SaleLine& line : in.lines) {
            db.exec(
                "INSERT INTO sale_lines (sale_id, position, service_id, name, price_santim, qty, "
                "cost_santim) VALUES (?, ?, ?, ?, ?, ?, (SELECT cost_santim FROM items "
                "WHERE id = ?))",
                {id, ++position, line.serviceId, line.name, line.priceSantim, line.qty,
                 line.serviceId});
        }
        if (payment)
            db.exec("UPDATE payments SET status = 'matched' WHERE id = ?", {payment->value("id")});
        // The booking the sale came from is over once its sale is recorded.
        if (in.bookingId) markBookingDone(db, shop, *in.bookingId);
        outcome.reply = saleReply(id, in, bill, verdict, createdAt);
        db.exec("UPDATE sales SET reply = ? WHERE id = ?", {jsonText(outcome.reply), id});
    });
    return outcome;
}

// The first reply to this client reference, when the sale (or its refusal) is recorded.
std::optional<SaleOutcome> earlierOutcome(Database& db, qint64 shop, const QString& clientRef) {
    for (const auto& [table, status] :
         {std::pair{"sales", 200}, std::pair{"blocked_receipts", 409}}) {
        const auto row =
            db.one(QStringLiteral("SELECT reply FROM %1 WHERE shop_id = ? AND client_ref = ?")
                       .arg(QLatin1String(table)),
                   {shop, clientRef});
        if (row)
            return SaleOutcome{
                status, QJsonDocument::fromJson(row->value("reply").toString().toUtf8()).object()};
    }
    return std::nullopt;
}

HttpResponse replyOf(const HttpRequest& r, const SaleOutcome& outcome) {
    return HttpResponse::json(outcome.status, outcome.status == 200
                                                  ? withWordedReasons(r, outcome.reply)
                                                  : outcome.reply);
}

HttpResponse postSale(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const auto clientRef = clientRefIn(body);
    if (!clientRef) return clientRef.reply();
    // A till resends a sale whose reply it lost; it gets the first reply and nothing new.
    if (const auto earlier = earlierOutcome(server.db(), *shop, *clientRef))
        return replyOf(r, *earlier);
    const auto in = saleIn(server.db(), *shop, body, *clientRef);
    if (!in) return in.reply();
    // A queued sale may be days old, never years, and never from a clock far ahead.
    if (in->recordedAt) {
        const auto within = saleTimeIn(*in->recordedAt, server.now(), bodyAt("recorded_at"));
        if (!within) return within.reply();
    }
    if (!billOf(in->lines))
        return refuse(ZAMO_TR_NOOP("The number is out of range"), bodyAt("lines"));
    return replyOf(r, recordSale(server.db(), *shop, *in,
                                 in->recordedAt.value_or(QDateTime::currentDateTime())));
}

QJsonObject saleRecord(const HttpRequest& r, const Row& row, const QJsonArray& lines) {
    return withWordedReasons(r, QJsonObject{{"id", row.value("id").toLongLong()},
                                            {"status", row.value("status").toString()},
                                            {"created_at", row.value("created_at").toString()},
                                            {"kind", row.value("kind").toString()},
                                            {"lines", lines},
                                            {"tip_santim", row.value("tip_santim").toLongLong()},
                                            {"reasons", jsonList(row.value("reasons"))},
                                            {"employee_id", row.value("employee_id").toLongLong()},
                                            {"method", row.value("method").toString()},
                                            {"paid_santim", row.value("paid_santim").toLongLong()},
                                            {"bill_santim", row.value("bill_santim").toLongLong()},
                                            {"customer_id", numberOrNull(row.value("customer_id"))},
                                            {"booking_id", numberOrNull(row.value("booking_id"))}});
}

// A day given in the query as 2025-03-07.
OrReply<QDate> dayIn(const HttpRequest& r, const QString& name) {
    const QString text = r.queryValue(name);
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (text.size() != 10 || !day.isValid())
        return refuse(ZAMO_TR_NOOP("Must be a day such as 2025-03-07"),
                      {QStringLiteral("query"), name});
    return day;
}

// The business day's sales, newest first; `day` asks for another day than today's.
HttpResponse sales(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    QDate day = businessDayOf(QDateTime::currentDateTime());
    if (r.query.contains("day")) {
        const auto asked = dayIn(r, "day");
        if (!asked) return asked.reply();
        day = *asked;
    }
    const auto [start, end] = businessDayBounds(day);
    return HttpResponse::json(
        200, listSales(server.db(), r, *shop, "sales.sold_at >= ? AND sales.sold_at < ?",
                       {start.toSecsSinceEpoch(), end.toSecsSinceEpoch()}));
}

bool looksLikeCbe(const QString& receipt) {
    static const QRegularExpression ft(QStringLiteral("FT[0-9A-Z]{10}"));
    return receipt.contains(QLatin1String("cbe"), Qt::CaseInsensitive) ||
           ft.match(receipt).hasMatch();
}

QJsonObject preview(Database& db, qint64 shop, const QString& receipt) {
    const auto payment = paymentNamedBy(db, shop, receipt);
    QJsonObject out{{"provider", payment                 ? payment->value("provider").toString()
                                 : looksLikeCbe(receipt) ? QStringLiteral("cbe")
                                                         : QStringLiteral("telebirr")}};
    if (payment) {
        out.insert("amount_santim", payment->value("amount_santim").toLongLong());
        out.insert("payer_name", payment->value("payer_name").toString());
        out.insert("reference", payment->value("reference").toString());
        out.insert("txn_time", payment->value("received_at").toString());
        const QVariant receiver = db.scalar(
            "SELECT holder_name FROM payment_accounts WHERE shop_id = ? AND provider = ? "
            "AND active = 1 ORDER BY id LIMIT 1",
            {shop, payment->value("provider")});
        if (!receiver.isNull()) out.insert("receiver_name", receiver.toString());
    }
    if (const auto used = saleThatUsed(db, shop, payment, receipt)) {
        out.insert("status", "used");
        out.insert("sale_id", used->value("id").toLongLong());
        if (!payment && used->value("status").toString() != u"pending")
            out.insert("amount_santim", used->value("paid_santim").toLongLong());
        return out;
    }
    const QString status = payment ? payment->value("status").toString() : QString();
    if (!payment) {
        out.insert("status", "waiting_sms");
    } else if (status == u"waiting") {
        out.insert("status", "in_inbox");
    } else {
        out.insert("status", "problem");
        out.insert(
            "warnings",
            QJsonArray{QString::fromUtf8(
                status == u"held"
                    ? ZAMO_TR_NOOP("This payment went to an account the shop has not declared")
                    : ZAMO_TR_NOOP("This payment was set aside as not a sale"))});
    }
    return out;
}

HttpResponse scanPreview(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    if (!given(body, "scan")) return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("scan"));
    const QString receipt = body.value("scan").toString().trimmed();
    if (!body.value("scan").isString() || receipt.isEmpty() || receipt.size() > kMaxReceiptLength)
        return refuse(ZAMO_TR_NOOP("The receipt text must have 1 to 2000 characters"),
                      bodyAt("scan"));
    QJsonObject out = preview(server.db(), *shop, receipt);
    if (out.contains("warnings"))
        out.insert("warnings", worded(r, out.value("warnings").toArray()));
    return HttpResponse::json(200, out);
}

// What the drawer should hold at the end of the business day: the cash taken for sales and
// tips, whatever the verdict (a short cash sale still brought its cash) unless the owner
// rejected the sale, less the cash taken out for expenses.
HttpResponse cashClose(LocalServer& server, const HttpRequest& r) {
    const auto who = server.auth(r);
    const auto shop = shopOf(who);
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    if (!given(body, "counted_santim"))
        return refuse(ZAMO_TR_NOOP("Field required"), bodyAt("counted_santim"));
    const auto counted = santimIn(body, "counted_santim");
    if (!counted) return counted.reply();

    Database& db = server.db();
    const QDate day = businessDayOf(QDateTime::currentDateTime());
    const auto [start, end] = businessDayBounds(day);
    const qint64 cashSales =
        db.scalar(
              "SELECT COALESCE(SUM(paid_santim), 0) FROM sales WHERE shop_id = ? "
              "AND method = 'cash' AND review IS NOT 'voided' AND sold_at >= ? AND sold_at < ?",
              {*shop, start.toSecsSinceEpoch(), end.toSecsSinceEpoch()})
            .toLongLong();
    const qint64 drawer = db.scalar(
                                "SELECT COALESCE(SUM(amount_santim), 0) FROM expenses "
                                "WHERE shop_id = ? AND from_drawer = 1 AND day = ?",
                                {*shop, day.toString(Qt::ISODate)})
                              .toLongLong();
    // Credit paid back in cash today went into the drawer.
    const qint64 creditCash = creditCashPaidBack(db, *shop, start, end);
    const qint64 expected = cashSales - drawer + creditCash;
    db.insert(
        "INSERT INTO cash_closes (shop_id, day, counted_santim, expected_santim, "
        "cash_sales_santim, drawer_expenses_santim, credit_cash_santim, closed_by_kind, "
        "closed_by_id, closed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {*shop, day.toString(Qt::ISODate), *counted, expected, cashSales, drawer, creditCash,
         who->kind, who->subjectId, isoLocal(QDateTime::currentDateTime())});
    return HttpResponse::json(200, QJsonObject{{"day", day.toString(Qt::ISODate)},
                                               {"expected_santim", expected},
                                               {"counted_santim", *counted},
                                               {"difference_santim", *counted - expected},
                                               {"cash_sales_santim", cashSales},
                                               {"drawer_expenses_santim", drawer},
                                               {"credit_cash_santim", creditCash}});
}

// The oldest scanned sale still waiting for this payment takes it.
std::optional<qint64> settleWaitingSale(Database& db, qint64 paymentId) {
    const auto payment = db.one("SELECT * FROM payments WHERE id = ?", {paymentId});
    if (!payment || payment->value("status").toString() != u"waiting" ||
        payment->value("reference").isNull())
        return std::nullopt;
    const QString reference = payment->value("reference").toString();
    for (const Row& sale :
         db.all("SELECT id, kind, bill_santim, scan FROM sales WHERE shop_id = ? "
                "AND status = 'pending' AND instr(lower(scan), lower(?)) > 0 ORDER BY sold_at, id",
                {payment->value("shop_id"), reference})) {
        if (!receiptNames(sale.value("scan").toString(), reference)) continue;
        const Verdict v =
            judge(sale.value("kind").toString() == u"tip", sale.value("bill_santim").toLongLong(),
                  payment->value("amount_santim").toLongLong(), true);
        db.exec(
            "UPDATE sales SET status = ?, paid_santim = ?, tip_santim = ?, reasons = ?, "
            "payment_id = ? WHERE id = ?",
            {v.status, v.paid, v.tip, jsonText(QJsonArray::fromStringList(v.reasons)), paymentId,
             sale.value("id")});
        db.exec("UPDATE payments SET status = 'matched' WHERE id = ?", {paymentId});
        return sale.value("id").toLongLong();
    }
    return std::nullopt;
}

}  // namespace

HttpResponse recordInboxSale(const HttpRequest& r, Database& db, qint64 shop, qint64 paymentId) {
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    // One sale per payment: the payment's id is its client reference.
    const auto in =
        saleIn(db, shop, r.jsonObject(), QStringLiteral("inbox-%1").arg(paymentId), paymentId);
    if (!in) return in.reply();
    if (!billOf(in->lines))
        return refuse(ZAMO_TR_NOOP("The number is out of range"), bodyAt("lines"));
    return replyOf(r, recordSale(db, shop, *in, QDateTime::currentDateTime()));
}

QDate businessDayOf(const QDateTime& moment) {
    return moment.toLocalTime().addSecs(-kDayStartHour * 3600).date();
}

std::pair<QDateTime, QDateTime> businessDayBounds(QDate day) {
    return {QDateTime(day, QTime(kDayStartHour, 0)),
            QDateTime(day.addDays(1), QTime(kDayStartHour, 0))};
}

bool receiptNames(const QString& receiptText, const QString& reference) {
    const QString ref = reference.trimmed();
    if (ref.isEmpty()) return false;
    // A reference that begins or ends with a sign other than a letter or digit has its own
    // edge there.
    const bool edgeBefore = ref.front().isLetterOrNumber();
    const bool edgeAfter = ref.back().isLetterOrNumber();
    for (qsizetype from = 0;;) {
        const qsizetype at = receiptText.indexOf(ref, from, Qt::CaseInsensitive);
        if (at < 0) return false;
        const qsizetype after = at + ref.size();
        const bool alone = (!edgeBefore || at == 0 || !receiptText.at(at - 1).isLetterOrNumber()) &&
                           (!edgeAfter || after == receiptText.size() ||
                            !receiptText.at(after).isLetterOrNumber());
        if (alone) return true;
        from = at + 1;
    }
}

std::optional<qint64> receivePayment(Database& db, const IncomingPayment& payment, QString* error,
                                     std::optional<qint64>* settledSale, bool* duplicate) {
    std::optional<qint64> id;
    db.transaction([&] {
        id = addIncomingPayment(db, payment, error, duplicate);
        const auto sale = id ? settleWaitingSale(db, *id) : std::nullopt;
        if (settledSale) *settledSale = sale;
    });
    return id;
}

QJsonArray listSales(Database& db, const HttpRequest& r, qint64 shop, const QString& where,
                     const QVariantList& values) {
    const QVariantList bound = QVariantList{shop} + values;
    // A sale the owner rejected is out of every list and total.
    const QString picked =
        QStringLiteral("sales.shop_id = ? AND sales.review IS NOT 'voided' AND (%1)").arg(where);
    QHash<qint64, QJsonArray> linesOf;
    for (const Row& line :
         db.all("SELECT sale_lines.* FROM sale_lines JOIN sales ON sales.id = sale_lines.sale_id "
                "WHERE " +
                    picked + " ORDER BY sale_lines.sale_id, sale_lines.position",
                bound)) {
        linesOf[line.value("sale_id").toLongLong()].append(
            QJsonObject{{"service_id", line.value("service_id").toLongLong()},
                        {"name", line.value("name").toString()},
                        {"price_santim", line.value("price_santim").toLongLong()},
                        {"qty", line.value("qty").toLongLong()}});
    }
    QJsonArray list;
    for (const Row& row :
         db.all("SELECT * FROM sales WHERE " + picked + " ORDER BY sold_at DESC, id DESC", bound))
        list.append(saleRecord(r, row, linesOf.value(row.value("id").toLongLong())));
    return list;
}

void tillSchema(Database& db) {
    // One row per client reference of a shop: a till that resends a sale whose reply it lost
    // finds its first reply here (reply) instead of recording the sale twice.
    db.exec(R"(CREATE TABLE sales (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        client_ref TEXT NOT NULL,
        employee_id INTEGER NOT NULL REFERENCES employees (id),
        kind TEXT NOT NULL CHECK (kind IN ('sale', 'tip')),
        method TEXT NOT NULL CHECK (method IN ('cash', 'scan')),
        status TEXT NOT NULL CHECK (status IN ('verified', 'pending', 'flagged')),
        bill_santim INTEGER NOT NULL CHECK (bill_santim >= 0),
        paid_santim INTEGER NOT NULL CHECK (paid_santim >= 0),
        tip_santim INTEGER NOT NULL CHECK (tip_santim >= 0),
        cash_paid_santim INTEGER,
        scan TEXT,
        scan_key TEXT,
        payment_id INTEGER REFERENCES payments (id),
        customer_id INTEGER,
        booking_id INTEGER,
        reasons TEXT NOT NULL DEFAULT '[]',
        sold_at INTEGER NOT NULL,
        created_at TEXT NOT NULL,
        received_at TEXT NOT NULL,
        reply TEXT NOT NULL,
        UNIQUE (shop_id, client_ref)))");
    db.exec("CREATE INDEX sales_shop_time ON sales (shop_id, sold_at)");
    db.exec("CREATE INDEX sales_receipt ON sales (shop_id, scan_key) WHERE scan_key IS NOT NULL");
    // A payment pays one sale.
    db.exec("CREATE UNIQUE INDEX sales_payment ON sales (payment_id) WHERE payment_id IS NOT NULL");

    // What was sold, with the item's name and price at that moment.
    db.exec(R"(CREATE TABLE sale_lines (
        sale_id INTEGER NOT NULL REFERENCES sales (id),
        position INTEGER NOT NULL,
        service_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        price_santim INTEGER NOT NULL,
        qty INTEGER NOT NULL CHECK (qty > 0),
        PRIMARY KEY (sale_id, position)))");

    // Receipts refused because a sale had already used them, for the owner's review; the
    // client reference keeps a resend of the refused sale from being counted again.
    db.exec(R"(CREATE TABLE blocked_receipts (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        client_ref TEXT NOT NULL,
        employee_id INTEGER NOT NULL,
        scan TEXT NOT NULL,
        reference TEXT,
        url TEXT,
        first_sale_id INTEGER REFERENCES sales (id),
        at TEXT NOT NULL,
        reply TEXT NOT NULL,
        UNIQUE (shop_id, client_ref)))");

    // day is the business day the money went out on.
    db.exec(R"(CREATE TABLE expenses (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        category TEXT NOT NULL,
        title TEXT,
        note TEXT,
        amount_santim INTEGER NOT NULL CHECK (amount_santim > 0),
        from_drawer INTEGER NOT NULL DEFAULT 0,
        day TEXT NOT NULL,
        created_at TEXT NOT NULL))");
    db.exec("CREATE INDEX expenses_shop_day ON expenses (shop_id, day)");

    db.exec(R"(CREATE TABLE cash_closes (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        day TEXT NOT NULL,
        counted_santim INTEGER NOT NULL,
        expected_santim INTEGER NOT NULL,
        cash_sales_santim INTEGER NOT NULL,
        drawer_expenses_santim INTEGER NOT NULL,
        credit_cash_santim INTEGER NOT NULL,
        closed_by_kind TEXT NOT NULL,
        closed_by_id INTEGER NOT NULL,
        closed_at TEXT NOT NULL))");
}

// Today's sales in every status (cash paid exactly, with a tip, short; a receipt matched, one
// above its bill, one still waiting for its SMS, a tip alone), a receipt refused as used
// twice, and a drawer expense beside one paid otherwise.
void seedTillDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const auto idOf = [&](const char* table, const char* name) {
        return db
            .scalar(QStringLiteral("SELECT id FROM %1 WHERE shop_id = ? AND name = ?")
                        .arg(QLatin1String(table)),
                    {shop, QString::fromUtf8(name)})
            .toLongLong();
    };
    const qint64 yonas = idOf("employees", "Yonas Bekele");
    const qint64 meron = idOf("employees", "Meron Haile");
    const auto line = [&](const char* item, int qty) {
        return QJsonObject{{"service_id", idOf("items", item)}, {"qty", qty}};
    };
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime dayStart = businessDayBounds(businessDayOf(now)).first;
    int count = 0;
    const auto sell = [&](int minutesAgo, QJsonObject body) {
        const QString ref = QStringLiteral("demo-%1").arg(++count);
        const auto in = saleIn(db, shop, body, ref);
        if (!in) throw DbError("a demo sale was refused");
        // Inside today's business day however early the demo starts.
        recordSale(db, shop, *in, std::max(now.addSecs(-60 * minutesAgo), dayStart.addSecs(count)));
    };
    QString error;
    if (!addIncomingPayment(db, {shop, "telebirr", 15000, "Hirut Desta", QString("DEMO1TB100"), {}},
                            &error))
        throw DbError(error.toStdString());

    sell(170,
         {{"employee_id", yonas}, {"lines", QJsonArray{line("Haircut", 1)}}, {"method", "cash"}});
    sell(140, {{"employee_id", meron},
               {"lines", QJsonArray{line("Skin fade", 1), line("Beard trim", 1)}},
               {"method", "cash"},
               {"cash_paid_santim", 30000}});
    sell(110, {{"employee_id", yonas},
               {"lines", QJsonArray{line("Haircut", 1)}},
               {"method", "scan"},
               {"scan", "DEMO1TB100"}});
    sell(80, {{"employee_id", meron},
              {"lines", QJsonArray{line("Hot towel shave", 1)}},
              {"method", "cash"},
              {"cash_paid_santim", 10000}});
    // add-payment --provider cbe --reference FT24DEMO0009 --amount-santim 10000 settles it.
    sell(50, {{"employee_id", yonas},
              {"lines", QJsonArray{line("Kids haircut", 1)}},
              {"method", "scan"},
              {"scan", "FT24DEMO0009"}});
    sell(30, {{"employee_id", meron},
              {"lines", QJsonArray{}},
              {"tip_only", true},
              {"method", "cash"},
              {"cash_paid_santim", 5000}});
    // A Telebirr payment above the bill: Yonas's tip, so the owner's review owes two people.
    if (!addIncomingPayment(
            db, {shop, "telebirr", 20000, "Meseret Alemu", QString("DEMO1TB200"), {}}, &error))
        throw DbError(error.toStdString());
    sell(20, {{"employee_id", yonas},
              {"lines", QJsonArray{line("Haircut", 1)}},
              {"method", "scan"},
              {"scan", "DEMO1TB200"}});
    sell(10, {{"employee_id", meron},
              {"lines", QJsonArray{line("Shave", 1)}},
              {"method", "scan"},
              {"scan", "DEMO1TB100"}});  // used already: refused and blocked

    const QString day = businessDayOf(now).toString(Qt::ISODate);
    db.insert(
        "INSERT INTO expenses (shop_id, category, title, amount_santim, from_drawer, day, "
        "created_at) VALUES (?, 'supplies', ?, 12000, 1, ?, ?)",
        {shop, QStringLiteral("Towels and shaving foam"), day, isoLocal(now)});
    db.insert(
        "INSERT INTO expenses (shop_id, category, note, amount_santim, from_drawer, day, "
        "created_at) VALUES (?, 'other', ?, 500000, 0, ?, ?)",
        {shop, QStringLiteral("Shop rent, by bank transfer"), day, isoLocal(now)});
}

void registerTillRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.post("/sales", route(postSale));
    r.get("/sales", route(sales));
    r.post("/scan/preview", route(scanPreview));
    r.post("/cash-close", route(cashClose));
}

}  // namespace zamo::local
