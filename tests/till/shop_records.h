#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace zamo::test {

// A member of staff as the shell lists them, without a photo.
inline QJsonObject person(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}, {"photo_url", QJsonValue()}};
}

// An item as the shell lists it; a null category leaves the key out.
inline QJsonObject item(qint64 id, const QString& name, qint64 price,
                        const QString& category = {}) {
    QJsonObject o{{"id", id}, {"name", name}, {"price_santim", price}};
    if (!category.isNull()) o.insert("category", category);
    return o;
}

}  // namespace zamo::test
