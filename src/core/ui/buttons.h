#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace zamo {

// A push button of one of the theme's kinds ("primary", "secondary", "text"), named, with its
// text as accessible name; the non-primary kinds get the type size the primary one has.
QPushButton* styledButton(const QString& objectName, const QString& text, const char* kind,
                          QWidget* parent = nullptr);

// The icon-only "Back" button at the top left of a screen; the caller connects it.
QPushButton* backButton(const QString& objectName, QWidget* parent = nullptr);

}  // namespace zamo
