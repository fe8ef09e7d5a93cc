#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <functional>

#include "core/state/message_bar_item.h"
#include "till/sale/sale_body.h"

namespace zamo {

class OfflineSalesQueue;

// How a press of Save ended.
struct SaleOutcome {
    enum class Kind {
        Saved,     // the server took it: `reply` is its SaleReply, the form starts afresh
        Queued,    // no server: kept in the offline queue, `notice` says so; the form starts afresh
        NotSaved,  // a check, the server or the queue said no: `notice` says why; the form keeps
                   // all
    };
    Kind kind = Kind::NotSaved;
    QJsonObject reply;
    MessageBarItem notice;
};

// Saves the form's sale, or its tip when the form is in Tip only mode: POST /sales with a new
// client_ref; when the server cannot be reached (status 0, a time-out too: the server may have
// saved it, and will know the client_ref again), the sale goes to the offline queue with the
// moment of the attempt. Item use counts rise for a sale's cart, saved or queued. Works on the
// session and the queue alone, so a reply that comes after the form was replaced still lands.
// `bill` is the cart's total, for the queued sale's label.
QCoro::Task<SaleOutcome> saveSale(SaleForm form, QList<StaffMember> staff, qint64 bill,
                                  OfflineSalesQueue* queue = nullptr);
QCoro::Task<SaleOutcome> saveTipOnly(SaleForm form, QList<StaffMember> staff,
                                     OfflineSalesQueue* queue = nullptr);

// The clock of the save attempt (tests set their own; an empty function restores the real one).
void setSaleClock(std::function<QDateTime()> now);

}  // namespace zamo
