// Pictures of the staff app in Amharic and English: the login, the shop choice, each of the four
// tabs with a living day, and the time-off ask, written to ZAMO_SCREENSHOT_DIR when it is set.
// Each checks that every Amharic letter has a glyph and walks what a screen reader meets.
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "staff/app/staff_app_session.h"
#include "staff/screens/app/staff_app_login_page.h"
#include "staff/screens/app/staff_app_shell.h"
#include "staff/screens/app/staff_me_tab.h"
#include "staff/screens/app/staff_money_tab.h"
#include "staff/screens/app/staff_schedule_tab.h"
#include "staff/screens/app/staff_today_tab.h"
#include "support/fake_server.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/wait.h"

using namespace zamo;
using zamo::test::FakeReply;

namespace {

// Dates are counted from the real current day and not fixed, because the pages compare them with
// the clock for words such as Today.
QString day(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate);
}

// The answer of /me/home. Its figures fit together: a commission of 75000 is 40 % of sales of
// 187500, and the 12500 owed in tips is the same as in pay().
QJsonObject home() {
    QJsonArray week;
    const char* statuses[] = {"work", "work", "weekly_off", "work", "sick", "work", "leave"};
    // One status for each of the next seven days, beginning with today, so the week cards show
    // working days and several kinds of day off in one picture.
    for (int i = 0; i < 7; ++i)
        week.append(QJsonObject{{"date", day(i)}, {"status", statuses[i]}, {"start", "08:30"}});
    const QString soon = QDateTime::currentDateTime().addSecs(3 * 3600).toString(Qt::ISODate);
    // The second booking is on another day than now, has no customer and is confirmed, so it
    // differs from the first in each way that the row can show.
    const QString tomorrow = QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate);
    return QJsonObject{
        {"name", "Yonas Bekele"},
        {"photo_url", QJsonValue()},
        {"shop", "Demo Barbershop"},
        {"commission_pct", 40},
        {"tips_owed_santim", 12500},
        {"today", QJsonObject{{"sales", 6},
                              {"sales_santim", 187500},
                              {"tips_santim", 7500},
                              {"commission_santim", 75000}}},
        {"month", QJsonObject{{"tips_santim", 64000}}},
        {"week", week},
        {"bookings", QJsonArray{QJsonObject{{"start", soon},
                                            {"customer", "Sara Mekonnen"},
                                            {"services", QJsonArray{"Haircut", "Beard trim"}},
                                            {"status", "requested"}},
                                QJsonObject{{"start", tomorrow},
                                            {"customer", QJsonValue()},
                                            {"services", QJsonArray{"Kids' cut"}},
                                            {"status", "confirmed"}}}},
        {"latest_review",
         QJsonObject{
             {"stars", 5},
             {"note", "Customers ask for you by name. Thank you!"},
             {"created_at", QDateTime::currentDateTime().addDays(-2).toString(Qt::ISODate)}}}};
}

// Three sales for the three looks of a row: a bill with a tip, a tip alone with no items, and a
// pending bill without a tip.
QJsonObject sales() {
    return QJsonObject{{"sales", QJsonArray{QJsonObject{{"time", "09:10"},
                                                        {"kind", "sale"},
                                                        {"items", "Haircut, Beard trim"},
                                                        {"status", "verified"},
                                                        {"bill_santim", 45000},
                                                        {"tip_santim", 5000}},
                                            QJsonObject{{"time", "10:40"},
                                                        {"kind", "tip"},
                                                        {"items", ""},
                                                        {"status", "verified"},
                                                        {"bill_santim", 0},
                                                        {"tip_santim", 2500}},
                                            QJsonObject{{"time", "11:05"},
                                                        {"kind", "sale"},
                                                        {"items", "Kids' cut"},
                                                        {"status", "pending"},
                                                        {"bill_santim", 20000},
                                                        {"tip_santim", 0}}}}};
}

