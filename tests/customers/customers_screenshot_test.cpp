// Pictures of the bookings (a full day and an empty one), the action sheet, the booking form
// and its clash dialog, the customer picker with results and the add row, and the customers
// list in its views, in Amharic and English (PNG files in ZAMO_SCREENSHOT_DIR when it is set),
// against a scripted server. Each passes the accessibility walk.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/calendar/iso_day.h"
#include "core/shell/home/shop_data.h"
#include "core/ui/app_fonts.h"
#include "customers/screens/bookings/booking_form_sheet.h"
#include "customers/screens/bookings/bookings_page.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customers_page.h"
#include "customers_fixture.h"
#include "support/screenshot.h"

using namespace zamo;
using test::FakeReply;

namespace {

// Texts for one language. booking() reads people[0] to people[3] as customers, people[4] as the
// employee, and services[0], while the form also needs services[1], so each list must keep at
// least five people and two services.
struct Words {
    QStringList people;
    QStringList services;
    QString note;
};

// Only "am" selects the Amharic texts; any other code falls through to English. Both sets keep the
// same order, so an index means the same role in either language.
Words wordsFor(const QString& language) {
    if (language == u"am")
        return {{"አልማዝ ተስፋዬ", "ዳዊት ኃይሌ", "ሄኖክ በቀለ", "ሰላም ነጋሽ", "ዮናስ በቀለ"},
                {"ፀጉር ቆረጣ", "ጺም ማስተካከል"},
                "ጺሙም ይስተካከል"};
    return {{"Almaz Tesfaye", "Dawit Haile", "Henok Bekele", "Selam Negash", "Yonas Bekele"},
            {"Haircut", "Beard trim"},
            "Beard trim too"};
}

// Builds one booking of half an hour as the server would send it. Of person only the sign counts:
// 0 or more gives employee 4 under the name people[4], and -1 sends null for both employee fields.
QJsonObject booking(const Words& w, qint64 id, const QString& status, const QString& time,
                    int person, const QString& source = "app") {
    // The day follows the clock, so the bookings fall on the date the test runs while their times
    // stay fixed.
    const QString day = isoDay(QDate::currentDate());
    QJsonObject b{
        {"id", id},
        {"start", day + "T" + time + ":00"},
        {"end",
         day + "T" + QTime::fromString(time, "HH:mm").addSecs(1800).toString("HH:mm") + ":00"},
        {"minutes", 30},
        {"status", status},
        {"name", w.people[int(id) % 4]},
        {"phone", "+251911223344"},
        {"customer_id", id},
        {"employee_id", person >= 0 ? QJsonValue(4) : QJsonValue()},
        {"employee_name", person >= 0 ? QJsonValue(w.people[4]) : QJsonValue()},
        {"services", QJsonArray{QJsonObject{{"id", 10}, {"name", w.services[0]}}}},
        {"note", id == 3 ? QJsonValue(w.note) : QJsonValue()},
        {"source", source},
        {"telegram", source == u"telegram"}};
    return b;
}

// One day that mixes finished, open and refused states, bookings with and without an employee, and
// the three sources. Booking 3 is the one with a note, because booking() adds it for that id
// alone.
QJsonObject fullDay(const Words& w) {
    return {{"bookings",
             QJsonArray{booking(w, 1, "done", "09:00", 0), booking(w, 2, "arrived", "10:00", 0),
                        booking(w, 3, "booked", "11:30", -1),
                        booking(w, 4, "requested", "14:00", -1, "web"),
                        booking(w, 5, "requested", "15:00", 0, "telegram"),
                        booking(w, 6, "no_show", "16:00", 0)}}};
}

// Four customers that differ where the rows differ: the second owes 45000 santim, the fourth has a
// null phone, and visits run from 1 to 4.
QJsonArray customers(const Words& w, bool away) {
    QJsonArray out;
    for (int i = 0; i < 4; ++i) {
        QJsonObject c =
            test::customer(i + 1, w.people[i],
                           i == 3 ? QJsonValue() : QJsonValue("+25191122334" + QString::number(i)),
                           i + 1, i == 1 ? 45000 : 0);
        // Gives 35, 42, 49 and 56 days. Without away the field stays null, as test::customer()
        // sets it.
        if (away) c["days_away"] = 35 + i * 7;
        out.append(c);
    }
    return out;
}

}  // namespace

