#include "till/sale/sale_form_state.h"

#include <QJsonArray>

#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "till/sale/receipt_preview.h"

namespace zamo {

void applySalePrefill(SaleFormState& state, const QJsonObject& prefill) {
    if (!prefill.contains(QStringLiteral("start"))) {
        state.customer = prefill;
        return;
    }
    state.bookingId = intOf(prefill, QStringLiteral("id"));
    const QJsonValue customerId = prefill.value(QStringLiteral("customer_id"));
    if (!customerId.isUndefined() && !customerId.isNull())
        state.customer = QJsonObject{{"id", customerId},
                                     {"name", prefill.value(QStringLiteral("name"))},
                                     {"phone", prefill.value(QStringLiteral("phone"))}};
    const QJsonValue person = prefill.value(QStringLiteral("employee_id"));
    if (!person.isUndefined() && !person.isNull())
        state.initialPerson = intOf(prefill, QStringLiteral("employee_id"));
    // A service booked twice is still one line of one.
    Cart cart;
    for (const QJsonValue& service : prefill.value(QStringLiteral("services")).toArray()) {
        const qint64 id = intOf(service.toObject(), QStringLiteral("id"));
        if (std::none_of(cart.cbegin(), cart.cend(),
                         [id](const CartEntry& line) { return line.itemId == id; }))
            cart << CartEntry{id, 1};
    }
    state.initialCart = cart;
}

void resetSaleForm(SaleFormState& state) {
    const PayMethod method = state.method;
    state = SaleFormState{};
    state.method = method;
}

bool keepAcrossRebuild(const SaleFormState& state) {
    if (state.saving) return false;
    SaleFormState fresh;
    fresh.method = state.method;
    SaleFormState held = state;
    held.reading = false;
    return !(held == fresh);
}

SaleFormState resumedSaleForm(SaleFormState held, std::optional<qint64> person, Cart cart) {
    held.initialPerson = person;
    held.initialCart = std::move(cart);
    held.reading = false;
    held.saving = false;
    return held;
}

std::optional<qint64> paidAmount(const SaleFormState& state) {
    switch (state.method) {
        case PayMethod::Qr:
            return state.preview ? previewAmount(*state.preview) : std::nullopt;
        case PayMethod::Cash:
            return parseBirr(state.cashText, CommaRule::Refuse);
        case PayMethod::Type:
            return std::nullopt;
    }
    return std::nullopt;
}

bool saveEnabled(const SaleFormState& state) {
    if (state.saving) return false;
    if (state.method == PayMethod::Qr && state.preview && previewIsUsed(*state.preview))
        return false;
    return state.tipOnly || state.selection || state.scanned;
}

QString saveLabel(const SaleFormState& state) {
    if (state.saving) return zamo::tr("Saving…");
    return state.tipOnly ? zamo::tr("Save tip") : zamo::tr("Save sale");
}

std::optional<QString> paymentHint(const SaleFormState& state) {
    if (state.tipOnly) return zamo::tr("All of this money is the tip for the person you choose.");
    if (state.selection) return std::nullopt;
    return zamo::tr("Tap the {items} the customer had", {{"items", itemsWord().toLower()}});
}

QString cashPlaceholder(qint64 bill) {
    return zamo::tr("{amount} — leave empty if exact", {{"amount", bill / 100}});
}

std::optional<qint64> effectiveTipReceiver(const SaleFormState& state,
                                           const QList<StaffMember>& staff) {
    SaleForm form;
    form.tipReceiver = state.tipReceiver;
    return tipReceiverOf(form, staff);
}

SaleForm saleFormOf(const SaleFormState& state) {
    SaleForm form;
    form.tipOnly = state.tipOnly;
    form.method = state.method;
    form.cashText = state.cashText;
    form.typedText = state.typedText;
    form.scanned = state.scanned;
    if (state.tipOnly) {
        form.tipReceiver = state.tipReceiver;
        return form;
    }
    form.selection = state.selection;
    if (state.customer) form.customerId = intOf(*state.customer, QStringLiteral("id"));
    form.bookingId = state.bookingId;
    return form;
}

}  // namespace zamo
