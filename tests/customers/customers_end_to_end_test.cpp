// Bookings and customers against the real local server with its demo business, in the home
// shell: a booking saved from the form, a clash answered "Book anyway", two tills booking one
// slot at once; a booking started as a sale that ends done with the sale carrying it; a
// customer picked at the till on the sale; a new customer with a known phone.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/idempotent_post.h"
#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/platform/platform.h"
#include "core/platform/secure_store.h"
#include "core/shell/home/owner_home.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "customers/screens/bookings/booking_form_sheet.h"
#include "customers/screens/bookings/bookings_page.h"
#include "customers/screens/people/customer_picker.h"
#include "customers/screens/people/customer_rows.h"
#include "customers/screens/registration.h"
#include "customers_fixture.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "support/local_server_fixture.h"
#include "till/screens/payment_amount_panel.h"
#include "till/screens/registration.h"
#include "till/screens/sale/sale_form_page.h"

using namespace zamo;

namespace {

// Runs a POST to its end and gives its status: 200, or the refusal's.
QCoro::Task<> postInto(QString path, QJsonObject body, QByteArray key, int* status) {
    // The arguments are taken by value because the coroutine outlives the call that starts it, and
    // references to the caller's temporaries would dangle at the first co_await. The status
    // pointer must stay valid until the task ends. Errors other than ApiError pass on to whoever
    // waits.
    try {
        co_await postWithKey(path, body, key);
        *status = 200;
    } catch (const ApiError& e) {
        *status = e.status;
    }
}

}  // namespace

