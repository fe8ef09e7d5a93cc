#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace zamo {

// The frame of the till's dialogs: the window title and a bold heading of `title` on top of a
// padded column, which the caller fills. The column scrolls inside the dialog when the window
// is too short for all of it.
QVBoxLayout* dialogColumn(QDialog* dialog, const QString& titleName, const QString& title);

// The row of answers at the column's foot, to the right: a text button that rejects and the
// filled one that the caller connects (Enter presses it).
struct DialogAnswers {
    QPushButton* cancel;
    QPushButton* confirm;
};
DialogAnswers dialogAnswers(QDialog* dialog, QVBoxLayout* column, const QString& namePrefix,
                            const QString& confirmText);

}  // namespace zamo
