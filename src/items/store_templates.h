#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace zamo {

// The rules of the shop templates apart from their pages.

// The templates that fit the business (a stored true), in reply order, then the others.
QList<QJsonObject> orderTemplates(const QList<QJsonObject>& templates);
// The apply request's body: the ticked indexes in ascending order.
QJsonObject templateApplyBody(const QSet<qint64>& ticked);
// The message after an apply that added `added` items.
QString templateAddedMessage(qint64 added);

}  // namespace zamo
