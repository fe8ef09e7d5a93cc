/*
 * Builds the JSON body of a sale from the filled form, or gives the sentence that tells the
 * cashier what is missing. saleBody first settles who and what, then the method and client
 * reference, and lets addPayment add the receipt or cash and have the last say. The small helpers
 * also serve the offline queue: a label to list a sale by and a reference to recognise it by.
 */
#include "till/sale/sale_body.h"

#include <QLocale>
#include <QRandomGenerator>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "till/sale/sale_saved_notice.h"

namespace zamo {

namespace {

// The receipt part of the body; a problem when the method's input is missing.
QString addPayment(QJsonObject& body, const SaleForm& form) {
    // Scanned and typed receipts go into the same "scan" field; only typed text is trimmed, and
    // scanned text goes as it was read.
    if (form.method == PayMethod::Qr) {
        if (!form.scanned) return zamo::tr("Scan the QR code on the receipt first");
        body.insert(QStringLiteral("scan"), *form.scanned);
        return {};
    }
    if (form.method == PayMethod::Type) {
        const QString typed = form.typedText.trimmed();
        if (typed.isEmpty()) return zamo::tr("Paste the receipt link, SMS or number");
        body.insert(QStringLiteral("scan"), typed);
        return {};
    }
    const QString cash = form.cashText.trimmed();
    if (form.tipOnly) {
        // With no bill to fall back on, an empty field is an error here, unlike for a normal sale
        // below.
        const auto amount = parseBirr(cash, CommaRule::Refuse);
        if (!amount || *amount <= 0) return zamo::tr("Enter the tip amount");
        body.insert(QStringLiteral("cash_paid_santim"), *amount);
        return {};
    }
    // An empty field: the bill was paid exactly.
    if (cash.isEmpty()) return {};
    const auto amount = parseBirr(cash, CommaRule::Refuse);
    if (!amount) return zamo::tr("Cash amount is not a number");
    body.insert(QStringLiteral("cash_paid_santim"), *amount);
    return {};
}

}  // namespace

QJsonArray saleLines(const SaleSelection& selection) {
    QJsonArray lines;
    // An item tapped back down to 0 leaves no line.
    for (const CartEntry& entry : selection.cart)
        if (entry.quantity > 0)
            lines.append(QJsonObject{{"service_id", entry.itemId}, {"qty", entry.quantity}});
    return lines;
}

QString newClientRef() {
    static const char digits[] = "0123456789abcdef";
    QString ref = QStringLiteral("till-");
    // Sixteen hex digits from the system generator make 64 random bits. Each call gives a new
    // reference, so a sale sent again has to carry its first one for the server to recognise it.
    for (int i = 0; i < 16; ++i)
        ref += QLatin1Char(digits[QRandomGenerator::system()->bounded(16)]);
    return ref;
}

QString isoTimeNoFraction(const QDateTime& local) {
    // The C locale keeps the digits plain whatever the till's language. No offset is written, so
    // the text is the till's wall-clock time.
    return QLocale::c().toString(local.toLocalTime(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

std::optional<qint64> tipReceiverOf(const SaleForm& form, const QList<StaffMember>& staff) {
    // An explicit choice wins, and a sole staff member needs none. With several people or nobody
    // on the list, nothing is returned and saleBody asks for a choice.
    if (form.tipReceiver) return form.tipReceiver;
    if (staff.size() == 1) return staff.first().id;
    return std::nullopt;
}

SaleBody saleBody(const SaleForm& form, const QList<StaffMember>& staff, const QString& clientRef) {
    QJsonObject body;
    // A tip-only sale ignores any selection, customer and booking left in the form.
    if (form.tipOnly) {
        const auto receiver = tipReceiverOf(form, staff);
        if (!receiver) return {{}, zamo::tr("Choose who gets the tip.")};
        body.insert(QStringLiteral("employee_id"), *receiver);
        body.insert(QStringLiteral("lines"), QJsonArray());
        body.insert(QStringLiteral("tip_only"), true);
    } else {
        // clang-format off
        if (!form.selection)
            return {{}, zamo::tr("Choose who served the customer and what they bought (tap +), then Save.")};
        // clang-format on
        body.insert(QStringLiteral("employee_id"), form.selection->person);
        body.insert(QStringLiteral("lines"), saleLines(*form.selection));
        if (form.customerId) body.insert(QStringLiteral("customer_id"), *form.customerId);
        if (form.bookingId) body.insert(QStringLiteral("booking_id"), *form.bookingId);
    }
    body.insert(QStringLiteral("method"),
                form.method == PayMethod::Cash ? QStringLiteral("cash") : QStringLiteral("scan"));
    body.insert(QStringLiteral("client_ref"), clientRef);
    // On a problem the half-filled body is dropped, so the caller gets either a body or a message,
    // not both.
    if (QString problem = addPayment(body, form); !problem.isEmpty()) return {{}, problem};
    return {body, {}};
}

QString queuedSaleLabel(const QDateTime& at, qint64 personId, const QList<StaffMember>& staff,
                        qint64 bill, bool tipOnly) {
    static const QString dot = QStringLiteral(" · ");
    // The name and wording are fixed when the label is made, for example "18:05 · name · Tip
    // only".
    return formatTimeOfDay(at) + dot + staffNameById(staff, personId) + dot +
           (tipOnly ? zamo::tr("Tip only") : formatSantim(bill));
}

}  // namespace zamo
