#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zamo {

// One rating as GET /employees/{id}/reviews lists it: `stars` (1 to 5), `note` (text or null),
// `created_at`.
using StaffReview = QJsonObject;

// The mean of every rating's stars with exactly one decimal ("4.0"); empty for no ratings.
QString reviewAverageText(const QList<StaffReview>& reviews);
// "Yesterday · Be on time": when, then the note when there is one.
QString reviewRowText(const StaffReview& review, const QDateTime& now);
// POST {stars, note}: the note trimmed, left out when blank.
QJsonObject newReviewBody(int stars, const QString& note);

}  // namespace zamo
