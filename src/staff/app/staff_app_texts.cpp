/*
 * Turns the server's staff records into what the staff app shows: texts, tones, pay cards and list
 * rows, and builds the pay path and the time-off request. Most functions take one JSON record and
 * return plain values, with no widget or network involved. The current day, time or hour comes in
 * as an argument, so the same input gives the same result in a given language and time zone. Dates
 * and times pass through serverMoment, which yields an invalid value for unreadable text, and
 * several callers answer that with an empty string. Time off follows a cycle: newTimeOffAsk, the
 * two windows and setters, then timeOffAskBody.
 */
#include "staff/app/staff_app_texts.h"

#include <QStringList>
#include <QTimeZone>
#include <array>

#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/greeting.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/text/uri_component.h"
#include "money/dashboard_figures.h"

namespace zamo {

namespace {

const QString kDot = QStringLiteral(" · ");

QString statusOf(const QJsonObject& rec) {
    return textOf(rec, QStringLiteral("status"));
}

}  // namespace

// Both kinds of day off, and any status not known here, come out muted.
Tone dayStatusTone(const QString& status) {
    if (status == u"work") return Tone::Accent;
    if (status == u"sick") return Tone::Danger;
    // Blue here, as the staff app marks leave, where the owner's schedule uses its own colour.
    if (status == u"leave") return Tone::Info;
    return Tone::Muted;
}

QString scheduleDayText(const QJsonObject& day) {
    const QString status = statusOf(day);
    if (status == u"work")
        return textOf(day, QStringLiteral("start")) + QStringLiteral(" – ") +
               textOf(day, QStringLiteral("end"));
    if (status == u"weekly_off") return zamo::tr("Day off");
    if (status == u"off") return zamo::tr("Day off (approved)");
    if (status == u"sick") return zamo::tr("Sick");
    if (status == u"leave") return zamo::tr("Leave");
    // A status this code does not know is shown as the server sent it, not hidden.
    return status;
}

// Ten characters mean a date alone, such as "2024-05-01", which is taken as the start of that day
// here and so cannot slip to a neighbouring day. Longer text is a moment and is moved to local
// time: "2024-05-01T22:30:00Z" at UTC+3 becomes 01:30 on 2 May.
QDateTime serverMoment(const QString& text) {
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? day.startOfDay() : QDateTime();
    }
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    return at.isValid() ? at.toLocalTime() : QDateTime();
}

// The caller says which card is the first; its date is not compared with the clock. Every status
// but "work" reads "Off" here, sick days and leave included, unlike in scheduleDayText.
WeekCardText weekCardText(const QJsonObject& day, bool first) {
    const QDate date = QDate::fromString(textOf(day, QStringLiteral("date")), Qt::ISODate);
    WeekCardText out;
    out.day = first ? zamo::tr("Today") : (date.isValid() ? weekdayShortName(date) : QString());
    out.date = date.isValid() ? dayMonthText(date) : QString();
    // A working day without its start still reads as one.
    out.status = statusOf(day) == u"work"
                     ? textOf(day, QStringLiteral("start"), QStringLiteral("✓"))
                     : zamo::tr("Off");
    return out;
}

QString staffGreeting(const QString& name, int hour) {
    // Trimmed before splitting, because a leading space would make the first section empty: "
    // Yonas Bekele" gives "Yonas".
    const QString first = name.trimmed().section(u' ', 0, 0);
    if (first.isEmpty()) return greetingForHour(hour);
    return zamo::tr("{greeting}, {name}", {{"greeting", greetingForHour(hour)}, {"name", first}});
}

QString bookingTitle(const QJsonObject& booking, const QDateTime& now) {
    const QDateTime start = serverMoment(textOf(booking, QStringLiteral("start")));
    // Without a readable start there is no title at all, not a half-filled one.
    if (!start.isValid()) return QString();
    return formatRelativeDay(start, now) + kDot + formatTimeOfDay(start);
}

