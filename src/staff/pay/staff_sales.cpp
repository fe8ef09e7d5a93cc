/*
 * Prepares one person's sales for display and builds the request that corrects a tip. A list is
 * fetched by the person's id, sorted by a key, and each sale is then turned into a chip, a time
 * and a text of its lines. For a correction, the dialog text and starting field value come from
 * the sale, the typed text is parsed back to santim, and the path and body are built from the
 * result. Functions that may fail return an empty optional, so the caller has to check before
 * sending.
 */
#include "staff/pay/staff_sales.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "money/expenses/expense_form_state.h"

namespace zamo {

namespace {

std::optional<qint64> positiveIdOf(const QJsonObject& record) {
    const QJsonValue id = record.value(QStringLiteral("id"));
    const auto n = wholeNumberOf(id);
    if (!n || *n < 1 || double(*n) != id.toDouble()) return std::nullopt;
    return n;
}

qint64 billAndTip(const QJsonObject& sale) {
    // Both amounts are whole santim, so the sum used for sorting has no rounding.
    return intOf(sale, QStringLiteral("bill_santim")) + intOf(sale, QStringLiteral("tip_santim"));
}

}  // namespace

std::optional<QString> staffSalesPath(const QJsonObject& person, int days) {
    const auto id = positiveIdOf(person);
    if (!id) return std::nullopt;
    return QStringLiteral("/staff/%1/sales?days=%2").arg(*id).arg(days);
}

QList<QJsonObject> sortedSales(QList<QJsonObject> sales, const QString& sort) {
    // Keys are read once per sale, not once per comparison.
    struct Keyed {
        QString time;
        qint64 amount;
        QJsonObject sale;
    };
    QList<Keyed> keyed;
    keyed.reserve(sales.size());
    // The braces evaluate from left to right, so the time and amount are read before the sale is
    // moved away. Putting the sale first in Keyed would read them from a moved-from object.
    for (QJsonObject& s : sales)
        keyed.append({textOf(s, QStringLiteral("created_at")), billAndTip(s), std::move(s)});
    // Comparing texts gives the order in time as long as the server writes them in one format and
    // zone, with year first and fixed widths. std::sort isn't stable, so sales with equal keys may
    // swap places.
    if (sort == u"new")
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.time > b.time; });
    else if (sort == u"old")
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.time < b.time; });
    else if (sort == u"high")
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.amount > b.amount; });
    else if (sort == u"low")
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.amount < b.amount; });
    QList<QJsonObject> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed) out.append(std::move(k.sale));
    return out;
}

SaleStatusChip saleStatusChip(const QJsonObject& sale) {
    const QString status = textOf(sale, QStringLiteral("status"));
    if (status == u"verified") {
        // The method changes only the wording; both kinds of verified sale share the accent tone
        // and check icon.
        const bool cash = textOf(sale, QStringLiteral("method")) == u"cash";
        return {cash ? zamo::tr("Cash") : zamo::tr("Paid · proven"), Tone::Accent,
                QStringLiteral("check")};
    }
    if (status == u"pending")
        return {zamo::tr("Waiting for the payment SMS"), Tone::Warning,
                QStringLiteral("hourglass")};
    if (status == u"flagged")
        return {zamo::tr("Check this payment"), Tone::Danger, QStringLiteral("warning")};
    if (status == u"void") return {zamo::tr("Cancelled"), Tone::Muted, QStringLiteral("block")};
    // A status not listed above is shown as it came, untranslated, so a new server status stays
    // visible.
    return {status, Tone::Muted, QStringLiteral("help")};
}

QString personSaleTimeText(const QString& createdAt, int days) {
    // The hour and minute as the server wrote them: the zone suffix is not applied.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})"));
    // The pattern is anchored only at the start, so seconds and a zone suffix after the minutes
    // are accepted and ignored.
    const QRegularExpressionMatch m = iso.match(createdAt);
    if (!m.hasMatch()) return {};
    const QString time = m.captured(4) + u':' + m.captured(5);
    if (days <= 1) return time;
    // toInt drops the leading zeros: "2026-01-05T09:30:00Z" over 7 days reads "5/1 09:30", and
    // with days at 1 just "09:30".
    return QString::number(m.captured(3).toInt()) + u'/' + QString::number(m.captured(2).toInt()) +
           u' ' + time;
}

QString saleLinesText(const QJsonObject& sale) {
    if (textOf(sale, QStringLiteral("kind")) == u"tip") return zamo::tr("Tip only");
    QStringList parts;
    for (const QJsonValue& v : listOf(sale, QStringLiteral("lines"))) {
        const QJsonObject line = v.toObject();
        // The fallback is 1, so a line without a quantity shows its bare name, as a single item
        // does.
        const qint64 qty = intOf(line, QStringLiteral("qty"), 1);
        const QString name = textOf(line, QStringLiteral("name"));
        parts << (qty >= 2 ? name + QStringLiteral(" ×") + QString::number(qty) : name);
    }
    return joinList(parts);
}

QString provenSecondLine(const QJsonObject& totals) {
    QStringList parts;
    if (const qint64 n = intOf(totals, QStringLiteral("waiting")); n > 0)
        parts << zamo::tr("{n} waiting", {{"n", n}});
    if (const qint64 n = intOf(totals, QStringLiteral("flagged")); n > 0)
        parts << zamo::tr("{n} to check", {{"n", n}});
    // With neither count above zero the list is empty and so is the text.
    return parts.join(QStringLiteral(" · "));
}

bool tipEditable(const QJsonObject& sale, bool canEditTips) {
    return canEditTips && textOf(sale, QStringLiteral("status")) != u"void";
}

QString tipDialogText(const QJsonObject& sale) {
    // Cash is answered first because its paid amount moves with the tip, so the limit below
    // doesn't apply to it.
    if (textOf(sale, QStringLiteral("method")) == u"cash")
        return zamo::tr("Cash: what the customer paid changes with the tip.");
    const qint64 paid = intOf(sale, QStringLiteral("paid_santim"));
    const qint64 bill = intOf(sale, QStringLiteral("bill_santim"));
    // Paid 50000 santim for a bill of 45000 leaves room for 5000. Where less was paid than billed,
    // the room is 0 instead of negative.
    return zamo::tr("Paid {paid} for a bill of {bill}: the tip can be at most {room}.",
                    {{"paid", formatSantim(paid)},
                     {"bill", formatSantim(bill)},
                     {"room", formatSantim(std::max<qint64>(0, paid - bill))}});
}

QString tipFieldText(qint64 tipSantim) {
    // Santim are hundredths of a birr: 1250 is handed over as 12.5.
    return birrInputText(double(tipSantim) / 100.0);
}

std::optional<qint64> typedTipSantim(const QString& text) {
    QString cleaned = text;
    // Commas have to go before parsing, since the parser is told to refuse them: "1,250.50" is
    // parsed as "1250.50".
    cleaned.remove(u',');
    return parseBirr(cleaned.trimmed(), CommaRule::Refuse);
}

QJsonObject tipCorrectionBody(qint64 tipSantim, const QString& reason) {
    // The reason key is sent even when the trimmed text is empty.
    return {{"tip_santim", tipSantim}, {"reason", reason.trimmed()}};
}

std::optional<QString> tipCorrectionPath(const QJsonObject& sale) {
    const auto id = positiveIdOf(sale);
    if (!id) return std::nullopt;
    return QStringLiteral("/sales/%1/tip").arg(*id);
}

}  // namespace zamo
