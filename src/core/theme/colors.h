#pragma once

#include <QColor>

#include "core/state/tone.h"

namespace zamo {

// Colours that mean something, each with a light and a dark value. Read them
// while painting or building (never keep one across a theme change) so they
// follow the mode. Add a colour here, by what it means, rather than writing its
// value where it is used.

// Meanings.
QColor dangerColor();     // delete, a loss, a refused payment, a missing must-have
QColor warningColor();    // look at this: a price to check, saved offline, a needed field
QColor attentionColor();  // a saved sale that still waits for a check or a decision
QColor infoColor();       // plain information tags
QColor leaveColor();      // staff on leave
QColor pendingColor();    // a payment waiting for its check
QColor liveColor();       // the "now" dot on the brand header
// The tints of a figure going up or down, drawn on the brand gradient.
QColor onBrandUpColor();
QColor onBrandDownColor();
// The faint white disc behind an icon on the brand gradient.
QColor onBrandTintColor();

// Surfaces behind a card or a row.
QColor calmSurfaceColor();          // the soft green behind good news, unread rows, quotes
QColor warningSurfaceColor();       // behind a row or field that needs a look
QColor faintWarningSurfaceColor();  // a lighter one, behind a whole panel

// The business's own colours: the payment providers, bookings, credit and the
// calendar's holiday kinds.
QColor telebirrColor();
QColor cbeColor();
QColor bookingColor();
QColor creditColor();
QColor telegramColor();  // Telegram's own blue: its share links, a person's linked reports
QColor christianHolidayColor();
QColor muslimHolidayColor();
QColor nationalHolidayColor();

// The colour of a tone the logic gave; an invalid colour for Tone::None.
QColor toneColor(Tone tone);

// Hues that tell one kind of tile or icon from another, where no meaning is meant.
enum class Hue { Blue, Sky, Orange, Purple, Rust, Red };
QColor hueColor(Hue hue);

// The markdown view's code blocks and search hits.
QColor codeBlockColor();
QColor searchHitColor();
QColor currentSearchHitColor();
// Behind a photo being cropped, dark in both modes so the picture reads true.
QColor photoBackdropColor();

}  // namespace zamo