// Joining a list puts the dot only between parts that exist, so a booking without a customer
// starts straight with its services.
QString bookingSubtitle(const QJsonObject& booking) {
    QStringList parts;
    const QJsonValue customer = booking.value(QStringLiteral("customer"));
    if (customer.isString() && !customer.toString().isEmpty()) parts << customer.toString();
    for (const QJsonValue& service : listOf(booking, QStringLiteral("services")))
        if (service.isString()) parts << service.toString();
    return parts.join(kDot);
}

QString saleTitle(const QJsonObject& sale) {
    if (textOf(sale, QStringLiteral("kind")) == u"tip") return zamo::tr("Tip only");
    return textOf(sale, QStringLiteral("items"));
}

QString saleSubtitle(const QJsonObject& sale) {
    const QString status = statusOf(sale);
    if (status == u"verified") return QString();
    // The status word itself is the key for the translation.
    return zamo::tr(status);
}

QString saleBillText(const QJsonObject& sale) {
    // A tip-only sale has no bill, so the text is empty and not a zero amount.
    if (textOf(sale, QStringLiteral("kind")) == u"tip") return QString();
    return formatSantim(intOf(sale, QStringLiteral("bill_santim")));
}

QString saleTipText(const QJsonObject& sale) {
    const qint64 tip = intOf(sale, QStringLiteral("tip_santim"));
    if (tip <= 0) return QString();
    return zamo::tr("+ {amount} tip", {{"amount", formatSantim(tip)}});
}

// The last day is found by going one month on from the 1st and one day back, which suits every
// month length. A running month is cut at today: February 2024 gives 1 to 29 February when seen on
// 5 March, but 1 to 10 February when seen on 10 February.
PayPeriod payPeriod(QDate month, QDate today) {
    const QDate start(month.year(), month.month(), 1);
    QDate end = start.addMonths(1).addDays(-1);
    if (end > today) end = today;
    return {start, end};
}

QString payPeriodPath(const PayPeriod& period) {
    return QStringLiteral("/me/pay?start=") + uriEncodeComponent(isoDay(period.start)) +
           QStringLiteral("&end=") + uriEncodeComponent(isoDay(period.end));
}

QDate payMonthShifted(QDate month, int delta) {
    // Counts from the 1st, so the day of the month plays no part: 31 March shifted by -1 gives 1
    // February, and any day in January gives 1 December of the year before.
    return QDate(month.year(), month.month(), 1).addMonths(delta);
}

bool isRunningMonth(QDate month, QDate today) {
    return month.year() == today.year() && month.month() == today.month();
}

QString payMonthTitle(QDate month) {
    // The Gregorian months by their full names, translated as texts of the tables.
    static const std::array<const char*, 12> names = {
        ZAMO_TR_NOOP("January"), ZAMO_TR_NOOP("February"), ZAMO_TR_NOOP("March"),
        ZAMO_TR_NOOP("April"),   ZAMO_TR_NOOP("May"),      ZAMO_TR_NOOP("June"),
        ZAMO_TR_NOOP("July"),    ZAMO_TR_NOOP("August"),   ZAMO_TR_NOOP("September"),
        ZAMO_TR_NOOP("October"), ZAMO_TR_NOOP("November"), ZAMO_TR_NOOP("December")};
    const QString name = zamo::tr(QString::fromUtf8(names[month.month() - 1]));
    return name + u' ' + QString::number(month.year());
}

// `minus` only puts a sign in front of the text; the amount itself is passed on unchanged.
QString payLineAmount(qint64 santim, bool minus) {
    return (minus ? QStringLiteral("− ") : QString()) + formatSantim(santim);
}

