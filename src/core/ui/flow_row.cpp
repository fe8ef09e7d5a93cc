/*
 * Lays items out in rows at their size hints; one routine, arrange, both places them and, with
 * placing off, only measures the height for a given width, so the two agree.
 */
#include "core/ui/flow_row.h"

#include <QWidget>
#include <algorithm>

namespace zamo {

FlowRow::FlowRow(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so each is taken out and deleted.
FlowRow::~FlowRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* FlowRow::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize FlowRow::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int FlowRow::arrange(const QRect& rect, bool place) const {
    int x = rect.x();
    int y = rect.y();
    int line = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        // right() + 1 is the edge just past the last pixel: at width 100 and gap 8, two items 46
        // wide share a row (54 + 46 = 100). A row's first item never wraps, however wide.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += line + gap_;
            line = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap_;
        line = std::max(line, hint.height());
    }
    return items_.isEmpty() ? 0 : y + line - rect.y();
}

}  // namespace zamo
