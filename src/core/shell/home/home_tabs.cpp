/*
 * Decides which tabs a role and business type get, and maps each tab to its label, icon and object
 * name. tabsFor gives the full list in display order, shownTabs filters it without reordering, and
 * indexOfTab turns a tab into its position in such a list. Positions therefore vary with the role
 * and the screens that exist, so they have to be looked up rather than held as fixed numbers.
 */
#include "core/shell/home/home_tabs.h"

#include "core/i18n/translate.h"

namespace zamo {

QList<HomeTab> tabsFor(const QString& role, const QString& vertical) {
    if (role == QLatin1String("owner")) {
        if (vertical == QLatin1String("seller"))
            return {HomeTab::MyStore, HomeTab::Inbox, HomeTab::More};
        return {HomeTab::Dashboard, HomeTab::Inbox, HomeTab::NewSale, HomeTab::Store,
                HomeTab::More};
    }
    // Any role other than owner ends here, an empty or unknown one included, and the business type
    // plays no part.
    return {HomeTab::Inbox, HomeTab::NewSale, HomeTab::Today, HomeTab::Store, HomeTab::More};
}

QList<HomeTab> shownTabs(const QString& role, const QString& vertical,
                         const std::function<bool(HomeTab)>& exists) {
    QList<HomeTab> out;
    // More stays without asking exists. Each list has other tabs too, so exists must be callable.
    for (HomeTab t : tabsFor(role, vertical))
        if (t == HomeTab::More || exists(t)) out << t;
    return out;
}

QString tabLabelSource(HomeTab tab) {
    switch (tab) {
        case HomeTab::Dashboard:
            return QStringLiteral(ZAMO_TR_NOOP("Home"));
        case HomeTab::Inbox:
            return QStringLiteral(ZAMO_TR_NOOP("Inbox"));
        case HomeTab::NewSale:
            return QStringLiteral(ZAMO_TR_NOOP("New sale"));
        case HomeTab::Today:
            return QStringLiteral(ZAMO_TR_NOOP("Today"));
        case HomeTab::Store:
            return QStringLiteral(ZAMO_TR_NOOP("Store"));
        case HomeTab::MyStore:
            return QStringLiteral(ZAMO_TR_NOOP("My store"));
        case HomeTab::More:
            return QStringLiteral(ZAMO_TR_NOOP("More"));
    }
    // Reached only by a value outside the enum, as the switch covers each tab.
    return {};
}

QString tabIconName(HomeTab tab) {
    switch (tab) {
        case HomeTab::Dashboard:
            return QStringLiteral("dashboard");
        case HomeTab::Inbox:
            return QStringLiteral("inbox");
        case HomeTab::NewSale:
            return QStringLiteral("add_circle");
        case HomeTab::Today:
            return QStringLiteral("today");
        case HomeTab::Store:
        // The two store tabs share an icon; no list in tabsFor holds both.
        case HomeTab::MyStore:
            return QStringLiteral("storefront");
        case HomeTab::More:
            return QStringLiteral("apps");
    }
    return {};
}

QString tabObjectName(HomeTab tab) {
    switch (tab) {
        case HomeTab::Dashboard:
            return QStringLiteral("tab-home");
        case HomeTab::Inbox:
            return QStringLiteral("tab-inbox");
        case HomeTab::NewSale:
            return QStringLiteral("tab-newSale");
        case HomeTab::Today:
            return QStringLiteral("tab-today");
        case HomeTab::Store:
            return QStringLiteral("tab-store");
        case HomeTab::MyStore:
            return QStringLiteral("tab-myStore");
        case HomeTab::More:
            return QStringLiteral("tab-more");
    }
    return {};
}

std::optional<int> indexOfTab(const QList<HomeTab>& tabs, HomeTab tab) {
    const qsizetype i = tabs.indexOf(tab);
    // indexOf gives -1 for a missing tab. NewSale is at 2 in the owner's full list, at 1 in the
    // cashier's, and absent from the seller's.
    if (i < 0) return std::nullopt;
    return static_cast<int>(i);
}

}  // namespace zamo
