#include "staff/screens/registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "staff/screens/schedule/calendar_tab.h"

namespace zamo {

void registerStaffScreens() {
    Screens& s = screens();
    // The owner changes the schedule; everyone else reads it.
    s.sections[AppSection::Schedule] = [](HomeContext& home) -> QWidget* {
        return new CalendarTab(home.role() == QLatin1String("owner"));
    };
}

}  // namespace zamo
