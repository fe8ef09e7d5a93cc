#pragma once

#include <QtGlobal>

namespace zamo::local {

class Database;

// The owner's side of the till: the shop's receiving accounts, the evening review of flagged
// sales and blocked receipts, the tips owed to each person and their payouts, and the day's
// summary. The schema step lives here beside the routes that read it.
void reviewSchema(Database& db);
// The tips of one person's counted sales less what was paid out to them, ever: what the shop
// still owes them, as /tips/balances counts it.
qint64 tipsOwedTo(Database& db, qint64 shop, qint64 employee);

}  // namespace zamo::local
