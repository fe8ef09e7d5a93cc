/*
 * Turns the stored specs object into the texts the details fields edit, and those texts back into
 * the object a save sends. Reading never fails: a missing value becomes an empty text, and the
 * unit keeps the struct's default. Writing trims the texts and drops half-filled extra pairs, the
 * same rule by which the section decides whether to start open.
 */
#include "items/item_specs.h"

#include <QJsonArray>
#include <cmath>

namespace zamo {
namespace {

// A stored value as the text a field shows: a whole number without its point (500.0 is
// "500"), other numbers and texts as they read.
QString textForm(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The bound stays below 2^53, where a double still holds each whole number exactly, so the
        // cast loses nothing and cannot overflow. Infinity equals its own trunc and is stopped by
        // the bound alone.
        if (d == std::trunc(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QString textOrEmpty(const QJsonObject& specs, const char* key) {
    const QJsonValue v = specs.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

}  // namespace

const QStringList& itemUnits() {
    static const QStringList units = {"g",  "kg", "ml", "l",  "oz", "fl oz", "lb", "pcs",
                                      "cm", "m",  "in", "mm", "GB", "TB",    "W",  "mAh"};
    return units;
}

bool isSizeFirstDepartment(const std::optional<QString>& department) {
    static const QStringList sizeFirst = {"fashion", "kids", "gifts", "sports"};
    return department && sizeFirst.contains(*department);
}

ItemSpecs itemSpecsFromJson(const std::optional<QJsonObject>& specs) {
    ItemSpecs out;
    if (!specs) return out;
    const QJsonObject& s = *specs;
    out.amount = textForm(s.value("amount"));
    // Without a text here the "g" set by ItemSpecs stays, while a stored empty text replaces it.
    if (s.value("unit").isString()) out.unit = s.value("unit").toString();
    out.pack = textForm(s.value("pack"));
    out.size = textOrEmpty(s, "size");
    out.color = textOrEmpty(s, "color");
    out.variant = textOrEmpty(s, "variant");
    out.material = textOrEmpty(s, "material");
    for (const QJsonValue& entry : s.value("extra").toArray()) {
        const QJsonArray pair = entry.toArray();
        // toArray gives an empty array for an entry that is no list, so this one test covers both
        // cases and keeps pair[0] and pair[1] in range.
        if (pair.size() < 2) continue;
        out.extra.append({textForm(pair[0]), textForm(pair[1])});
    }
    return out;
}

QJsonObject itemSpecsToJson(const ItemSpecs& specs) {
    bool whole = false;
    // The flag, not the number, tells a real pack from a failed parse: "12" is sent as 12, while
    // "", "2.5" and "six" leave it false and are sent as 0.
    const qint64 pack = specs.pack.trimmed().toLongLong(&whole);
    QJsonArray extra;
    for (const auto& [label, value] : specs.extra)
        if (!label.trimmed().isEmpty() && !value.trimmed().isEmpty())
            extra.append(QJsonArray{label.trimmed(), value.trimmed()});
    // Key order as the service reads it; QJsonObject sorts its keys when it is written, so
    // the order lives in the table here, not on the wire.
    return QJsonObject{{"amount", specs.amount.trimmed()},
                       {"unit", specs.unit},
                       {"pack", whole ? pack : 0},
                       {"size", specs.size.trimmed()},
                       {"color", specs.color.trimmed()},
                       {"variant", specs.variant.trimmed()},
                       {"material", specs.material.trimmed()},
                       {"extra", extra}};
}

// The unit is left out on purpose of the test: it has a default, so counting it would open the
// section for an item with no details.
bool itemSpecsStartOpen(const ItemSpecs& specs) {
    for (const QString* text :
         {&specs.amount, &specs.pack, &specs.size, &specs.color, &specs.variant, &specs.material})
        if (!text->trimmed().isEmpty()) return true;
    for (const auto& [label, value] : specs.extra)
        if (!label.trimmed().isEmpty() && !value.trimmed().isEmpty()) return true;
    return false;
}

}  // namespace zamo
