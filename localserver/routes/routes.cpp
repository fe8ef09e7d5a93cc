#include "routes/routes.h"

namespace zamo::local {

void registerAllRoutes(LocalServer& server) {
    using Registration = void (*)(LocalServer&);
    // One entry per route file, in the order of building the app.
    static constexpr Registration kRouteFiles[] = {
        registerCoreRoutes,
        registerSigninRoutes,
        registerShellRoutes,
        registerTillRoutes,
        registerReviewRoutes,
        registerInboxRoutes,
        registerPayQrRoutes,
        registerSellerRoutes,
        registerSignupRoutes,
    };
    for (Registration registerRoutes : kRouteFiles) registerRoutes(server);
}

}  // namespace zamo::local
