/*
 * Finds an expense category's colour in a table that is built on the first call and shared by
 * later ones.
 */
#include "core/theme/status_colors.h"

#include <QHash>

namespace zamo {

QColor expenseCategoryColor(const QString& key) {
    static const QHash<QString, QRgb> colours{
        {QStringLiteral("supplies"), 0xE08A1E},  {QStringLiteral("stock"), 0x8A5A2B},
        {QStringLiteral("rent"), 0x7B3FA0},      {QStringLiteral("salary"), 0x1B6E5A},
        {QStringLiteral("advance"), 0x2F6FDE},   {QStringLiteral("utilities"), 0xB8860B},
        {QStringLiteral("transport"), 0x55606B}, {QStringLiteral("maintenance"), 0xC0552B},
        {QStringLiteral("tax"), 0xC0392B},       {QStringLiteral("other"), 0x6B7772},
    };
    // The entries have no alpha byte; fromRgb ignores alpha and gives an opaque colour, where
    // fromRgba would give a fully transparent one.
    return QColor::fromRgb(colours.value(key, 0x6B7772));
}

}  // namespace zamo
