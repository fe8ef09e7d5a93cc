#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/tone.h"
#include "till/sale/sale_builder_model.h"

namespace zamo {

// When a payment of the inbox arrived, as its card says it: "just now" below a minute (also
// for a time ahead of the clock), "{m} min ago" up to 59 minutes, then the hour and minute
// (a zoned time in the device's time, one without a zone as written); empty when the text is
// no date and time.
QString relativeTimeText(const QString& receivedAt, const QDateTime& now);

// What a hint chip of a payment does when pressed.
enum class HintAction { None, ConfirmOrder, OpenSheet };

// One of the server's matching hints as a chip under its payment.
struct HintChip {
    QString text;
    QString icon;
    Tone tone = Tone::None;  // none: the theme's text colour
    HintAction action = HintAction::None;
};
HintChip hintChip(const QJsonObject& hint);
// The hints the server gave for this payment, in its order; none when it gave none.
QList<QJsonObject> hintsFor(const QJsonObject& hints, const QJsonObject& payment);

// The path of an action on a payment ("/inbox/12/assign"); none when the record's id is no
// whole number above 0, so no text from the server goes into a path unchecked.
std::optional<QString> paymentPath(const QJsonObject& payment, const QString& action);
// The path of the order a payment pays, /inbox/{id}/order/{order_id}, both ids checked.
std::optional<QString> orderPaymentPath(const QJsonObject& payment, const QJsonObject& hint);

// The body of POST /inbox/{id}/assign for a sale: the person, the cart's lines in cart order
// and, only when one is chosen, the customer.
QJsonObject assignSaleBody(const SaleSelection& selection, std::optional<qint64> customerId);
// ... for the whole payment as a tip for one person.
QJsonObject tipOnlyBody(qint64 employeeId);

// The reasons a payment is not a sale, in the sheet's order; the first is the default.
struct NotSaleReason {
    const char* kind;
    const char* label;  // English, translated where shown
};
const QList<NotSaleReason>& notSaleReasons();
// The body of POST /inbox/{id}/not-sale: the note without blanks around it.
QJsonObject notSaleBody(const QString& kind, const QString& note, bool always);
// The line under a set-aside payment: its time to the minute ("2025-03-07 09:05"), then
// " · " and the note when there is one.
QString setAsideSubtitle(const QJsonObject& payment);

}  // namespace zamo
