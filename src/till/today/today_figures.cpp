/*
 * Turns the server's JSON into what the Today page shows: the day's sums, the business date, the
 * drawer's expenses and the text of the close-day reply. The functions keep no state, and amounts
 * stay whole santim until formatSantim() makes text of them.
 */
#include "till/today/today_figures.h"

#include <QJsonArray>
#include <QStringList>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"

namespace zamo {

TodayFigures todayFigures(const QList<QJsonObject>& sales) {
    TodayFigures f;
    for (const QJsonObject& sale : sales) {
        // Of a verified sale of 5000 with a tip of 500 and a pending one of 3000, the total is
        // 5000, the tips 500 and the count 1.
        if (textOf(sale, QStringLiteral("status")) != QLatin1String("verified")) continue;
        f.totalSantim += intOf(sale, QStringLiteral("paid_santim"));
        f.tipsSantim += intOf(sale, QStringLiteral("tip_santim"));
        ++f.count;
    }
    return f;
}

QString todayCountLine(const TodayFigures& figures) {
    const QString count =
        figures.count == 1 ? zamo::tr("1 sale") : zamo::tr("{n} sales", {{"n", figures.count}});
    return count + QStringLiteral(" · ") +
           zamo::tr("tips {amount}", {{"amount", formatSantim(figures.tipsSantim)}});
}

QDate businessDay(const QDateTime& now) {
    // Local time first, then the shift: 03:59 on Tuesday becomes 23:59 on Monday, and 04:00 is
    // already Tuesday.
    return now.toLocalTime().addSecs(-4 * 3600).date();
}

QList<QJsonObject> drawerExpenses(const QJsonObject& reply) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : listOf(reply, QStringLiteral("items"))) {
        const QJsonObject expense = v.toObject();
        if (flagOf(expense, QStringLiteral("from_drawer"))) out << expense;
    }
    return out;
}

CloseDayResult closeDayResult(const QJsonObject& reply) {
    const qint64 difference = intOf(reply, QStringLiteral("difference_santim"));
    const qint64 credit = intOf(reply, QStringLiteral("credit_cash_santim"));
    const qint64 drawer = intOf(reply, QStringLiteral("drawer_expenses_santim"));

    CloseDayResult result;
    // The sign of the server's own difference picks the title; it is not worked out again from the
    // figures below. So -1500 reads "Cash missing" and 1500 "Extra cash".
    result.title = difference == 0  ? zamo::tr("Cash matches")
                   : difference < 0 ? zamo::tr("Cash missing")
                                    : zamo::tr("Extra cash");
    QStringList paragraphs;
    if (credit > 0)
        paragraphs << zamo::tr("ብድር paid back in cash {a}", {{"a", formatSantim(credit)}});
    if (drawer > 0)
        paragraphs << zamo::tr(
            "Cash sales {a}\nTaken from the till {b}",
            {{"a", formatSantim(intOf(reply, QStringLiteral("cash_sales_santim")))},
             {"b", formatSantim(drawer)}});
    // This paragraph is always there, so the body is never empty; the two above appear only for
    // amounts over zero.
    paragraphs << zamo::tr("Expected {a}\nCounted {b}\nDifference {c}",
                           {{"a", formatSantim(intOf(reply, QStringLiteral("expected_santim")))},
                            {"b", formatSantim(intOf(reply, QStringLiteral("counted_santim")))},
                            {"c", formatSantim(difference)}});
    result.body = paragraphs.join(QStringLiteral("\n\n"));
    return result;
}

}  // namespace zamo
