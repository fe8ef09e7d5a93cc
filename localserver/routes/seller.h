#pragma once

#include <QString>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// The running phone confirmations of the bot stand-in, and a seller's area on the shop.
void sellerSchema(Database& db);

// The phone a finished confirmation shared, in its one stored form; the confirmation is used
// up by it. None for an unknown, expired or unfinished one.
std::optional<QString> takeConfirmedPhone(LocalServer& server, const QString& token);

}  // namespace zamo::local
