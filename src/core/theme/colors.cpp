/*
 * Gives each colour by its meaning, choosing between a dark and a light value at the moment of the
 * call. Nothing is cached, so a caller sees a new mode only by asking again. The tone and hue
 * functions mostly forward to the named colours, so changing a shade there reaches tiles and tones
 * as well.
 */
#include "core/theme/colors.h"

#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

// The dark values sit lighter, so a mark or a text in the colour still reads
// on the dark page; surfaces sit darker, so text on them stays light.
QColor pick(QRgb dark, QRgb light) {
    // The dark value comes first in every call. This QColor constructor ignores alpha and makes
    // the colour opaque, so six hex digits are enough.
    return QColor(isDarkTheme() ? dark : light);
}

}  // namespace

QColor dangerColor() {
    return pick(0xE5675B, 0xC0392B);
}
QColor warningColor() {
    return pick(0xF0A443, 0xE08A1E);
}
QColor attentionColor() {
    return pick(0xF5883A, 0xEF6C00);
}
QColor infoColor() {
    return pick(0x6A98F0, 0x2F6FDE);
}
QColor leaveColor() {
    return pick(0xA77BC9, 0x7B3FA0);
}
QColor pendingColor() {
    return pick(0xFFAD33, 0xFF9800);
}
QColor liveColor() {
    // Equal arguments keep the colour the same in both modes.
    return pick(0x2ECC71, 0x2ECC71);
}
QColor onBrandUpColor() {
    return pick(0x7BE0B9, 0x7BE0B9);
}
QColor onBrandDownColor() {
    return pick(0xFFB4A8, 0xFFB4A8);
}
QColor onBrandTintColor() {
    // Bypasses pick, which would lose the alpha: 40 of 255 is about 16 % white.
    return QColor(255, 255, 255, 40);
}

QColor calmSurfaceColor() {
    return pick(0x16302A, 0xE3F4EC);
}
QColor warningSurfaceColor() {
    return pick(0x3A2C14, 0xFFF1D6);
}
QColor faintWarningSurfaceColor() {
    return pick(0x33291A, 0xFFF6E0);
}

QColor telebirrColor() {
    // The same pair as infoColor, just as cbeColor matches leaveColor and creditColor matches
    // warningColor. Each is written out, so changing one leaves its twin as it was.
    return pick(0x6A98F0, 0x2F6FDE);
}
QColor cbeColor() {
    return pick(0xA77BC9, 0x7B3FA0);
}
QColor bookingColor() {
    return pick(0x5BB8E6, 0x229ED9);
}
QColor creditColor() {
    return pick(0xF0A443, 0xE08A1E);
}
QColor telegramColor() {
    return pick(0x4FB6E8, 0x229ED9);
}
QColor christianHolidayColor() {
    return pick(0xC08A4A, 0x8E5B1E);
}
QColor muslimHolidayColor() {
    return pick(0x3FB585, 0x138A5E);
}
QColor nationalHolidayColor() {
    return pick(0xE5675B, 0xC0392B);
}

QColor toneColor(Tone tone) {
    // Has no default, so compilers that check enum switches can point out a tone without a case.
    switch (tone) {
        case Tone::None:
            break;
        case Tone::Accent:
            return accentColor();
        case Tone::Muted:
            return mutedTextColor();
        case Tone::Danger:
            return dangerColor();
        case Tone::Warning:
            return warningColor();
        case Tone::Attention:
            return attentionColor();
        case Tone::Info:
            return infoColor();
        case Tone::Success:
            return successColor();
        case Tone::Pending:
            return pendingColor();
        case Tone::Leave:
            return leaveColor();
        case Tone::Booking:
            return bookingColor();
        case Tone::Credit:
            return creditColor();
        case Tone::Telebirr:
            return telebirrColor();
        case Tone::Cbe:
            return cbeColor();
    }
    // Reached for Tone::None; callers test isValid() and keep their usual colour.
    return {};
}

QColor hueColor(Hue hue) {
    switch (hue) {
        case Hue::Blue:
            return infoColor();
        case Hue::Sky:
            return bookingColor();
        case Hue::Orange:
            return warningColor();
        case Hue::Purple:
            return leaveColor();
        case Hue::Rust:
            // The only hue with a pair of its own; the others follow a named colour and change
            // with it.
            return pick(0xE07A52, 0xC0552B);
        case Hue::Red:
            return dangerColor();
    }
    return infoColor();
}

QColor codeBlockColor() {
    // Fixed in both modes, like the search hits and the photo backdrop below, so what is drawn on
    // top must be readable against this one value in either mode.
    return pick(0x0E4A3C, 0x0E4A3C);
}
QColor searchHitColor() {
    return pick(0xFFE58A, 0xFFE58A);
}
QColor currentSearchHitColor() {
    return pick(0xFFA94D, 0xFFA94D);
}
QColor photoBackdropColor() {
    return pick(0x101614, 0x101614);
}

}  // namespace zamo
