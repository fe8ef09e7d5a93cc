/*
 * Fills the shared screens table with two factories, one for the services section and one for the
 * items list page.
 */
#include "items/registration.h"

#include "core/shell/screens.h"
#include "items/items_list_page.h"
#include "items/services_tab.h"

namespace zamo {

void registerItemsScreens() {
    Screens& s = screens();
    s.sections[AppSection::Services] = [](HomeContext& home) -> QWidget* {
        return new ServicesTab(home);
    };
    s.itemsList = [](HomeContext&) { return new ItemsListPage; };
}

}  // namespace zamo
