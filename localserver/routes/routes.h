#pragma once

#include <QString>

namespace zamo::local {

class LocalServer;

// Each file in routes/ adds the paths of one area of the app to the server's router. The
// list in routes.cpp is the one place that names them all.
void registerCoreRoutes(LocalServer& server);  // /app/version, /catalog/types
// /auth/owner/..., /auth/staff/login, /staff/login-list/{shopId}
void registerSigninRoutes(LocalServer& server);
// /shop, /employees, /services, /inbox..., the home shell's polls, /auth/owner/shops
void registerShellRoutes(LocalServer& server);
// POST and GET /sales, /scan/preview, /expenses, /cash-close
void registerTillRoutes(LocalServer& server);
// /accounts, /flags, approve and void of a sale, /tips/balances, /payouts, /reports
void registerReviewRoutes(LocalServer& server);
// /inbox/{id}/assign, not-sale, restore, /inbox/not-sales, /inbox/always/forget, POST
// /accounts/unknown, /devices/pairing
void registerInboxRoutes(LocalServer& server);

// GET and PUT /shop/pay-qr
void registerPayQrRoutes(LocalServer& server);
// /services writes and /services/bulk, /store/items, /store-categories, /catalog/ready
void registerItemsRoutes(LocalServer& server);
// /store/items/{id}/photos..., /store/photo-suggestions, /services/{id}/photo-..., /photo-finder/
void registerItemPhotoRoutes(LocalServer& server);
// /store/templates, its detail and apply
void registerStoreTemplateRoutes(LocalServer& server);
void registerAllRoutes(LocalServer& server);

// The one form in which an owner's phone is stored and looked up.
QString normalOwnerPhone(const QString& typed);

}  // namespace zamo::local
