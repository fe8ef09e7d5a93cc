#include "core/state/pending_sales.h"

namespace zamo {

PendingSalesCount& PendingSalesCount::instance() {
    static PendingSalesCount* count = new PendingSalesCount;  // lives for the whole run
    return *count;
}

void PendingSalesCount::set(int count) {
    if (count == value_) return;
    value_ = count;
    Q_EMIT changed(count);
}

}  // namespace zamo
