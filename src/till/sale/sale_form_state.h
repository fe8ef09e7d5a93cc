#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "till/sale/sale_body.h"
#include "till/sale/sale_builder_model.h"

namespace zamo {

// Everything the sale form holds, without widgets: the screen draws it and its rules below
// decide what the payment bar offers.
struct SaleFormState {
    bool tipOnly = false;
    std::optional<SaleSelection> selection;  // as the sale builder shows it
    qint64 bill = 0;
    PayMethod method = PayMethod::Cash;
    QString cashText;
    QString typedText;
    std::optional<QString> scanned;      // the receipt text from the receipt dialog
    std::optional<QJsonObject> preview;  // the server's check of `scanned`
    bool reading = false;
    bool saving = false;
    std::optional<qint64> tipReceiver;
    std::optional<QJsonObject> customer;
    std::optional<qint64> bookingId;
    // Where the sale builder starts.
    std::optional<qint64> initialPerson;
    Cart initialCart;
    friend bool operator==(const SaleFormState&, const SaleFormState&) = default;
};

// A prefill from the shell: a booking (it has `start`) gives the booking, its customer, its
// person and each of its services once; any other record is a customer.
void applySalePrefill(SaleFormState& state, const QJsonObject& prefill);

// After a sale was saved or queued: everything starts afresh but the payment method.
void resetSaleForm(SaleFormState& state);

// Whether a rebuild of the app (a change of language) should carry the form across: something
// was chosen or typed, and no save of it is on its way (that sale reaches the shell by itself).
bool keepAcrossRebuild(const SaleFormState& state);
// The form as it starts again from what it held before a rebuild: the sale builder starts from
// the person and items it showed, and no check of a receipt is on its way any more.
SaleFormState resumedSaleForm(SaleFormState held, std::optional<qint64> person, Cart cart);

// What the payment bar shows as paid: the receipt's amount for Scan QR, the typed cash for
// Cash (nothing while it is empty or no number), nothing for Type.
std::optional<qint64> paidAmount(const SaleFormState& state);

// Whether Save may be pressed. A receipt already used for another sale blocks it in both modes;
// a sale needs a selection or a scanned receipt (whose press then says who to choose).
bool saveEnabled(const SaleFormState& state);
QString saveLabel(const SaleFormState& state);
// The hint of the payment bar: what to tap while nothing is chosen, or what a tip is.
std::optional<QString> paymentHint(const SaleFormState& state);
// The cash field's placeholder: the bill in whole birr and "leave empty if exact".
QString cashPlaceholder(qint64 bill);

// The tip's receiver as the chips show it: the one chosen, or a staff of one.
std::optional<qint64> effectiveTipReceiver(const SaleFormState& state,
                                           const QList<StaffMember>& staff);

// What goes to saveSale/saveTipOnly. A tip carries no customer and no booking.
SaleForm saleFormOf(const SaleFormState& state);

}  // namespace zamo
