// The schedule screens against the local server in-process, with its demo team: a person
// marked sick shows in the week, the month and the dashboard's "away today"; leave over a
// range; weekly hours that every week follows; an ask approved becomes time off and the tab
// loads its view again; a cashier reads without acting; the calendar settings' rules. Each
// screen is also rendered in both languages and in each main calendar (PNG files in
// ZAMO_SCREENSHOT_DIR when it is set), passing the accessibility walk.
#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_settings.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/ui/holiday_tile.h"
#include "server/local_server.h"
#include "staff/schedule/schedule_dates.h"
#include "staff/screens/schedule/calendar_tab.h"
#include "staff/screens/schedule/month_schedule_page.h"
#include "staff/screens/schedule/schedule_sheets.h"
#include "staff/screens/schedule/time_off_requests_panel.h"
#include "staff/screens/schedule/week_schedule_page.h"
#include "support/fresh_device.h"
#include "support/local_server_fixture.h"
#include "support/screenshot.h"
#include "support/wait.h"

using namespace zamo;

namespace {

// Waits up to ten seconds for a child of this type at any depth, letting events run meanwhile. On
// timeout the test is marked as failed and null comes back.
template <class T>
T* waitForChild(QWidget* parent) {
    T* found = nullptr;
    // The macro leaves its function with a plain `return;`, which a function returning a pointer
    // does not allow, so it sits in a lambda.
    [&] { QTRY_VERIFY_WITH_TIMEOUT((found = parent->findChild<T*>()) != nullptr, 10000); }();
    return found;
}

// Lets the layouts a fresh reply asked for run before a picture is taken.
void settle() {
    // More than one pass, because handling a layout event can post new ones that only the next
    // pass takes up.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Clicks a button found by its object name, so the tests do not depend on the language shown. A
// missing button ends press() and marks the test as failed, but the calling test goes on to its
// next line.
void press(QWidget* root, const QString& name) {
    auto* button = root->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

// Each test gets a new server with the demo data and signs in as the owner. Unlike in the route
// tests the clock is the real one, so days are counted from `today_` and people are chosen by what
// the loaded schedule says, not by name or date.
class ScheduleScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order counts: the settings sandbox and the secure store are in place before anything
    // writes to them, and the sign-in needs a server that is already running.
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        // The language and the calendar settings are shared by the whole program. Tests further
        // down change them, so both are put back here.
        setAppLanguage("en");
        calendarSettings().set(CalendarSettings{});
        // The server listens because the screens reach it over HTTP like a real one, while the
        // tests can still look into its database through `server_`.
        QVERIFY2(server_.start({.listen = true, .copiedDemo = true}), qPrintable(server_.error()));
        // One attempt may take five seconds, half of the ten that most waits allow.
        test::signInDemoOwner(server_, {.attemptTimeout = std::chrono::milliseconds(5000)});
        tokens_ = test::demoTokens(server_);
        // The shop's day: the calendar day in Ethiopia.
        today_ = QDateTime::currentDateTimeUtc().addSecs(3 * 3600).date();
    }
    // The windows go first, while the server is still there, and the sandbox last, after
    // everything that may use the settings.
    void cleanup() {
        QApplication::closeAllWindows();
        server_.stop();
        sandbox_.reset();
    }

    // Marked sick today from the week's cell sheet: the week, the month and the dashboard
    // all say so.
    void sickTodayShowsEverywhere() {
        auto page = openWeek(true);
        // The row is the place to click in the grid; the id finds the same person in the data of
        // other screens, where the rows may differ.
        const auto [row, person] = someoneWorkingOn(page.get(), today_);
        QVERIFY(row >= 0);
        pressCell(page.get(), row, today_);
        auto* sheet = waitForChild<ScheduleCellSheet>(page.get());
        QVERIFY(sheet);
        // A day of plain work offers the kinds of time off and no way back, since there is no
        // entry to remove.
        QVERIFY(sheet->findChild<QAbstractButton*>("cellAction-off"));
        QVERIFY(!sheet->findChild<QAbstractButton*>("cellAction-remove"));
        // Made after openWeek() has waited for the first load, so the count covers just the reload
        // that follows the save.
        QSignalSpy loaded(page.get(), &SchedulePage::loaded);
        press(sheet, "cellAction-sick");
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 10000);
        QCOMPARE(statusOf(page.get(), person, today_), "sick");

        // A page of its own, built after the save: what it shows was fetched from the server and
        // not handed over by the week.
        MonthSchedulePage month(true, calendarSettings().value());
        QSignalSpy monthLoaded(&month, &SchedulePage::loaded);
        QTRY_VERIFY_WITH_TIMEOUT(monthLoaded.count() >= 1, 10000);
        // The place is looked up by date because the month follows the main calendar and need not
        // begin on the first of a Gregorian month.
        int index = -1;
        const QJsonArray days = month.calendarMonth()->value("days").toArray();
        for (int i = 0; i < days.size(); ++i)
            if (days[i]["date"].toString() == today_.toString(Qt::ISODate)) index = i;
        QVERIFY(index >= 0);
        bool listed = false;
        // dayPeople() takes the day's place in the month and gives pairs of a staff row and that
        // person's cell.
        for (const auto& [r, cell] : month.dayPeople(index))
            listed |= intOf(r, "employee_id") == person && textOf(cell, "status") == "sick";
        QVERIFY(listed);

        const QJsonValue dashboard = test::wait(api().apiGet("/dashboard"));
        bool away = false;
        for (const QJsonValue& v : dashboard["away_today"].toArray())
            away |= v["employee_id"].toInteger() == person && v["status"].toString() == "sick";
        QVERIFY(away);

        // The same cell now offers only the way back, which removes the whole entry.
        pressCell(page.get(), row, today_);
        // The first sheet has to be gone by now. A search by type could find it instead, and it
        // has no remove button.
        auto* again = waitForChild<ScheduleCellSheet>(page.get());
        QVERIFY(again->findChild<QAbstractButton*>("cellAction-remove"));
        QVERIFY(!again->findChild<QAbstractButton*>("cellAction-sick"));
        // The spy is used a second time, so the wait is for more loads than so far, not for at
        // least one.
        const int before = int(loaded.count());
        press(again, "cellAction-remove");
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > before, 10000);
        // "work" again, which is what someoneWorkingOn() found on this day at the start.
        QCOMPARE(statusOf(page.get(), person, today_), "work");
    }

    void leaveOverARange() {
        auto page = openWeek(true);
        const QDate monday = page->shownWeek();
        // Tuesday is tapped, but the range picked later starts on Wednesday. A dialog that kept
        // the tapped day would be noticed.
        const auto [row, person] = someoneWorkingOn(page.get(), monday.addDays(1));
        QVERIFY(row >= 0);
        pressCell(page.get(), row, monday.addDays(1));
        auto* sheet = waitForChild<ScheduleCellSheet>(page.get());
        // Unlike "sick", which saves at once, leave opens a second dialog for its days.
        press(sheet, "cellAction-leave");
        auto* picker = waitForChild<LeaveRangeDialog>(page.get());
        // Opened on the tapped day and six more.
        QCOMPARE(picker->range(), (std::pair{monday.addDays(1), monday.addDays(7)}));
        // The first pick starts a new range in place of the suggested one and the second ends it:
        // Wednesday to the Wednesday after, eight days over two weeks.
        picker->pick(monday.addDays(2));
        picker->pick(monday.addDays(9));
        QSignalSpy loaded(page.get(), &SchedulePage::loaded);
        press(picker, "leaveRangeConfirm");
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 10000);
        // Both ends are checked in the server's list of entries, since the cells of one week
        // cannot show where the range ends.
        bool entry = false;
        for (const QJsonValue& t : page->data()->value("time_off").toArray())
            entry |= t["employee_id"].toInteger() == person && t["kind"].toString() == "leave" &&
                     t["start"].toString() == monday.addDays(2).toString(Qt::ISODate) &&
                     t["end"].toString() == monday.addDays(9).toString(Qt::ISODate);
        QVERIFY(entry);
        // Wednesday to Sunday, all "leave" whatever the weekly hours or the demo say, because the
        // latest entry decides.
        for (int d = 2; d < 7; ++d)
            QCOMPARE(statusOf(page.get(), person, monday.addDays(d)), "leave");
        page->moveWeek(1);
        // Waits for the next week's data. With the old week still in place there would be no cell
        // for day 9, and the check below would fail.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 10000);
        QCOMPARE(statusOf(page.get(), person, monday.addDays(9)), "leave");
        // The day after the range may be work, a day off or the demo's own time off, so the test
        // asks no more than that it is not leave.
        QCOMPARE(statusOf(page.get(), person, monday.addDays(10)) == "leave", false);
    }

    // Monday off and Sunday on from the name's weekly-hours sheet: this week and later ones.
    void weeklyHoursShowInEveryWeek() {
        auto page = openWeek(true);
        const QDate monday = page->shownWeek();
        const QJsonObject first = page->data()->value("staff").toArray().first().toObject();
        const qint64 person = intOf(first, "employee_id");
        // Column -1 is the name at the start of the row. Row 0 is the person read from the data
        // above, as the grid has its rows in the order of "staff".
        QTest::mouseClick(page->grid(), Qt::LeftButton, {}, page->grid()->placeOf(0, -1).center());
        auto* sheet = waitForChild<WeeklyHoursSheet>(page.get());
        sheet->setDayWorking(0, false);
        // Off and then on again, so that Sunday goes through the change whether or not this person
        // worked it before.
        sheet->setDayWorking(6, false);
        sheet->setDayWorking(6, true);
        // `true` picks the start of the day, and "10:30" is what the cells' "start" is compared
        // with below.
        sheet->setDayTime(6, true, "10:30");
        QSignalSpy loaded(page.get(), &SchedulePage::loaded);
        press(sheet, "weeklyHoursSave");
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 10000);
        // No time off lies three weeks ahead: the new hours alone decide.
        for (int ahead : {0, 3}) {
            // Back to the current week first: moveWeek() counts from the week shown, so without
            // this the steps would add up.
            page->showThisWeek();
            page->moveWeek(ahead);
            QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 10000);
            const QDate shown = monday.addDays(7 * ahead);
            QCOMPARE(page->shownWeek(), shown);
            const QJsonObject sunday = cellOf(page.get(), person, shown.addDays(6));
            const QString mondayStatus = cellOf(page.get(), person, shown)["status"].toString();
            // This week may hold time off from the demo that hides the new hours, so the exact
            // statuses are asked for only three weeks ahead.
            if (ahead == 3) {
                QCOMPARE(mondayStatus, "weekly_off");
                QCOMPARE(sunday["status"].toString(), "work");
            }
            // True for both weeks: Monday is either the weekly day off or covered by time off.
            QVERIFY(mondayStatus != "work");
            // The start can be compared only if Sunday is worked; in the current week time off may
            // lie over it.
            if (sunday["status"].toString() == "work")
                QCOMPARE(sunday["start"].toString(), "10:30");
        }
    }

    void anAskApprovedBecomesTimeOff() {
        CalendarTab tab(true);
        tab.resize(900, 1000);
        tab.show();
        TimeOffRequestsPanel* panel = tab.requestsPanel();
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->requests().size() >= 2, 10000);
        // A widget counts as visible only when its parents are shown too, hence the show() above.
        QVERIFY(panel->isVisible());
        const QJsonObject ask = panel->requests().first();
        // The identity is the view's letter, the main calendar where the view depends on it, and a
        // number that goes up when the view has to load again. Here it is the week, not yet
        // reloaded.
        QCOMPARE(tab.viewIdentity(), "w0");
        // Cancelling sends nothing.
        press(panel, QStringLiteral("declineRequest-%1").arg(intOf(ask, "id")));
        // Declining and approving open the same type of dialog.
        auto* cancelled = waitForChild<TimeOffAnswerDialog>(panel);
        press(cancelled, "timeOffAnswerCancel");
        // Waits until the dialog is deleted. Otherwise the search after the approval could return
        // the cancelled one.
        QTRY_VERIFY(!panel->findChild<TimeOffAnswerDialog*>());
        QCOMPARE(panel->requests().first(), ask);
        press(panel, QStringLiteral("approveRequest-%1").arg(intOf(ask, "id")));
        auto* dialog = waitForChild<TimeOffAnswerDialog>(panel);
        // Typed with spaces at both ends; the answer stored below has to come without them.
        QTest::keyClicks(dialog->messageField(), "  Enjoy the wedding ");
        press(dialog, "timeOffAnswerConfirm");
        // The number has gone from 0 to 1, which makes the tab load its schedule anew with the
        // time off just made.
        QTRY_VERIFY_WITH_TIMEOUT(tab.viewIdentity() == "w1", 10000);
        // One ask is left, so this test counts on the demo having exactly two.
        QTRY_VERIFY_WITH_TIMEOUT(panel->requests().size() == 1, 10000);
        QCOMPARE(
            server_->db()
                .scalar("SELECT answer FROM time_off_requests WHERE id = ?", {intOf(ask, "id")})
                .toString(),
            "Enjoy the wedding");
        // Asks for a single day, the first of the ask, so the only cell of each row is at index 0.
        const QJsonValue schedule =
            test::wait(api().apiGet(schedulePath(dayOfIso(textOf(ask, "start")), 1)));
        bool off = false;
        for (const QJsonValue& row : schedule["staff"].toArray())
            if (row["employee_id"].toInteger() == intOf(ask, "employee_id"))
                off = row["cells"][0]["status"].toString() == textOf(ask, "kind");
        QVERIFY(off);
    }

    // A cashier sees the same week without the owner's hint, delete buttons, panel or actions;
    // the server refuses their writes all the same.
    void aCashierReadsOnly() {
        // Both have to change: the role decides what the screens offer, the token what the server
        // accepts. With the token alone the last check of this test would still see the owner.
        test::setSignIn([this](SignInState& s) {
            s.token = tokens_.cashier;
            s.role = QStringLiteral("cashier");
        });
        CalendarTab tab(false);
        tab.show();
        QVERIFY(!tab.requestsPanel());
        auto* page = qobject_cast<WeekSchedulePage*>(tab.view());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->data().has_value(), 10000);
        QVERIFY(!page->findChild<QWidget*>("scheduleHint"));
        // The buttons' names end in the entry's id, so they are matched by their beginning.
        QVERIFY(
            page->findChildren<QAbstractButton*>(QRegularExpression("^deleteTimeOff-")).isEmpty());
        // A click on a cell and one on a name, the two that open a sheet for the owner.
        QTest::mouseClick(page->grid(), Qt::LeftButton, {}, page->grid()->placeOf(0, 0).center());
        QTest::mouseClick(page->grid(), Qt::LeftButton, {}, page->grid()->placeOf(0, -1).center());
        // There is nothing to wait for when nothing should happen, so a sheet gets a short time in
        // which it could appear.
        QTest::qWait(50);
        QVERIFY(!page->findChild<ScheduleCellSheet*>());
        QVERIFY(!page->findChild<WeeklyHoursSheet*>());
        // A complete and valid body, so the refusal can only be about the role.
        const QJsonObject body{
            {"employee_id", 1}, {"start", "2026-03-02"}, {"end", "2026-03-02"}, {"kind", "off"}};
        // A refused call comes out of wait() as an ApiError. Without one, the line that fails the
        // test is reached.
        try {
            test::wait(api().apiPost("/time-off", body));
            QFAIL("a cashier's time off was taken");
        } catch (const ApiError& e) {
            QCOMPARE(e.status, 403);
        }
        // An owner's flag alone does not show the asks to someone else.
        CalendarTab flagged(true);
        QVERIFY(!flagged.requestsPanel());
    }

    void calendarSettingsRules() {
        // The sheet is open before the settings are set below, so it has to follow changes made
        // elsewhere and not keep the values it was opened with.
        CalendarSettingsSheet sheet;
        sheet.show();
        calendarSettings().set(CalendarSettings{"gregorian", "ethiopian", true});
        press(&sheet, "mainCalendar-ethiopian");
        // The new main calendar was the second one. The same calendar cannot be both, so the
        // second is cleared, "" meaning none.
        QCOMPARE(calendarSettings().value(), (CalendarSettings{"ethiopian", "", true}));
        // The buttons are looked up anew at each try, because the sheet may replace them after a
        // change and a kept pointer would then point to a deleted one.
        QTRY_VERIFY(sheet.findChild<QAbstractButton*>("secondCalendar-none") &&
                    sheet.findChild<QAbstractButton*>("secondCalendar-none")->isChecked());
        QVERIFY(!sheet.findChild<QAbstractButton*>("secondCalendar-ethiopian"));
        QVERIFY(sheet.findChild<QAbstractButton*>("secondCalendar-islamic"));
        press(&sheet, "secondCalendar-islamic");
        press(&sheet, "mainCalendar-gregorian");
        // The Islamic second calendar stays, as it does not clash with the new main one.
        QCOMPARE(calendarSettings().value(), (CalendarSettings{"gregorian", "islamic", true}));
        // Read back from the store as well, since that is what remains after the program ends.
        QCOMPARE(SettingsStore::shared().textOr("calMain", {}), "gregorian");
        QCOMPARE(SettingsStore::shared().textOr("calSecond", {}), "islamic");

        // The month view is made anew for another main calendar; the week keeps its page.
        CalendarTab tab(true);
        tab.setView("month");
        QCOMPARE(tab.viewIdentity(), "mgregorian0");
        QWidget* month = tab.view();
        calendarSettings().set(CalendarSettings{"ethiopian", "gregorian", true});
        QCOMPARE(tab.viewIdentity(), "methiopian0");
        // Compared by address alone: the old page may already be deleted and must not be used.
        QVERIFY(tab.view() != month);
        tab.setView("week");
        QWidget* week = tab.view();
        // Only the holiday switch differs. The week page stays and takes the new settings where it
        // is, so the week on screen is not lost.
        calendarSettings().set(CalendarSettings{"ethiopian", "gregorian", false});
        QCOMPARE(tab.view(), week);
        QCOMPARE(static_cast<WeekSchedulePage*>(week)->settings().showHolidays, false);
    }

    // Holidays switched off leave no holiday tiles in the week or the month.
    void holidaysFollowTheSwitch() {
        for (bool shown : {true, false}) {
            // The settings are handed to the pages directly, leaving the shared ones alone.
            const CalendarSettings settings{"gregorian", "ethiopian", shown};
            WeekSchedulePage week(true, settings);
            MonthSchedulePage month(true, settings);
            QSignalSpy weekLoaded(&week, &SchedulePage::loaded);
            QSignalSpy monthLoaded(&month, &SchedulePage::loaded);
            // Both pages load by themselves first. Without this wait their own replies could
            // arrive later and replace the weeks and months given by hand below.
            QTRY_VERIFY_WITH_TIMEOUT(weekLoaded.count() >= 1 && monthLoaded.count() >= 1, 10000);
            // A week of 2026 with Adwa, the 2nd of March, on its Monday.
            week.showWeek(QDate(2026, 3, 2),
                          test::wait(api().apiGet(schedulePath(QDate(2026, 3, 2), 7))).toObject());
            // One line for both turns of the loop: some tiles when holidays are on, none when they
            // are off.
            QCOMPARE(!week.findChildren<HolidayTile*>().isEmpty(), shown);
            // April 2026 has Good Friday on the 10th and Easter on the 12th. The schedule covers
            // the same 30 days as the month, so each day has its cells.
            month.showMonth(
                test::wait(
                    api().apiGet("/calendar/month?calendar=gregorian&year=2026&month=4&lang=en"))
                    .toObject(),
                test::wait(api().apiGet(schedulePath(QDate(2026, 4, 1), 30))).toObject());
            QCOMPARE(!month.findChildren<HolidayTile*>().isEmpty(), shown);
        }
    }

    void pictures_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("calendar");
        // Six rows, named like "am-islamic"; the names of the pictures are built from the same two
        // values.
        for (const char* language : {"en", "am"})
            for (const char* calendar : {"ethiopian", "gregorian", "islamic"})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(language, calendar)))
                    << language << calendar;
    }
    // Language and calendars are set before the tab is built, so that its texts and its first load
    // already use them.
    void pictures() {
        QFETCH(QString, language);
        QFETCH(QString, calendar);
        setAppLanguage(language);
        // The second calendar has to differ from the main one, by the rule tested in
        // calendarSettingsRules.
        const QString second = calendar == u"ethiopian" ? "gregorian" : "ethiopian";
        calendarSettings().set(CalendarSettings{calendar, second, true});
        const QString tail = u'-' + calendar + u'-' + language;

        CalendarTab tab(true);
        tab.resize(760, 1100);
        tab.show();
        auto* week = qobject_cast<WeekSchedulePage*>(tab.view());
        // The week and the asks come in separate replies, and both are in the picture.
        QTRY_VERIFY_WITH_TIMEOUT(
            week->data().has_value() && tab.requestsPanel()->requests().size() >= 2, 10000);
        settle();
        test::saveShot(&tab, "schedule-week" + tail, staffNames());
        // A failed check inside saveShot() ends only that function, so the test looks for itself
        // whether to go on.
        if (QTest::currentTestFailed()) return;
        // Copied now, because the week page is replaced when the tab changes its view.
        const QJsonObject row = week->data()->value("staff").toArray().first().toObject();

        tab.setView("month");
        auto* month = qobject_cast<MonthSchedulePage*>(tab.view());
        QSignalSpy monthLoaded(month, &SchedulePage::loaded);
        QTRY_VERIFY_WITH_TIMEOUT(monthLoaded.count() >= 1, 10000);
        settle();
        test::saveShot(&tab, "schedule-month" + tail, staffNames());
        if (QTest::currentTestFailed()) return;
        // The first day and its people belong together, index 0 in both, and are taken while the
        // month page still exists.
        const QJsonObject firstDay =
            month->calendarMonth()->value("days").toArray().first().toObject();
        const auto people = month->dayPeople(0);

        tab.setView("holidays");
        // The holidays have a signal of their own, since this view is not a SchedulePage.
        auto* holidays = qobject_cast<HolidaysView*>(tab.view());
        QSignalSpy holidaysLoaded(holidays, &HolidaysView::loaded);
        QTRY_VERIFY_WITH_TIMEOUT(holidaysLoaded.count() >= 1, 10000);
        settle();
        test::saveShot(&tab, "schedule-holidays" + tail);
        if (calendar != u"ethiopian") return;

        // The sheets once per language.
        QJsonObject cell = row["cells"].toArray().first().toObject();
        // This sheet and those below are children of the tab but live on the stack. Declared after
        // it, they are destroyed before it, so the tab does not try to delete them.
        ScheduleCellSheet cellSheet(row, cell, &tab);
        cellSheet.show();
        test::saveShot(&cellSheet, "schedule-cell-sheet-" + language, staffNames());
        // The same day turned into a sick day by hand. The id need not exist on the server,
        // because no button is pressed.
        cell.insert("status", "sick");
        cell.insert("time_off_id", 3);
        ScheduleCellSheet undoSheet(row, cell, &tab);
        undoSheet.show();
        test::saveShot(&undoSheet, "schedule-cell-sheet-undo-" + language, staffNames());
        // The hours are read from the row of the schedule, which carries the person's whole week.
        WeeklyHoursSheet hours(textOf(row, "name"), WeekHours::fromRow(row), &tab);
        hours.show();
        test::saveShot(&hours, "schedule-weekly-hours-" + language, staffNames());
        MonthDaySheet day(firstDay, people, calendarSettings().value(), true, &tab);
        day.show();
        test::saveShot(&day, "schedule-month-day-" + language, staffNames());
        CalendarSettingsSheet settings(&tab);
        settings.show();
        test::saveShot(&settings, "schedule-calendar-settings-" + language);
        // `false` makes it the decline form of the dialog.
        TimeOffAnswerDialog answer(tab.requestsPanel()->requests().first(), false, &tab);
        answer.show();
        test::saveShot(&answer, "schedule-answer-decline-" + language, staffNames());
    }