// The sums hold: 40 % of 2520000 is 1008000, less the advance of 150000 leaves 858000, and 64000
// in tips less 51500 paid leaves 12500. A salary of 0 keeps the salary card out of the picture.
QJsonObject pay() {
    return QJsonObject{
        {"sales", 84},
        {"sales_santim", 2520000},
        {"commission_pct", 40},
        {"commission_santim", 1008000},
        {"advances_santim", 150000},
        {"commission_due_santim", 858000},
        {"tips_santim", 64000},
        {"tips_paid_santim", 51500},
        {"tips_unpaid_total_santim", 12500},
        {"salary_paid_santim", 0},
        {"payments", QJsonArray{QJsonObject{{"category", "advance"},
                                            {"day", day(-6)},
                                            {"note", "School fees"},
                                            {"amount_santim", 150000}}}},
        {"tip_payouts",
         QJsonArray{QJsonObject{
             {"paid_at", QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODate)},
             {"amount_santim", 51500}}}}};
}

// Four weeks from today, the span that the schedule asks for with days=28, together with the asks
// in each of their three states.
QJsonObject schedule() {
    QJsonArray days;
    for (int i = 0; i < 28; ++i) {
        QJsonObject d{{"date", day(i)}};
        // The first branch that fits wins. i % 7 == 2 gives days 2, 9, 16 and 23, none of which
        // meets the sick day 4, the day off 10 or the leave from 18 to 20, so each special day
        // keeps its own status.
        if (i % 7 == 2)
            d["status"] = "weekly_off";
        else if (i == 4)
            d["status"] = "sick";
        else if (i >= 18 && i <= 20)
            d["status"] = "leave";
        else if (i == 10)
            d["status"] = "off";
        else {
            // Only working days get hours; the other statuses are shown by a word alone.
            d["status"] = "work";
            d["start"] = "08:30";
            d["end"] = "18:00";
        }
        days.append(d);
    }
    // The approved ask covers days 18 to 20, which are the leave days above, and the declined one
    // is for day 5, which stays a working day. Notes and answers are given in some asks and null
    // in others, to picture both.
    return QJsonObject{{"days", days},
                       {"requests", QJsonArray{QJsonObject{{"id", 3},
                                                           {"start", day(10)},
                                                           {"end", day(10)},
                                                           {"kind", "off"},
                                                           {"note", "Family visit"},
                                                           {"answer", QJsonValue()},
                                                           {"status", "pending"}},
                                               QJsonObject{{"id", 2},
                                                           {"start", day(18)},
                                                           {"end", day(20)},
                                                           {"kind", "leave"},
                                                           {"note", "My sister's wedding"},
                                                           {"answer", "Enjoy it!"},
                                                           {"status", "approved"}},
                                               QJsonObject{{"id", 1},
                                                           {"start", day(5)},
                                                           {"end", day(5)},
                                                           {"kind", "off"},
                                                           {"note", QJsonValue()},
                                                           {"answer", "Saturday is too busy"},
                                                           {"status", "declined"}}}}};
}

// A bare array and not an object with a list inside, which is the form that this route's reader
// gets. Stars of 5, 4 and 4 average to 4.3, and one review has no note.
QJsonArray reviews() {
    return QJsonArray{
        QJsonObject{{"stars", 5},
                    {"note", "Customers ask for you by name. Thank you!"},
                    {"created_at", QDateTime::currentDateTime().addDays(-2).toString(Qt::ISODate)}},
        QJsonObject{{"stars", 4},
                    {"note", QJsonValue()},
                    {"created_at", QDateTime::currentDateTime().addDays(-9).toString(Qt::ISODate)}},
        QJsonObject{
            {"stars", 4},
            {"note", "Good with the children's cuts."},
            {"created_at", QDateTime::currentDateTime().addDays(-20).toString(Qt::ISODate)}}};
}

}  // namespace

