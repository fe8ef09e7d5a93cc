/*
 * Puts a page's spinner and list host into one layout without margins and returns pointers to
 * both. Neither is hidden here, so switching between them and filling the column is the caller's
 * part.
 */
#include "core/ui/loading_column.h"

#include <QVBoxLayout>

#include "core/ui/busy_spinner.h"
#include "core/ui/scrolling_column.h"

namespace zamo {

LoadingColumn addLoadingColumn(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinner);
    spinnerLayout->addWidget(new BusySpinner(36), 0, Qt::AlignCenter);
    layout->addWidget(spinner);
    auto* list = new QWidget;
    QVBoxLayout* column = scrollingColumn(list, 760, QMargins(16, 16, 16, 24));
    layout->addWidget(list);
    return {spinner, list, column};
}

}  // namespace zamo
