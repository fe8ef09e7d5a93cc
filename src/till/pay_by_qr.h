#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <optional>

namespace zamo {

// The ids of the payments an inbox read lists: Pay by QR's snapshot of what was there before
// the customer paid.
QSet<qint64> paymentIdsOf(const QJsonArray& inbox);

// What one inbox read brings Pay by QR: the payments not in the snapshot, in the server's
// order, split by the bill. The first that covers it is taken; the smaller ones are offered.
struct NewPayments {
    QList<QJsonObject> smaller;
    std::optional<QJsonObject> covering;
};
NewPayments newPaymentsFor(const QJsonArray& inbox, const QSet<qint64>& knownIds,
                           qint64 billSantim);

}  // namespace zamo
