/*
 * Turns the server's dashboard and month replies into the figures, labels and lists the owner's
 * cards show. A reply is meant to pass isDashboardReply first; the builders then read single
 * fields through the JSON helpers and return plain values. Amounts stay in santim until a text is
 * made, and percentages go through roundedQuotient so that they round alike. The functions keep no
 * state, but the texts follow the app's current language.
 */
#include "money/dashboard_figures.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

namespace {

// Only exactly 1 takes the singular text; 0 and negative numbers take the plural one with {n}
// filled in. Both texts come in untranslated and are translated here.
QString counted(qint64 n, const char* one, const char* many) {
    return n == 1 ? zamo::tr(one) : zamo::tr(many, {{"n", n}});
}

}  // namespace

// Works on the magnitude and puts the sign back, so that both signs round alike: -5 / 2 gives (10
// + 2) / 4 = 3, returned as -3. A d of 0 would divide by zero, so callers check their divisor
// first. Doubling n must also stay within qint64.
qint64 roundedQuotient(qint64 n, qint64 d) {
    const qint64 magnitude = (2 * (n < 0 ? -n : n) + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

QString salesCountText(qint64 n) {
    return counted(n, ZAMO_TR_NOOP("1 sale"), ZAMO_TR_NOOP("{n} sales"));
}

QString weekdayShortName(QDate day) {
    static const char* const kAmharic[] = {"ሰኞ", "ማክሰ", "ረቡዕ", "ሐሙስ", "ዓርብ", "ቅዳሜ", "እሁድ"};
    static const char* const kEnglish[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // An invalid date has dayOfWeek() 0, which would index the tables at -1.
    if (!day.isValid()) return {};
    const int i = day.dayOfWeek() - 1;
    return QString::fromUtf8(appLanguage() == QLatin1String("am") ? kAmharic[i] : kEnglish[i]);
}

QString dayMonthText(QDate day) {
    return QStringLiteral("%1/%2").arg(day.day()).arg(day.month());
}

QString hourText(std::optional<int> hour) {
    if (!hour) return QStringLiteral("—");
    // Pads to two digits, so 9 becomes "09:00".
    return QStringLiteral("%1:00").arg(*hour, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> optionalInt(const QJsonObject& rec, const QString& key) {
    const QJsonValue v = rec.value(key);
    // Absent, null and text values all fail isDouble(), so a real 0 stays distinct from "no
    // value".
    if (!v.isDouble()) return std::nullopt;
    return wholeNumberOf(v);
}

// Checks kinds only, not ranges or what the lists contain. Keys that dashboardAlerts also reads
// but that are not listed here, such as "bookings_requested" or "credit_owed_santim", do not fail
// the load when absent.
bool isDashboardReply(const QJsonValue& reply) {
    if (!reply.isObject()) return false;
    const QJsonObject r = reply.toObject();
    static const char* const kNumbers[] = {
        "period_income_santim",    "period_sales", "month_income_santim", "month_sales",
        "unassigned_payments",     "to_review",    "tips_owed_santim",    "today_income_santim",
        "yesterday_income_santim", "today_sales",  "today_tips_santim"};
    for (const char* key : kNumbers)
        if (!r.value(QLatin1String(key)).isDouble()) return false;
    static const char* const kLists[] = {"days", "top_staff", "top_services", "working_today",
                                         "away_today"};
    for (const char* key : kLists)
        if (!r.value(QLatin1String(key)).isArray()) return false;
    if (r.value(QLatin1String("days")).toArray().isEmpty()) return false;
    return r.value(QLatin1String("period_by_method_santim")).isObject() &&
           r.value(QLatin1String("setup")).isObject();
}

QString greetingLine(const QString& greeting, const QString& ownerName) {
    // The first word only. A name that is empty or starts with a space gives an empty part, and
    // the greeting then stands alone.
    const QString first = ownerName.section(QLatin1Char(' '), 0, 0);
    return first.isEmpty()
               ? greeting
               : zamo::tr("{greeting}, {name}", {{"greeting", greeting}, {"name", first}});
}

std::optional<ChangeChip> yesterdayChip(qint64 today, qint64 yesterday) {
    // Also keeps the divisor below above zero.
    if (yesterday < 1) return std::nullopt;
    // 1120 against 1000 gives 12, shown as "+12%". A small drop such as 999 against 1000 rounds to
    // 0, so it reads "+0%" and counts as up.
    const qint64 pct = roundedQuotient((today - yesterday) * 100, yesterday);
    return ChangeChip{zamo::tr("{pct}% vs yesterday", {{"pct", signedNumber(pct)}}), pct >= 0};
}

QString todayAverageText(qint64 income, qint64 sales) {
    if (sales <= 0) return QStringLiteral("—");
    // Integer division drops the santim: 100000 over 3 sales is 33333, then 333 birr, then 33300.
    // averageToBirr rounds instead of cutting.
    return formatSantim(income / sales / 100 * 100);
}

// The order of the calls below is the order of the alerts. Anything at zero or less adds no alert,
// so an empty list means nothing is waiting.
QList<DashboardAlert> dashboardAlerts(const QJsonObject& r) {
    QList<DashboardAlert> out;
    const auto n = [&](const char* key) { return intOf(r, QLatin1String(key)); };
    const auto add = [&](qint64 count, const char* one, const char* many, const char* icon,
                         Tone tone, AppSection section) {
        if (count > 0)
            out << DashboardAlert{QString::fromUtf8(icon), tone, counted(count, one, many),
                                  section};
    };
    add(n("unassigned_payments"), ZAMO_TR_NOOP("1 payment waiting to be assigned"),
        ZAMO_TR_NOOP("{n} payments waiting to be assigned"), "inbox", Tone::Info,
        AppSection::Inbox);
    add(n("to_review"), ZAMO_TR_NOOP("1 sale needs your review"),
        ZAMO_TR_NOOP("{n} sales need your review"), "info", Tone::Danger, AppSection::Review);
    // Tips are an amount and not a count, so they bypass add and its singular and plural texts.
    if (const qint64 tips = n("tips_owed_santim"); tips > 0)
        out << DashboardAlert{
            QStringLiteral("hand"), Tone::Warning,
            zamo::tr("{amount} tips to pay out", {{"amount", formatSantim(tips)}}),
            AppSection::Review};
    add(n("bookings_requested"), ZAMO_TR_NOOP("1 online booking to approve"),
        ZAMO_TR_NOOP("{n} online bookings to approve"), "checklist", Tone::Warning,
        AppSection::Bookings);
    // New orders replace the line for open ones: 2 new and 5 open give just "2 new online orders".
    // The open count shows once no order is new.
    if (n("orders_new") >= 1)
        add(n("orders_new"), ZAMO_TR_NOOP("1 new online order"),
            ZAMO_TR_NOOP("{n} new online orders"), "bag", Tone::Danger, AppSection::Orders);
    else
        add(n("orders_open"), ZAMO_TR_NOOP("1 online order to hand over"),
            ZAMO_TR_NOOP("{n} online orders to hand over"), "bag", Tone::Warning,
            AppSection::Orders);
    add(n("offers_pending"), ZAMO_TR_NOOP("1 price offer to answer"),
        ZAMO_TR_NOOP("{n} price offers to answer"), "quote", Tone::Info, AppSection::Orders);
    add(n("seller_requests"), ZAMO_TR_NOOP("1 seller wants to sell in your shop"),
        ZAMO_TR_NOOP("{n} sellers want to sell in your shop"), "groups", Tone::Leave,
        AppSection::Sellers);
    add(n("staff_requests"), ZAMO_TR_NOOP("1 time-off request to answer"),
        ZAMO_TR_NOOP("{n} time-off requests to answer"), "calendar_month", Tone::Warning,
        AppSection::Schedule);
    add(n("bookings_today"), ZAMO_TR_NOOP("1 booking today"), ZAMO_TR_NOOP("{n} bookings today"),
        "today", Tone::Booking, AppSection::Bookings);
    if (const qint64 credit = n("credit_owed_santim"); credit > 0)
        out << DashboardAlert{
            QStringLiteral("book"), Tone::Warning,
            zamo::tr("Customers owe you {amount} (ብድር)", {{"amount", formatSantim(credit)}}),
            AppSection::Credit};
    return out;
}

// The first four steps are always listed, done or not, so that the caller can show progress. The
// two below depend on the reply.
QList<SetupStep> setupSteps(const QJsonObject& setup, const QString& itemsWord) {
    QList<SetupStep> steps{
        {intOf(setup, QStringLiteral("services")) > 0,
         zamo::tr("Add your {items} and prices", {{"items", itemsWord}}), AppSection::Services},
        {intOf(setup, QStringLiteral("staff")) > 0, zamo::tr("Add your team"), AppSection::Staff},
        {intOf(setup, QStringLiteral("accounts")) > 0, zamo::tr("Add Telebirr / CBE accounts"),
         AppSection::Accounts},
        {flagOf(setup, QStringLiteral("sms_phone")),
         zamo::tr("Connect the shop phone (My Zamo SMS)"), AppSection::SmsPhone},
    };
    // Without the key there is no TIN step at all, which differs from a false value: that one
    // lists the step as not done.
    if (setup.contains(QStringLiteral("tin")))
        steps << SetupStep{flagOf(setup, QStringLiteral("tin")), zamo::tr("Add your TIN"),
                           AppSection::Tax};
    // This step exists only while something is unchecked, so it never appears as done.
    if (const qint64 unchecked = intOf(setup, QStringLiteral("unchecked")); unchecked > 0)
        steps << SetupStep{false, zamo::tr("Check the price of {n} items", {{"n", unchecked}}),
                           AppSection::Services};
    return steps;
}

// Profit is taken as the server sends it, not worked out as moneyIn minus moneyOut. Money in
// counts collected credit besides income, and money out counts commission besides expenses.
MoneyMonthFigures moneyMonthFigures(const QJsonObject& s, std::optional<qint64> previousOut) {
    MoneyMonthFigures f;
    f.moneyIn = intOf(s, QStringLiteral("income_santim")) +
                intOf(s, QStringLiteral("credit_collected_santim"));
    f.moneyOut =
        intOf(s, QStringLiteral("expenses_santim")) + intOf(s, QStringLiteral("commission_santim"));
    f.keep = intOf(s, QStringLiteral("profit_santim"));
    // Without a previous month, or with one below 1 santim, changePct stays empty instead of
    // dividing by zero.
    if (previousOut && *previousOut >= 1)
        f.changePct = roundedQuotient((f.moneyOut - *previousOut) * 100, *previousOut);
    if (f.moneyIn != 0) {
        const qint64 in = f.moneyIn;
        // Clamped to 0..1 before it is shown: more out than in is a full bar.
        const qint64 out = std::clamp<qint64>(f.moneyOut, 0, in > 0 ? in : 0);
        // The bar cuts down while the percentage rounds. With 100000 in and 89950 out, the bar is
        // 899 and spentPct is 90, yet spentRed stays false, as 899500 is below 900000.
        f.spentPermille = in > 0 ? int(out * 1000 / in) : (f.moneyOut >= 1 ? 1000 : 0);
        // 0.9 or more exactly, without a fraction that could round up.
        f.spentRed = in > 0 ? out * 10 >= in * 9 : f.moneyOut >= 1;
        f.spentPct = in > 0 ? roundedQuotient(out * 100, in) : (f.moneyOut >= 1 ? 100 : 0);
    } else {
        // No money in: any spending fills the bar and turns it red, and spentPct stays empty
        // because there is nothing to take a share of.
        f.spentPermille = f.moneyOut >= 1 ? 1000 : 0;
        f.spentRed = f.moneyOut >= 1;
    }
    return f;
}

QString signedNumber(qint64 n) {
    return n >= 0 ? QStringLiteral("+%1").arg(n) : QString::number(n);
}

// Keeps the reply's order and one entry per listed day. A day text that cannot be read gives an
// invalid QDate, which barLabel and pickedDayText show as blank.
QList<ChartDay> chartDays(const QJsonObject& reply) {
    QList<ChartDay> out;
    for (const QJsonValue& v : listOf(reply, QStringLiteral("days"))) {
        const QJsonObject d = v.toObject();
        out << ChartDay{QDate::fromString(textOf(d, QStringLiteral("day")), Qt::ISODate),
                        intOf(d, QStringLiteral("income_santim")),
                        intOf(d, QStringLiteral("sales"))};
    }
    return out;
}

int barHeight(qint64 income, qint64 most) {
    // Guards the division when no day had income, and keeps a thin bar visible for days at zero or
    // below.
    if (most <= 0 || income <= 0) return 4;
    // Multiplies before dividing to keep the precision: 50 against a best of 200 is 4 + 29 = 33.
    // The std::min holds the bar at 120 even if income exceeds most.
    return 4 + int(std::min(income, most) * 116 / most);
}

QString barLabel(const ChartDay& day, int index, int count, bool weekStyle) {
    if (weekStyle) return weekdayShortName(day.day);
    // index counts from 0, so 31 days are labelled at entries 5, 10, 15, 20, 25, 30 and 31.
    if ((index + 1) % 5 == 0 || index == count - 1)
        return day.day.isValid() ? QString::number(day.day.day()) : QString();
    return {};
}

QString pickedDayText(const ChartDay& day) {
    const QString date =
        day.day.isValid() ? weekdayShortName(day.day) + u' ' + dayMonthText(day.day) : QString();
    return date + QStringLiteral(" · ") + formatSantim(day.income) + QStringLiteral(" · ") +
           salesCountText(day.sales);
}

// The three methods always come back in this order, even at zero; other keys in byMethod are
// ignored and do not count towards the total.
QList<MethodShare> moneyByType(const QJsonObject& byMethod) {
    QList<MethodShare> out{{QStringLiteral("telebirr"), zamo::tr("Telebirr"), 0, {}},
                           {QStringLiteral("cbe"), zamo::tr("CBE"), 0, {}},
                           {QStringLiteral("cash"), zamo::tr("Cash"), 0, {}}};
    qint64 total = 0;
    for (MethodShare& m : out) {
        // A negative sum counts as 0, so that no share falls below 0 or rises above 100.
        m.santim = std::max<qint64>(0, intOf(byMethod, m.key));
        total += m.santim;
    }
    if (total > 0)
        for (MethodShare& m : out) m.pct = roundedQuotient(m.santim * 100, total);
    return out;
}

int permilleOf(qint64 part, qint64 whole) {
    if (whole <= 0 || part <= 0) return 0;
    // Cut down, not rounded: 1 of 3 gives 333.
    return int(std::min(part, whole) * 1000 / whole);
}

// Statuses match exactly, including case. Only an empty status falls through to "Working".
AwayStatus awayStatus(const QString& status) {
    if (status == QLatin1String("sick")) return {zamo::tr("Sick"), Tone::Danger};
    if (status == QLatin1String("leave")) return {zamo::tr("On leave"), Tone::Leave};
    if (status == QLatin1String("off")) return {zamo::tr("Day off"), Tone::Warning};
    if (status == QLatin1String("weekly_off")) return {zamo::tr("Weekly day off"), Tone::Muted};
    // A status this app does not know yet is shown as the server wrote it, not as "Working".
    if (!status.isEmpty()) return {status, Tone::Muted};
    return {zamo::tr("Working"), Tone::Accent};
}

qint64 wholePercent(double share) {
    if (!std::isfinite(share)) return 0;
    // Non-finite values are gone by now, and the clamp keeps the number well inside qint64, as
    // converting a double out of range is undefined.
    return qint64(std::round(std::clamp(share, -1e12, 1e12)));
}

qint64 averageToBirr(qint64 santim) {
    // 12350 santim becomes 124 birr, so 12400.
    return roundedQuotient(santim, 100) * 100;
}

}  // namespace zamo
