#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace zamo {

// What the owner's review shows, taken from its three replies together: the flagged sales of
// GET /flags with the receipts it blocked as used twice, the balances of GET /tips/balances
// that are above 0 (in the server's order), and the `message` of GET /reports.
struct ReviewData {
    QList<QJsonObject> flagged;
    QList<QJsonObject> duplicates;
    QList<QJsonObject> tipsOwed;
    std::optional<QString> summary;  // none until the first load succeeded
};

ReviewData reviewFrom(const QJsonValue& flags, const QJsonValue& balances,
                      const QJsonValue& reports);

// The review lists this many of the blocked receipts, the first of the server's list.
inline constexpr int kShownBlockedReceipts = 5;

// "2025-03-01 18:05 · FT24…": the receipt's `at`, then its `reference`, else its `url`, else
// nothing after the separator.
QString blockedReceiptSubtitle(const QJsonObject& receipt);

// The reason the owner typed, trimmed, when it is long enough to send (3 UTF-16 units or
// more); nothing otherwise.
std::optional<QString> reviewReason(const QString& typed);

}  // namespace zamo
