#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// How long a service takes, as the dialog offers it.
const QList<int>& serviceMinuteOptions();
// The options the drop-down shows: the eleven, with a stored value outside them in its place
// by size, so an unusual length is shown and kept.
QList<int> serviceMinuteChoices(std::optional<int> stored);

// What the service dialog holds, built afresh from the record each time it opens.
struct ServiceDraft {
    std::optional<qint64> id;  // none for a new service
    QString nameText;
    QString priceText;
    QString groupText;
    std::optional<int> minutes;
    bool offered = true;
};
ServiceDraft serviceDraftFor(const std::optional<QJsonObject>& service);
// The distinct groups of the listed services, in the order first met.
QStringList serviceGroups(const QList<QJsonObject>& services);
// The price of the dialog: birr with a point, no commas, at least 1 santim.
std::optional<qint64> parseServicePrice(const QString& typed);
// POST /services or PATCH /services/{id}; none when the name or the price is missing.
std::optional<QJsonObject> serviceBody(const ServiceDraft& draft);

// The items of the services tab under their categories: a category is known by its trimmed,
// lower-cased text and named by the first form met; groups keep the order of their first item,
// the items without one form the group with the empty name.
struct ItemGroup {
    QString name;
    QList<QJsonObject> items;
};
QList<ItemGroup> groupItemsByCategory(const QList<QJsonObject>& items);

}  // namespace zamo
