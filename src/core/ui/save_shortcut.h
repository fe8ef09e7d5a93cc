#pragma once

class QAbstractButton;
class QWidget;

namespace zamo {

// Ctrl+S anywhere in `form` presses its Save button, as the mouse would: only
// while the button is shown and enabled, so a form that cannot save yet stays put.
void saveWithCtrlS(QWidget* form, QAbstractButton* save);

}  // namespace zamo
