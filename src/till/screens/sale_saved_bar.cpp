#include "till/screens/sale_saved_bar.h"

#include <utility>

#include "core/shell/home/home_context.h"

namespace zamo {

QString staffNameById(HomeContext& home, qint64 id) {
    return staffNameById(home.workerMembers(), id);
}

void showSaleSavedNotice(HomeContext& home, const QJsonObject& reply,
                         OpenPersonSales openPersonSales) {
    home.postMessageBar(saleSavedNotice(reply, home.workerMembers(), std::move(openPersonSales)));
    // Every sale this shell saves passes here: the tabs with the day's figures load again.
    Q_EMIT home.events().figuresChanged();
}

}  // namespace zamo
