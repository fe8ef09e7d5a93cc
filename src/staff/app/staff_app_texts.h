#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/tone.h"
#include "money/expenses/expense_form_state.h"

// What the staff app's tabs write and colour, worked out from the server's replies: the texts
// of days, sales, bookings, asks and money lines, the month a pay reply covers and the average
// of the owner's feedback. The tabs only draw these.
namespace zamo {

// --- days
// work: the accent; sick: danger; leave: info (blue); any other: muted.
Tone dayStatusTone(const QString& status);
// "08:00 – 17:00", "Day off", "Day off (approved)", "Sick", "Leave", or the status as it came.
QString scheduleDayText(const QJsonObject& day);
// The week strip's card: "Today" for the first, else the weekday's short name; then "5/3"; then
// the start of a working day or "Off".
struct WeekCardText {
    QString day;
    QString date;
    QString status;
};
WeekCardText weekCardText(const QJsonObject& day, bool first);
// A server date ("2026-03-05") or date-time as a local moment; invalid for anything else.
QDateTime serverMoment(const QString& text);

// --- Today
// "Good morning, Yonas": the greeting of the hour and the name's first word.
QString staffGreeting(const QString& name, int hour);
QString bookingTitle(const QJsonObject& booking, const QDateTime& now);
QString bookingSubtitle(const QJsonObject& booking);
QString saleTitle(const QJsonObject& sale);
// Empty for a verified sale, else the status word translated.
QString saleSubtitle(const QJsonObject& sale);
// The bill (not for a tip alone), and "+ 50 ETB tip" when there is a tip.
QString saleBillText(const QJsonObject& sale);
QString saleTipText(const QJsonObject& sale);

// --- My money
struct PayPeriod {
    QDate start;
    QDate end;
};
// The 1st to the month's last day, or to today for the month running.
PayPeriod payPeriod(QDate month, QDate today);
QString payPeriodPath(const PayPeriod& period);
// The 1st of the month delta months away.
QDate payMonthShifted(QDate month, int delta);
bool isRunningMonth(QDate month, QDate today);
// "May 2025", "ሜይ 2025".
QString payMonthTitle(QDate month);
// "− 1,200 ETB" with the minus flag.
QString payLineAmount(qint64 santim, bool minus);

struct PayLine {
    QString label;
    qint64 santim = 0;
    bool plainNumber = false;  // a count, not money
    bool minus = false;
    bool emphasis = false;
    bool accent = false;
    bool dividerAbove = false;
};
struct PayCard {
    QString name;  // objectName
    QString title;
    QList<PayLine> lines;
};
// The cards of a pay reply, in their order: work, commission (only with a rate), tips, salary
// (with salary paid, or advances of a person without commission).
QList<PayCard> payCards(const QJsonObject& pay);
struct ReceivedRow {
    QString icon;
    bool tip = false;
    QString title;
    QString subtitle;
    qint64 santim = 0;
};
// Payments first, then tip payouts, each in the reply's order.
QList<ReceivedRow> receivedRows(const QJsonObject& pay, const QDateTime& now);

// --- Schedule and asks
QString timeOffKindLabel(const QString& kind);
QString askTitle(const QJsonObject& ask, const QDateTime& now);
QString askSubtitle(const QJsonObject& ask);
enum class AskState { Waiting, Approved, Declined };
AskState askStateOf(const QJsonObject& ask);

// An ask being written: from tomorrow to tomorrow, a day off, no reason.
struct TimeOffAsk {
    QDate start;
    QDate end;
    QString kind = QStringLiteral("off");
    QString note;
};
TimeOffAsk newTimeOffAsk(const QDateTime& now);
// What a date picker may offer and shows first (kept inside what it may offer).
DateWindow askStartWindow(const TimeOffAsk& ask, QDate today);
DateWindow askEndWindow(const TimeOffAsk& ask);
// A picked start; an end before it follows it.
void setAskStart(TimeOffAsk& ask, QDate picked);
void setAskEnd(TimeOffAsk& ask, QDate picked);
// POST /me/time-off's body: the days, the kind and the reason trimmed (left out when empty).
QJsonObject timeOffAskBody(const TimeOffAsk& ask);

// --- Me
// The avatar's person: the staff record's name ("?" without one) and photo.
QJsonObject meAvatarRecord(const std::optional<QJsonObject>& staffInfo);
struct ReviewAverage {
    int stars = 0;  // rounded, halves up
    QString text;   // one decimal: "4.3"
};
std::optional<ReviewAverage> reviewAverage(const QList<QJsonObject>& reviews);

}  // namespace zamo
