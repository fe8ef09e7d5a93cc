/*
 * Converts an item's choices between JSON and editable lists, and turns typed text into choice
 * values and variant requests. Typed values pass through choiceValues before editItemChoice stores
 * them, so blanks and repeats never enter a choice that way. Variant prices follow the same
 * parsing rule as the item editor's own price.
 */
#include "items/item_choices.h"

#include <QRegularExpression>

#include "core/i18n/translate.h"
#include "items/item_editor_state.h"

namespace zamo {

QList<ItemChoice> choicesOf(const QJsonArray& options) {
    QList<ItemChoice> choices;
    for (const QJsonValue& v : options) {
        const QJsonObject o = v.toObject();
        // An entry that is no object, or has no text name, still becomes a choice with an empty
        // name, so positions match the source array.
        ItemChoice choice{o.value(QStringLiteral("name")).toString(), {}};
        for (const QJsonValue& value : o.value(QStringLiteral("values")).toArray())
            choice.values << value.toString();
        choices << choice;
    }
    return choices;
}

QJsonArray optionsOf(const QList<ItemChoice>& choices) {
    QJsonArray options;
    for (const ItemChoice& c : choices)
        options.append(
            QJsonObject{{"name", c.name}, {"values", QJsonArray::fromStringList(c.values)}});
    return options;
}

QStringList choiceValues(const QString& typed) {
    // An Amharic keyboard's comma key gives «፣», so both commas separate.
    static const QRegularExpression commas(QStringLiteral("[,\u1363]"));
    QStringList values;
    for (const QString& piece : typed.split(commas)) {
        const QString value = piece.trimmed();
        // Typed order is kept and the first of equal pieces stays: "S, M,,S" gives S and M. The
        // comparison is case-sensitive, so "s" and "S" are two values.
        if (!value.isEmpty() && !values.contains(value)) values << value;
    }
    return values;
}

// All input is checked before the list is touched, so a refused edit leaves the old choice whole.
// A replacement keeps its position, and names are not compared with those of other choices.
bool editItemChoice(QList<ItemChoice>& choices, std::optional<int> position, const QString& name,
                    const QString& valuesText) {
    const QString trimmed = name.trimmed();
    const QStringList values = choiceValues(valuesText);
    if (trimmed.isEmpty() || values.isEmpty()) return false;
    if (!position) {
        choices.append({trimmed, values});
        return true;
    }
    if (*position < 0 || *position >= choices.size()) return false;
    choices[*position] = {trimmed, values};
    return true;
}

std::optional<QJsonObject> variantsBody(const QString& thisLabel, const QList<VariantRow>& rows) {
    QJsonArray variants;
    for (const VariantRow& row : rows) {
        const QString label = row.label.trimmed();
        // A row without a label is skipped even when it has a price.
        if (label.isEmpty()) continue;
        QJsonObject variant{{"label", label}};
        // A blank or unreadable price does not drop the row; the variant goes out with its label
        // and no price_santim key.
        if (const std::optional<qint64> price = parsePriceSantim(row.price))
            variant.insert(QStringLiteral("price_santim"), *price);
        variants.append(variant);
    }
    if (variants.isEmpty()) return std::nullopt;
    return QJsonObject{{"this_label", thisLabel.trimmed()}, {"variants", variants}};
}

QString variantsMadeMessage(qsizetype created, qsizetype already) {
    QString text = zamo::tr("{n} items made.", {{"n", QString::number(created)}});
    // The second sentence is added for a positive count, so a run without repeats reads as one
    // sentence.
    if (already > 0)
        text += QLatin1Char(' ') +
                zamo::tr("{n} were already in your list.", {{"n", QString::number(already)}});
    return text;
}

}  // namespace zamo
