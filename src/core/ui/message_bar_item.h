#pragma once

#include <QColor>
#include <QString>
#include <functional>

namespace zamo {

enum class MessageBarKind { Plain, Error };

// One message for a bar: the text on its kind's colour, or in white on
// `colour` when one is given; for the host's duration unless `durationMs` is
// set; and, with an action text, a button at its end that closes the bar and
// runs `action`. Kept free of widgets so the shell's interface can carry it.
struct MessageBarItem {
    QString text;
    MessageBarKind kind = MessageBarKind::Plain;
    QColor colour;
    int durationMs = 0;
    QString actionText;  // translated by the caller
    std::function<void()> action;
};

}  // namespace zamo
