#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace zamo {

// Puts a list built afresh away from the screen in place of the one shown, whole, so the old
// one goes in one step and nothing is laid out twice. The old one is deleted later, not now: a
// press inside it (Refresh, a row's button) may be what asked for the new one.
inline void showListContent(QVBoxLayout* column, QWidget*& shown, QWidget* fresh) {
    if (shown) {
        column->replaceWidget(shown, fresh);
        shown->hide();
        shown->deleteLater();
    } else {
        column->addWidget(fresh);
    }
    fresh->show();
    shown = fresh;
}

}  // namespace zamo
