#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/tone.h"

namespace zamo {

// One person's sales of a few days as the server counts them; these pick the order, the
// words and the correction of a tip, and leave every figure to the server.

// None for a person whose id is not a whole number above 0.
std::optional<QString> staffSalesPath(const QJsonObject& person, int days);

// The sales in the order of a sort key (new, old, high, low; anything else: as given). Times
// are compared as the texts the server wrote; bill and tip are added for high and low. Equal
// keys keep no promised order.
QList<QJsonObject> sortedSales(QList<QJsonObject> sales, const QString& sort);

struct SaleStatusChip {
    QString text;  // translated
    Tone tone = Tone::Muted;
    QString icon;
};
SaleStatusChip saleStatusChip(const QJsonObject& sale);

// "09:30" for today's sales, "5/1 09:30" (day/month) over 7 or 30 days; hour and minute as
// written, without a change of zone. Empty for a time that cannot be read.
QString personSaleTimeText(const QString& createdAt, int days);
// "Tip only" for a tip on its own, else each line as its name, " ×qty" from 2 up, in a list.
QString saleLinesText(const QJsonObject& sale);
// The "Proven" column's second line: how many wait and how many to check, each when above 0.
QString provenSecondLine(const QJsonObject& totals);

// A tip may be corrected only where the server allows it, and never on a cancelled sale.
bool tipEditable(const QJsonObject& sale, bool canEditTips);

// The correct-the-tip dialog: what it says about the room for the tip, and the tip as the
// field starts with it (the exact amount in birr, so an unchanged save changes nothing).
QString tipDialogText(const QJsonObject& sale);
QString tipFieldText(qint64 tipSantim);
// The typed tip in santim: thousands commas and blanks dropped; none for a text that is no
// number or a negative one, which sends nothing.
std::optional<qint64> typedTipSantim(const QString& text);
// The PATCH body of a correction; the reason trimmed, possibly empty.
QJsonObject tipCorrectionBody(qint64 tipSantim, const QString& reason);
std::optional<QString> tipCorrectionPath(const QJsonObject& sale);

}  // namespace zamo
