#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace zamo {

// The run of whole days a report shows, both ends included, and how it was chosen: "today",
// "yesterday", "week", "year", "custom", or "m:" and a month's start day ("m:2026-03-01").
// The range is worked out when the period is first read and then changes only with the key,
// so a period taken before 04:00 keeps its days until another one is taken.
class ReportPeriod {
public:
    using Clock = std::function<QDateTime()>;
    explicit ReportPeriod(Clock clock = [] { return QDateTime::currentDateTime(); });

    QString key() const { return key_; }
    QDate start() const;
    QDate end() const;

    // The main calendar's months as GET /calendar/months lists them, and the calendar they
    // were asked for.
    const QList<QJsonObject>& months() const { return months_; }
    QString monthsCalendar() const { return monthsCalendar_; }
    void setMonthsCalendar(const QString& calendar) { monthsCalendar_ = calendar; }
    void setMonths(QList<QJsonObject> months) { months_ = std::move(months); }

    // A fixed key's range; any other key gives the current range.
    std::pair<QDate, QDate> rangeOf(const QString& key) const;
    // Month 1's first day among the months, in their listed order.
    std::optional<QDate> mainCalendarYearStart() const;

    // Takes a fixed key (not "custom") with its range.
    void pick(const QString& key);
    // A chosen run of days.
    void pickCustom(QDate first, QDate last);
    // A month option: to its last day, or to today while it is still running. False for a
    // month map without readable days.
    bool pickMonth(const QJsonObject& month);

    // The device's calendar date (no 04:00 rule), the last day a picker offers.
    QDate calendarToday() const { return clock_().date(); }

private:
    void ensureRange() const;

    Clock clock_;
    QString key_ = QStringLiteral("week");
    mutable std::optional<std::pair<QDate, QDate>> range_;
    QList<QJsonObject> months_;
    QString monthsCalendar_;
};

// "5/3" for one day, "2/3 – 8/3  2026" for a run of days.
QString reportRangeLabel(QDate start, QDate end);

// The fixed options in their order, with their (untranslated) labels.
struct ReportPeriodOption {
    const char* key;
    const char* label;
};
const QList<ReportPeriodOption>& reportPeriodOptions();

// The key of a month option.
QString monthKey(const QJsonObject& month);

}  // namespace zamo
