/*
 * Builds a page's scrolling column as nested widgets, and swaps the widget that fills a place in
 * such a column.
 */
#include "core/ui/scrolling_column.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zamo {

QVBoxLayout* scrollingColumn(QWidget* page, int maxWidth, QMargins margins) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    // Lets the content follow the viewport's width; otherwise it would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* centre = new QHBoxLayout(content);
    auto* column = new QWidget;
    column->setMaximumWidth(maxWidth);
    centre->addWidget(column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(margins);
    return layout;
}

void replaceColumnContent(QVBoxLayout* column, QWidget*& current, QWidget* fresh) {
    if (current) {
        // The layout hands back the old widget's item, which is the caller's to delete.
        delete column->replaceWidget(current, fresh);
        // Deletion waits for the event loop, and the old widget is already out of the layout, so
        // it is hidden now or it would show along with the new one.
        current->hide();
        current->deleteLater();
    } else {
        column->addWidget(fresh);
    }
    fresh->show();
    current = fresh;
}

}  // namespace zamo
