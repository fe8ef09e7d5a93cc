#include "till/sale/sale_summary.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

// The server's words for a verdict and a way of paying, which pass through tr as they come.
[[maybe_unused]] const char* const serverWords[] = {
    ZAMO_TR_NOOP("verified"), ZAMO_TR_NOOP("pending"), ZAMO_TR_NOOP("flagged"),
    ZAMO_TR_NOOP("cash"),     ZAMO_TR_NOOP("scan"),
};

QString joinedTexts(const QJsonArray& list, const QString& separator) {
    QStringList out;
    for (const QJsonValue& v : list)
        if (v.isString()) out << v.toString();
    return out.join(separator);
}

// What was sold: the names of the lines, in order.
QString soldItems(const QJsonArray& lines) {
    QStringList names;
    for (const QJsonValue& line : lines) names << textOf(line.toObject(), QStringLiteral("name"));
    return zamo::joinList(names);
}

}  // namespace

QString saleTimeText(const QString& createdAt) {
    return saleTimeText(QDateTime::fromString(createdAt, Qt::ISODateWithMs), createdAt);
}

QString saleTimeText(const QDateTime& parsed, const QString& createdAt) {
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime) return formatTimeOfDay(parsed);
    return createdAt.mid(11, 5);
}

Tone saleStatusTone(const QString& status) {
    if (status == QLatin1String("verified")) return Tone::Success;
    if (status == QLatin1String("pending")) return Tone::Pending;
    if (status == QLatin1String("flagged")) return Tone::Danger;
    return Tone::Muted;
}

SaleSummary saleSummary(const QJsonObject& sale, const StaffNameLookup& nameOf) {
    const QString status = textOf(sale, QStringLiteral("status"));
    const QString what = textOf(sale, QStringLiteral("kind")) == QLatin1String("tip")
                             ? zamo::tr("Tip only")
                             : soldItems(listOf(sale, QStringLiteral("lines")));
    const qint64 employee = intOf(sale, QStringLiteral("employee_id"));
    const qint64 tip = intOf(sale, QStringLiteral("tip_santim"));

    SaleSummary s;
    s.time = saleTimeText(textOf(sale, QStringLiteral("created_at")));
    s.title = (nameOf ? nameOf(employee) : u'#' + QString::number(employee)) +
              QStringLiteral(" · ") + what;
    s.subtitle = zamo::tr(textOf(sale, QStringLiteral("method")));
    if (tip >= 1) s.subtitle += zamo::tr(" · tip {amount}", {{"amount", formatSantim(tip)}});
    if (status != QLatin1String("verified"))
        s.reasons = joinedTexts(listOf(sale, QStringLiteral("reasons")), QStringLiteral("; "));
    s.amount = formatSantim(intOf(sale, QStringLiteral("paid_santim")));
    s.status = zamo::tr(status);
    s.statusTone = saleStatusTone(status);
    return s;
}

}  // namespace zamo
