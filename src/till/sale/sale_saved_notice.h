#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

#include "core/catalog/shop_catalog.h"
#include "core/state/message_bar_item.h"
#include "till/sale/person_sales.h"

namespace zamo {

// The name of the first record in `staff` with this id; "#" and the id without one.
QString staffNameById(const QList<StaffMember>& staff, qint64 id);

// The bar after a saved sale, from the server's reply: verified on green, waiting for its
// payment message or flagged for the owner on orange; with "See sales" of the person
// credited when they are in `staff` and there is a way to open their sales.
MessageBarItem saleSavedNotice(const QJsonObject& reply, const QList<StaffMember>& staff,
                               OpenPersonSales openPersonSales);

}  // namespace zamo
