#include "till/screens/sale/offline_queue_notice.h"

#include <QPointer>

#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

struct Presenting {
    RefusedSalesPresenter presenter;
    bool open = false;  // one dialog at a time, though every good poll sends again
};

MessageBarItem errorNotice(const QString& text, int durationMs = 0) {
    MessageBarItem notice;
    notice.text = text;
    notice.kind = MessageBarKind::Error;
    notice.durationMs = durationMs;
    return notice;
}

Presenting& presenting() {
    static Presenting p;
    return p;
}

MessageBarItem sentNotice(int n) {
    const QString text = n == 1 ? zamo::tr("Internet is back: 1 saved sale sent")
                                : zamo::tr("Internet is back: {n} saved sales sent", {{"n", n}});
    MessageBarItem notice;
    notice.text = text;
    notice.tone = MessageBarTone::Success;
    notice.durationMs = 4000;
    return notice;
}

QCoro::Task<> showRefused(HomeContext& home, OfflineSalesQueue& queue) {
    Presenting& p = presenting();
    if (!p.presenter || p.open) co_return;
    const QList<RefusedSale> refused = queue.refusedSales();
    if (refused.isEmpty()) co_return;
    p.open = true;
    bool acknowledged = false;
    try {
        acknowledged = co_await p.presenter(home, refused);
    } catch (...) {
        // Not seen, so kept for the next time.
    }
    p.open = false;
    if (!acknowledged) co_return;
    for (const RefusedSale& sale : refused) queue.acknowledgeProblem(sale.clientRef);
}

}  // namespace

void setRefusedSalesPresenter(RefusedSalesPresenter presenter) {
    presenting().presenter = std::move(presenter);
}

QCoro::Task<> sendOfflineQueueNotice(HomeContext& home, OfflineSalesQueue* given) {
    OfflineSalesQueue& queue = given ? *given : OfflineSalesQueue::shared();
    // The shell's events go with the shell: while they are there, so is it.
    const QPointer<HomeEvents> shell = &home.events();
    try {
        const int waiting = queue.count();
        // Two statements: GCC 12 mishandles a co_await inside a conditional expression.
        int sent = 0;
        if (waiting > 0) sent = co_await queue.resendOfflineSales();
        if (!shell) co_return;
        // clang-format off
        if (queue.takeUnreadableNotice())
            home.postMessageBar(errorNotice(zamo::tr("Some sales saved on this computer could not be read. A copy is kept for support."), 6000));
        // clang-format on
        if (sent > 0) home.postMessageBar(sentNotice(sent));
        if (waiting > 0) co_await showRefused(home, queue);
    } catch (const std::exception& e) {
        if (shell) home.postMessageBar(errorNotice(failureText(e)));
    } catch (...) {
        // Nothing a person can act on; the queue is as it was stored.
    }
}

}  // namespace zamo
