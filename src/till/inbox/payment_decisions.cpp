/*
 * Holds the texts, chips, request paths and request bodies behind the decisions on an incoming
 * payment: assign it to a sale, take it as a tip, match it to an order, or mark it as no sale.
 * Nothing here sends a request or keeps state; callers get a path or body and do the sending. Ids
 * from the server enter a path only through idSegment, and a path builder returns none when that
 * check fails.
 */
#include "till/inbox/payment_decisions.h"

#include <QJsonArray>
#include <QUrl>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "till/sale/sale_summary.h"

namespace zamo {

namespace {

// An id from the server as path text: a whole number above 0, as a number or a text of
// digits; anything else is none.
std::optional<QString> idSegment(const QJsonValue& id) {
    if (id.isDouble()) {
        const auto n = wholeNumberOf(id);
        // Comparing back with the original double turns away a number that the whole number does
        // not represent exactly, such as 12.5.
        if (!n || *n <= 0 || double(*n) != id.toDouble()) return std::nullopt;
        return QString::number(*n);
    }
    if (!id.isString()) return std::nullopt;
    bool ok = false;
    const qint64 n = id.toString().toLongLong(&ok);
    // The text must equal the number printed again, so "012" and "+12" are refused although both
    // parse as 12.
    if (!ok || n <= 0 || QString::number(n) != id.toString()) return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::number(n)));
}

}  // namespace

QString relativeTimeText(const QString& receivedAt, const QDateTime& now) {
    const QDateTime at = QDateTime::fromString(receivedAt, Qt::ISODate);
    // An unreadable time must stop here, since the minutes could not be counted from it.
    if (!at.isValid()) return {};
    // Whole minutes, cut toward zero; a time ahead of the clock is "just now".
    const qint64 minutes = at.secsTo(now) / 60;
    // 90 seconds ago is 1 minute; a time 5 minutes ahead gives -5 and also lands here.
    if (minutes < 1) return zamo::tr("just now");
    if (minutes < 60) return zamo::tr("{m} min ago", {{"m", QString::number(minutes)}});
    return saleTimeText(at, receivedAt);
}

HintChip hintChip(const QJsonObject& hint) {
    const QString kind = textOf(hint, QStringLiteral("kind"));
    const QString name = textOf(hint, QStringLiteral("name"));
    const QString amount = formatSantim(intOf(hint, QStringLiteral("amount_santim")));
    if (kind == QLatin1String("order"))
        return {zamo::tr("Online order #{code} · {name}",
                         {{"code", textOf(hint, QStringLiteral("code"))}, {"name", name}}),
                QStringLiteral("bag"), Tone::Info, HintAction::ConfirmOrder};
    if (kind == QLatin1String("credit"))
        return {zamo::tr("Credit: {name} owes {amount}", {{"name", name}, {"amount", amount}}),
                QStringLiteral("book"), Tone::Credit, HintAction::OpenSheet};
    // The courier chip is information only: its action is None, so a press has nothing to do.
    if (kind == QLatin1String("courier"))
        return {zamo::tr("Courier {name} owes you {amount}", {{"name", name}, {"amount", amount}}),
                QStringLiteral("motorbike"), Tone::None, HintAction::None};
    // Every kind not matched above ends here and is shown as a person with a number of visits, so
    // a new kind needs its own case before this one.
    return {
        zamo::tr("{name} · {n} visits",
                 {{"name", name}, {"n", QString::number(intOf(hint, QStringLiteral("visits")))}}),
        QStringLiteral("person"), Tone::None, HintAction::OpenSheet};
}

QList<QJsonObject> hintsFor(const QJsonObject& hints, const QJsonObject& payment) {
    QList<QJsonObject> out;
    // The hints are keyed by the payment's id as text. A missing key reads as an empty array, and
    // entries that are no objects are skipped.
    for (const QJsonValue& hint : hints.value(textOf(payment, QStringLiteral("id"))).toArray())
        if (hint.isObject()) out << hint.toObject();
    return out;
}

std::optional<QString> paymentPath(const QJsonObject& payment, const QString& action) {
    const auto id = idSegment(payment.value(QStringLiteral("id")));
    if (!id) return std::nullopt;
    // Both values go in with one arg call, so a percent sign in the action is not taken for a
    // placeholder. The action itself is not checked or encoded.
    return QStringLiteral("/inbox/%1/%2").arg(*id, action);
}

std::optional<QString> orderPaymentPath(const QJsonObject& payment, const QJsonObject& hint) {
    const auto order = idSegment(hint.value(QStringLiteral("order_id")));
    if (!order) return std::nullopt;
    // The order becomes part of the action, and paymentPath then checks the payment's own id:
    // payment 12 and order 34 give "/inbox/12/order/34".
    return paymentPath(payment, QStringLiteral("order/") + *order);
}

QJsonObject assignSaleBody(const SaleSelection& selection, std::optional<qint64> customerId) {
    QJsonArray lines;
    for (const CartEntry& entry : selection.cart) {
        // Entries with no quantity left are not sent; if none remain, `lines` is an empty array.
        if (entry.quantity <= 0) continue;
        lines.append(QJsonObject{{"service_id", entry.itemId}, {"qty", entry.quantity}});
    }
    QJsonObject body{{"employee_id", selection.person}, {"lines", lines}};
    if (customerId) body.insert(QStringLiteral("customer_id"), *customerId);
    return body;
}

QJsonObject tipOnlyBody(qint64 employeeId) {
    return QJsonObject{{"employee_id", employeeId}, {"tip_only", true}};
}

const QList<NotSaleReason>& notSaleReasons() {
    // The list is built once, so it holds the English labels; translating them here would fix them
    // in the language of the first call.
    static const QList<NotSaleReason> reasons{
        {"personal", ZAMO_TR_NOOP("Personal or family money")},
        {"transfer", ZAMO_TR_NOOP("From my own other account")},
        {"loan", ZAMO_TR_NOOP("A loan to me, or paying back a loan")},
        {"refund", ZAMO_TR_NOOP("A refund or a correction")},
        {"other", ZAMO_TR_NOOP("Something else")},
    };
    return reasons;
}

QJsonObject notSaleBody(const QString& kind, const QString& note, bool always) {
    return QJsonObject{{"kind", kind}, {"note", note.trimmed()}, {"always", always}};
}

QString setAsideSubtitle(const QJsonObject& payment) {
    QString line = textOf(payment, QStringLiteral("received_at"));
    const qsizetype t = line.indexOf(QLatin1Char('T'));
    if (t >= 0) line[t] = QLatin1Char(' ');
    // Sixteen characters reach to the minute: "2025-03-07T09:05:33Z" becomes "2025-03-07 09:05".
    // The time stays in the zone it was sent in.
    line.truncate(16);
    const QString note = textOf(payment, QStringLiteral("note"));
    if (!note.isEmpty()) line += QStringLiteral(" · ") + note;
    return line;
}

}  // namespace zamo
