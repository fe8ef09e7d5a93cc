/*
 * Fills the shell's screen table and the item editor's panel table with factory functions, so each
 * screen is built only when its slot is called. The function has to run before the slots it fills
 * are used.
 */
#include "items/screens/registration.h"

#include <QPointer>

#include "core/shell/screens.h"
#include "items/screens/item_choices_panel.h"
#include "items/screens/item_editor_panels.h"
#include "items/screens/items_list_page.h"
#include "items/screens/services_tab.h"

namespace zamo {

void registerItemsScreens() {
    Screens& s = screens();
    s.sections[AppSection::Services] = [](HomeContext& home) -> QWidget* {
        return new ServicesTab(home);
    };
    s.hubItemsTab = [](HomeContext& home, Screens::TeamLoad teamLoad) {
        auto* tab = new ServicesTab(home, std::move(teamLoad));
        QPointer<ServicesTab> guard(tab);
        // The callback may be called after the tab is destroyed; the QPointer is then null and the
        // items are dropped.
        return Screens::HubTab{tab, [guard](QList<QJsonObject> items) {
                                   if (guard) guard->showServices(std::move(items));
                               }};
    };
    s.itemsList = [](HomeContext& home) { return new ItemsListPage(&home); };
    itemEditorPanels().choices = [](ItemEditorHost& host) -> QWidget* {
        return new ItemChoicesPanel(host);
    };
}

}  // namespace zamo
