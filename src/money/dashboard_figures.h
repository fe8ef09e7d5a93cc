#pragma once

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/app_section.h"
#include "core/state/tone.h"

// The owner dashboard's arithmetic and texts, without widgets: what the cards show is worked
// out here from the server's reply, in whole numbers (shares, ratios and percentages are
// integer quotients rounded half away from zero).
namespace zamo {

// n / d rounded to the nearest whole number, halves away from zero; d above 0.
qint64 roundedQuotient(qint64 n, qint64 d);

// "1 sale", "{n} sales".
QString salesCountText(qint64 n);
// Monday first, from fixed tables in the app's language ("Mon", "ሰኞ"); not through tr.
QString weekdayShortName(QDate day);
// "5/3" for the 5th of March.
QString dayMonthText(QDate day);
// "09:00"; "—" for none.
QString hourText(std::optional<int> hour);
// A reply's whole number that may be absent or null.
std::optional<qint64> optionalInt(const QJsonObject& rec, const QString& key);

// The reply of GET /dashboard is complete: an object with every key that is always sent, a
// non-empty `days`, the lists and maps of their kind. A reply that is not is a failed load.
bool isDashboardReply(const QJsonValue& reply);

// --- the today card
QString greetingLine(const QString& greeting, const QString& ownerName);
struct ChangeChip {
    QString text;  // "+12% vs yesterday"
    bool up = true;
};
// None when yesterday had less than 1 santim.
std::optional<ChangeChip> yesterdayChip(qint64 today, qint64 yesterday);
// The average sale cut down to whole birr, or "—" without sales.
QString todayAverageText(qint64 income, qint64 sales);

// --- alerts and the set-up list
struct DashboardAlert {
    QString icon;
    Tone tone;
    QString text;
    AppSection section;
};
QList<DashboardAlert> dashboardAlerts(const QJsonObject& reply);

struct SetupStep {
    bool done = false;
    QString text;
    AppSection section;
};
// itemsWord: the business type's word for its items.
QList<SetupStep> setupSteps(const QJsonObject& setup, const QString& itemsWord);

// --- the money month card
struct MoneyMonthFigures {
    qint64 moneyIn = 0;
    qint64 moneyOut = 0;
    qint64 keep = 0;
    std::optional<qint64> changePct;  // money out against last month
    int spentPermille = 0;            // the spending bar, 0 to 1000
    bool spentRed = false;            // 90 % or more went out
    std::optional<qint64> spentPct;   // none when no money came in
};
MoneyMonthFigures moneyMonthFigures(const QJsonObject& summary, std::optional<qint64> previousOut);
// "+12", "+0", "-7".
QString signedNumber(qint64 n);

// --- the income chart and the tiles
struct ChartDay {
    QDate day;
    qint64 income = 0;
    qint64 sales = 0;
};
QList<ChartDay> chartDays(const QJsonObject& reply);
// 4 px for an empty day up to 120 for the best one.
int barHeight(qint64 income, qint64 most);
// What stands under bar i of count: the weekday in the 7-day style, else the day of the month
// for every fifth entry and the last one.
QString barLabel(const ChartDay& day, int index, int count, bool weekStyle);
// The pill of a picked day: "Mon 5/3 · 1,500 ETB · 3 sales".
QString pickedDayText(const ChartDay& day);

// --- more details
struct MethodShare {
    QString key;
    QString label;
    qint64 santim = 0;
    std::optional<qint64> pct;  // none when nothing came in
};
QList<MethodShare> moneyByType(const QJsonObject& byMethod);
// The fill of a top-staff bar, 0 to 1000 (a share above the first's fills it).
int permilleOf(qint64 part, qint64 whole);

struct AwayStatus {
    QString text;
    Tone tone;
};
AwayStatus awayStatus(const QString& status);

// --- the staff analysis card
// A share as a whole number, halves away from zero.
qint64 wholePercent(double share);
// The average sale rounded to whole birr, halves away from zero, in santim.
qint64 averageToBirr(qint64 santim);

}  // namespace zamo
