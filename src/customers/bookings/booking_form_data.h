#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

namespace zamo {

// Who can be booked and for what: the serving people and the active services.
struct StaffAndServices {
    QList<QJsonObject> staff;
    QList<QJsonObject> services;
};

// GET /employees and /services, filtered; when either cannot be had, the same lists from the
// shell's kept copy (shopCache). Without a copy the failure is thrown (ApiError).
QCoro::Task<StaffAndServices> loadStaffAndServices();

// The kept copy's lists, filtered the same way; none when there is no usable copy.
std::optional<StaffAndServices> cachedStaffAndServices();

}  // namespace zamo
