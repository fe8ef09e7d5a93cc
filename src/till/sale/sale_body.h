#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "till/sale/sale_builder_model.h"

namespace zamo {

enum class PayMethod { Cash, Qr, Type };

// What the sale form holds when Save is pressed, in either of its modes.
struct SaleForm {
    bool tipOnly = false;
    std::optional<SaleSelection> selection;  // Sale mode
    std::optional<qint64> tipReceiver;       // Tip only mode
    PayMethod method = PayMethod::Cash;
    QString cashText;
    std::optional<QString> scanned;  // the receipt as the receipt dialog returned it
    QString typedText;
    std::optional<qint64> customerId;  // Sale mode only
    std::optional<qint64> bookingId;   // Sale mode only
};

// The body of POST /sales, or the sentence that says why the form cannot be sent yet.
struct SaleBody {
    QJsonObject body;
    QString problem;  // translated; empty when the body can go
    bool ok() const { return problem.isEmpty(); }
};

// The lines of POST /sales: one per cart entry above 0, in the cart's order.
QJsonArray saleLines(const SaleSelection& selection);

// "till-" and 16 lower-case hex digits, each drawn from the system's secure source.
QString newClientRef();

// Local time to the second, without fraction or zone: 2025-03-07T09:05:41.
QString isoTimeNoFraction(const QDateTime& local);

// Who gets the tip: the chosen person, or the only one of a one-person staff.
std::optional<qint64> tipReceiverOf(const SaleForm& form, const QList<StaffMember>& staff);

// The body for the form's mode and method, checked as the form checks before sending. Amounts
// are read with commas refused: at the till "1,000" is no number, not a thousand.
SaleBody saleBody(const SaleForm& form, const QList<StaffMember>& staff, const QString& clientRef);

// How a queued sale is listed later: "09:05 · Abebe · 150 ETB", or "Tip only" for the bill.
QString queuedSaleLabel(const QDateTime& at, qint64 personId, const QList<StaffMember>& staff,
                        qint64 bill, bool tipOnly);

}  // namespace zamo
