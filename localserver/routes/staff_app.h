#pragma once

#include <QString>

namespace zamo::local {

class Database;
class LocalServer;
struct TokenRecord;

// The staff's own app: its login by phone and PIN, and the /me/... routes that show one
// person their own figures, schedule, time-off asks and feedback. Its tokens are staff tokens
// of the role kStaffAppTokenRole and reach nothing but /me/... (LocalServer::auth refuses them
// elsewhere); a till's staff tokens carry the person's role there (cashier, barber).
inline constexpr const char* kStaffAppTokenRole = "staff-app";

// Whether a token of this kind may be used on the path.
bool staffAppTokenAllowedOn(const TokenRecord& token, const QString& path);

// The staff app's switch and commission rate on the staff records, its time-off asks and the
// owner's feedback on a person.
void staffAppSchema(Database& db);
// The demo barber with a phone and the staff app on, in both demo businesses, and feedback.
void seedStaffAppDemo(LocalServer& server);

void registerStaffAppRoutes(LocalServer& server);

}  // namespace zamo::local
