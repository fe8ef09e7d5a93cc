#pragma once

#include <QMargins>

class QVBoxLayout;
class QWidget;

namespace zamo {

// Fills `page` with a frameless scroll area whose content is one column of at most `maxWidth`,
// centred, so a form stays readable on a wide window and reachable on a short one. Returns the
// column's layout (with `margins`) for the caller to fill.
QVBoxLayout* scrollingColumn(QWidget* page, int maxWidth, QMargins margins);

}  // namespace zamo
