#pragma once

namespace zamo {

// What a colour means, for the widget-free logic to say: the theme turns a tone
// into its light or dark colour (toneColor in core/theme/colors.h).
enum class Tone {
    None,  // no colour of its own: the place's usual one
    Accent,
    Muted,
    Danger,
    Warning,
    Attention,
    Info,
    Success,
    Pending,
    Leave,
    Booking,
    Credit,
    Telebirr,
    Cbe,
};

}  // namespace zamo
