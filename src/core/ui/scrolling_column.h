#pragma once

#include <QMargins>

class QDialog;
class QVBoxLayout;
class QWidget;

namespace zamo {

// Fills `page` with a frameless scroll area whose content is one column of at most `maxWidth`,
// centred, so a form stays readable on a wide window and reachable on a short one. Returns the
// column's layout (with `margins`) for the caller to fill.
QVBoxLayout* scrollingColumn(QWidget* page, int maxWidth, QMargins margins);

// Puts `fresh` in the column where `current` is (or at its end when there is none yet) and
// makes it the current one. A list built afresh away from the screen goes in whole, so the old
// one goes in one step and nothing is laid out twice; the old one is deleted later, not now,
// since a press inside it (Refresh, a row) may be what got here.
void replaceColumnContent(QVBoxLayout* column, QWidget*& current, QWidget* fresh);

// A sheet's list of rows, scrolling inside the sheet, which takes at most 560 by the window's
// height: `wanted` is the height it would need for the whole list.
void addSheetList(QDialog* sheet, QVBoxLayout* column, QWidget* list, int wanted);

}  // namespace zamo
