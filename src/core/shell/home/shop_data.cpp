/*
 * Loads the shop record, the staff and the services one request after another, and turns to the
 * cached copy when a request throws. A full load is written through shopCacheValue and read back
 * through shopDataFromCache, so the two must agree on the three keys. The current shop name is
 * separate state that the loader does not set.
 */
#include "core/shell/home/shop_data.h"

#include <QJsonArray>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {

QString shopName;

QJsonArray toArray(const QList<QJsonObject>& list) {
    QJsonArray out;
    for (const QJsonObject& o : list) out.append(o);
    return out;
}

// One element that is not an object rejects the whole list, so [{}, 3] gives nothing, while an
// empty array is a valid empty list.
std::optional<QList<QJsonObject>> objectList(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    QList<QJsonObject> out;
    out.reserve(array.size());
    for (const QJsonValue& v : array) {
        if (!v.isObject()) return std::nullopt;
        out << v.toObject();
    }
    return out;
}

}  // namespace

QJsonObject shopCacheValue(const ShopData& data) {
    return QJsonObject{{QStringLiteral("shop"), data.shop},
                       {QStringLiteral("staff"), toArray(data.staff)},
                       {QStringLiteral("services"), toArray(data.services)}};
}

std::optional<ShopData> shopDataFromCache(const QJsonValue& cached) {
    if (!cached.isObject()) return std::nullopt;
    const QJsonObject o = cached.toObject();
    const QJsonValue shop = o.value(QLatin1String("shop"));
    auto staff = objectList(o.value(QLatin1String("staff")));
    auto services = objectList(o.value(QLatin1String("services")));
    if (!shop.isObject() || !staff || !services) return std::nullopt;
    return ShopData{shop.toObject(), std::move(*staff), std::move(*services)};
}

QCoro::Task<ShopFetch> fetchShopData(QPointer<QObject> guard) {
    // Read once before the first await, so a visit that starts or ends during the requests cannot
    // change how this load treats the cache.
    const bool visit = api().inSupportVisit();
    ShopFetch out;
    try {
        const QJsonValue shop = co_await api().apiGet(QStringLiteral("/shop"));
        if (!guard) co_return out;
        const QJsonValue staff = co_await api().apiGet(QStringLiteral("/employees"));
        if (!guard) co_return out;
        const QJsonValue services = co_await api().apiGet(QStringLiteral("/services"));
        if (!guard) co_return out;
        ShopData loaded{shop.toObject(), asMapList(staff), asMapList(services)};
        // Must come before the move below, which empties `loaded`.
        if (!visit) SettingsStore::shared().setJson(keys::shopCache, shopCacheValue(loaded));
        out.data = std::move(loaded);
        co_return out;
    } catch (const std::exception& e) {
        if (!guard) co_return out;
        // Stays set even when the cache then fills `data`, so `data` tells whether the load was
        // usable.
        out.failure = failureText(e);
    }
    if (!visit) {
        try {
            if (const auto cached = SettingsStore::shared().json(keys::shopCache))
                out.data = shopDataFromCache(*cached);
        } catch (const SettingsTypeError&) {
        }
    }
    co_return out;
}

QString currentShopName() {
    return shopName;
}
void setCurrentShopName(const QString& name) {
    shopName = name;
}

}  // namespace zamo