// Builds the real pages on a fake server with fixed answers and takes a picture of each in both
// languages. Every test calls openWindow() before it makes a page, so that its texts are in the
// right language, and ends in shot(), which checks the glyphs before it saves. Tests that load
// data also call signIn() first. init() and cleanup() rebuild the settings, the server and the
// window for each language.
class StaffAppScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme are set once, before any widget exists, because sizes and glyphs depend on
    // them. Page transitions are off so that a picture cannot catch a page halfway.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    void init() {
        // Comes first, so that everything made after it reads and writes the sandbox and not the
        // settings of the machine running the test.
        sandbox_ = zamo::test::freshDevice();
        // The token saved by signIn() goes into memory and not into the system's key store, and a
        // new store for each run means that no session carries over.
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        server_ = std::make_unique<zamo::test::FakeServer>();
        // The five routes that the four tabs read. The paths are given without a query, although
        // the pay and schedule pages add one.
        server_->on("GET", "/me/home", FakeReply::json(200, home()));
        server_->on("GET", "/me/sales", FakeReply::json(200, sales()));
        server_->on("GET", "/me/pay", FakeReply::json(200, pay()));
        server_->on("GET", "/me/schedule", FakeReply::json(200, schedule()));
        server_->on("GET", "/me/reviews", FakeReply::json(200, reviews()));
    }
    // The window goes first: its pages may still have requests open, and these must not outlive
    // the server that answers them.
    void cleanup() {
        nav_.reset();
        server_.reset();
    }

    void login_data() { languages(); }
    // Pictures the filled form, then opens the shop choice directly with two shops, so no login is
    // sent and the fake server needs no route for one.
    void login() {
        QFETCH(QString, language);
        openWindow(language);
        auto* page = new StaffAppLoginPage;
        nav_->push(page);
        // Fields are found by object name and not by label, as the labels change with the
        // language.
        page->findChild<QLineEdit*>("staffLoginPhone")->setText("0912345678");
        page->findChild<QLineEdit*>("staffLoginPin")->setText("4321");
        // Lets the layout and repaint events that are waiting run, or the picture could show the
        // state before the text was set.
        QCoreApplication::processEvents();
        shot(nav_.get(), "staff-app-login-" + language, {"0912345678"});

        // The call opens the dialog and returns while the choice is still pending. It must not be
        // waited for yet, since nobody would answer and the pictures come first.
        auto choosing = chooseStaffShop(
            page, {{"Demo Barbershop", "Yonas Bekele", 4}, {"Demo Café", "Yonas Bekele", 9}});
        QDialog* dialog = page->findChild<QDialog*>("staffShopChoice");
        QVERIFY(dialog);
        // The width is fixed so that pictures compare from run to run, while the height follows
        // the text, which differs between the languages.
        dialog->resize(460, dialog->sizeHint().height());
        QCoreApplication::processEvents();
        shot(dialog, "staff-app-shop-choice-" + language,
             {"Demo Barbershop · Yonas Bekele", "Demo Café · Yonas Bekele"});
        dialog->reject();
        // Dismissing the dialog has to finish the pending call with no shop. Waiting for it also
        // ends the call before the page is destroyed.
        QVERIFY(!zamo::test::wait(std::move(choosing)));
    }

    void tabs_data() { languages(); }
    void tabs() {
        QFETCH(QString, language);
        // Before the shell is made, as its tabs ask for their data with the address and token set
        // here.
        signIn();
        openWindow(language);
        auto* shell = new StaffAppShell;
        nav_->replaceAll(shell);
        // All four tabs are waited for before the first picture, though none has been selected
        // yet, so each loads without being visited. QTRY_VERIFY runs the event loop while it
        // waits; a plain check would fail before the answers arrive. The casts also fix the order
        // of the tabs.
        QTRY_VERIFY(qobject_cast<StaffTodayTab*>(shell->tabAt(0))->home().has_value());
        QTRY_VERIFY(qobject_cast<StaffMoneyTab*>(shell->tabAt(1))->pay().has_value());
        QTRY_VERIFY(qobject_cast<StaffScheduleTab*>(shell->tabAt(2))->data().has_value());
        QTRY_VERIFY(qobject_cast<StaffMeTab*>(shell->tabAt(3))->reviews().has_value());
        // Used only in the picture names; the positions must match the tab indexes above.
        const QStringList names{"today", "money", "schedule", "me"};
        // The texts that come from the fake answers and not from the app's own wording, so they
        // stay English in the Amharic pictures too. One list serves all tabs, so a tab need not
        // show every entry.
        const QStringList data{"Yonas",
                               "Yonas Bekele",
                               "Demo Barbershop",
                               "Sara Mekonnen",
                               "Haircut",
                               "Beard trim",
                               "Kids' cut",
                               "Haircut, Beard trim",
                               "Customers ask for you by name. Thank you!",
                               "School fees",
                               "Family visit",
                               "My sister's wedding",
                               "“Enjoy it!”",
                               "“Saturday is too busy”",
                               "Good with the children's cuts."};
        for (int i = 0; i < 4; ++i) {
            // Selecting only switches the page, as the data is already there; the events are then
            // processed so that the new page is laid out before its picture.
            shell->selectTab(i);
            QCoreApplication::processEvents();
            shot(nav_.get(), "staff-app-" + names[i] + "-" + language, data);
        }
    }

    void askSheet_data() { languages(); }
    // Needs no sign-in, as the sheet is only shown and never sent.
    void askSheet() {
        QFETCH(QString, language);
        openWindow(language);
        TimeOffAsk ask = newTimeOffAsk(QDateTime::currentDateTime());
        // Tomorrow and the two days after it, so the sheet shows a start and an end that differ.
        ask.end = ask.start.addDays(2);
        ask.kind = "leave";
        ask.note = "My sister's wedding";
        auto* sheet = new TimeOffAskSheet(ask, nav_.get());
        sheet->resize(460, sheet->sizeHint().height());
        sheet->show();
        QCoreApplication::processEvents();
        shot(sheet, "staff-app-ask-" + language, {"My sister's wedding"});
        // Deleted here, while its parent window still exists. A failed check inside shot() returns
        // only from shot(), so this line is reached in any case.
        delete sheet;
    }

