// What the schedules work out without a screen: week starts and titles in three calendars,
// the day statuses, the actions a day offers, the leave picker's window, the month grid and
// its away dots, the staff's asks and the weekly-hours rules.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/api/api_error.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/translate.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/schedule/schedule_model.h"
#include "staff/schedule/schedule_status.h"

using namespace zamo;

namespace {

// Calendar arrays are year, month, day: {2018, 7, 23} is Megabit 23, 2018. An empty array leaves
// its key out altogether, which is how the tests make a day without a second calendar.
QJsonObject day(const QString& iso, QJsonArray ethiopian = {}, QJsonArray islamic = {}) {
    QJsonObject d{{"date", iso}};
    if (!ethiopian.isEmpty()) d.insert("ethiopian", ethiopian);
    if (!islamic.isEmpty()) d.insert("islamic", islamic);
    return d;
}

// Builds a staff row with one cell per status. The position in the list is the day index that
// awayDots is later asked for.
QJsonObject row(qint64 id, const QString& name, const QStringList& statuses) {
    QJsonArray cells;
    for (const QString& s : statuses) cells.append(QJsonObject{{"status", s}});
    return {{"employee_id", id}, {"name", name}, {"cells", cells}};
}

}  // namespace

// Compares plain functions with literal results, mostly through data tables. The app language is
// the one setting the tests change, and it outlives a test function.
class ScheduleLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each function and each data row, so a row that switched to Amharic doesn't leak
    // into the English texts expected next.
    void init() { setAppLanguage("en"); }

    void isoDayAroundTheYearEnd() {
        // One minute apart, on either side of midnight: the date comes from the moment's own day,
        // with no rounding or shift.
        QCOMPARE(isoDay(QDateTime(QDate(2025, 12, 31), QTime(23, 59))), "2025-12-31");
        QCOMPARE(isoDay(QDateTime(QDate(2026, 1, 1), QTime(0, 0))), "2026-01-01");
    }

    // Every weekday of a week gives its Monday at midnight, also across a year's end.
    void weekStartOfEachDay() {
        // 2 March 2026 is a Monday, so i runs from Monday to Sunday. The time of 15:30 has to be
        // dropped, since the result is compared as a full date and time.
        for (int i = 0; i < 7; ++i) {
            const QDateTime moment(QDate(2026, 3, 2).addDays(i), QTime(15, 30));
            QCOMPARE(weekStart(moment), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        }
        // 1 January 2026 is a Thursday, so its Monday lies three days back, in the old year.
        QCOMPARE(weekStart(QDateTime(QDate(2026, 1, 1), QTime(8, 0))),
                 QDateTime(QDate(2025, 12, 29), QTime(0, 0)));
        // Sunday closes the week instead of opening it: even at 23:59 on 4 January the start is
        // six days back, not the next day.
        QCOMPARE(weekStart(QDateTime(QDate(2026, 1, 4), QTime(23, 59))),
                 QDateTime(QDate(2025, 12, 29), QTime(0, 0)));
    }

    // A label names a shared month once and both months when they differ. The year appears once,
    // at the end, and is the last day's year.
    void weekRangeLabels_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("last");
        QTest::addColumn<QString>("label");
        QTest::newRow("one Gregorian month")
            << "en"
            << "gregorian" << day("2026-03-02") << day("2026-03-08") << "2 – 8 Mar 2026";
        QTest::newRow("two Gregorian months")
            << "en"
            << "gregorian" << day("2026-03-30") << day("2026-04-05") << "30 Mar – 5 Apr 2026";
        // The year of the first day is dropped here: 29 December belongs to 2025, yet the label
        // shows just 2026.
        QTest::newRow("across the year")
            << "en"
            << "gregorian" << day("2025-12-29") << day("2026-01-04") << "29 Dec – 4 Jan 2026";
        QTest::newRow("one Ethiopian month")
            << "en"
            << "ethiopian" << day("2026-04-01", {2018, 7, 23}) << day("2026-04-07", {2018, 7, 29})
            << "Megabit 23 – 29, 2018 EC";
        QTest::newRow("two Ethiopian months")
            << "en"
            << "ethiopian" << day("2026-04-06", {2018, 7, 28}) << day("2026-04-12", {2018, 8, 4})
            << "Megabit 28 – Miyazya 4, 2018 EC";
        // Pagume is month 13 and has five days in 2018, so the seven days run Pagume 3 to 5 and
        // then Meskerem 1 to 4. The label takes the year 2019 from the last day.
        QTest::newRow("Pagume into the new year")
            << "en"
            << "ethiopian" << day("2026-09-08", {2018, 13, 3}) << day("2026-09-14", {2019, 1, 4})
            << "Pagume 3 – Meskerem 4, 2019 EC";
        QTest::newRow("Amharic Ethiopian")
            << "am"
            << "ethiopian" << day("2026-04-01", {2018, 7, 23}) << day("2026-04-07", {2018, 7, 29})
            << "መጋቢት 23 – 29, 2018 ዓ.ም";
        QTest::newRow("one Islamic month")
            << "en"
            << "islamic" << day("2026-03-02", {}, {1447, 9, 13})
            << day("2026-03-08", {}, {1447, 9, 19}) << "Ramadan 13 – 19, 1447 AH";
        QTest::newRow("two Islamic months")
            << "en"
            << "islamic" << day("2026-03-16", {}, {1447, 9, 27})
            << day("2026-03-22", {}, {1447, 10, 3}) << "Ramadan 27 – Shawwal 3, 1447 AH";
    }
    void weekRangeLabels() {
        QFETCH(QString, language);
        QFETCH(QString, calendar);
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, last);
        QFETCH(QString, label);
        // Replaces the English set by init; the month names and the era text both follow the app
        // language.
        setAppLanguage(language);
        QCOMPARE(weekRangeLabel(first, last, calendar), label);
    }

    void dayTexts() {
        // Day before month, without padding: 2 March is "2/3".
        QCOMPARE(dayMonthText(QDate(2026, 3, 2)), "2/3");
        // Weekdays count from 0 for Monday, unlike QDate::dayOfWeek, which gives 1 for Monday.
        QCOMPARE(shortWeekdayName(0), "Mon");
        QCOMPARE(shortWeekdayName(6), "Sun");
        // A full hour loses its minutes, while 17:30 keeps them, as "17" alone would be wrong.
        QCOMPARE(shortHourText("08:00"), "08");
        QCOMPARE(shortHourText("17:30"), "17:30");
        // The first day of a month carries the month's name and later days just their number.
        // Meskerem is shortened to "Meske" in this text, though the week labels write it in full.
        QCOMPARE(secondCalendarDayText(day("2025-10-11", {2018, 2, 1}), "ethiopian"), "Tikimt 1");
        QCOMPARE(secondCalendarDayText(day("2025-10-12", {2018, 2, 2}), "ethiopian"), "2");
        QCOMPARE(secondCalendarDayText(day("2025-09-11", {2018, 1, 1}), "ethiopian"), "Meske 1");
        // A day without the calendar's array gives an empty text instead of an error.
        QCOMPARE(secondCalendarDayText(day("2025-10-12"), "ethiopian"), QString());
        // The line takes its months from the first and the last day: 1 to 22 Megabit names one
        // month, while April 2026 runs from Megabit 23 to Miyazya 22 and names two.
        QCOMPARE(secondCalendarMonthsLine(day("2026-03-10", {2018, 7, 1}),
                                          day("2026-03-31", {2018, 7, 22}), "ethiopian"),
                 "Megabit 2018 EC");
        QCOMPARE(secondCalendarMonthsLine(day("2026-04-01", {2018, 7, 23}),
                                          day("2026-04-30", {2018, 8, 22}), "ethiopian"),
                 "Megabit – Miyazya 2018 EC");
        // The Gregorian line works from the date itself, so these days need no calendar array.
        QCOMPARE(secondCalendarMonthsLine(day("2026-03-01"), day("2026-03-31"), "gregorian"),
                 "Mar 2026");
    }

    void statuses_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("away");
        QTest::newRow("work") << "work"
                              << "Working" << int(Tone::Accent) << "check" << false;
        // A weekly day off is not counted as away, while a single day off is. The away dots draw
        // the same line.
        QTest::newRow("weekly off") << "weekly_off"
                                    << "Weekly day off" << int(Tone::Muted) << "remove" << false;
        QTest::newRow("off") << "off"
                             << "Day off" << int(Tone::Warning) << "beach" << true;
        QTest::newRow("sick") << "sick"
                              << "Sick" << int(Tone::Danger) << "healing" << true;
        QTest::newRow("leave") << "leave"
                               << "On leave" << int(Tone::Leave) << "flight" << true;
        // A status the app doesn't know, or an empty one, falls back to the label and tone of
        // "work" but takes the "remove" icon, and it doesn't count as away.
        QTest::newRow("unknown") << "holiday"
                                 << "Working" << int(Tone::Accent) << "remove" << false;
        QTest::newRow("empty") << ""
                               << "Working" << int(Tone::Accent) << "remove" << false;
    }
    void statuses() {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(int, tone);
        QFETCH(QString, icon);
        QFETCH(bool, away);
        QCOMPARE(scheduleStatusLabel(status), label);
        QCOMPARE(int(scheduleStatusTone(status)), tone);
        QCOMPARE(scheduleStatusIcon(status), icon);
        QCOMPARE(isAwayStatus(status), away);
        // Comes last because the rows hold English labels. A label that stays the same in Amharic,
        // such as one without a translation, fails here.
        setAppLanguage("am");
        QVERIFY(scheduleStatusLabel(status) != label);
    }

    // The choice of actions hangs on time_off_id, not on the status: without an id a day offers
    // new time off, with one it offers the removal of that entry. "week" is there in both cases.
    void cellActionsFollowTimeOff_data() {
        QTest::addColumn<QJsonObject>("cell");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("line");
        const QStringList give{"off", "sick", "leave", "week"};
        QTest::newRow("work") << QJsonObject{{"date", "2026-03-04"},
                                             {"status", "work"},
                                             {"start", "09:00"},
                                             {"end", "17:00"}}
                              << give << "Wednesday 4/3 · 09:00–17:00";
        QTest::newRow("weekly day off")
            << QJsonObject{{"date", "2026-03-08"}, {"status", "weekly_off"}} << give
            << "Sunday 8/3 · Weekly day off";
        // The status is "off", but a null id counts as no id, so there is no entry to remove and
        // the four giving actions stay.
        QTest::newRow("null id") << QJsonObject{{"date", "2026-03-08"},
                                                {"status", "off"},
                                                {"time_off_id", QJsonValue()}}
                                 << give << "Sunday 8/3 · Day off";
        QTest::newRow("time off") << QJsonObject{{"date", "2026-03-05"},
                                                 {"status", "sick"},
                                                 {"time_off_id", 7}}
                                  << QStringList{"remove", "week"} << "Thursday 5/3 · Sick";
    }
    void cellActionsFollowTimeOff() {
        QFETCH(QJsonObject, cell);
        QFETCH(QStringList, actions);
        QFETCH(QString, line);
        QCOMPARE(cellActions(cell), actions);
        QCOMPARE(cellStateLine(cell), line);
    }

    void timeOffBodyAndPaths() {
        const QJsonObject row{{"employee_id", 12}, {"name", "Hanna"}};
        // The body takes the id from the row and leaves the name out. A single day is sent with
        // the same start and end.
        const QJsonObject body = timeOffBody(row, QDate(2026, 3, 5), QDate(2026, 3, 5), "off");
        QCOMPARE(body, (QJsonObject{{"employee_id", 12},
                                    {"start", "2026-03-05"},
                                    {"end", "2026-03-05"},
                                    {"kind", "off"}}));
        QCOMPARE(schedulePath(QDate(2026, 3, 2), 7), "/schedule?start=2026-03-02&days=7");
        // Without a year and month both parameters are left out of the path, not sent empty.
        QCOMPARE(calendarMonthPath("ethiopian", std::nullopt, "am"),
                 "/calendar/month?calendar=ethiopian&lang=am");
        QCOMPARE(calendarMonthPath("islamic", std::pair{1447, 9}, "en"),
                 "/calendar/month?calendar=islamic&year=1447&month=9&lang=en");
    }

    // The leave picker's window around today; a first guess outside it is cut to it.
    void leaveWindow() {
        const QDate today(2026, 3, 4);
        // The window runs from 60 days back, 3 January 2026, to 4 March 2027, a year ahead. The
        // first guess is seven days, the wanted day plus six: 5 to 11 March.
        const LeaveRange r = leaveRangeFor(QDate(2026, 3, 5), today);
        QCOMPARE(r.first, QDate(2026, 1, 3));
        QCOMPARE(r.last, QDate(2027, 3, 4));
        QCOMPARE(r.initial, (std::pair{QDate(2026, 3, 5), QDate(2026, 3, 11)}));
        // Seven days from 1 March 2027 would end on 7 March, past the window, so the end is cut to
        // 4 March.
        QCOMPARE(leaveRangeFor(QDate(2027, 3, 1), today).initial,
                 (std::pair{QDate(2027, 3, 1), QDate(2027, 3, 4)}));
        // 70 days back is 24 December 2025, and its seven days end on 30 December, before the
        // window opens. Nothing is left after the cut, so there is no first guess.
        QVERIFY(!leaveRangeFor(today.addDays(-70), today).initial);
    }

    void timeOffRows() {
        const QList<QJsonObject> staff{{{"employee_id", 3}, {"name", "Dawit"}}};
        // The name is looked up in the staff list by employee_id; a person who isn't in the list
        // shows as "#" and the id.
        QCOMPARE(timeOffPersonName({{"employee_id", 3}}, staff), "Dawit");
        QCOMPARE(timeOffPersonName({{"employee_id", 9}}, staff), "#9");
        QCOMPARE(
            timeOffRowSubtitle({{"kind", "leave"}, {"start", "2026-03-02"}, {"end", "2026-03-06"}}),
            "On leave · 2/3 – 6/3");
        QCOMPARE(
            timeOffRowSubtitle({{"kind", "off"}, {"start", "2026-03-02"}, {"end", "2026-03-02"}}),
            "Day off · 2/3");
    }

    void scheduleRepliesWithoutLists() {
        // Missing keys give empty lists, but a key of the wrong type throws: a number in place of
        // the staff list, or list entries that aren't objects. An entry with just a name is
        // accepted.
        const ScheduleReply empty = readSchedule({});
        QVERIFY(empty.staff.isEmpty() && empty.timeOff.isEmpty() && empty.labels.isEmpty());
        QVERIFY_THROWS_EXCEPTION(DecodeError, readSchedule({{"staff", 3}}));
        QVERIFY_THROWS_EXCEPTION(DecodeError, readSchedule({{"staff", QJsonArray{1, 2}}}));
        QCOMPARE(readSchedule({{"staff", QJsonArray{QJsonObject{{"name", "A"}}}}}).staff.size(), 1);
        // A row without a "week" key leaves Monday unset, which means a day off, instead of
        // throwing.
        QVERIFY(!WeekHours::fromRow({{"name", "No week"}}).days[0]);
    }

    // The rows needed are weekday plus days, divided by 7 and rounded up: a month of 30 days from
    // a Sunday needs 6 + 30 = 36 places, so 6 rows.
    void monthGrid_data() {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstDayAt");
        QTest::newRow("starts on a Monday") << 0 << 31 << 5 << 0;
        QTest::newRow("30 days from a Sunday") << 6 << 30 << 6 << 6;
        QTest::newRow("Pagume of five days") << 2 << 5 << 1 << 2;
        QTest::newRow("Pagume of six days from a Sunday") << 6 << 6 << 2 << 6;
        QTest::newRow("February from a Monday") << 0 << 28 << 4 << 0;
    }
    void monthGrid() {
        QFETCH(int, weekday);
        QFETCH(int, days);
        QFETCH(int, rows);
        QFETCH(int, firstDayAt);
        // Each place holds a day index counted from 0, or -1 for a blank. With 30 days from a
        // Sunday there are 42 places, 12 of them blank, and place 35 holds index 29, the last day.
        const QList<int> places = monthGridPlaces(weekday, days);
        QCOMPARE(places.size(), rows * 7);
        QCOMPARE(places.indexOf(0), firstDayAt);
        QCOMPARE(places.count(-1), rows * 7 - days);
        QCOMPARE(places[firstDayAt + days - 1], days - 1);
    }

    // At most three dots, in staff order; working and weekly days off are never counted.
    void awayDotsOfADay() {
        const QList<QJsonObject> staff{
            row(1, "A", {"work", "sick"}),        row(2, "B", {"weekly_off", "off"}),
            row(3, "C", {"leave", "weekly_off"}), row(4, "D", {"off", "leave"}),
            row(5, "E", {"sick", "sick"}),
        };
        QCOMPARE(awayDots(staff, 0), (QStringList{"leave", "off", "sick"}));
        // Day 1 has four people away: A, B, D and E. The dots stop after D, so E's sick day adds
        // none.
        QCOMPARE(awayDots(staff, 1), (QStringList{"sick", "off", "leave"}));
        // Each row has two cells, so day 2 lies past their end and gives no dots instead of
        // failing.
        QCOMPARE(awayDots(staff, 2), QStringList());
        QCOMPARE(awayDots({row(1, "A", {"work"}), row(2, "B", {"weekly_off"})}, 0), QStringList());
    }

    // The second line starts with the day and adds the note after a dot. A null note and a missing
    // one both leave the dot out.
    void requestTexts_data() {
        QTest::addColumn<QJsonObject>("request");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("one day with a note") << QJsonObject{{"name", "Selam"},
                                                            {"kind", "off"},
                                                            {"start", "2026-03-05"},
                                                            {"end", "2026-03-05"},
                                                            {"note", "Wedding"}}
                                             << "Selam · Day off"
                                             << "Tomorrow · Wedding";
        // The kind "vacation" reads "Leave" here, while the schedule's own "leave" status reads
        // "On leave". A range names the month on both sides, unlike the week labels.
        QTest::newRow("a range without a note") << QJsonObject{{"name", "Hanna"},
                                                               {"kind", "vacation"},
                                                               {"start", "2026-03-09"},
                                                               {"end", "2026-03-13"},
                                                               {"note", QJsonValue()}}
                                                << "Hanna · Leave"
                                                << "9 Mar – 13 Mar";
        QTest::newRow("sick today") << QJsonObject{{"name", "Dawit"},
                                                   {"kind", "sick"},
                                                   {"start", "2026-03-04"},
                                                   {"end", "2026-03-04"}}
                                    << "Dawit · Sick"
                                    << "Today";
    }
    void requestTexts() {
        QFETCH(QJsonObject, request);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        // A fixed clock, since "Today" and "Tomorrow" are measured from 4 March; the real time
        // would break the rows.
        const QDateTime now(QDate(2026, 3, 4), QTime(10, 0));
        QCOMPARE(requestTitle(request), title);
        QCOMPARE(requestSubtitle(request, now), subtitle);
    }

    void answerBodies() {
        // An answer of nothing but spaces is treated as no answer, so the key is left out. Other
        // text is trimmed before it is sent.
        QCOMPARE(answerBody(""), QJsonObject());
        QCOMPARE(answerBody("   "), QJsonObject());
        QCOMPARE(answerBody("Get well soon "), (QJsonObject{{"answer", "Get well soon"}}));
    }

    void weeklyHoursRules() {
        WeekHours w;
        w.days[0] = std::pair{QString("09:00"), QString("18:00")};
        // A day switched on copies the hours of the first working day, here Monday. With no
        // working day to copy from, as in the next case, it gets 08:00 to 20:00.
        w.setDayWorking(2, true);
        QCOMPARE(w.days[2], w.days[0]);
        WeekHours none;
        none.setDayWorking(2, true);
        QCOMPARE(none.days[2], (std::pair{QString("08:00"), QString("20:00")}));

        WeekHours t;
        t.days[1] = std::pair{QString("10:00"), QString("19:00")};
        t.days[3] = std::pair{QString("08:00"), QString("14:00")};
        t.days[5] = std::pair{QString("12:00"), QString("20:00")};
        // The first working day in week order is the pattern: Tuesday's 10:00 to 19:00 overwrites
        // Thursday and Saturday. Days off stay off, and a week without working days doesn't
        // change.
        t.sameHoursEveryDay();
        for (int d : {1, 3, 5})
            QCOMPARE(t.days[d], (std::pair{QString("10:00"), QString("19:00")}));
        for (int d : {0, 2, 4, 6}) QVERIFY(!t.days[d]);
        WeekHours empty;
        empty.sameHoursEveryDay();
        for (const auto& d : empty.days) QVERIFY(!d);

        // Off and on again takes the first working day's hours, not the day's own.
        t.days[3] = std::pair{QString("07:00"), QString("11:00")};
        t.setDayWorking(3, false);
        QVERIFY(!t.days[3]);
        t.setDayWorking(3, true);
        QCOMPARE(t.days[3], (std::pair{QString("10:00"), QString("19:00")}));
    }

    void weeklyHoursBody() {
        QJsonObject week;
        // The keys are the weekday numbers as text, "0" for Monday. Sunday gets a null, the sign
        // for a day off.
        for (int d = 0; d < 6; ++d) week.insert(QString::number(d), QJsonArray{"09:00", "18:00"});
        week.insert("6", QJsonValue());
        const WeekHours w = WeekHours::fromRow({{"week", week}});
        QCOMPARE(w.body(), (QJsonObject{{"week", week}}));
        // A day off must be sent as an explicit null. A missing key would read as undefined, for
        // which isNull is false.
        QVERIFY(w.body().value("week").toObject().value("6").isNull());
        QCOMPARE(hourMinuteText(7, 30), "07:30");
        QCOMPARE(hourMinuteText(9, 5), "09:05");
        QCOMPARE(hourMinuteOf("17:45"), (std::pair{17, 45}));
        // Text that isn't a time gives 08:00 instead of an error, so callers get a usable hour and
        // minute.
        QCOMPARE(hourMinuteOf("late"), (std::pair{8, 0}));
    }
};

// Starts without a GUI application, so a test that needs a widget can't go in this class.
QTEST_GUILESS_MAIN(ScheduleLogicTest)
#include "schedule_logic_test.moc"
