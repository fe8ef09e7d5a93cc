#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "http/http_answer.h"
#include "http/http_request.h"

namespace zamo::local {

class LocalServer;

// Each file in routes/ adds the paths of one area of the app to the server's router. The
// list in routes.cpp is the one place that names them all.
void registerCoreRoutes(LocalServer& server);  // /app/version, /catalog/types
// /auth/owner/..., /auth/staff/login, /staff/login-list/{shopId}
void registerSigninRoutes(LocalServer& server);
// /shop, /services, /inbox..., the home shell's polls, /auth/owner/shops
void registerShellRoutes(LocalServer& server);
// POST and GET /sales, /scan/preview, /cash-close
void registerTillRoutes(LocalServer& server);
// /accounts, /flags, approve and void of a sale, /tips/balances, /payouts
void registerReviewRoutes(LocalServer& server);
// /inbox/{id}/assign, not-sale, restore, /inbox/not-sales, /inbox/always/forget, POST
// /accounts/unknown, /devices/pairing
void registerInboxRoutes(LocalServer& server);

// GET and PUT /shop/pay-qr
void registerPayQrRoutes(LocalServer& server);
// POST /auth/seller/signup, GET /terms and /privacy, /public/phone/tg/... and the bot's stand-in
void registerSellerRoutes(LocalServer& server);
// /profit/items..., /profit/settings, /profit, /profit/link, /files/{token}, /purchases...
void registerMoneyRoutes(LocalServer& server);
// GET /dashboard
void registerDashboardRoutes(LocalServer& server);
// GET /reports, POST /export/link, GET /calendar/months, GET /tax-report, POST /tax-report/link
void registerReportsRoutes(LocalServer& server);
// /services writes and /services/bulk, /store/items, /store-categories, /catalog/ready
void registerItemsRoutes(LocalServer& server);
// GET /public/places, /catalog, /public/channel, /store/saved-business; POST /auth/owner/signup,
// /auth/owner/businesses, /store/saved-business/{id}/restore, /accounts
void registerSignupRoutes(LocalServer& server);
// PATCH /shop, PATCH /store-settings, POST /shop/delete, /account/phone-change..., /notices,
// /notices/read, the offered release's download
void registerSettingsRoutes(LocalServer& server);
// /store/items/{id}/photos..., /store/photo-suggestions, /services/{id}/photo-..., /photo-finder/
void registerItemPhotoRoutes(LocalServer& server);
// /store/templates, its detail and apply
void registerStoreTemplateRoutes(LocalServer& server);
void registerAllRoutes(LocalServer& server);

// The one form in which an owner's phone is stored and looked up.
QString normalOwnerPhone(const QString& typed);
// What is wrong with a new password by the app's rule, in English; none when it is acceptable.
std::optional<QString> newPasswordRefusal(const QString& password);

// Runs `then` when `password` is the owner's; else 400 "The password is wrong", counted
// against the owner's login as a wrong guess.
http::HttpAnswer withOwnerPassword(LocalServer& server, const http::HttpRequest& request,
                                   qint64 ownerId, const QString& password,
                                   std::function<http::HttpAnswer()> then);

}  // namespace zamo::local
