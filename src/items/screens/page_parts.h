#pragma once

class QVBoxLayout;
class QWidget;

namespace zamo {

// What the items' pages are built of while they load and once they list: a spinner in the
// middle of a page of its own, and a frameless scroll area holding one padded column.
QWidget* centredSpinner(QWidget* parent);
QWidget* scrollingList(QWidget* parent, QVBoxLayout** column);

}  // namespace zamo
