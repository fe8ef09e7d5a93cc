#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zamo {

// The tabs of the home shell.
enum class HomeTab { Dashboard, Inbox, NewSale, Today, Store, MyStore, More };

// The tabs a role and business type call for, before empty slots are dropped:
// the owner of a seller business, any other owner, and a cashier.
QList<HomeTab> tabsFor(const QString& role, const QString& vertical);

// The tabs that are shown: those of tabsFor whose screen exists.
QList<HomeTab> shownTabs(const QString& role, const QString& vertical,
                         const std::function<bool(HomeTab)>& exists);

// The English label of a tab.
QString tabLabelSource(HomeTab tab);
// Its icon's name in the app's icon set.
QString tabIconName(HomeTab tab);
// A stable name for tests and accessibility ("tab-inbox").
QString tabObjectName(HomeTab tab);

// Where a tab sits among the shown ones; nothing when it is not shown. The
// New sale tab moves with the tabs around it, and a seller's shell has none.
std::optional<int> indexOfTab(const QList<HomeTab>& tabs, HomeTab tab);

}  // namespace zamo
