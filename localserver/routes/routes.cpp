/*
 * Connects the area files under routes/ to the server by running their registration functions one
 * after another. Each of them adds its own paths to the server's router; no path is defined here.
 */
#include "routes/routes.h"

#include "routes/booking_link.h"
#include "routes/bookings.h"
#include "routes/catalogue_edits.h"
#include "routes/credit.h"
#include "routes/customers.h"
#include "routes/expenses.h"
#include "routes/pay.h"
#include "routes/schedule.h"
#include "routes/staff.h"
#include "routes/staff_app.h"
#include "server/photo_store.h"

namespace zamo::local {

// A new route file needs its header included and its function added to this array, or its paths
// are never registered. The shared function type makes the compiler refuse an entry with another
// signature.
void registerAllRoutes(LocalServer& server) {
    using Registration = void (*)(LocalServer&);
    // One entry per route file, in the order of building the app.
    static constexpr Registration kRouteFiles[] = {
        registerCoreRoutes,          registerSigninRoutes,        registerShellRoutes,
        registerTillRoutes,          registerReviewRoutes,        registerInboxRoutes,
        registerPayQrRoutes,         registerSellerRoutes,        registerMoneyRoutes,
        registerDashboardRoutes,     registerReportsRoutes,       registerItemsRoutes,
        registerSignupRoutes,        registerSettingsRoutes,      registerPhotoStoreRoutes,
        registerItemPhotoRoutes,     registerStoreTemplateRoutes, registerExpenseRoutes,
        registerCatalogueEditRoutes, registerStaffAppRoutes,      registerScheduleRoutes,
        registerCustomerRoutes,      registerBookingRoutes,       registerStaffRoutes,
        registerCreditRoutes,        registerPayRoutes,           registerBookingLinkRoutes,
    };
    // Runs strictly in the order of the array.
    for (Registration registerRoutes : kRouteFiles) registerRoutes(server);
}

}  // namespace zamo::local
