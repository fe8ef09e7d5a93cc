/*
 * Sorts the templates for display, turns the ticked rows into a request body and words the
 * outcome, each function working only from its arguments.
 */
#include "items/store_templates.h"

#include <QJsonArray>
#include <algorithm>

#include "core/i18n/translate.h"

namespace zamo {

QList<QJsonObject> orderTemplates(const QList<QJsonObject>& templates) {
    QList<QJsonObject> ordered = templates;
    // Stable, so both groups keep their reply order; a missing or non-boolean "fits" lands in the
    // second group.
    std::stable_partition(ordered.begin(), ordered.end(), [](const QJsonObject& t) {
        return t.value(QStringLiteral("fits")) == QJsonValue(true);
    });
    return ordered;
}

QJsonObject templateApplyBody(const QSet<qint64>& ticked) {
    // QSet iterates in no set order, hence the sort.
    QList<qint64> indexes(ticked.begin(), ticked.end());
    std::sort(indexes.begin(), indexes.end());
    QJsonArray items;
    for (const qint64 index : indexes) items.append(index);
    return QJsonObject{{"items", items}};
}

QString templateAddedMessage(qint64 added) {
    if (added == 0) return zamo::tr("You already have these items.");
    return zamo::tr("{n} items added. Check each price and how many you have.",
                    {{"n", QString::number(added)}});
}

}  // namespace zamo
