#pragma once

#include <QCoroTask>
#include <QList>
#include <functional>

#include "till/sale/offline_sales_queue.h"

namespace zamo {

class HomeContext;

// Shows the refused sales to the person and completes when the dialog closed: true when it
// closed with its OK, after which the sales are forgotten; otherwise they are shown again at a
// later send.
using RefusedSalesPresenter =
    std::function<QCoro::Task<bool>(HomeContext& home, QList<RefusedSale> refused)>;
// The refused-sales dialog registers itself here; without one refused sales stay stored.
void setRefusedSalesPresenter(RefusedSalesPresenter presenter);

// Sends the queue and tells the person in the shell: "Internet is back: …" for the sales sent,
// once a note that queue text could not be read, then the refused sales. Started without being
// awaited by the inbox poll and the banner, so it shows what fails instead of throwing.
QCoro::Task<> sendOfflineQueueNotice(HomeContext& home, OfflineSalesQueue* queue = nullptr);

}  // namespace zamo
