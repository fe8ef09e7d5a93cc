#include "items/registration.h"

#include "core/shell/screens.h"
#include "items/items_list_page.h"

namespace zamo {

void registerItemsScreens() {
    [[maybe_unused]] Screens& s = screens();
    s.itemsList = [](HomeContext&) { return new ItemsListPage; };
}

}  // namespace zamo