private:
    // Opens the current week and returns once its data is there, so callers can read data()
    // straight away. The page belongs to the caller.
    std::unique_ptr<WeekSchedulePage> openWeek(bool canEdit) {
        auto page = std::make_unique<WeekSchedulePage>(canEdit, calendarSettings().value());
        page->resize(760, 900);
        page->show();
        // In a lambda for the same reason as in waitForChild().
        [&] { QTRY_VERIFY_WITH_TIMEOUT(page->data().has_value() && !page->isLoading(), 10000); }();
        return page;
    }

    // The row index and id of someone whose day is plain work on `day`.
    std::pair<int, qint64> someoneWorkingOn(WeekSchedulePage* page, const QDate& day) {
        // Takes the first in the list's order, so the result is the same for the same data.
        const QJsonArray staff = page->data()->value("staff").toArray();
        for (int r = 0; r < staff.size(); ++r)
            for (const QJsonValue& cell : staff[r]["cells"].toArray())
                if (cell["date"].toString() == day.toString(Qt::ISODate) &&
                    cell["status"].toString() == "work")
                    return {r, staff[r]["employee_id"].toInteger()};
        // Row -1 says that nobody works that day; callers check for it before they click.
        return {-1, 0};
    }

    // Reads what the page has loaded, not the server, so it shows whether the page really took up
    // a change. A day outside the shown week gives an empty object.
    QJsonObject cellOf(WeekSchedulePage* page, qint64 person, const QDate& day) {
        for (const QJsonValue& row : page->data()->value("staff").toArray())
            if (row["employee_id"].toInteger() == person)
                for (const QJsonValue& cell : row["cells"].toArray())
                    if (cell["date"].toString() == day.toString(Qt::ISODate))
                        return cell.toObject();
        return {};
    }
    QString statusOf(WeekSchedulePage* page, qint64 person, const QDate& day) {
        return cellOf(page, person, day)["status"].toString();
    }

    // The column is the distance from the week's Monday: 0 for Monday, 1 for Tuesday. The day has
    // to lie in the week shown, since the day before Monday would give -1, the name.
    void pressCell(WeekSchedulePage* page, int row, const QDate& day) {
        const int d = int(page->shownWeek().daysTo(day));
        QTest::mouseClick(page->grid(), Qt::LeftButton, {}, page->grid()->placeOf(row, d).center());
    }

    // The names come from the database, so they follow the demo data without a list to keep here.
    QStringList staffNames() {
        QStringList names;
        for (const auto& row : server_->db().all("SELECT name FROM employees"))
            names << row.value("name").toString();
        return names;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    test::DemoTokens tokens_;
    // Taken once in init(), so a test that runs over midnight keeps to one day.
    QDate today_;
};

// Real widgets are shown and clicked, which needs a full QApplication.
QTEST_MAIN(ScheduleScreensTest)
#include "schedule_screens_test.moc"
