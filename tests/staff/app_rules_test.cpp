// The staff app's rules and texts: the login's check, the pay month and its cards, the days and
// asks of the schedule, the ask sheet's date windows and the feedback's average.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/i18n/translate.h"
#include "core/state/tone.h"
#include "staff/app/staff_app_session.h"
#include "staff/app/staff_app_texts.h"

using namespace zamo;

// Checks the staff app's pure functions, with no server and no widgets. Each call gets its JSON
// and, where dates matter, a fixed day or time as an argument, so the results do not depend on
// when the tests run. The only state shared between tests is the app language, set once to English
// because the expected texts are written in it.
class StaffAppRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setAppLanguage("en"); }

    // sent says whether the login would go out, which means that the check found no problem.
    void loginCheck_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("sent");
        QTest::newRow("phone and PIN") << "0912345678"
                                       << "4321" << true;
        // The shortest phone accepted: nine characters, the number without its leading 0.
        QTest::newRow("nine characters") << "912345678"
                                         << "4321" << true;
        QTest::newRow("blanks around both") << "  0912345678 "
                                            << " 4321 " << true;
        // Ten characters as typed but eight after trimming. It fails only if the length is taken
        // after the blanks are gone.
        QTest::newRow("eight after trimming") << " 91234567 "
                                              << "4321" << false;
        QTest::newRow("three digits") << "0912345678"
                                      << "432" << false;
        // With the three-digit row this pins the PIN to exactly four digits, not to at least four.
        QTest::newRow("five digits") << "0912345678"
                                     << "43210" << false;
        QTest::newRow("nothing") << ""
                                 << "" << false;
    }
    void loginCheck() {
        QFETCH(QString, phone);
        QFETCH(QString, pin);
        QFETCH(bool, sent);
        const auto problem = staffAppLoginProblem(phone, pin);
        QCOMPARE(!problem.has_value(), sent);
        // Whichever field is wrong, the text is the same, so one sentence covers every refused
        // row. The optional is read only when it holds a value.
        if (problem) QCOMPARE(*problem, QString("Enter your phone number and your 4-digit PIN"));
    }

    // Each row starts from month, moves by delta months and gives the title, the request path and
    // whether the step to the next month is open, all seen from today.
    void payPeriodAndMonthSteps_data() {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("nextEnabled");
        // On 31 May the whole month is covered, yet May is still the running month, so the step
        // forward stays closed until 1 June.
        QTest::newRow("a whole past month on its last day")
            << QDate(2025, 5, 1) << 0 << QDate(2025, 5, 31) << "May 2025"
            << "/me/pay?start=2025-05-01&end=2025-05-31" << false;
        // The period of the running month ends today, 10 June, and not on 30 June, so no future
        // days are asked for.
        QTest::newRow("the running month to today")
            << QDate(2025, 6, 1) << 0 << QDate(2025, 6, 10) << "June 2025"
            << "/me/pay?start=2025-06-01&end=2025-06-10" << false;
        // One step back from January has to lower the year too. A past month runs to its last day,
        // whatever today is.
        QTest::newRow("back from January")
            << QDate(2025, 1, 1) << -1 << QDate(2025, 6, 10) << "December 2024"
            << "/me/pay?start=2024-12-01&end=2024-12-31" << true;
        QTest::newRow("on from December")
            << QDate(2024, 12, 1) << 1 << QDate(2025, 6, 10) << "January 2025"
            << "/me/pay?start=2025-01-01&end=2025-01-31" << true;
        // 2024 is a leap year, so the end is the 29th; a fixed 28 would leave out a day's pay.
        QTest::newRow("February of a leap year")
            << QDate(2024, 3, 1) << -1 << QDate(2025, 6, 10) << "February 2024"
            << "/me/pay?start=2024-02-01&end=2024-02-29" << true;
    }
    void payPeriodAndMonthSteps() {
        QFETCH(QDate, month);
        QFETCH(int, delta);
        QFETCH(QDate, today);
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(bool, nextEnabled);
        // The shifted month feeds the title, the period and the running-month check, as all three
        // must speak of the same month.
        const QDate shown = payMonthShifted(month, delta);
        QCOMPARE(payMonthTitle(shown), title);
        QCOMPARE(payPeriodPath(payPeriod(shown, today)), path);
        QCOMPARE(!isRunningMonth(shown, today), nextEnabled);
    }

    void amharicMonthTitle() {
        setAppLanguage("am");
        QCOMPARE(payMonthTitle(QDate(2025, 5, 1)), QString::fromUtf8("ሜይ 2025"));
        // The other tests compare English texts and share this setting, so it has to go back.
        setAppLanguage("en");
    }

    // Each row changes commission, advances and salary on a common base and lists the cards that
    // should remain, in order. In the expected lines | marks a divider above and ! marks the
    // highlighted total.
    void payCards_data() {
        QTest::addColumn<QJsonObject>("pay");
        QTest::addColumn<QStringList>("cards");  // each "name: label=amount, ..."
        // Amounts are in santim, 100 to the birr, so 600000 reads as 6,000 ETB. The commission is
        // 40 % of the sales, 240000, and the amount due is that less an advance of 50000.
        const QJsonObject base{{"sales", 12},
                               {"sales_santim", 600000},
                               {"commission_santim", 240000},
                               {"commission_due_santim", 190000},
                               {"tips_santim", 5000},
                               {"tips_paid_santim", 2000},
                               {"tips_unpaid_total_santim", 3000}};
        // Copies the base and then overwrites or adds the given keys, so a row never changes what
        // the next one starts from.
        auto with = [&base](QJsonObject more) {
            QJsonObject o = base;
            for (auto it = more.begin(); it != more.end(); ++it) o.insert(it.key(), it.value());
            return o;
        };
        // commission_santim is still 240000 in the base, but a rate of 0 hides the commission
        // card. The advance then needs another place and moves to the salary card.
        QTest::newRow("no commission, an advance, no salary")
            << with({{"commission_pct", 0}, {"advances_santim", 50000}, {"salary_paid_santim", 0}})
            << QStringList{
                   "payWork: Customers served=12, Sales I made=6,000 ETB",
                   "payTips: Tips this month=50 ETB, Tips paid to me=20 ETB, |Tips the shop owes me=30 ETB!",
                   "paySalary: Advances taken=500 ETB"};
        // With a commission the advance is shown once, as a deduction on that card. With no salary
        // paid there is nothing left for a salary card, so it is missing.
        QTest::newRow("commission with advances and no salary")
            << with({{"commission_pct", 40}, {"advances_santim", 50000}, {"salary_paid_santim", 0}})
            << QStringList{
                   "payWork: Customers served=12, Sales I made=6,000 ETB",
                   "payCommission: Earned=2,400 ETB, Advances taken=− 500 ETB, |Commission still due=1,900 ETB!",
                   "payTips: Tips this month=50 ETB, Tips paid to me=20 ETB, |Tips the shop owes me=30 ETB!"};
        // The advance is 0 here while the base still says 190000 is due, and the card shows 1,900
        // ETB. So the amount due is taken from the server's figure and not worked out again on the
        // device.
        QTest::newRow("commission and salary, no advance")
            << with(
                   {{"commission_pct", 40}, {"advances_santim", 0}, {"salary_paid_santim", 300000}})
            << QStringList{
                   "payWork: Customers served=12, Sales I made=6,000 ETB",
                   "payCommission: Earned=2,400 ETB, |Commission still due=1,900 ETB!",
                   "payTips: Tips this month=50 ETB, Tips paid to me=20 ETB, |Tips the shop owes me=30 ETB!",
                   "paySalary: Salary paid=3,000 ETB"};
        // Cards without content are left out altogether; work and tips are the two that stay in
        // every row.
        QTest::newRow("neither commission nor money paid")
            << with({{"commission_pct", 0}, {"advances_santim", 0}, {"salary_paid_santim", 0}})
            << QStringList{
                   "payWork: Customers served=12, Sales I made=6,000 ETB",
                   "payTips: Tips this month=50 ETB, Tips paid to me=20 ETB, |Tips the shop owes me=30 ETB!"};
    }
    void payCards() {
        QFETCH(QJsonObject, pay);
        QFETCH(QStringList, cards);
        QStringList got;
        // The zamo:: is needed: inside the class the test of the same name hides the free
        // function.
        for (const PayCard& card : zamo::payCards(pay)) {
            QStringList lines;
            for (const PayLine& l : card.lines) {
                // A count, such as customers served, is printed as it is. Sent through
                // payLineAmount() 12 would be read as santim.
                const QString amount =
                    l.plainNumber ? QString::number(l.santim) : payLineAmount(l.santim, l.minus);
                // Writes the line's flags into the text, so one string comparison also covers
                // dividers and highlights. ! needs both emphasis and accent; either one alone
                // leaves no mark.
                lines << (l.dividerAbove ? "|" : "") + l.label + "=" + amount +
                             (l.emphasis && l.accent ? "!" : "");
            }
            got << card.name + ": " + lines.join(", ");
        }
        QCOMPARE(got, cards);
    }

    // Salary and advances come from payments and tips from tip_payouts, two lists with different
    // keys that end up as rows of one kind.
    void receivedRows() {
        // Fixed, because the subtitles are relative: against 10 June the first payment reads
        // Today, the second Yesterday and the payout of 3 June gets its date.
        const QDateTime now(QDate(2025, 6, 10), QTime(12, 0));
        const QJsonObject pay{
            {"payments", QJsonArray{QJsonObject{{"category", "salary"},
                                                {"day", "2025-06-10"},
                                                {"note", QJsonValue()},
                                                {"amount_santim", 300000}},
                                    QJsonObject{{"category", "advance"},
                                                {"day", "2025-06-09"},
                                                {"note", "For rent"},
                                                {"amount_santim", 50000}}}},
            {"tip_payouts",
             QJsonArray{QJsonObject{{"paid_at", "2025-06-03T18:00:00"}, {"amount_santim", 2000}}}}};
        QStringList got;
        for (const ReceivedRow& r : zamo::receivedRows(pay, now))
            got << r.title + " | " + r.subtitle + " | " + QString::number(r.santim);
        // The null note leaves no trailing separator after Today, while the written one follows
        // the day. Amounts stay in santim here, as formatting them is not the row's job.
        QCOMPARE(got,
                 (QStringList{"Salary | Today | 300000", "Advance | Yesterday · For rent | 50000",
                              "Tips paid | 3 Jun | 2000"}));
    }

    // One status gives three things that must agree: the long text, its tone and the short word on
    // the week card.
    void dayTexts_data() {
        QTest::addColumn<QJsonObject>("day");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("card");  // the week card's third line
        // The schedule shows both hours, but the week card has room for the start only.
        QTest::newRow("work") << QJsonObject{{"status", "work"},
                                             {"start", "08:00"},
                                             {"end", "17:00"}}
                              << "08:00 – 17:00" << int(Tone::Accent) << "08:00";
        QTest::newRow("weekly off")
            << QJsonObject{{"status", "weekly_off"}} << "Day off" << int(Tone::Muted) << "Off";
        // off is a day that was asked for and weekly_off the regular one, so the long texts differ
        // while the tone and the card are the same.
        QTest::newRow("approved off")
            << QJsonObject{{"status", "off"}} << "Day off (approved)" << int(Tone::Muted) << "Off";
        QTest::newRow("sick") << QJsonObject{{"status", "sick"}} << "Sick" << int(Tone::Danger)
                              << "Off";
        QTest::newRow("leave") << QJsonObject{{"status", "leave"}} << "Leave" << int(Tone::Info)
                               << "Off";
        // A status that the app does not know is shown as received, in the muted tone, and counts
        // as not working on the card.
        QTest::newRow("unknown") << QJsonObject{{"status", "training"}} << "training"
                                 << int(Tone::Muted) << "Off";
    }
    void dayTexts() {
        QFETCH(QJsonObject, day);
        QFETCH(QString, text);
        QFETCH(int, tone);
        QFETCH(QString, card);
        QCOMPARE(scheduleDayText(day), text);
        // Compared as int because the data column holds the tone as an int.
        QCOMPARE(int(dayStatusTone(day.value("status").toString())), tone);
        // Added only now, as the two checks above do not need a date. 5 March 2025 is a Wednesday
        // and reads 5/3, day before month and without zeros.
        day.insert("date", "2025-03-05");
        const WeekCardText first = weekCardText(day, true);
        QCOMPARE(first.day, QString("Today"));
        QCOMPARE(first.date, QString("5/3"));
        QCOMPARE(first.status, card);
        // Only the flag differs from the call above: the caller says which card is today's, and
        // the function does not look at the clock.
        QCOMPARE(weekCardText(day, false).day, QString("Wed"));
    }

    void todayTexts() {
        // Only the first word of the name is used, and the hour, not the current time, picks the
        // greeting.
        QCOMPARE(staffGreeting("Yonas Bekele", 9), QString("Good morning, Yonas"));
        QCOMPARE(staffGreeting("Yonas", 19), QString("Good evening, Yonas"));
        // A walk-in has a null customer. The subtitle must then begin with the first service and
        // not with an empty part and a separator.
        const QJsonObject booking{{"customer", QJsonValue()},
                                  {"services", QJsonArray{"Haircut", "Beard trim"}}};
        QCOMPARE(bookingSubtitle(booking), QString("Haircut · Beard trim"));
        // A copy, so the booking without a customer stays as it was.
        QJsonObject named = booking;
        named["customer"] = "Sara";
        QCOMPARE(bookingSubtitle(named), QString("Sara · Haircut · Beard trim"));
        // A tip without a sale has a bill of 0, which gives an empty text and not 0 ETB; the title
        // stands in for the missing items.
        const QJsonObject tip{
            {"kind", "tip"}, {"status", "verified"}, {"bill_santim", 0}, {"tip_santim", 5000}};
        QCOMPARE(saleTitle(tip), QString("Tip only"));
        QCOMPARE(saleBillText(tip), QString());
        QCOMPARE(saleTipText(tip), QString("+ 50 ETB tip"));
        QCOMPARE(saleSubtitle(tip), QString());
        // The mirror case: a bill but no tip, so the tip text is the empty one.
        const QJsonObject pending{{"kind", "sale"},
                                  {"items", "Haircut"},
                                  {"status", "pending"},
                                  {"bill_santim", 25000},
                                  {"tip_santim", 0}};
        QCOMPARE(saleTitle(pending), QString("Haircut"));
        QCOMPARE(saleBillText(pending), QString("250 ETB"));
        QCOMPARE(saleTipText(pending), QString());
        // Only that there is a text for a pending sale is checked, not its wording; the verified
        // one above has none.
        QVERIFY(!saleSubtitle(pending).isEmpty());
    }

    void askTexts_data() {
        QTest::addColumn<QJsonObject>("ask");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("state");
        // Start and end are the same day, so the title is a single day and not a range. Seen from
        // 10 June, the 11th reads as Tomorrow.
        QTest::newRow("one day, waiting")
            << QJsonObject{{"start", "2025-06-11"}, {"end", "2025-06-11"},    {"kind", "off"},
                           {"note", QJsonValue()},  {"answer", QJsonValue()}, {"status", "pending"}}
            << "Tomorrow"
            << "Day off" << int(AskState::Waiting);
        // The order is kind, note, then the owner's answer. The answer is in quotes so that it can
        // be told from the person's own note.
        QTest::newRow("days, approved with an answer")
            << QJsonObject{{"start", "2025-06-20"}, {"end", "2025-06-22"}, {"kind", "leave"},
                           {"note", "Wedding"},     {"answer", "Enjoy"},   {"status", "approved"}}
            << "20 Jun – 22 Jun"
            << "Leave · Wedding · “Enjoy”" << int(AskState::Approved);
        // Two fallbacks in one row: an unknown kind reads as Leave, and the status rejected maps
        // to Declined. The null note leaves no gap between kind and answer.
        QTest::newRow("declined, an unknown kind reads as leave")
            << QJsonObject{{"start", "2025-06-12"}, {"end", "2025-06-12"},  {"kind", "holiday"},
                           {"note", QJsonValue()},  {"answer", "Busy day"}, {"status", "rejected"}}
            << "12 Jun"
            << "Leave · “Busy day”" << int(AskState::Declined);
    }
    void askTexts() {
        QFETCH(QJsonObject, ask);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(int, state);
        const QDateTime now(QDate(2025, 6, 10), QTime(12, 0));
        QCOMPARE(askTitle(ask, now), title);
        QCOMPARE(askSubtitle(ask), subtitle);
        QCOMPARE(int(askStateOf(ask)), state);
    }

    // Walks a single ask through a series of edits, so each check depends on the state left by the
    // ones before it and the order of the steps matters.
    void askWindowsAndBody() {
        // Half an hour before midnight, so a default that added hours to the time or moved it to
        // another zone could land on the wrong day.
        const QDateTime now(QDate(2025, 6, 10), QTime(23, 30));
        TimeOffAsk ask = newTimeOffAsk(now);
        QCOMPARE(ask.start, QDate(2025, 6, 11));
        QCOMPARE(ask.end, ask.start);
        // Untouched: a day off tomorrow, without a note.
        QCOMPARE(timeOffAskBody(ask),
                 (QJsonObject{{"start", "2025-06-11"}, {"end", "2025-06-11"}, {"kind", "off"}}));
        const DateWindow start = askStartWindow(ask, now.date());
        // Today can be picked, although a new ask starts on tomorrow.
        QCOMPARE(start.first, QDate(2025, 6, 10));
        // 120 days after 10 June, the last start in the window. The route test has the server
        // refuse day 121.
        QCOMPARE(start.last, QDate(2025, 10, 8));
        QCOMPARE(start.selected, ask.start);

        setAskEnd(ask, QDate(2025, 6, 14));
        setAskStart(ask, QDate(2025, 6, 12));  // earlier than the end: the end stays
        QCOMPARE(ask.end, QDate(2025, 6, 14));
        setAskStart(ask, QDate(2025, 6, 20));  // after the end: the end follows
        QCOMPARE(ask.end, QDate(2025, 6, 20));
        // The end's window hangs on the start and not on today: it opens on the start itself and
        // closes 60 days later, so 20 June gives 19 August.
        const DateWindow end = askEndWindow(ask);
        QCOMPARE(end.first, QDate(2025, 6, 20));
        QCOMPARE(end.last, QDate(2025, 8, 19));

        // An end left more than 60 days after a start moved earlier shows the window's last day.
        setAskStart(ask, QDate(2025, 9, 1));
        // 59 days after 1 September, so still inside that start's window.
        setAskEnd(ask, QDate(2025, 10, 30));
        setAskStart(ask, QDate(2025, 6, 12));
        // The earlier start leaves the end at 30 October, far outside the new window. 12 June plus
        // 60 days is 11 August, so the picker gets a day that it can show.
        QCOMPARE(askEndWindow(ask).selected, QDate(2025, 8, 11));

        ask.note = "   ";
        // A note of blanks is left out of the body entirely, not sent as an empty string.
        QVERIFY(!timeOffAskBody(ask).contains("note"));
        ask.note = "  Fever ";
        QCOMPARE(timeOffAskBody(ask).value("note").toString(), QString("Fever"));
        ask.kind = "sick";
        QCOMPARE(timeOffAskBody(ask).value("kind").toString(), QString("sick"));
    }

    // shown is the number of filled stars and text the average with one decimal; both are rounded
    // from the same mean.
    void reviewAverages_data() {
        QTest::addColumn<QList<int>>("stars");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        // 13 / 3 = 4.33, which gives four stars and 4.3.
        QTest::newRow("5, 4, 4") << QList<int>{5, 4, 4} << 4 << "4.3";
        // A mean of exactly 4.5 rounds up to five stars, while the text keeps the half.
        QTest::newRow("4, 5") << QList<int>{4, 5} << 5 << "4.5";
        QTest::newRow("one") << QList<int>{3} << 3 << "3.0";
        // 5 / 3 = 1.67 goes up to two stars and 1.7, so the mean is rounded and not cut off.
        QTest::newRow("1, 2, 2") << QList<int>{1, 2, 2} << 2 << "1.7";
    }
    void reviewAverages() {
        QFETCH(QList<int>, stars);
        QFETCH(int, shown);
        QFETCH(QString, text);
        QList<QJsonObject> reviews;
        for (int s : stars) reviews << QJsonObject{{"stars", s}};
        const auto average = reviewAverage(reviews);
        // Must come before the two lines that read the value: on failure QVERIFY leaves the test
        // and an empty optional is never read.
        QVERIFY(average);
        QCOMPARE(average->stars, shown);
        QCOMPARE(average->text, text);
        // Without reviews there is no average at all, which avoids a division by zero and a
        // misleading 0.0.
        QVERIFY(!reviewAverage({}));
    }

    void avatarRecord() {
        // A record without a name and no record at all both give "?", so the avatar has something
        // to draw before the first answer arrives.
        QCOMPARE(meAvatarRecord(QJsonObject{{"shop", "X"}}).value("name").toString(), QString("?"));
        QCOMPARE(meAvatarRecord(std::nullopt).value("name").toString(), QString("?"));
        const QJsonObject full =
            meAvatarRecord(QJsonObject{{"name", "Yonas"}, {"photo_url", "/p/1.jpg"}});
        QCOMPARE(full.value("name").toString(), QString("Yonas"));
        QCOMPARE(full.value("photo_url").toString(), QString("/p/1.jpg"));
    }

    void shopChoiceText() {
        // The 4 is the employee id; it travels with the choice but must not be shown.
        QCOMPARE(staffShopChoiceText({"Demo Barbershop", "Yonas Bekele", 4}),
                 QString("Demo Barbershop · Yonas Bekele"));
    }
};

QTEST_MAIN(StaffAppRulesTest)
#include "app_rules_test.moc"
