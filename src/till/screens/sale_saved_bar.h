#pragma once

#include <QJsonObject>

#include "till/sale/sale_saved_notice.h"

namespace zamo {

class HomeContext;

// The name of the home shell's worker with this id; "#" and the id without one.
QString staffNameById(HomeContext& home, qint64 id);

// The bar after a saved sale in the home shell's message area, naming its workers.
void showSaleSavedNotice(HomeContext& home, const QJsonObject& reply,
                         OpenPersonSales openPersonSales);

}  // namespace zamo
