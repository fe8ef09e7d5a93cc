#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace zamo {

// A one-line field with its label as placeholder and accessible name, an icon in front
// (one of the line icons, or none) and its text hidden for secrets.
QLineEdit* formField(const QString& objectName, const QString& label, const QString& icon,
                     bool secret = false, QWidget* parent = nullptr);

}  // namespace zamo

namespace zamo {

// A one-line field whose placeholder is a hint ("e.g. …", "0") rather than its label, for use
// under a caption.
QLineEdit* hintField(const QString& objectName, const QString& hint = {});

// Marks a field that still needs an answer with the warm fill of the app style sheet.
void markFieldWarm(QLineEdit* field, bool warm);

// A field or drop-down under a small caption, for fields whose placeholder is a hint: the
// caption is also its accessible name. Returns the column holding both.
QWidget* captioned(const QString& caption, QWidget* field);

}  // namespace zamo
