/*
 * Turns staff ratings into the average and row texts that are shown, and builds the body that
 * posts a new rating.
 */
#include "staff/team/staff_reviews.h"

#include <QStringList>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"

namespace zamo {

QString reviewAverageText(const QList<StaffReview>& reviews) {
    // Also keeps the division below from dividing by zero.
    if (reviews.isEmpty()) return {};
    qint64 sum = 0;
    for (const StaffReview& r : reviews) sum += intOf(r, QStringLiteral("stars"));
    // Stars 4, 4, 4 and 5 give sum 17 and count 4: (340 + 4) / 8 is 43, shown as "4.3".
    const qint64 count = reviews.size();
    // Tenths rounded half up in whole numbers, so 4.25 reads 4.3 on every machine.
    const qint64 tenths = (sum * 20 + count) / (2 * count);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString reviewRowText(const StaffReview& review, const QDateTime& now) {
    QStringList parts{formatRelativeDay(
        QDateTime::fromString(textOf(review, QStringLiteral("created_at")), Qt::ISODate)
            .toLocalTime(),
        now)};
    const QJsonValue note = review.value(QStringLiteral("note"));
    // A null note adds no part, so no separator is left hanging.
    if (note.isString()) parts << note.toString();
    return parts.join(QStringLiteral(" · "));
}

QJsonObject newReviewBody(int stars, const QString& note) {
    QJsonObject body{{"stars", stars}};
    if (!note.trimmed().isEmpty()) body.insert("note", note.trimmed());
    return body;
}

}  // namespace zamo
