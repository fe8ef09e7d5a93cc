#pragma once

namespace zamo::local {

class Database;

// The running phone confirmations of the bot stand-in, and a seller's area on the shop.
void sellerSchema(Database& db);

}  // namespace zamo::local
