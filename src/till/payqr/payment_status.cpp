/*
 * Compares a bill with what was paid, both in santim, for the status line and the large figure.
 */
#include "till/payqr/payment_status.h"

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

PaymentStatus paymentStatus(qint64 bill, std::optional<qint64> paid,
                            const std::optional<QString>& hint) {
    // The hint wins over any comparison, even when both amounts are known.
    if (hint) return {*hint, PaymentTone::Muted};
    if (!paid || bill <= 0) return {};
    if (*paid < bill)
        return {zamo::tr("Short by {amount}", {{"amount", formatSantim(bill - *paid)}}),
                PaymentTone::Short};
    // Paid 5200 on a bill of 5000 shows a tip of 200 santim, formatted.
    if (*paid > bill)
        return {zamo::tr("Tip {amount}", {{"amount", formatSantim(*paid - bill)}}),
                PaymentTone::Good};
    return {zamo::tr("Exact amount"), PaymentTone::Good};
}

qint64 paymentFigure(qint64 bill, std::optional<qint64> paid) {
    return bill >= 1 ? bill : paid.value_or(0);
}

}  // namespace zamo
