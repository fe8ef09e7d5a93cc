/*
 * Works out the order in which a screen is read from where its widgets stand, and reads or
 * rewrites Qt's focus chain to match. The reading order and the chain walk use the same takesTab
 * filter, so their lists can be compared.
 */
#include "core/ui/reading_order.h"

#include <QList>
#include <QRect>
#include <QWidget>
#include <algorithm>

namespace zamo {

namespace {

struct Placed {
    QWidget* widget;
    QRect rect;  // in root's coordinates
};

// A policy is a set of flags, so the Tab bit is tested: StrongFocus passes, ClickFocus does not. A
// widget with a focus proxy is left out because its focus goes to the proxy.
bool takesTab(const QWidget* w, const QWidget* root) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
           w->isVisibleTo(root) && !w->focusProxy();
}

// Top to bottom by the middle of each widget; widgets whose middles fall inside
// the first one's height share its row and are read left to right.
QList<QWidget*> readingOrder(QWidget* root) {
    QList<Placed> placed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!takesTab(w, root)) continue;
        placed << Placed{w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())};
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.rect.center().y() < b.rect.center().y();
    });
    QList<QWidget*> out;
    for (qsizetype i = 0; i < placed.size();) {
        qsizetype end = i + 1;
        // placed[i] has the highest middle of those left. If it spans y 0 to 39, a middle at 30
        // joins its row and one at 45 starts the next.
        while (end < placed.size() && placed[end].rect.center().y() <= placed[i].rect.bottom())
            ++end;
        std::stable_sort(
            placed.begin() + i, placed.begin() + end,
            [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype j = i; j < end; ++j) out << placed[j].widget;
        i = end;
    }
    return out;
}

}  // namespace

void orderTabsByReading(QWidget* root) {
    const QList<QWidget*> order = readingOrder(root);
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

QList<QWidget*> tabWidgetsByReading(QWidget* root) {
    return readingOrder(root);
}

QList<QWidget*> tabWidgetsInChain(QWidget* root) {
    QList<QWidget*> out;
    QWidget* window = root->window();
    // The chain is a ring, so the walk ends on coming back to the window. `root` itself is not
    // listed, as it is not its own ancestor.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (root->isAncestorOf(w) && takesTab(w, root)) out << w;
    return out;
}

void chainTabsAfter(QWidget* after, const QList<QWidget*>& widgets) {
    for (QWidget* w : widgets) {
        // With a null `after`, the first widget keeps its place and the rest follow it.
        if (after) QWidget::setTabOrder(after, w);
        after = w;
    }
}

}  // namespace zamo
