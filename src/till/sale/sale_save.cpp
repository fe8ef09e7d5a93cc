#include "till/sale/sale_save.h"

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "till/sale/item_usage.h"
#include "till/sale/offline_sales_queue.h"

namespace zamo {

namespace {

std::function<QDateTime()>& saleClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime now() {
    return saleClock() ? saleClock()() : QDateTime::currentDateTime();
}

SaleOutcome notSaved(const QString& text) {
    SaleOutcome out;
    out.notice.text = text;
    out.notice.kind = MessageBarKind::Error;
    return out;
}

MessageBarItem queuedNotice(const SaleForm& form) {
    // Cash is settled at the till; a receipt waits for the server's check.
    QString text =
        form.tipOnly || form.method == PayMethod::Cash
            ? zamo::tr("No internet: sale saved on this phone. It is sent automatically later.")
            // clang-format off
            : zamo::tr("No internet: sale saved. The receipt is checked when the internet is back; until then treat it as not yet confirmed.");
    // clang-format on
    MessageBarItem notice;
    notice.text = text;
    notice.tone = MessageBarTone::Warning;
    notice.durationMs = form.tipOnly ? 4000 : 6000;
    return notice;
}

QCoro::Task<SaleOutcome> post(SaleForm form, QList<StaffMember> staff, qint64 bill,
                              OfflineSalesQueue* given) {
    SaleBody built = saleBody(form, staff, newClientRef());
    if (!built.ok()) co_return notSaved(built.problem);
    const QDateTime at = now();
    const Cart cart = form.tipOnly ? Cart() : form.selection->cart;
    try {
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/sales"), built.body);
        if (!reply.isObject()) throw DecodeError("sale reply is not an object");
        if (!cart.isEmpty()) bumpItemUsage(cart);
        co_return SaleOutcome{SaleOutcome::Kind::Saved, reply.toObject(), {}};
    } catch (const ApiError& e) {
        if (e.status != 0) co_return notSaved(e.message);
    } catch (const std::exception& e) {
        co_return notSaved(failureText(e));
    }
    // Unreachable, or no answer in time.
    built.body.insert(QStringLiteral("recorded_at"), isoTimeNoFraction(at));
    const qint64 person = form.tipOnly ? built.body.value(QStringLiteral("employee_id")).toInteger()
                                       : form.selection->person;
    OfflineSalesQueue& queue = given ? *given : OfflineSalesQueue::shared();
    try {
        queue.queueOfflineSale(built.body, queuedSaleLabel(at, person, staff, bill, form.tipOnly));
    } catch (const ApiError& e) {
        co_return notSaved(e.message);
    }
    if (!cart.isEmpty()) bumpItemUsage(cart);
    co_return SaleOutcome{SaleOutcome::Kind::Queued, {}, queuedNotice(form)};
}

}  // namespace

QCoro::Task<SaleOutcome> saveSale(SaleForm form, QList<StaffMember> staff, qint64 bill,
                                  OfflineSalesQueue* queue) {
    if (form.tipOnly) co_return co_await saveTipOnly(std::move(form), std::move(staff), queue);
    co_return co_await post(std::move(form), std::move(staff), bill, queue);
}

QCoro::Task<SaleOutcome> saveTipOnly(SaleForm form, QList<StaffMember> staff,
                                     OfflineSalesQueue* queue) {
    form.tipOnly = true;
    co_return co_await post(std::move(form), std::move(staff), 0, queue);
}

void setSaleClock(std::function<QDateTime()> now) {
    saleClock() = std::move(now);
}

}  // namespace zamo
