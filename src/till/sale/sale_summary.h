#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <functional>

#include "core/state/tone.h"

namespace zamo {

// A staff member's display name for an employee id ("#12" for one not on the staff list).
using StaffNameLookup = std::function<QString(qint64 employeeId)>;

// The texts of one sale as its card shows them, worked out from the server's sale record.
struct SaleSummary {
    QString time;      // "14:05"
    QString title;     // who served · what was sold
    QString subtitle;  // how it was paid, and the tip
    QString reasons;   // why the server did not verify it; empty when not shown
    QString amount;    // what was paid
    QString status;    // the server's verdict, in the interface language
    Tone statusTone = Tone::Muted;
};

SaleSummary saleSummary(const QJsonObject& sale, const StaffNameLookup& nameOf);

// The hour and minute of `created_at`: a time with a zone (Z, +03:00) in the device's time,
// one without as the server wrote it.
QString saleTimeText(const QString& createdAt);
// The same for a time already parsed from `createdAt`.
QString saleTimeText(const QDateTime& parsed, const QString& createdAt);

// Green for verified, orange for pending, red for flagged, grey for any other word.
Tone saleStatusTone(const QString& status);

}  // namespace zamo
