#pragma once

namespace zamo::local {

class Database;
class LocalServer;

// The people's commission and own-app switch, their papers and the owner's feedback.
void staffSchema(Database& db);
// Photos for two of the demo shop's people and one paper of each kind.
void seedStaffDemo(LocalServer& server);
// POST /employees, PATCH and DELETE /employees/{id}, its photo, papers and reviews.
void registerStaffRoutes(LocalServer& server);

}  // namespace zamo::local
