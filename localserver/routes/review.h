#pragma once

namespace zamo::local {

class Database;

// The owner's side of the till: the shop's receiving accounts, the evening review of flagged
// sales and blocked receipts, the tips owed to each person and their payouts, and the day's
// summary. The schema step lives here beside the routes that read it.
void reviewSchema(Database& db);

}  // namespace zamo::local
