#pragma once

#include <QString>

class QAbstractButton;

namespace zamo {

// The button's icon in the palette's accent, drawn again whenever the theme changes, so a
// switch of palette or of day and night does not leave it in the old colour.
void setAccentIcon(QAbstractButton* button, const QString& name, int size);

}  // namespace zamo
