#pragma once

#include <QColor>
#include <QString>

// Fixed colours that mean the same in every palette and mode.
namespace zamo {

QColor dangerColor();   // destructive actions, a loss, money going up against last month
QColor warningColor();  // waiting, money out nearing money in
// The colour of an expense category by its key; "other"'s grey for any unknown key.
QColor expenseCategoryColor(const QString& key);

}  // namespace zamo
