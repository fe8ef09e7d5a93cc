#include "core/shell/rebuild_drafts.h"

namespace zamo {

RebuildDrafts& RebuildDrafts::instance() {
    static RebuildDrafts* drafts = new RebuildDrafts;  // lives for the whole run
    return *drafts;
}

void RebuildDrafts::collect() {
    drafts_.clear();
    Q_EMIT collecting();
}

}  // namespace zamo
