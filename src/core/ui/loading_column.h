#pragma once

class QVBoxLayout;
class QWidget;

namespace zamo {

// A page that shows a spinner until its list has loaded, then the list in its scrolling column.
struct LoadingColumn {
    QWidget* spinner;
    QWidget* list;  // hosts the column
    QVBoxLayout* column;
};

// Lays `page` out as the spinner above the list host, edge to edge; the page shows one of them.
LoadingColumn addLoadingColumn(QWidget* page);

}  // namespace zamo
