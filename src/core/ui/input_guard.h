#pragma once

class QDialog;

namespace zamo {

// Keys, the wheel and the window's edges work as a person expects in every window of the app,
// from one filter on the application, installed once at start (again does nothing):
// - A closed chooser (combo box, spin box) ignores the wheel unless it has the focus, and the
//   wheel no longer gives it the focus: the wheel scrolls the form around it, so scrolling a
//   form never changes a value on the way.
// - A dialog that holds a field to type in opens with the focus in its first field, never on a
//   button, whose Space or Enter would act before the typing is done.
// - A dialog or sheet is never taller than the window it belongs to; what does not fit scrolls
//   inside it (the shared sheet frames put their content in a scroll area).
void installInputGuard();

// The focus goes to the dialog's first field to type in, unless it already sits in one.
void focusFirstField(QDialog* dialog);

}  // namespace zamo
