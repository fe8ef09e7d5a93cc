// The bookings list and the booking form against a scripted server: the two loads and what
// the strip counts, the finished bookings behind their button, the actions and what each sends
// or opens, the form's first time and length chips, a save without a customer, the clash and
// "Book anyway" with the form's one key, the warnings bar, and the kept staff when offline.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/theme/theme_controller.h"
#include "core/ui/message_bar.h"
#include "customers/screens/bookings/booking_form_sheet.h"
#include "customers/screens/bookings/bookings_page.h"
#include "customers_fixture.h"

using namespace zamo;
using test::FakeReply;

namespace {

// The page works from the real current date, so the expected days are taken from the clock too and
// not written as fixed dates.
QString today() {
    return isoDay(QDate::currentDate());
}

// The person, service and customer ids fit the other data here: person 1 is in staff() and service
// 10 is the first one services() makes. Tests vary just the id, the status and the start.
QJsonObject booking(qint64 id, const QString& status, const QString& day = today(),
                    const QString& time = "10:00") {
    return {{"id", id},
            {"start", day + "T" + time + ":00"},
            {"end", day + "T" + time + ":00"},
            {"minutes", 30},
            {"status", status},
            {"name", "Almaz Tesfaye"},
            {"phone", "+251911223344"},
            {"customer_id", 7},
            {"employee_id", 1},
            {"employee_name", "Yonas"},
            {"services", QJsonArray{QJsonObject{{"id", 10}, {"name", "Haircut"}}}},
            {"note", QJsonValue()},
            {"source", "app"},
            {"telegram", false}};
}

// The bookings answer is an object with a "bookings" array, while staff and services are answered
// as bare arrays. The page refuses an answer without that key.
QJsonObject list(const QList<QJsonObject>& bookings) {
    QJsonArray a;
    for (const QJsonObject& b : bookings) a.append(b);
    return {{"bookings", a}};
}

// The text is empty when there is no host or no bar, so a missing message shows as a failed
// comparison and not as a crash.
QString barText(QWidget* page) {
    MessageBarHost* host = MessageBarHost::existing(page);
    return host && host->currentBar() ? host->currentBar()->text() : QString();
}

// One person for each case of the form's filter: an active barber, an active cashier and a barber
// who is no longer active. Just id 1 may be offered.
QList<QJsonObject> staff() {
    return {QJsonObject{{"id", 1}, {"name", "Yonas"}, {"role", "barber"}, {"active", true}},
            QJsonObject{{"id", 2}, {"name", "Selam"}, {"role", "cashier"}, {"active", true}},
            QJsonObject{{"id", 3}, {"name", "Old"}, {"role", "barber"}, {"active", false}}};
}

QJsonArray arrayOf(const QList<QJsonObject>& objects) {
    QJsonArray a;
    for (const QJsonObject& o : objects) a.append(o);
    return a;
}

// Ids start at 10, so services(5) gives 10 to 14, the numbers the form tests build their button
// names from.
QJsonArray services(int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(QJsonObject{{"id", 10 + i},
                             {"name", QString("S%1").arg(i)},
                             {"price_santim", 15000},
                             {"active", true}});
    return a;
}

}  // namespace

class BookingsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyAppTheme(); }
    void init() {
        f_ = std::make_unique<test::CustomersFixture>();
        home_ = std::make_unique<test::CustomersHome>();
        home_->widget()->resize(800, 800);
        home_->widget()->show();
        // These two answers serve the booking form. A test that needs another answer scripts the
        // same path again, as the offline test does for the staff.
        f_->server->on("GET", "/employees", FakeReply::json(200, arrayOf(staff())));
        f_->server->on("GET", "/services", FakeReply::json(200, services(5)));
    }
    void cleanup() {
        // The home is released before the fixture with the server, the reverse of the order in
        // init. The pages are locals of each test and are gone by then.
        home_.reset();
        f_.reset();
    }

    // The fortnight is asked first, then the chosen day; the strip counts only active ones.
    void loadsTheFortnightThenTheDay() {
        const QString tomorrow = isoDay(QDate::currentDate().addDays(1));
        // The answers are given out in order, the first to the fortnight and the second to the
        // day. Each day of the fortnight has one active booking and one finished one.
        f_->server->onSequence(
            "GET", "/bookings",
            {FakeReply::json(
                 200, list({booking(1, "booked"), booking(2, "done"),
                            booking(3, "requested", tomorrow), booking(4, "cancelled", tomorrow)})),
             FakeReply::json(200, list({booking(1, "booked"), booking(2, "done")}))});
        BookingsPage page(*home_, {});
        // The spy can be attached after the page is built because the load is still running then,
        // which the next line checks.
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(page.isLoading());
        QVERIFY(loaded.wait());
        const auto gets = f_->requestsTo("GET", "/bookings");
        QCOMPARE(gets.size(), 2);
        // The number of days tells the two requests apart: the fortnight asks with "days=14" and
        // the chosen day asks with its start alone.
        QCOMPARE(gets[0].query, "start=" + today() + "&days=14");
        QCOMPARE(gets[1].query, "start=" + today());
        // Today holds "booked" and "done", tomorrow "requested" and "cancelled", so each counts 1
        // and not 2.
        QCOMPARE(page.activeCounts().value(today()), 1);
        QCOMPARE(page.activeCounts().value(tomorrow), 1);
        const QList<DayStripChip*> chips = page.stripChips();
        QCOMPARE(chips.size(), 14);
        QCOMPARE(chips.first()->day(), QDate::currentDate());
        QVERIFY(chips.first()->isChecked());
        // Fourteen chips with today as the first end at today plus 13.
        QCOMPARE(chips.last()->day(), QDate::currentDate().addDays(13));
        // The day's answer has two bookings, but the finished one stays behind the button until it
        // is pressed.
        QCOMPARE(page.cards().size(), 1);
        QCOMPARE(page.finishedButton()->text(), QStringLiteral("Show finished (1)"));
        test::click(page.finishedButton());
        QCOMPARE(page.cards().size(), 2);
        QCOMPARE(page.finishedButton()->text(), QStringLiteral("Hide finished"));

        // A day beyond the strip: no chip chosen, the strip still from today.
        page.chooseDay(QDate::currentDate().addDays(40));
        QVERIFY(loaded.wait());
        // The day's own request is the last one sent, so last() finds it without depending on how
        // many came before.
        QCOMPARE(f_->requestsTo("GET", "/bookings").last().query,
                 "start=" + isoDay(QDate::currentDate().addDays(40)));
        // The strip covers today to today plus 13, so a day 40 ahead has no chip that could be
        // checked.
        for (DayStripChip* chip : page.stripChips()) QVERIFY(!chip->isChecked());
        QCOMPARE(page.stripChips().first()->day(), QDate::currentDate());
    }

    void allFinishedShowsTheEmptyText() {
        f_->server->on("GET", "/bookings",
                       FakeReply::json(200, list({booking(1, "done"), booking(2, "no_show")})));
        BookingsPage page(*home_, {});
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(loaded.wait());
        // The page is never shown in this test, so isVisible() would be false for its children.
        // isVisibleTo asks whether the text would show if the page did.
        QVERIFY(page.findChild<QWidget*>("bookingsEmpty")->isVisibleTo(&page));
        QCOMPARE(page.finishedButton()->text(), QStringLiteral("Show finished (2)"));
        // A day without an active booking gets no entry, so the counts are empty and do not hold a
        // zero for today.
        QVERIFY(page.activeCounts().isEmpty());
    }

    void aFailedLoadKeepsTheDay() {
        f_->server->on("GET", "/bookings", FakeReply::json(200, list({booking(1, "booked")})));
        BookingsPage page(*home_, {});
        page.show();
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(loaded.wait());
        // The status is 200 but the "bookings" key is missing, so the page must treat a well-sent
        // answer of the wrong shape as a failed load.
        f_->server->on("GET", "/bookings", FakeReply::json(200, QJsonObject{{"other", 1}}));
        test::wait(page.loadBookings());
        // The card from the first load is still there; a failed load does not clear the day.
        QCOMPARE(page.cards().size(), 1);
        QVERIFY(barText(&page).startsWith("The server sent an answer"));
    }

    // Each action sends what it says and loads again; a sale leaves for the till instead.
    void actions_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("approve") << "requested"
                                 << "approve"
                                 << "PATCH" << QJsonObject{{"status", "booked"}};
        // Declining a request and cancelling a booking are the same action word and both send a
        // DELETE. The empty body here means that the body is not compared.
        QTest::newRow("decline") << "requested"
                                 << "cancel"
                                 << "DELETE" << QJsonObject{};
        QTest::newRow("arrived") << "booked"
                                 << "arrived"
                                 << "PATCH" << QJsonObject{{"status", "arrived"}};
        QTest::newRow("no show") << "arrived"
                                 << "no_show"
                                 << "PATCH" << QJsonObject{{"status", "no_show"}};
        QTest::newRow("cancel") << "booked"
                                << "cancel"
                                << "DELETE" << QJsonObject{};
    }
    void actions() {
        QFETCH(QString, status);
        QFETCH(QString, action);
        QFETCH(QString, method);
        QFETCH(QJsonObject, body);
        f_->server->on("GET", "/bookings", FakeReply::json(200, list({booking(5, status)})));
        f_->server->on(method, "/bookings/5", FakeReply::json(200, QJsonObject{{"id", 5}}));
        BookingsPage page(*home_, {});
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(loaded.wait());
        // The action waits for a choice in its sheet, so it is held as a running task while the
        // button is pressed. Waiting for it at once would never end, as nothing would press the
        // button.
        auto running = page.runBookingAction(booking(5, status));
        auto* sheet = test::openDialog<BookingActionSheet>();
        QVERIFY(sheet);
        // The buttons are named after the action word, so the words from bookingActions are also
        // what the tests find them by.
        test::click(sheet->findChild<QPushButton*>("bookingAction-" + action));
        test::wait(std::move(running));
        const auto sent = f_->requestsTo(method, "/bookings/5");
        QCOMPARE(sent.size(), 1);
        if (!body.isEmpty()) QCOMPARE(sent.first().json().toObject(), body);
        // A load is two requests, the fortnight and the day. The first load and the one after the
        // action make 4.
        QCOMPARE(f_->requestsTo("GET", "/bookings").size(), 4);  // loaded again
    }

    void startSaleHandsTheBookingOver() {
        f_->server->on("GET", "/bookings", FakeReply::json(200, list({booking(5, "booked")})));
        // The list is declared before the page because the page's callback holds a reference to it
        // and must not outlive it.
        QList<QJsonObject> started;
        BookingsPage page(*home_, [&started](const QJsonObject& b) { started << b; });
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(loaded.wait());
        auto running = page.runBookingAction(booking(5, "booked"));
        auto* sheet = test::openDialog<BookingActionSheet>();
        QVERIFY(sheet);
        test::click(sheet->findChild<QPushButton*>("bookingAction-sale"));
        test::wait(std::move(running));
        // The callback gets the whole booking, not just its id, and gets it once.
        QCOMPARE(started, QList<QJsonObject>{booking(5, "booked")});
        QCOMPARE(f_->requestsTo("GET", "/bookings").size(), 2);  // no load after a sale
        // This counts requests of every kind, so starting a sale sent nothing to the server at
        // all.
        QCOMPARE(f_->server->requests().size(), 2);
    }

    void refusedActionIsShownWithoutReload() {
        f_->server->on("GET", "/bookings", FakeReply::json(200, list({booking(5, "booked")})));
        // The refusal's "detail" is what the user reads, word for word, in the bar.
        f_->server->on(
            "PATCH", "/bookings/5",
            FakeReply::json(409, QJsonObject{{"detail", "This booking has moved on already"}}));
        BookingsPage page(*home_, {});
        page.show();
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(loaded.wait());
        auto running = page.runBookingAction(booking(5, "booked"));
        test::click(test::openDialog<BookingActionSheet>()->findChild<QPushButton*>(
            "bookingAction-arrived"));
        test::wait(std::move(running));
        QCOMPARE(barText(&page), QStringLiteral("This booking has moved on already"));
        // Just the two requests of the first load: a refused action does not ask for the bookings
        // again.
        QCOMPARE(f_->requestsTo("GET", "/bookings").size(), 2);
    }

    void formOpensOnTheNextHalfHour() {
        // The time is fixed at 10:07 so that the proposed 10:30 does not depend on when the test
        // runs.
        const QDateTime now(QDate::currentDate(), QTime(10, 7));
        BookingFormSheet form(*home_, {}, now, home_->widget());
        QSignalSpy loaded(&form, &BookingFormSheet::dataLoaded);
        // The person and service buttons are built from loaded data, so the test waits for it
        // before it looks for them.
        QVERIFY(loaded.wait());
        QCOMPARE(form.state().time, QTime(10, 30));
        QCOMPARE(form.windowTitle(), QStringLiteral("New booking"));
        // Only the active serving people, after "Anyone".
        QVERIFY(form.findChild<QAbstractButton*>("bookingPersonAnyone")->isChecked());
        QVERIFY(form.findChild<QAbstractButton*>("bookingPerson-1"));
        // Person 2 is active but a cashier, and person 3 is a barber but not active, so each fails
        // a different part of the filter.
        QVERIFY(!form.findChild<QAbstractButton*>("bookingPerson-2"));
        QVERIFY(!form.findChild<QAbstractButton*>("bookingPerson-3"));
        // With no service chosen the length is 30, and its chip is already checked.
        QVERIFY(form.findChild<QAbstractButton*>("bookingLength-30")->isChecked());
        // While no length is picked by hand, the checked chip follows the services: three of them
        // make 90 minutes.
        for (int id : {10, 11, 12})
            test::click(form.findChild<QAbstractButton*>(QString("bookingService-%1").arg(id)));
        QVERIFY(form.findChild<QAbstractButton*>("bookingLength-90")->isChecked());
        for (int id : {13, 14})
            test::click(form.findChild<QAbstractButton*>(QString("bookingService-%1").arg(id)));
        // Five services make 150 minutes and the longest chip is 120, so none is checked. The
        // length still counts, as the button shows: 10:30 plus 150 minutes is 13:00.
        for (int m : bookingLengths())
            QVERIFY(
                !form.findChild<QAbstractButton*>(QString("bookingLength-%1").arg(m))->isChecked());
        QCOMPARE(form.saveButton()->text(), QStringLiteral("Save booking · 10:30–13:00"));
        // A length pressed by hand replaces the 150 from the services, though all five stay
        // chosen.
        test::click(form.findChild<QAbstractButton*>("bookingLength-45"));
        QCOMPARE(form.state().minutes(), 45);

        // No customer: said, and nothing sent.
        test::wait(form.saveBooking());
        QCOMPARE(barText(&form), QStringLiteral("Pick the customer"));
        QCOMPARE(f_->requestsTo("POST", "/bookings").size(), 0);
    }

    // A clash asks; "Book anyway" sends the same booking again with force, under the same key.
    void clashAndBookAnyway() {
        // The first save is refused with a clash. The second is accepted but carries a warning,
        // which the bar at the end must repeat.
        f_->server->onSequence(
            "POST", "/bookings",
            {FakeReply::json(
                 409, QJsonObject{{"detail", "This person already has a booking at that time"}}),
             FakeReply::json(
                 200, QJsonObject{
                          {"id", 3},
                          {"warnings", QJsonArray{"Booked over another booking at that time"}}})});
        BookingFormArgs args;
        // The customer is passed in, so the save gets past the "Pick the customer" check without
        // opening a picker.
        args.customer = QJsonObject{{"id", 7}, {"name", "Almaz"}};
        BookingFormSheet form(*home_, args, QDateTime(QDate::currentDate(), QTime(9, 0)),
                              home_->widget());
        form.show();
        QSignalSpy loaded(&form, &BookingFormSheet::dataLoaded);
        QVERIFY(loaded.wait());
        // A person must be chosen here, or the posts would carry no "employee_id" to compare.
        test::click(form.findChild<QAbstractButton*>("bookingPerson-1"));
        auto saving = form.saveBooking();
        QDialog* ask = nullptr;
        // The dialog appears only after the server has answered, so the search is repeated while
        // events run. The assignment inside the check keeps the pointer for the press that
        // follows.
        QTRY_VERIFY((ask = test::dialogTitled("Time already taken")) != nullptr);
        test::click(ask->findChild<QPushButton*>("confirmOk"));
        test::wait(std::move(saving));
        const auto posts = f_->requestsTo("POST", "/bookings");
        QCOMPARE(posts.size(), 2);
        // The first post must go without force, so that the server can report the clash before
        // anyone agrees to book over it.
        QVERIFY(!posts[0].json().toObject().contains("force"));
        QCOMPARE(posts[1].json().toObject()["force"], QJsonValue(true));
        QCOMPARE(posts[1].json().toObject()["employee_id"].toInt(), 1);
        QCOMPARE(posts[1].json().toObject()["customer_id"].toInt(), 7);
        // The second post is another try at the same booking, and an equal key lets a server see
        // the two as one.
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The form has closed by now, so the message goes to the home's bars and not to a bar on
        // the form.
        QCOMPARE(home_->bars.last().text,
                 QStringLiteral("Booking saved · Booked over another booking at that time"));
        // The booking was saved, yet the tone is a warning because the answer had warnings in it.
        QCOMPARE(home_->bars.last().tone, MessageBarTone::Warning);
    }

    void changeLeavesTheFormOnChange() {
        f_->server->on(
            "PATCH", "/bookings/5",
            FakeReply::json(409, QJsonObject{{"detail", "Nobody is free at that time"}}));
        BookingFormArgs args;
        args.booking = booking(5, "booked");
        BookingFormSheet form(*home_, args, QDateTime(QDate::currentDate(), QTime(9, 0)),
                              home_->widget());
        form.show();
        // Passing a booking instead of a customer turns the form into a change: it gets another
        // title, and the customer row is locked.
        QCOMPARE(form.windowTitle(), QStringLiteral("Change booking"));
        QVERIFY(!form.customerRow()->isEnabled());
        // The save does not wait for the staff and services to load; what it sends comes from the
        // booking the form was opened with.
        auto saving = form.saveBooking();
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = test::dialogTitled("Time already taken")) != nullptr);
        // Cancelling the question ends the save without a second request, which is why one PATCH
        // is expected below.
        test::click(ask->findChild<QPushButton*>("confirmCancel"));
        test::wait(std::move(saving));
        const auto patches = f_->requestsTo("PATCH", "/bookings/5");
        QCOMPARE(patches.size(), 1);
        QVERIFY(!patches[0].json().toObject().contains("customer_id"));
        // The person was not touched, so the booking's own person 1 is sent back.
        QCOMPARE(patches[0].json().toObject()["employee_id"].toInt(), 1);
        // The form stays open with its button enabled again, so another time can be picked and
        // saved.
        QVERIFY(form.isVisible());
        QVERIFY(form.saveButton()->isEnabled());
    }

    void offlineUsesTheKeptStaff() {
        // Just the staff request fails; the services still answer with five. The form must then
        // take both lists from the kept copy, so two services are expected and not five.
        f_->server->on("GET", "/employees", FakeReply::json(503, QJsonObject{{"detail", "down"}}));
        SettingsStore::shared().setJson(keys::shopCache, QJsonObject{{"shop", QJsonObject{}},
                                                                     {"staff", arrayOf(staff())},
                                                                     {"services", services(2)}});
        BookingFormSheet form(*home_, {}, QDateTime::currentDateTime(), home_->widget());
        QSignalSpy loaded(&form, &BookingFormSheet::dataLoaded);
        QVERIFY(loaded.wait());
        // The kept staff go through the same filter as loaded ones, so one of the three remains.
        QCOMPARE(form.state().staff.size(), 1);
        QCOMPARE(form.state().serviceList.size(), 2);

        // With the kept copy gone there is nothing to fall back on, and the server's own words are
        // shown.
        SettingsStore::shared().remove(keys::shopCache);
        form.show();
        test::wait(form.loadBookingFormData());
        QCOMPARE(barText(&form), QStringLiteral("down"));
    }

private:
    std::unique_ptr<test::CustomersFixture> f_;
    std::unique_ptr<test::CustomersHome> home_;
};

// The pages and sheets are widgets, so this test needs the full QApplication that QTEST_MAIN
// makes.
QTEST_MAIN(BookingsScreensTest)
#include "bookings_screens_test.moc"