// Each test runs once per language on a fresh fixture and home: it scripts the replies, switches
// the language, opens a screen, waits for its signal and then takes the shot. The waiting matters,
// since a picture taken earlier would show the screen before its data.
class CustomersScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts and theme belong to the whole application, so setting them once before the first
    // widget is enough for all rows.
    void initTestCase() {
        loadAppFonts();
        applyAppTheme();
    }
    // Qt Test calls this before every data row, not just every test. The fixture comes first
    // because it points the API at the scripted server and signs in, which the screens rely on. It
    // also sets English, so a test must choose its language after this.
    void init() {
        f_ = std::make_unique<test::CustomersFixture>();
        home_ = std::make_unique<test::CustomersHome>();
        home_->widget()->resize(720, 900);
        home_->widget()->show();
        setCurrentShopName("Demo Barbershop");
    }
    void cleanup() {
        // The home goes before the fixture, so no widget outlives the server it talks to.
        home_.reset();
        f_.reset();
        // The language is shared by the whole application and would otherwise stay as the last row
        // left it.
        setAppLanguage("en");
    }

    void languages() {
        // The row's value is passed to setAppLanguage() and also ends the picture's name, so the
        // two languages do not overwrite each other's files.
        QTest::addColumn<QString>("language");
        QTest::newRow("am") << "am";
        QTest::newRow("en") << "en";
    }

    void bookings_data() { languages(); }
    void bookings() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // Scripted before the page is built, because opening the page starts its first load.
        f_->server->on("GET", "/bookings", FakeReply::json(200, fullDay(w)));
        BookingsPage page(*home_, {});
        page.resize(720, 900);
        page.show();
        // The spy counts only signals sent after it is made. That works here because the answer
        // arrives while wait() runs the event loop.
        QSignalSpy loaded(&page, &BookingsPage::loadEnded);
        QVERIFY(loaded.wait());
        test::saveShot(&page, "bookings-day-" + language, w.people + w.services);
        // No wait for loadEnded follows: the second shot shows the answer that is already loaded.
        test::click(page.finishedButton());
        test::saveShot(&page, "bookings-finished-" + language, w.people + w.services);

        // Must be replaced before chooseDay(), whose load would otherwise receive the full day
        // again.
        f_->server->on("GET", "/bookings",
                       FakeReply::json(200, QJsonObject{{"bookings", QJsonArray{}}}));
        page.chooseDay(QDate::currentDate().addDays(2));
        QVERIFY(loaded.wait());
        test::saveShot(&page, "bookings-empty-" + language);

        // The sheets take their booking directly, so they can be shown although the page's list is
        // empty by now. The status differs between the two, "requested" here and "booked" below,
        // to picture both sets of actions.
        BookingActionSheet sheet(booking(w, 4, "requested", "14:00", -1, "telegram"), &page);
        sheet.show();
        test::saveShot(&sheet, "bookings-request-actions-" + language, w.people + w.services);
        BookingActionSheet booked(booking(w, 3, "booked", "11:30", 0), &page);
        booked.show();
        test::saveShot(&booked, "bookings-actions-" + language, w.people + w.services);
    }

    void bookingForm_data() { languages(); }
    void bookingForm() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // Employee 4 carries the same name as in booking(). Both routes are scripted before the
        // form opens, since it needs people and services.
        f_->server->on(
            "GET", "/employees",
            FakeReply::json(
                200,
                QJsonArray{
                    QJsonObject{
                        {"id", 4}, {"name", w.people[4]}, {"role", "barber"}, {"active", true}},
                    QJsonObject{
                        {"id", 5}, {"name", w.people[1]}, {"role", "barber"}, {"active", true}}}));
        f_->server->on("GET", "/services",
                       FakeReply::json(200, QJsonArray{QJsonObject{{"id", 10},
                                                                   {"name", w.services[0]},
                                                                   {"price_santim", 15000},
                                                                   {"active", true}},
                                                       QJsonObject{{"id", 11},
                                                                   {"name", w.services[1]},
                                                                   {"price_santim", 8000},
                                                                   {"active", true}}}));
        BookingFormArgs args;
        args.customer = QJsonObject{{"id", 1}, {"name", w.people[0]}};
        // The fixed 10:07 keeps the time of day in the picture the same from run to run; only the
        // date follows the clock.
        BookingFormSheet form(*home_, args, QDateTime(QDate::currentDate(), QTime(10, 7)),
                              home_->widget());
        form.resize(600, 820);
        form.show();
        QSignalSpy loaded(&form, &BookingFormSheet::dataLoaded);
        // Person 4 and service 10 come from the two replies, so they can be chosen only after
        // this.
        QVERIFY(loaded.wait());
        form.choosePerson(4);
        form.toggleService(10);
        form.noteField()->setText(w.note);
        test::saveShot(&form, "booking-form-" + language,
                       w.people + w.services + QStringList{w.note});

        // The dialog is already open when the call returns, which lets the test find and picture
        // it before waiting for the answer.
        auto asking =
            bookingClashDialog(&form, zamo::tr("This person already has a booking at that time"));
        // The title is looked up through the same translation as the dialog's, so the search works
        // in both languages.
        QDialog* clash = test::dialogTitled(zamo::tr("Time already taken"));
        QVERIFY(clash);
        test::saveShot(clash, "booking-clash-" + language);
        // The dialog has to be closed before the wait below, which ends only with an answer;
        // rejecting it counts as a no.
        clash->reject();
        QVERIFY(!test::wait(std::move(asking)));
    }

    void picker_data() { languages(); }
    void picker() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        // The server gives this list whatever the query, so typing does not narrow the rows.
        f_->server->on("GET", "/customers", FakeReply::json(200, customers(w, false)));
        CustomerPickerPage page({}, home_->widget());
        page.resize(600, 700);
        page.show();
        QSignalSpy ended(&page, &CustomerPickerPage::searchEnded);
        QVERIFY(ended.wait());
        // The shot follows without waiting for another search: it shows the typed letters, for
        // example "Alm", above the rows of the first one.
        page.searchField()->setText(w.people[0].left(3));
        test::saveShot(&page, "customer-picker-" + language, w.people);
        NewCustomerDialog dialog("", "0911 22 33 44", &page);
        dialog.show();
        test::saveShot(&dialog, "customer-new-" + language);
    }

    void customersList_data() { languages(); }
    void customersList() {
        QFETCH(QString, language);
        setAppLanguage(language);
        const Words w = wordsFor(language);
        f_->server->on("GET", "/customers", FakeReply::json(200, customers(w, false)));
        CustomersPage page(*home_, {});
        page.resize(720, 700);
        page.show();
        QSignalSpy loaded(&page, &CustomersPage::loadEnded);
        QVERIFY(loaded.wait());
        test::saveShot(&page, "customers-all-" + language, w.people);
        f_->server->on("GET", "/customers", FakeReply::json(200, customers(w, true)));
        // Changing the view loads again, so each reply is replaced just before the call and each
        // call is followed by its own wait.
        page.setView("away");
        QVERIFY(loaded.wait());
        test::saveShot(&page, "customers-away-" + language, w.people);
        f_->server->on("GET", "/customers", FakeReply::json(200, QJsonArray{}));
        page.setView("regular");
        QVERIFY(loaded.wait());
        test::saveShot(&page, "customers-empty-" + language);
    }

private:
    // Declared before home_, so even without cleanup() the home would be destroyed first.
    std::unique_ptr<test::CustomersFixture> f_;
    std::unique_ptr<test::CustomersHome> home_;
};

QTEST_MAIN(CustomersScreenshotTest)
#include "customers_screenshot_test.moc"
