/*
 * Installs lambdas in the slots of the shared screens() table, so code that opens these screens
 * needs only that table; run it before anything calls them.
 */
#include "core/shell/settings/settings_registration.h"

#include "core/shell/home/home_context.h"
#include "core/shell/notices/notifications_page.h"
#include "core/shell/screens.h"
#include "core/shell/settings/business_settings_page.h"
#include "core/shell/update/self_update.h"
#include "core/ui/appearance_sheet.h"

namespace zamo {

void registerSettingsScreens() {
    Screens& s = screens();
    s.businessSettings = [](HomeContext& home) -> QWidget* {
        // The page's callback holds a reference to home, so home must outlive the page.
        return new BusinessSettingsPage(&home, [&home] { home.loadShopData(); });
    };
    s.openAppearanceSheet = [](QWidget* context) { openAppearanceSheet(context); };
    s.openNotifications = [](HomeContext& home) { return openNotificationsPage(home.widget()); };
    s.runSelfUpdate = [](HomeContext& home, const QJsonObject& offer) {
        runSelfUpdate(home.widget(), offer);
    };
}

}  // namespace zamo
