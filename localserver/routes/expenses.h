#pragma once

#include <QDate>
#include <QtGlobal>

namespace zamo::local {

class Database;
class LocalServer;

// Money going out: the expenses of a period with the period's money, their bought-item lines
// and the suggestions made of them, and the monthly bills. The schema step and the demo's
// month live here beside the routes that read them.
void expensesSchema(Database& db);
void registerExpenseRoutes(LocalServer& server);
// A month of expenses in every category, two monthly bills, lines whose names come back.
void seedExpensesDemo(LocalServer& server);

// Each active monthly bill makes its expense of every month whose day has come by `today`
// and that it has not made yet (one a removal took away stays away). Run before money is
// read, so every screen sees the month's bills.
void makeDueBills(Database& db, qint64 shop, QDate today);
// The same by the business day at the server's clock.
void makeDueBills(LocalServer& server, qint64 shop);

}  // namespace zamo::local
