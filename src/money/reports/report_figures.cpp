/*
 * Turns report and tax replies into the texts and lists a screen shows, without keeping state or
 * calling the server. Lines that may have nothing to say come back as none, so the caller can
 * leave them out. Amounts are in santim, and most numbers pass through one helper that reads an
 * unusable field as 0.
 */
#include "money/reports/report_figures.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

// (a − p) × 100 / p rounded half away from zero, in whole numbers; p above 0.
qint64 changePct(qint64 a, qint64 p) {
    // Adding p before dividing by 2p rounds the half up, on the magnitude so both signs behave
    // alike: 201 against 200 gives n = 100 and (200 + 200) / 400 = 1, and 199 gives -1.
    const qint64 n = (a - p) * 100;
    const qint64 magnitude = (2 * (n < 0 ? -n : n) + p) / (2 * p);
    return n < 0 ? -magnitude : magnitude;
}

qint64 whole(const QJsonObject& rec, const char* key) {
    return wholeNumberOf(rec.value(QLatin1String(key))).value_or(0);
}

}  // namespace

std::optional<QString> reportIncomeChange(const QJsonObject& report) {
    const qint64 previous =
        whole(report.value(QStringLiteral("previous")).toObject(), "income_santim");
    // Without previous income there is no base to divide by, so no percentage is given.
    if (previous == 0) return std::nullopt;
    const qint64 pct = changePct(whole(report, "income_santim"), previous);
    // A negative number brings its own minus sign; zero is shown as "+0".
    const QString sign = pct >= 0 ? QStringLiteral("+") : QString();
    return zamo::tr("{pct}% vs previous period", {{"pct", sign + QString::number(pct)}});
}

QString averageSaleText(const QJsonObject& report) {
    const qint64 count = whole(report, "sales_count");
    if (count <= 0) return QStringLiteral("—");
    const qint64 average = whole(report, "income_santim") / count;
    // Integer division drops the santim, down to a whole birr: 10000 over 3 sales is 3333, shown
    // as 3300.
    return formatSantim(average / 100 * 100);
}

std::optional<QString> notCountedText(const QJsonObject& report) {
    const qint64 p = whole(report, "pending");
    const qint64 f = whole(report, "flagged");
    const qint64 u = whole(report, "unassigned_payments");
    if (p + f + u <= 0) return std::nullopt;
    return zamo::tr("Not counted yet: {p} waiting for SMS, {f} flagged, {u} payments not assigned.",
                    {{"p", p}, {"f", f}, {"u", u}});
}

std::optional<QString> reportMessage(const QJsonObject& report) {
    const QJsonValue m = report.value(QStringLiteral("message"));
    if (!m.isString() || m.toString().trimmed().isEmpty()) return std::nullopt;
    return m.toString();
}

QList<int> fiscalYearOptions(const QJsonObject& taxReport) {
    QList<int> years;
    for (const QJsonValue& v : taxReport.value(QStringLiteral("years")).toArray())
        if (const auto y = wholeNumberOf(v)) years << int(*y);
    if (const auto y = wholeNumberOf(taxReport.value(QStringLiteral("fiscal_year"))))
        years << int(*y);
    // Newest first. The sort must precede unique, which removes only neighbouring duplicates; the
    // report's own year is often in the list already.
    std::sort(years.begin(), years.end(), std::greater<>());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

QString fiscalYearLabel(int year) {
    return zamo::tr("{y} E.C. (Hamle {p} to Sene {y})", {{"y", year}, {"p", year - 1}});
}

QString tinDigits(const QString& typed) {
    QString out;
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

std::optional<QString> vatLine(const QJsonObject& total) {
    // Read without the fallback to 0, so a missing VAT hides the line while a VAT of 0 still shows
    // it.
    const std::optional<qint64> vat = wholeNumberOf(total.value(QStringLiteral("vat_santim")));
    if (!vat) return std::nullopt;
    return zamo::tr("VAT included in sales (15/115): {v}", {{"v", formatSantim(*vat)}});
}

QString taxTotalsLine(const QJsonObject& total) {
    return zamo::tr("{n} sales · expenses {e} · income less expenses {net}",
                    {{"n", whole(total, "sales")},
                     {"e", formatSantim(whole(total, "expenses_santim"))},
                     {"net", formatSantim(whole(total, "net_santim"))}});
}

std::optional<QString> waitingLine(const QJsonObject& taxReport) {
    const qint64 n = whole(taxReport, "waiting");
    if (n <= 0) return std::nullopt;
    return zamo::tr(
        "{n} sales still wait for their payment or are flagged: they are not counted yet.",
        {{"n", n}});
}

QList<QJsonObject> shownTaxMonths(const QJsonObject& taxReport) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : taxReport.value(QStringLiteral("months")).toArray()) {
        const QJsonObject m = v.toObject();
        // Only a literal true hides a month; one without the field is kept.
        if (m.value(QStringLiteral("future")) != QJsonValue(true)) out << m;
    }
    return out;
}

QString taxMonthName(const QJsonObject& month) {
    const QJsonValue name = month.value(QStringLiteral("name"));
    // The name may arrive as a number, for which toString() would give an empty text.
    if (name.isDouble()) {
        if (const auto n = wholeNumberOf(name)) return QString::number(*n);
        return QString::number(name.toDouble());
    }
    return name.toString();
}

}  // namespace zamo
