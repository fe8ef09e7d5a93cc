#pragma once

namespace zamo::local {

class Database;
class LocalServer;

// The tables of a business coming into being: the replies kept for a repeated request, and the
// businesses an owner had before, kept to be brought back.
void signupSchema(Database& db);
// An earlier business kept for a second phone, so a sign-up with it is offered it back.
void seedSignupDemo(LocalServer& server);

}  // namespace zamo::local
