#pragma once

namespace zamo::local {

class LocalServer;

// Edits of the catalogue as a whole: the store categories saved in one request (order,
// renames that follow onto the items, deletions that leave their items uncategorised), and
// the variants that turn one item into a family of siblings.
void registerCatalogueEditRoutes(LocalServer& server);

}  // namespace zamo::local
