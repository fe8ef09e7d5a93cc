#pragma once

class QAction;
class QLineEdit;
class QWidget;

namespace zamo {

// Marks a widget as a picture only: assistive technology skips it, and it never takes focus.
// The texts and controls beside it carry what it means.
void markDecorative(QWidget* widget);

// The icon Qt draws for `action` in the field (as a tool button), made decorative.
void markFieldIconDecorative(QLineEdit* field, QAction* action);

}  // namespace zamo
