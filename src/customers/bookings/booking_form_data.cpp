/*
 * Supplies the people and services a booking form can choose from, asking the server first and
 * falling back to the stored copy. Both ways pass through the same filters, so callers need not
 * know which one answered.
 */
#include "customers/bookings/booking_form_data.h"

#include <QJsonArray>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/shop_catalog.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

std::optional<StaffAndServices> cachedStaffAndServices() {
    std::optional<QJsonValue> cached;
    try {
        cached = SettingsStore::shared().json(QString::fromLatin1(keys::shopCache));
    } catch (const std::exception&) {
        return std::nullopt;  // a copy of another type is no copy
    }
    // A missing copy and one that is not an object both count as none.
    if (!cached || !cached->isObject()) return std::nullopt;
    const QJsonObject copy = cached->toObject();
    return StaffAndServices{activeWorkers(objectsOf(copy.value(QStringLiteral("staff")))),
                            activeServices(objectsOf(copy.value(QStringLiteral("services"))))};
}

QCoro::Task<StaffAndServices> loadStaffAndServices() {
    std::optional<ApiError> failure;
    try {
        const QJsonValue employees = co_await api().apiGet(QStringLiteral("/employees"));
        const QJsonValue services = co_await api().apiGet(QStringLiteral("/services"));
        co_return StaffAndServices{activeWorkers(objectsOf(employees)),
                                   activeServices(objectsOf(services))};
    } catch (const ApiError& e) {
        failure = e;
    }
    // The error is thrown only once the copy has proved unusable.
    if (std::optional<StaffAndServices> cached = cachedStaffAndServices()) co_return *cached;
    throw *failure;
}

}  // namespace zamo