// Work and tips always get a card; commission and salary only when there is something to show. The
// amounts are the server's and are not added up or checked against each other here. The flags of
// PayLine are set by position, so a member added in the middle of that struct would shift them in
// each line below.
QList<PayCard> payCards(const QJsonObject& pay) {
    auto n = [&pay](const char* key) { return intOf(pay, QLatin1String(key)); };
    const qint64 pct = n("commission_pct");
    const qint64 advances = n("advances_santim");
    const qint64 salary = n("salary_paid_santim");
    QList<PayCard> cards;
    cards << PayCard{QStringLiteral("payWork"),
                     zamo::tr("My work this month"),
                     {PayLine{zamo::tr("Customers served"), n("sales"), true},
                      PayLine{zamo::tr("Sales I made"), n("sales_santim")}}};
    if (pct > 0) {
        PayCard commission{QStringLiteral("payCommission"),
                           zamo::tr("Commission ({pct}%)", {{"pct", pct}}),
                           {PayLine{zamo::tr("Earned"), n("commission_santim")}}};
        // Advances are listed with the commission when the member earns one; otherwise they move
        // to the salary card below.
        if (advances > 0)
            commission.lines << PayLine{zamo::tr("Advances taken"), advances, false, true};
        commission.lines << PayLine{zamo::tr("Commission still due"),
                                    n("commission_due_santim"),
                                    false,
                                    false,
                                    true,
                                    true,
                                    true};
        cards << commission;
    }
    cards << PayCard{QStringLiteral("payTips"),
                     zamo::tr("Tips"),
                     {PayLine{zamo::tr("Tips this month"), n("tips_santim")},
                      PayLine{zamo::tr("Tips paid to me"), n("tips_paid_santim")},
                      PayLine{zamo::tr("Tips the shop owes me"), n("tips_unpaid_total_santim"),
                              false, false, true, true, true}}};
    // Keeps advances from appearing twice. With pct 0, advances 20000 and no salary, the salary
    // card holds the advances line alone; with pct 30 and the same advances, the commission card
    // has the line and there is no salary card.
    const bool advancesHere = pct == 0 && advances > 0;
    if (salary > 0 || advancesHere) {
        PayCard card{QStringLiteral("paySalary"), zamo::tr("Salary"), {}};
        if (salary > 0) card.lines << PayLine{zamo::tr("Salary paid"), salary};
        if (advancesHere) card.lines << PayLine{zamo::tr("Advances taken"), advances};
        cards << card;
    }
    return cards;
}

// Payments come first and tip payouts after them, each in the server's order; the two lists are
// not merged by date. A payment of any category but "salary" is labelled an advance.
QList<ReceivedRow> receivedRows(const QJsonObject& pay, const QDateTime& now) {
    QList<ReceivedRow> rows;
    for (const QJsonObject& p : objectsOf(pay.value(QStringLiteral("payments")))) {
        const bool salary = textOf(p, QStringLiteral("category")) == u"salary";
        QString subtitle;
        const QDateTime day = serverMoment(textOf(p, QStringLiteral("day")));
        if (day.isValid()) subtitle = formatRelativeDay(day, now);
        const QJsonValue note = p.value(QStringLiteral("note"));
        if (note.isString() && !note.toString().isEmpty())
            subtitle = subtitle.isEmpty() ? note.toString() : subtitle + kDot + note.toString();
        rows << ReceivedRow{salary ? QStringLiteral("badge") : QStringLiteral("banknotes"), false,
                            salary ? zamo::tr("Salary") : zamo::tr("Advance"), subtitle,
                            intOf(p, QStringLiteral("amount_santim"))};
    }
    for (const QJsonObject& p : objectsOf(pay.value(QStringLiteral("tip_payouts")))) {
        const QDateTime at = serverMoment(textOf(p, QStringLiteral("paid_at")));
        rows << ReceivedRow{QStringLiteral("wallet"), true, zamo::tr("Tips paid"),
                            at.isValid() ? formatRelativeDay(at, now) : QString(),
                            intOf(p, QStringLiteral("amount_santim"))};
    }
    return rows;
}

QString timeOffKindLabel(const QString& kind) {
    if (kind == u"off") return zamo::tr("Day off");
    if (kind == u"sick") return zamo::tr("Sick");
    // Any other kind, an empty one included, reads as leave.
    return zamo::tr("Leave");
}

QString askTitle(const QJsonObject& ask, const QDateTime& now) {
    const QString start = textOf(ask, QStringLiteral("start"));
    const QString end = textOf(ask, QStringLiteral("end"));
    QString title = formatRelativeDay(serverMoment(start), now);
    // The raw texts are compared, so a request for a single day shows that day once and not as a
    // range.
    if (start != end) title += QStringLiteral(" – ") + formatRelativeDay(serverMoment(end), now);
    return title;
}

