#include "customers/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "customers/screens/credit/credit_book_page.h"

namespace zamo {

void registerCustomerScreens() {
    Screens& s = screens();
    s.sections[AppSection::Credit] = [](HomeContext& home) -> QWidget* {
        return new CreditBookPage(&home);
    };
}

}  // namespace zamo
