/*
 * Converts between the service records of the server and the texts and choices of the service
 * dialog, and sorts records into groups for display. serviceDraftFor fills the dialog from a
 * record, and serviceBody turns the edited draft back into a request, or into nothing when it is
 * not fit to send. The functions keep no state between calls.
 */
#include "items/service_body.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "items/item_editor_state.h"

namespace zamo {

const QList<int>& serviceMinuteOptions() {
    static const QList<int> options = {10, 15, 20, 30, 45, 60, 75, 90, 120, 150, 180};
    return options;
}

QList<int> serviceMinuteChoices(std::optional<int> stored) {
    QList<int> choices = serviceMinuteOptions();
    // A stored 50 is added and sorted in between 45 and 60; a stored 30 is already there and
    // changes nothing.
    if (stored && !choices.contains(*stored)) {
        choices << *stored;
        std::sort(choices.begin(), choices.end());
    }
    return choices;
}

ServiceDraft serviceDraftFor(const std::optional<QJsonObject>& service) {
    ServiceDraft d;
    if (!service) return d;
    const QJsonObject& s = *service;
    // Without a positive id the draft counts as new, and serviceBody then leaves out "active".
    if (const auto id = wholeNumberOf(s.value("id")); id && *id > 0) d.id = id;
    d.nameText = textOf(s, "name");
    // A missing price leaves the field blank instead of showing a zero.
    if (s.value("price_santim").isDouble())
        d.priceText = santimToPlainNumber(intOf(s, "price_santim"));
    d.groupText = s.value("category").isString() ? s.value("category").toString() : QString();
    d.offered = flagOf(s, "active", true);
    // Zero and negative lengths are dropped. The cap is applied before the cast, so a huge value
    // cannot overflow int: 250000 becomes 100000.
    if (const auto minutes = wholeNumberOf(s.value("minutes")); minutes && *minutes > 0)
        d.minutes = int(std::min<qint64>(*minutes, 100000));
    return d;
}

QStringList serviceGroups(const QList<QJsonObject>& services) {
    QStringList groups;
    for (const QJsonObject& s : services) {
        const QJsonValue category = s.value("category");
        if (!category.isString() || category.toString().isEmpty()) continue;
        // Compared exactly, so "Hair" and "hair" are two suggestions, although
        // groupItemsByCategory puts them under one header.
        if (!groups.contains(category.toString())) groups << category.toString();
    }
    return groups;
}

std::optional<qint64> parseServicePrice(const QString& typed) {
    const std::optional<qint64> santim = parseBirr(typed, CommaRule::Refuse);
    // A price of zero is refused just like text that cannot be read.
    if (!santim || *santim < 1) return std::nullopt;
    return santim;
}

std::optional<QJsonObject> serviceBody(const ServiceDraft& draft) {
    const QString name = draft.nameText.trimmed();
    const std::optional<qint64> price = parseServicePrice(draft.priceText);
    if (name.isEmpty() || !price) return std::nullopt;
    const QString group = draft.groupText.trimmed();
    // A blank group is sent as an explicit null, while a missing length is left out of the body
    // altogether.
    QJsonObject body{{"name", name},
                     {"price_santim", *price},
                     {"category", group.isEmpty() ? QJsonValue() : QJsonValue(group)}};
    if (draft.minutes) body.insert("minutes", *draft.minutes);
    if (draft.id) body.insert("active", draft.offered);
    return body;
}

QList<ItemGroup> groupItemsByCategory(const QList<QJsonObject>& items) {
    QList<ItemGroup> groups;
    QHash<QString, qsizetype> byKey;
    for (const QJsonObject& item : items) {
        const QString name = textOf(item, "category").trimmed();
        const QString key = name.toLower();
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            // The map holds positions because appending may move the groups in memory. The size is
            // taken before the append, so it is the new group's index: "Hair", "Nails", " hair "
            // gives Hair at 0 with the first and third item, and Nails at 1.
            it = byKey.insert(key, groups.size());
            groups.append({name, {}});
        }
        groups[*it].items << item;
    }
    return groups;
}

}  // namespace zamo
