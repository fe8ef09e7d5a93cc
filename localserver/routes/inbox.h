#pragma once

#include <QString>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// The decisions on the payments inbox: a payment assigned as a sale or a tip, set aside as
// not a sale and brought back, the owner's answer on an undeclared account, the "always"
// rules, and the shop phone's pairing codes. The schema step and the demo rows live here
// beside the routes that write them.
void inboxSchema(Database& db);
void seedInboxDemo(LocalServer& server);

// Where a new payment goes instead of the inbox, by the owner's earlier decisions: "ignored"
// for an account the owner said is not the shop's, "dismissed" for a payer with an "always"
// rule; nothing when it goes where it would go anyway.
struct SetAsideRule {
    QString status;  // "dismissed" or "ignored"
    QString kind;    // the reason kept with it
};
std::optional<SetAsideRule> setAsideRuleFor(Database& db, qint64 shop, const QString& provider,
                                            const QString& payer,
                                            const std::optional<QString>& account);
// Takes the payment out of the inbox under that rule.
void setPaymentAside(Database& db, qint64 shop, qint64 paymentId, const SetAsideRule& rule,
                     const QString& note = {});

}  // namespace zamo::local
