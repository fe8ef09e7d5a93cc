/*
 * Builds two widget skeletons, a centred spinner and a scrolling column, that the caller then
 * places or fills.
 */
#include "items/screens/page_parts.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/ui/busy_spinner.h"

namespace zamo {

QWidget* centredSpinner(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new BusySpinner(36, page), 0, Qt::AlignCenter);
    return page;
}

QWidget* scrollingList(QWidget* parent, QVBoxLayout** column) {
    auto* scroll = new QScrollArea(parent);
    // Lets inner follow the area's width and grow as the caller adds rows through *column;
    // otherwise it would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    *column = new QVBoxLayout(inner);
    (*column)->setContentsMargins(16, 12, 16, 16);
    (*column)->setSpacing(10);
    scroll->setWidget(inner);
    return scroll;
}

}  // namespace zamo
