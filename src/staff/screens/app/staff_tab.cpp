/*
 * Gives the staff tabs a common frame: a scrolling column whose single content widget is swapped
 * whole, plus the building blocks for that content. A derived tab builds a view with column() and
 * headerRow(), or takes loadingView(), and hands it to showContent().
 */
#include "staff/screens/app/staff_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "staff/app/staff_app_call.h"
#include "staff/screens/app/staff_app_widgets.h"

namespace zamo {

StaffTab::StaffTab(StaffAppHost* host, const QString& objectName) : host_(host) {
    setObjectName(objectName);
    column_ = scrollingColumn(this, 560, QMargins(16, 12, 16, 16));
}

void StaffTab::showContent(QWidget* fresh) {
    replaceColumnContent(column_, content_, fresh);
}

QWidget* StaffTab::loadingView() const {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("staffTabLoading"));
    auto* layout = new QVBoxLayout(view);
    layout->addSpacing(120);
    layout->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
    layout->addStretch();
    return view;
}

// Margins are zero because the scrolling column around it already has its own. The layout is
// handed back through the pointer, which must not be null.
QWidget* StaffTab::column(QVBoxLayout** layout, int spacing) {
    auto* view = new QWidget;
    auto* l = new QVBoxLayout(view);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    *layout = l;
    return view;
}

QWidget* StaffTab::headerRow(const QString& title, bool withRefresh) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(themeLabel(QStringLiteral("staffTabTitle"), title, textColor, 20, 700), 1);
    // The button calls the virtual reload(), so each tab refreshes its own data. Its name starts
    // with the tab's: "staffMoneyTab" gives "staffMoneyTabRefresh".
    if (withRefresh)
        line->addWidget(
            refreshButton(objectName() + QStringLiteral("Refresh"), [this] { reload(); }));
    return row;
}

}  // namespace zamo
