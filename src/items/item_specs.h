#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// The searchable facts of a product that is no car or property listing; they travel as the
// item's `specs`. The editor owns one and its details section edits it in place.
struct ItemSpecs {
    QString amount;
    QString unit = QStringLiteral("g");
    QString pack;
    QString size;
    QString color;
    QString variant;  // flavour, scent or model
    QString material;
    QList<QPair<QString, QString>> extra;  // label, value
};

inline constexpr int kMaxExtraDetails = 8;

// The units the chooser offers, in its order, shown as written.
const QStringList& itemUnits();
// The market departments whose items show the size first.
bool isSizeFirstDepartment(const std::optional<QString>& department);

// From the item's `specs` (none counts as empty). An `extra` entry that is not a list of at
// least two values is skipped: it has no pair of texts to show.
ItemSpecs itemSpecsFromJson(const std::optional<QJsonObject>& specs);
// The `specs` of a save: trimmed texts, the pack as a whole number (0 for one by one), the
// extra pairs whose label and value are both given.
QJsonObject itemSpecsToJson(const ItemSpecs& specs);
// Whether the details section starts open: some detail is given.
bool itemSpecsStartOpen(const ItemSpecs& specs);

}  // namespace zamo
