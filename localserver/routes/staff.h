#pragma once

namespace zamo::local {

class Database;
class LocalServer;

// The people's papers, and their commission, own-app switch and the owner's feedback where
// the staff app's step has not made them.
void staffSchema(Database& db);
// Photos for two of the demo shop's people and one paper of each kind.
void seedStaffDemo(LocalServer& server);
// POST /employees, PATCH and DELETE /employees/{id}, its photo, papers and reviews.
void registerStaffRoutes(LocalServer& server);

}  // namespace zamo::local
