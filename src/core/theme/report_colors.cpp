/*
 * Supplies the report screens' colours: the button and waiting-text colours are the same in both
 * themes, while the tints ask isDarkTheme() on every call, so a tint kept across a theme change
 * goes stale.
 */
#include "core/theme/report_colors.h"

#include "core/theme/theme_controller.h"

namespace zamo {

QColor pdfButtonColor() {
    return QColor(0xD6, 0x45, 0x41);
}

QColor excelButtonColor() {
    return QColor(0x1D, 0x70, 0x44);
}

QColor notCountedTint() {
    return isDarkTheme() ? QColor(0x33, 0x29, 0x1A) : QColor(0xFF, 0xF6, 0xE0);
}

QColor goodNoteTint() {
    return isDarkTheme() ? QColor(0x16, 0x30, 0x2A) : QColor(0xE3, 0xF4, 0xEC);
}

QColor warningNoteTint() {
    return isDarkTheme() ? QColor(0x3A, 0x2C, 0x14) : QColor(0xFF, 0xF1, 0xD6);
}

QColor waitingTextColor() {
    return QColor(0xE0, 0x8A, 0x1E);
}

}  // namespace zamo
