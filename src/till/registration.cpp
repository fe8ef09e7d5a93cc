#include "till/registration.h"

#include "core/shell/screens.h"
#include "till/offline_queue_notice.h"
#include "till/offline_sales_queue.h"

namespace zamo {

void registerTillScreens() {
    Screens& s = screens();
    s.sendOfflineQueue = [](HomeContext& home) { return sendOfflineQueueNotice(home); };
    s.loadOfflineSalesCount = [] { OfflineSalesQueue::shared().loadOfflineSalesCount(); };
}

}  // namespace zamo