// Each test gets its own server with demo data and its own sandbox, so bookings and sales made in
// one do not count in the next.
class CustomersEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }
    void init() {
        sandbox_ = test::freshDevice();
        platform::setSecureStore(std::make_unique<MemorySecureStore>());
        setAppLanguage("en");
        // The screen registry is global, so it is emptied before the till and the customers
        // register theirs; cleanup empties it again.
        screens() = Screens{};
        registerTillScreens();
        registerCustomerScreens();
        QVERIFY2(server_.start({.demo = true, .listen = true, .copiedDemo = true}),
                 qPrintable(server_.error()));
        shop_ = test::signInDemoOwner(server_);
        // Takes the lowest id among active barbers with no time_off row at all, so time off cannot
        // be what refuses a booking. If there were none, MIN would give NULL and scalar() would
        // turn it into 0.
        barber_ = scalar(
            "SELECT MIN(id) FROM employees WHERE shop_id = ? AND role = 'barber' AND "
            "active = 1 AND id NOT IN (SELECT employee_id FROM time_off)",
            {shop_});
        // The tests expect exactly one or two bookings on this day, which holds only while the
        // demo data puts none 25 days ahead.
        day_ = QDate::currentDate().addDays(25);
    }
    void cleanup() {
        // The widgets go first, while the server and the settings they may still use are there.
        nav_.reset();
        server_.stop();
        screens() = Screens{};
        sandbox_.reset();
    }

    void bookAClashAnyway() {
        OwnerHome* home = openShell();
        BookingFormArgs args;
        args.day = day_;
        args.customer =
            QJsonObject{{"id", scalar("SELECT MIN(id) FROM customers")}, {"name", "Abebe"}};
        auto* form = new BookingFormSheet(*home, args, QDateTime::currentDateTime(), home);
        form->show();
        // A spy sees only signals sent after it is made. It may follow show() because no event
        // loop runs between the two lines; put nothing there that processes events.
        QSignalSpy loaded(form, &BookingFormSheet::dataLoaded);
        QVERIFY(loaded.wait(test::slow(5000)));
        form->choosePerson(barber_);
        test::wait(form->saveBooking());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(bookingsOn(day_), 1);

        // Same day, customer and barber as the first form, and no time is chosen in either, so the
        // second save meets the slot the first has just taken.
        auto* again = new BookingFormSheet(*home, args, QDateTime::currentDateTime(), home);
        again->show();
        QSignalSpy reloaded(again, &BookingFormSheet::dataLoaded);
        QVERIFY(reloaded.wait(test::slow(5000)));
        again->choosePerson(barber_);
        // The save stops at the question, so waiting for it here would never end. The task is
        // kept, the question answered, and only then is it waited for.
        auto saving = again->saveBooking();
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = test::dialogTitled("Time already taken")) != nullptr);
        test::click(ask->findChild<QPushButton*>("confirmOk"));
        test::wait(std::move(saving));
        QCOMPARE(again->result(), int(QDialog::Accepted));
        QCOMPARE(bookingsOn(day_), 2);
    }

    // Two tills send the same slot at once: one booking, one refusal.
    void twoTillsOneSlot() {
        const QJsonObject body{{"start", isoDay(day_) + "T15:00:00"},
                               {"minutes", 30},
                               {"service_ids", QJsonArray{}},
                               {"note", ""},
                               {"customer_id", scalar("SELECT MIN(id) FROM customers")},
                               {"employee_id", barber_}};
        // Zero is no HTTP status, so a post that never finished cannot pass for either expected
        // answer.
        int first = 0;
        int second = 0;
        // Both posts are started before either is waited for. Each has its own key: with a shared
        // one the second would count as a repeat of the first and not as a rival booking.
        auto a = postInto("/bookings", body, newIdempotencyKey(), &first);
        auto b = postInto("/bookings", body, newIdempotencyKey(), &second);
        test::wait(std::move(a));
        test::wait(std::move(b));
        // Which till wins is left to timing, so both orders pass; two successes or two refusals do
        // not.
        QCOMPARE(QList<int>({first, second}) == QList<int>({200, 409}) ||
                     QList<int>({first, second}) == QList<int>({409, 200}),
                 true);
        QCOMPARE(bookingsOn(day_), 1);
    }

    // "Start sale" leaves the bookings for the till's form, which sends the booking with the
    // sale; the server marks it done.
    void aBookingBecomesASale() {
        // The earliest open booking that has both an employee and a service, so the sale form has
        // something to fill in. With no such booking the id is 0 and the next check stops the
        // test.
        const qint64 id = scalar(
            "SELECT b.id FROM bookings b WHERE b.shop_id = ? AND b.status = 'booked' AND "
            "b.employee_id IS NOT NULL AND EXISTS (SELECT 1 FROM booking_services s WHERE "
            "s.booking_id = b.id) ORDER BY b.start_at LIMIT 1",
            {shop_});
        QVERIFY(id > 0);
        OwnerHome* home = openShell();
        home->openSection(AppSection::Bookings);
        BookingsPage* page = nullptr;
        QTRY_VERIFY((page = nav_->findChild<BookingsPage*>()) != nullptr && !page->isLoading());
        // The action needs the booking as the server's JSON, not just its id. The list covers 14
        // days from today, so a booking outside that span leaves chosen empty and fails the check
        // below.
        const QJsonValue reply = test::wait(
            api().apiGet("/bookings?start=" + isoDay(QDate::currentDate()) + "&days=14"));
        QJsonObject chosen;
        for (const QJsonValue& v : reply.toObject()["bookings"].toArray())
            if (v.toObject()["id"].toInteger() == id) chosen = v.toObject();
        QVERIFY(!chosen.isEmpty());
        auto running = page->runBookingAction(chosen);
        auto* sheet = test::openDialog<BookingActionSheet>();
        QVERIFY(sheet);
        test::click(sheet->findChild<QPushButton*>("bookingAction-sale"));
        test::wait(std::move(running));
        // Only the home shell is left on the navigator: the bookings page has closed and the sale
        // opens inside home.
        QCOMPARE(nav_->depth(), 1);
        SaleFormPage* form = nullptr;
        QTRY_VERIFY((form = home->findChild<SaleFormPage*>()) != nullptr &&
                    form->state().bookingId);
        QCOMPARE(*form->state().bookingId, id);
        // The booking id can be set before the selection is, and saving has to wait for both.
        QTRY_VERIFY(form->state().selection.has_value());
        test::wait(form->save());
        // SQLite gives a comparison as 1 or 0, so the status can be read through the integer
        // helper.
        QCOMPARE(scalar("SELECT status = 'done' FROM bookings WHERE id = ?", {id}), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM sales WHERE booking_id = ?", {id}), 1);
    }

    void aCustomerPickedAtTheTill() {
        OwnerHome* home = openShell();
        home->openSection(AppSection::NewSale);
        SaleFormPage* form = nullptr;
        QTRY_VERIFY((form = home->findChild<SaleFormPage*>()) != nullptr);
        auto choosing = form->chooseCustomer();
        auto* picker = test::openDialog<CustomerPickerPage>();
        QVERIFY(picker);
        QSignalSpy searched(picker, &CustomerPickerPage::searchEnded);
        QVERIFY(searched.wait(test::slow(5000)));
        QVERIFY(!picker->results().isEmpty());
        // The id is read before the row is pressed, since the picker may be gone once the choice
        // is made.
        const qint64 id = intOf(picker->results().first(), "id");
        picker->list()->pressRow(0);
        test::wait(std::move(choosing));
        QCOMPARE(intOf(*form->state().customer, "id"), id);

        // A new customer with a phone the book knows is that customer.
        const QString phone =
            server_->db().scalar("SELECT phone FROM customers WHERE id = ?", {id}).toString();
        // A demo customer may have no phone, and then this half is skipped. The name is
        // deliberately different, so a matching id can only come from the phone.
        if (!phone.isEmpty()) {
            auto creating = createCustomer(home, "Someone Else", phone);
            auto* dialog = test::openDialog<NewCustomerDialog>();
            QVERIFY(dialog);
            dialog->accept();
            const std::optional<QJsonObject> made = test::wait(std::move(creating));
            QVERIFY(made);
            QCOMPARE(intOf(*made, "id"), id);
        }
    }

private:
    qint64 scalar(const QString& sql, const QVariantList& values = {}) {
        return server_->db().scalar(sql, values).toLongLong();
    }
    // Counts through the API, as the signed-in owner sees the day, and not through the database.
    int bookingsOn(QDate day) {
        const QJsonValue reply = test::wait(api().apiGet("/bookings?start=" + isoDay(day)));
        return int(reply.toObject()["bookings"].toArray().size());
    }
    OwnerHome* openShell() {
        nav_ = std::make_unique<Navigator>();
        nav_->resize(900, 1200);
        auto* home = new OwnerHome;
        nav_->push(home);
        nav_->show();
        // QVERIFY returns without a value and so cannot be used in a function that returns the
        // shell. A timeout only warns here, and the calling test fails at its own checks. The
        // pointer is good until cleanup resets nav_.
        if (!QTest::qWaitFor([home] { return !home->workers().isEmpty(); }, test::slow(5000)))
            qWarning("the shop data did not come");
        return home;
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    test::LocalServerFixture server_;
    std::unique_ptr<Navigator> nav_;
    qint64 shop_ = 0;
    qint64 barber_ = 0;
    QDate day_;
};

QTEST_MAIN(CustomersEndToEndTest)
#include "customers_end_to_end_test.moc"
