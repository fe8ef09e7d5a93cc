/*
 * Keeps one tally of units sold per item for the whole process, filled from the settings store
 * once and written back whole after each cart. Both the lookup handed to the grid and the adding
 * of a cart load it first, while itemUsageCounts returns the map as it stands.
 */
#include "till/sale/item_usage.h"

#include <QJsonObject>

#include "core/api/json_fields.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"

namespace zamo {

namespace {

struct Usage {
    QHash<QString, qint64> counts;
    bool loaded = false;
};

Usage& usage() {
    static Usage u;
    return u;
}

QHash<QString, qint64> storedCounts() {
    QHash<QString, qint64> counts;
    std::optional<QJsonValue> stored;
    try {
        stored = SettingsStore::shared().json(keys::svcUsage);
    } catch (const SettingsTypeError&) {
        return {};
    }
    if (!stored) return {};
    if (!stored->isObject()) return {};
    const QJsonObject object = stored->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto n = wholeNumberOf(it.value());
        // One value that differs from its whole-number reading drops every count, not just its
        // own.
        if (!n || it.value().toDouble() != double(*n)) return {};
        counts.insert(it.key(), *n);
    }
    return counts;
}

}  // namespace

const QHash<QString, qint64>& itemUsageCounts() {
    return usage().counts;
}

void loadItemUsage() {
    Usage& u = usage();
    // Without the flag, a later load would replace the counts in memory with the stored ones.
    if (u.loaded) return;
    u.counts = storedCounts();
    u.loaded = true;
}

ItemUsage deviceItemUsage() {
    loadItemUsage();
    // Looks the map up at each call, so it sees later sales; an unsold item gives 0.
    return [](qint64 id) { return itemUsageCounts().value(QString::number(id)); };
}

void bumpItemUsage(const Cart& cart) {
    loadItemUsage();
    Usage& u = usage();
    for (const CartEntry& entry : cart)
        if (entry.quantity > 0) u.counts[QString::number(entry.itemId)] += entry.quantity;
    QJsonObject object;
    for (auto it = u.counts.cbegin(); it != u.counts.cend(); ++it)
        object.insert(it.key(), it.value());
    SettingsStore::shared().setJson(keys::svcUsage, object);
}

void forgetItemUsage() {
    usage() = Usage{};
}

}  // namespace zamo