QString askSubtitle(const QJsonObject& ask) {
    QStringList parts{timeOffKindLabel(textOf(ask, QStringLiteral("kind")))};
    const QJsonValue note = ask.value(QStringLiteral("note"));
    if (note.isString()) parts << note.toString();
    const QJsonValue answer = ask.value(QStringLiteral("answer"));
    if (answer.isString()) parts << QStringLiteral("“") + answer.toString() + QStringLiteral("”");
    return parts.join(kDot);
}

AskState askStateOf(const QJsonObject& ask) {
    const QString status = statusOf(ask);
    if (status == u"pending") return AskState::Waiting;
    if (status == u"approved") return AskState::Approved;
    // Anything but pending or approved counts as declined, a missing or unknown status too.
    return AskState::Declined;
}

// Starts as a one-day request for tomorrow, with the struct's own defaults for kind and note.
TimeOffAsk newTimeOffAsk(const QDateTime& now) {
    const QDate tomorrow = now.addSecs(24 * 3600).date();
    TimeOffAsk ask;
    ask.start = tomorrow;
    ask.end = tomorrow;
    return ask;
}

namespace {
// std::clamp needs first <= last; both callers keep to it by adding a positive number of days to
// the first. An initial day outside the range moves to the nearer edge: with a range from 10 May,
// 8 May becomes 10 May.
DateWindow window(QDate first, QDate initial, QDate last) {
    return DateWindow{first, last, std::clamp(initial, first, last)};
}
}  // namespace

DateWindow askStartWindow(const TimeOffAsk& ask, QDate today) {
    return window(today, ask.start, today.addDays(120));
}

DateWindow askEndWindow(const TimeOffAsk& ask) {
    // The range hangs on the chosen start, so it must be asked for again after setAskStart.
    return window(ask.start, ask.end, ask.start.addDays(60));
}

void setAskStart(TimeOffAsk& ask, QDate picked) {
    ask.start = picked;
    // A start moved past the end pulls the end along: 3 to 5 May with a new start of 8 May becomes
    // 8 to 8 May. A start moved to 4 May leaves the end at 5 May.
    if (ask.end < ask.start) ask.end = ask.start;
}

void setAskEnd(TimeOffAsk& ask, QDate picked) {
    // Stored without a check; the window from askEndWindow begins at the start day, so a day
    // picked from it cannot come before the start.
    ask.end = picked;
}

QJsonObject timeOffAskBody(const TimeOffAsk& ask) {
    QJsonObject body{{"start", isoDay(ask.start)}, {"end", isoDay(ask.end)}, {"kind", ask.kind}};
    const QString note = ask.note.trimmed();
    // A note of spaces alone counts as none, and the key is left out.
    if (!note.isEmpty()) body.insert(QStringLiteral("note"), note);
    return body;
}

QJsonObject meAvatarRecord(const std::optional<QJsonObject>& staffInfo) {
    const QJsonObject info = staffInfo.value_or(QJsonObject());
    QJsonObject person{{"name", textOf(info, QStringLiteral("name"), QStringLiteral("?"))}};
    // Inserting an undefined value adds no key, so a missing photo stays missing, while a null one
    // is copied as null.
    person.insert(QStringLiteral("photo_url"), info.value(QStringLiteral("photo_url")));
    return person;
}

std::optional<ReviewAverage> reviewAverage(const QList<QJsonObject>& reviews) {
    // Also keeps the divisions below from a count of zero.
    if (reviews.isEmpty()) return std::nullopt;
    qint64 sum = 0;
    for (const QJsonObject& r : reviews) sum += intOf(r, QStringLiteral("stars"));
    const qint64 count = reviews.size();
    // In whole numbers, halves up: stars = round(sum / count), tenths = round(10 sum / count).
    const qint64 stars = (2 * sum + count) / (2 * count);
    const qint64 tenths = (20 * sum + count) / (2 * count);
    return ReviewAverage{int(stars), QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10)};
}

}  // namespace zamo
