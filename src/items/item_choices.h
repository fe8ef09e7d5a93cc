#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// One choice of an item (Size: S, M, L): what the customer picks one value of when ordering.
struct ItemChoice {
    QString name;
    QStringList values;
};

// The item's options as the editor keeps them, and back.
QList<ItemChoice> choicesOf(const QJsonArray& options);
QJsonArray optionsOf(const QList<ItemChoice>& choices);

// The typed values split at commas, trimmed, without empty pieces or exact repeats.
QStringList choiceValues(const QString& typed);
// Adds (at none) or replaces the choice at `position`; false, and nothing changed, when the
// trimmed name or every value is empty.
bool editItemChoice(QList<ItemChoice>& choices, std::optional<int> position, const QString& name,
                    const QString& valuesText);

// One row of the variants dialog as typed.
struct VariantRow {
    QString label;
    QString price;
};
inline constexpr int kMaxVariantRows = 15;
// The body of POST /store/items/{id}/variants; none when no row has a label.
std::optional<QJsonObject> variantsBody(const QString& thisLabel, const QList<VariantRow>& rows);
// "{n} items made." and, when some were there already, "{n} were already in your list."
QString variantsMadeMessage(qsizetype created, qsizetype already);

}  // namespace zamo
