#pragma once

namespace zamo::local {

class Database;
class LocalServer;

// Shop templates: ready-made sets of items with prices and library photos that a business
// copies into its catalogue. The demo has one per demo business type.
void storeTemplatesSchema(Database& db);
void seedStoreTemplatesDemo(LocalServer& server);

}  // namespace zamo::local
