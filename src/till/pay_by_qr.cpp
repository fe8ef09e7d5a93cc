/*
 * Picks out of an inbox reply the payments whose ids are not in an earlier set, and splits them by
 * a bill in santim.
 */
#include "till/pay_by_qr.h"

#include "core/api/json_fields.h"

namespace zamo {

QSet<qint64> paymentIdsOf(const QJsonArray& inbox) {
    QSet<qint64> ids;
    for (const QJsonValue& payment : inbox)
        ids.insert(intOf(payment.toObject(), QStringLiteral("id")));
    return ids;
}

NewPayments newPaymentsFor(const QJsonArray& inbox, const QSet<qint64>& knownIds,
                           qint64 billSantim) {
    NewPayments found;
    for (const QJsonValue& value : inbox) {
        const QJsonObject payment = value.toObject();
        if (knownIds.contains(intOf(payment, QStringLiteral("id")))) continue;
        // With a bill of 5000, new payments of 3000, 5000 and 7000 give 3000 as smaller and 5000
        // as covering; 7000 lands in neither.
        if (intOf(payment, QStringLiteral("amount_santim")) < billSantim)
            found.smaller << payment;
        else if (!found.covering)
            found.covering = payment;
    }
    return found;
}

}  // namespace zamo
