#pragma once

#include <QColor>

#include "core/theme/colors.h"  // the payment methods' colours

// The named colours of the reports and the tax report: the download buttons, the payment
// methods' dots and the tints of their note cards (each in the light and the dark theme).
namespace zamo {

QColor pdfButtonColor();    // #D64541
QColor excelButtonColor();  // #1D7044
QColor notCountedTint();    // #FFF6E0, dark #33291A
QColor goodNoteTint();      // #E3F4EC, dark #16302A
QColor warningNoteTint();   // #FFF1D6, dark #3A2C14
QColor waitingTextColor();  // #E08A1E

}  // namespace zamo
