#pragma once

namespace zamo::local {

class Database;
class LocalServer;

// The shop's payment QR pictures: their table, the demo shop's Telebirr code, and where the
// stored pictures live in the data folder.
void payQrSchema(Database& db);
void seedPayQrDemo(LocalServer& server);

}  // namespace zamo::local
