// The rules a booking is read and written by: status labels and which are active, the start
// text, the length, the opening time, the action sheet's entries, the day's filter and button,
// the save body for a new booking and a change, and the reminder.
#include <QJsonArray>
#include <QTest>

#include "core/i18n/translate.h"
#include "customers/bookings/booking_rules.h"

using namespace zamo;

namespace {

// The id, start and name are fixed because later checks depend on them: the path "/bookings/9",
// the counts for 2026-03-05, and the reminder's 10:30. A phone that is not given becomes a JSON
// null, so the key is still in the record.
QJsonObject booking(const QString& status, const QJsonValue& phone = QJsonValue(),
                    bool telegram = false) {
    return {{"id", 9},        {"start", "2026-03-05T10:30:00"}, {"status", status},
            {"phone", phone}, {"telegram", telegram},           {"name", "Abebe Kebede"}};
}

// The words keep the order bookingActions returns them in, so a comparison checks the order of the
// sheet's entries as well as which ones are there.
QStringList actionWords(const QJsonObject& b) {
    QStringList words;
    for (const BookingAction& a : bookingActions(b)) words << a.action;
    return words;
}

}  // namespace

class BookingsRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. weekdayNames switches the
    // language to Amharic, and without this reset a test that runs after it would read its labels
    // in that language.
    void init() { setAppLanguage("en"); }

    void statuses_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("active");
        QTest::newRow("requested") << "requested"
                                   << "To approve" << true;
        QTest::newRow("booked") << "booked"
                                << "Booked" << true;
        QTest::newRow("arrived") << "arrived"
                                 << "Arrived" << true;
        QTest::newRow("done") << "done"
                              << "Done" << false;
        QTest::newRow("no show") << "no_show"
                                 << "Did not come" << false;
        QTest::newRow("cancelled") << "cancelled"
                                   << "Cancelled" << false;
        // A status the rules do not know is shown as its own text and does not count as active.
        QTest::newRow("unknown") << "waitlisted"
                                 << "waitlisted" << false;
    }
    void statuses() {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(bool, active);
        QCOMPARE(bookingStatusLabel(status), label);
        QCOMPARE(isActiveBooking(status), active);
    }

    void startTextAndLengths() {
        // Seconds are cut to zero, not rounded: 09:05:37 is written as 09:05:00.
        QCOMPARE(bookingStartText(QDateTime(QDate(2026, 3, 5), QTime(9, 5, 37))),
                 QStringLiteral("2026-03-05T09:05:00"));
        // Without a chosen length each service counts 30 minutes, so 3 give 90 and 5 give 150. No
        // service at all still gives 30, never 0.
        QCOMPARE(defaultBookingMinutes(std::nullopt, 3), 90);
        QCOMPARE(defaultBookingMinutes(std::nullopt, 5), 150);
        QCOMPARE(defaultBookingMinutes(std::nullopt, 0), 30);
        // A chosen length wins over the number of services: 45 stays 45 although 5 services would
        // give 150.
        QCOMPARE(defaultBookingMinutes(45, 5), 45);
        QStringList labels;
        for (int m : bookingLengths()) labels << bookingLengthLabel(m);
        // Lengths below an hour are written in minutes and the rest in hours, so 60 reads "1 h"
        // and 90 reads "1.5 h".
        QCOMPARE(labels, (QStringList{"15 min", "30 min", "45 min", "1 h", "1.5 h", "2 h"}));
    }

    void openingTime_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QTime>("proposed");
        QTest::newRow("10:07 gives 10:30") << QTime(10, 7) << 0 << QTime(10, 30);
        // The proposed time is strictly later than now, so a time exactly on the half hour moves
        // to the next one.
        QTest::newRow("10:30 gives 11:00") << QTime(10, 30) << 0 << QTime(11, 0);
        QTest::newRow("10:59 gives 11:00") << QTime(10, 59) << 0 << QTime(11, 0);
        QTest::newRow("late evening wraps") << QTime(23, 40) << 0 << QTime(0, 0);
        // For another day the current time does not matter, and the form proposes 10:00.
        QTest::newRow("another day") << QTime(10, 7) << 2 << QTime(10, 0);
    }
    void openingTime() {
        QFETCH(QTime, now);
        QFETCH(int, dayOffset);
        QFETCH(QTime, proposed);
        // The day and the time both come from this one fixed moment, so the rows do not depend on
        // the clock of the machine.
        const QDateTime at(QDate(2026, 3, 5), now);
        const BookingFormState s =
            BookingFormState::opened(std::nullopt, std::nullopt, at.date().addDays(dayOffset), at);
        QCOMPARE(s.time, proposed);
        QCOMPARE(s.date, at.date().addDays(dayOffset));
    }

    // Which entries the sheet offers, by status, phone and Telegram.
    void actions_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("words");
        // Without a phone the sheet has neither "remind" nor "call". The next row adds the number
        // and both appear at the end.
        QTest::newRow("request") << booking("requested")
                                 << QStringList{"approve", "cancel", "edit"};
        QTest::newRow("request with phone")
            << booking("requested", "0911")
            << QStringList{"approve", "cancel", "edit", "remind", "call"};
        QTest::newRow("booked") << booking("booked")
                                << QStringList{"sale", "arrived", "edit", "no_show", "cancel"};
        QTest::newRow("booked with phone")
            << booking("booked", "0911")
            << QStringList{"sale", "arrived", "edit", "remind", "call", "no_show", "cancel"};
        // Once the customer has arrived, the "arrived" entry is gone, while a sale, a change, a no
        // show and a cancel are still offered.
        QTest::newRow("arrived") << booking("arrived")
                                 << QStringList{"sale", "edit", "no_show", "cancel"};
        // A booking that is no longer active leaves only "call", and that needs a phone; without
        // one the list is empty.
        QTest::newRow("done with phone") << booking("done", "0911") << QStringList{"call"};
        QTest::newRow("cancelled, no phone") << booking("cancelled") << QStringList{};
        QTest::newRow("unknown with phone") << booking("waitlisted", "0911") << QStringList{"call"};
    }
    void actions() {
        QFETCH(QJsonObject, record);
        QFETCH(QStringList, words);
        QCOMPARE(actionWords(record), words);
    }

    void approveSaysTelegram() {
        // first() is the approve entry and at(1) the cancel entry, in the order the "request" row
        // above fixes. For a request the cancel entry is labelled "Decline".
        QCOMPARE(bookingActions(booking("requested", QJsonValue(), true)).first().detail,
                 QStringLiteral("The customer is told on Telegram"));
        QVERIFY(bookingActions(booking("requested")).first().detail.isEmpty());
        QCOMPARE(bookingActions(booking("requested")).at(1).label, QStringLiteral("Decline"));
    }

    void dayFilterAndButton() {
        // One active booking and two finished ones, so the filter leaves 1 of 3 and the button
        // counts 2.
        const QList<QJsonObject> day{booking("done"), booking("booked"), booking("no_show")};
        QCOMPARE(shownBookings(day, false).size(), 1);
        QCOMPARE(shownBookings(day, true).size(), 3);
        QCOMPARE(finishedButtonText(day, false), QStringLiteral("Show finished (2)"));
        QCOMPARE(finishedButtonText(day, true), QStringLiteral("Hide finished"));
        // With no finished booking there is nothing to show or hide, so the button has no text.
        QCOMPARE(finishedButtonText({booking("booked")}, false), QString());
        QList<QJsonObject> fortnight = day;
        fortnight << QJsonObject{{"start", "2026-03-06T09:00:00"}, {"status", "requested"}};
        // The 5th has three bookings but only "booked" is active, and the added request on the 6th
        // is active too, so each day counts 1.
        const QHash<QString, int> counts = activeCountsByDay(fortnight);
        QCOMPARE(counts.value("2026-03-05"), 1);
        QCOMPARE(counts.value("2026-03-06"), 1);
        QCOMPARE(bookingPath(booking("booked")), std::optional<QString>("/bookings/9"));
        // An id of 0, or a text id with path parts in it, gives no path at all, so such a record
        // cannot steer a request to another address.
        QVERIFY(!bookingPath(QJsonObject{{"id", 0}}));
        QVERIFY(!bookingPath(QJsonObject{{"id", "9/../x"}}));
        QCOMPARE(bookingsPath(QDate(2026, 3, 5), 14),
                 QStringLiteral("/bookings?start=2026-03-05&days=14"));
        // The days part is written only when a number of days is passed; without it the path asks
        // for the single day.
        QCOMPARE(bookingsPath(QDate(2026, 3, 5)), QStringLiteral("/bookings?start=2026-03-05"));
    }

    void cardLine() {
        QJsonObject b = booking("booked");
        // A null employee name means nobody in particular was chosen, and the line then starts
        // with "Anyone".
        b["employee_name"] = QJsonValue();
        b["services"] = QJsonArray{QJsonObject{{"id", 1}, {"name", "Haircut"}},
                                   QJsonObject{{"id", 2}, {"name", "Beard"}}};
        QCOMPARE(bookingCardLine(b), QStringLiteral("Anyone · Haircut · Beard"));
        b["employee_name"] = "Yonas";
        QCOMPARE(bookingCardLine(b), QStringLiteral("Yonas · Haircut · Beard"));
    }

    void saveBodies() {
        const QDateTime now(QDate(2026, 3, 5), QTime(10, 7));
        const QJsonObject customer{{"id", 7}, {"name", "Almaz"}};
        // The arguments are customer, booking, day and now. With no booking and no day, the form
        // takes its day from now and proposes 10:30 for 10:07.
        BookingFormState fresh =
            BookingFormState::opened(customer, std::nullopt, std::nullopt, now);
        // The ids are sent in the order they were pressed, 12 before 10, and not sorted. Two
        // services with no chosen length make 60 minutes.
        fresh.toggleService(12);
        fresh.toggleService(10);
        fresh.note = "  trim it ";
        // The whole object is compared, so an extra key would fail here too: with no person chosen
        // and no force, neither "employee_id" nor "force" may appear.
        QCOMPARE(bookingSaveBody(fresh, false), (QJsonObject{{"start", "2026-03-05T10:30:00"},
                                                             {"minutes", 60},
                                                             {"service_ids", QJsonArray{12, 10}},
                                                             {"note", "trim it"},
                                                             {"customer_id", 7}}));
        // The end is the start plus the length: 10:30 and 60 minutes give 11:30.
        QCOMPARE(saveBookingText(fresh), QStringLiteral("Save booking · 10:30–11:30"));
        // A chosen person goes out as "employee_id", and "force" is set because the second
        // argument is now true.
        fresh.person = 4;
        const QJsonObject forced = bookingSaveBody(fresh, true);
        QCOMPARE(forced["force"], QJsonValue(true));
        QCOMPARE(forced["employee_id"].toInteger(), 4);

        QJsonObject existing = booking("booked", "0911");
        existing["customer_id"] = 7;
        existing["employee_id"] = QJsonValue();
        existing["minutes"] = 45;
        existing["note"] = QJsonValue();
        existing["services"] = QJsonArray{QJsonObject{{"id", 10}, {"name", "Haircut"}}};
        const BookingFormState change =
            BookingFormState::opened(std::nullopt, existing, std::nullopt, now);
        QCOMPARE(change.time, QTime(10, 30));
        QCOMPARE(change.customer->value("id").toInt(), 7);
        QCOMPARE(change.services, QList<qint64>{10});
        // The stored length is kept as a chosen one; the single service alone would give 30.
        QCOMPARE(change.minutes(), 45);
        const QJsonObject patch = bookingSaveBody(change, false);
        // A change does not send the customer. Having no person is stated as "anyone" instead of a
        // null "employee_id".
        QVERIFY(!patch.contains("customer_id"));
        QVERIFY(!patch.contains("employee_id"));
        QCOMPARE(patch["anyone"], QJsonValue(true));
        QCOMPARE(patch["note"].toString(), QString());
    }

    void savedText() {
        QCOMPARE(bookingSavedText({}), QStringLiteral("Booking saved"));
        // The warnings are joined with "; " and follow the saved text after a middle dot.
        QCOMPARE(bookingSavedText({{"warnings", QJsonArray{"A", "B"}}}),
                 QStringLiteral("Booking saved · A; B"));
    }

    void reminder() {
        // Now is the evening before the booking, which is why the text says "Tomorrow". Only the
        // first word of the customer's name is used in the greeting.
        const QDateTime now(QDate(2026, 3, 4), QTime(18, 0));
        QCOMPARE(
            bookingReminderText(booking("booked"), "Demo Barbershop", now),
            QStringLiteral("Hello Abebe, a reminder of your booking at Demo Barbershop: Tomorrow "
                           "10:30. See you soon! 🙏"));
        QJsonObject nameless = booking("booked");
        nameless.remove("name");
        QVERIFY(bookingReminderText(nameless, "S", now).startsWith("Hello , a reminder"));
    }

    void weekdayNames() {
        // The index counts from Monday as 0 to Sunday as 6, one less than QDate::dayOfWeek.
        QCOMPARE(bookingStripDayName(0), QStringLiteral("Mo"));
        QCOMPARE(bookingStripDayName(6), QStringLiteral("Su"));
        QCOMPARE(dayTitleText(QDate(2026, 3, 5), QDateTime(QDate(2026, 3, 5), QTime(9, 0))),
                 QStringLiteral("Thursday · Today"));
        // The names follow the language set at the time of the call, so the same index gives
        // another word straight after the switch.
        setAppLanguage("am");
        QCOMPARE(bookingStripDayName(0), QStringLiteral("ሰኞ"));
        QCOMPARE(bookingStripDayName(6), QStringLiteral("እሁ"));
    }
};

// The rules need no widgets, so the test runs on a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(BookingsRulesTest)
#include "bookings_rules_test.moc"
