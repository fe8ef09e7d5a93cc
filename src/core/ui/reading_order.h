#pragma once

#include <QList>

class QWidget;

namespace zamo {

// Puts the widgets under `root` that take Tab into Qt's focus chain in the order
// the screen is read: rows from the top, left to right within a row. Widgets made
// after the first build (tiles that arrive with a list, a banner shown later) then
// take their place on the screen rather than the end of the chain; Tab still
// leaves `root` where Qt's chain leaves it. Called from focusNextPrevChild, when
// the layout is in place.
void orderTabsByReading(QWidget* root);

// The widgets under `root` that take Tab, in that reading order.
QList<QWidget*> tabWidgetsByReading(QWidget* root);
// The widgets under `root` that take Tab, in the order Qt's chain has them now.
QList<QWidget*> tabWidgetsInChain(QWidget* root);
// Puts `widgets` one after the other into Qt's chain, the first right after `after`.
void chainTabsAfter(QWidget* after, const QList<QWidget*>& widgets);

}  // namespace zamo
