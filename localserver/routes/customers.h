#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// The customer book: who the shop's customers are, found by name or phone, and what their
// sales say of them (visits, money spent, the last visit). The schema step and the demo's
// customers live here beside the routes that read them.
void customersSchema(Database& db);
void registerCustomerRoutes(LocalServer& server);
// Forty customers, their visits as sales of the weeks before.
void seedCustomersDemo(LocalServer& server);

// A phone number as customers are told apart by it: its last nine digits, so "0911 22 33 44"
// and "+251911223344" are one person; empty for a text with fewer than six digits.
QString phoneKey(const QString& phone);

// The customer of the shop with this phone (by its phoneKey), or a new one of this name, phone
// and note; nothing for a phone the book does not know with no name to add it under. Call it
// inside a transaction.
std::optional<qint64> customerForPhone(Database& db, qint64 shop, const QString& name,
                                       const QString& phone, const QString& note,
                                       const QString& createdAt);

// What each customer of the shop owes on credit, by customer id; a customer not in it owes
// nothing. The one place the customer book reads balances from.
QHash<qint64, qint64> customerBalances(Database& db, qint64 shop);

}  // namespace zamo::local