private:
    // Shared by the _data functions: it adds the column and one row for each language, so QTest
    // runs the test, with init() and cleanup(), twice.
    static void languages() {
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }
    void openWindow(const QString& language) {
        // Set before any widget is made, because texts are taken in the current language when a
        // page is built.
        setAppLanguage(language);
        nav_ = std::make_unique<Navigator>();
        // Narrow like a phone but very tall, so that long tabs fit into one picture with little or
        // no scrolling.
        nav_->resize(480, 1400);
        // An empty page at the bottom of the stack, so that push() has something to lie on; tabs()
        // replaces it with the shell.
        nav_->replaceAll(new QWidget);
        nav_->show();
    }
    // Skips the login request and applies a ready login answer, as the server would have sent it.
    // The address is set first, so that whatever the login starts goes to the fake server.
    void signIn() {
        api().setBaseUrl(server_->baseUrl());
        zamo::test::wait(applyStaffAppLogin(QJsonObject{{"token", "t"},
                                                        {"name", "Yonas Bekele"},
                                                        {"shop", "Demo Barbershop"},
                                                        {"photo_url", QJsonValue()},
                                                        {"employee_id", 4}}));
    }
    // QCOMPARE returns from this function when a glyph is missing, so no picture is saved then;
    // the test is marked as failed, but its caller goes on with the next picture.
    static void shot(QWidget* w, const QString& name, const QStringList& data = {}) {
        QCOMPARE(zamo::test::missingGlyphs(w), QString());
        zamo::test::saveShot(w, name, data);
    }

    // Members are destroyed in reverse order, so even without cleanup() the window would go before
    // the server, and the server before the sandbox.
    std::unique_ptr<zamo::test::SettingsSandbox> sandbox_;
    std::unique_ptr<zamo::test::FakeServer> server_;
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(StaffAppScreenshotTest)
#include "app_screenshot_test.moc"
