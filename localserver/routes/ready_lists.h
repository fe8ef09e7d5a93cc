#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zamo::local {

// The business types that have a ready-made list of usual items, in the order "List for"
// offers them.
QStringList readyListKeys();

// The ready list of a business type as GET /catalog/ready sends it: its categories with their
// items and variants, each marked `have` when one of the shop's item names (given lower-cased)
// is a name the list would give it. A type without a list has no categories.
QJsonObject readyListFor(const QString& vertical, const QSet<QString>& shopNames);

}  // namespace zamo::local
