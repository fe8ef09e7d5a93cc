/*
 * Works out the first and last day of a report and remembers which choice produced them. Reading
 * start() or end() fills the range from the current key when there is none yet; the pick methods
 * replace key and range together, and a refused choice changes neither. The listed months feed the
 * "year" range, so they have to be set before that key is picked to count.
 */
#include "money/reports/report_period.h"

#include "core/i18n/translate.h"
#include "money/dashboard_figures.h"
#include "till/today/today_figures.h"

namespace zamo {

namespace {

// A value that is missing, not a string or not an ISO date gives none instead of an invalid QDate.
std::optional<QDate> isoDate(const QJsonValue& v) {
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace

ReportPeriod::ReportPeriod(Clock clock) : clock_(std::move(clock)) {}

void ReportPeriod::ensureRange() const {
    if (!range_) range_ = rangeOf(key_);
}

QDate ReportPeriod::start() const {
    ensureRange();
    return range_->first;
}

QDate ReportPeriod::end() const {
    ensureRange();
    return range_->second;
}

std::pair<QDate, QDate> ReportPeriod::rangeOf(const QString& key) const {
    const QDate d = businessDay(clock_());
    if (key == u"today") return {d, d};
    if (key == u"yesterday") return {d.addDays(-1), d.addDays(-1)};
    // Qt numbers Monday 1 to Sunday 7, so on a Wednesday (3) the week starts 1 - 3 = -2 days away,
    // on Monday.
    if (key == u"week") return {d.addDays(1 - d.dayOfWeek()), d};
    if (key == u"year") return {mainCalendarYearStart().value_or(QDate(d.year(), 1, 1)), d};
    if (range_) return *range_;
    // A key without a range of its own before any range exists: this week.
    return rangeOf(QStringLiteral("week"));
}

std::optional<QDate> ReportPeriod::mainCalendarYearStart() const {
    for (const QJsonObject& m : months_) {
        const QJsonValue month = m.value(QStringLiteral("month"));
        // The first month numbered 1 decides: if its start cannot be read the answer is none, and
        // rangeOf() falls back to 1 January.
        if (month.isDouble() && month.toDouble() == 1.0)
            return isoDate(m.value(QStringLiteral("start")));
    }
    return std::nullopt;
}

void ReportPeriod::pick(const QString& key) {
    range_ = rangeOf(key);
    key_ = key;
}

void ReportPeriod::pickCustom(QDate first, QDate last) {
    if (!first.isValid() || !last.isValid()) return;
    key_ = QStringLiteral("custom");
    range_ = std::pair{std::min(first, last), std::max(first, last)};
}

bool ReportPeriod::pickMonth(const QJsonObject& month) {
    const std::optional<QDate> first = isoDate(month.value(QStringLiteral("start")));
    std::optional<QDate> last = isoDate(month.value(QStringLiteral("end")));
    if (!first || !last) return false;
    // The month's last day as a moment (its 00:00) later than now: the month still runs.
    const QDateTime now = clock_();
    if (QDateTime(*last, QTime(0, 0)) > now) last = now.date();
    key_ = monthKey(month);
    // With today 10 March, a month of 1 to 31 March ends on the 10th; one starting on 1 April
    // would end before it began, so it becomes the single day 1 April.
    range_ = std::pair{*first, std::max(*first, *last)};
    return true;
}

QString reportRangeLabel(QDate start, QDate end) {
    if (start == end) return dayMonthText(start);
    return dayMonthText(start) + QStringLiteral(" – ") + dayMonthText(end) + QStringLiteral("  ") +
           QString::number(end.year());
}

const QList<ReportPeriodOption>& reportPeriodOptions() {
    static const QList<ReportPeriodOption> options{{"today", ZAMO_TR_NOOP("Today")},
                                                   {"yesterday", ZAMO_TR_NOOP("Yesterday")},
                                                   {"week", ZAMO_TR_NOOP("This week")},
                                                   {"year", ZAMO_TR_NOOP("This year")},
                                                   {"custom", ZAMO_TR_NOOP("Choose dates")}};
    return options;
}

QString monthKey(const QJsonObject& month) {
    return QStringLiteral("m:") + month.value(QStringLiteral("start")).toString();
}

}  // namespace zamo
