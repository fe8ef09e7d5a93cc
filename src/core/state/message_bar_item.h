#pragma once

#include <QString>
#include <functional>

namespace zamo {

enum class MessageBarKind { Plain, Error };

// A colour of its own for the bar, said by what the message means; the bar
// picks the shade. None: the kind's colour.
enum class MessageBarTone { None, Success, Attention, Warning };

// One message for a bar: the text on its kind's colour, or in white on its
// tone's colour when it has one; for the host's duration unless `durationMs`
// is set; and, with an action text, a button at its end that closes the bar and
// runs `action`. Plain data, so the widget-free logic can make one.
struct MessageBarItem {
    QString text;
    MessageBarKind kind = MessageBarKind::Plain;
    MessageBarTone tone = MessageBarTone::None;
    int durationMs = 0;
    QString actionText;  // translated by the caller
    std::function<void()> action;
};

}  // namespace zamo
