#pragma once

namespace zamo::local {

class Database;
class LocalServer;

// The staff's pay: the month's statement of each person (sales, commission, advances and
// salary recorded as expenses, tips), its sending to the person (kept in an outbox: Telegram
// has a stand-in here), one person's sales of a few days and the owner's correction of a
// sale's tip, kept in the sale's history. The schema step and the demo's rates live here
// beside the routes that read them.
void paySchema(Database& db);
void registerPayRoutes(LocalServer& server);
// Commission rates for the demo's barbers, and a salary paid to the one without a rate.
void seedPayDemo(LocalServer& server);

}  // namespace zamo::local
