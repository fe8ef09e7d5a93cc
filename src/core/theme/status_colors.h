#pragma once

#include <QColor>
#include <QString>

#include "core/theme/colors.h"  // danger and warning

namespace zamo {

// The colour of an expense category by its key; "other"'s grey for any unknown key.
QColor expenseCategoryColor(const QString& key);

}  // namespace zamo
