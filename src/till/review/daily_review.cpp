/*
 * Gathers three server replies into the data for a daily review, and prepares its receipt lines
 * and typed reasons.
 */
#include "till/review/daily_review.h"

#include <QJsonArray>

#include "core/api/json_fields.h"

namespace zamo {

ReviewData reviewFrom(const QJsonValue& flags, const QJsonValue& balances,
                      const QJsonValue& reports) {
    ReviewData data;
    const QJsonObject f = flags.toObject();
    data.flagged = objectsOf(f.value(QStringLiteral("sales")));
    data.duplicates = objectsOf(f.value(QStringLiteral("rejected_duplicates")));
    // Only balances above zero count as owed; settled ones are left out.
    for (const QJsonObject& balance : objectsOf(balances))
        if (intOf(balance, QStringLiteral("unpaid_santim")) > 0) data.tipsOwed << balance;
    data.summary = textOf(reports.toObject(), QStringLiteral("message"));
    return data;
}

QString blockedReceiptSubtitle(const QJsonObject& receipt) {
    QString where = textOf(receipt, QStringLiteral("reference"));
    // The address stands in when the receipt has no reference.
    if (where.isEmpty()) where = textOf(receipt, QStringLiteral("url"));
    return textOf(receipt, QStringLiteral("at")) + QStringLiteral(" · ") + where;
}

std::optional<QString> reviewReason(const QString& typed) {
    const QString reason = typed.trimmed();
    // Counted after trimming: " ab " has 2 characters and is turned down, "abc" passes.
    if (reason.size() < 3) return std::nullopt;
    return reason;
}

}  // namespace zamo
