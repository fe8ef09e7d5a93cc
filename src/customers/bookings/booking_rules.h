#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace zamo {

// A booking is the server's map as it is sent; these read it key by key.

// "To approve", "Booked", … for the six statuses; any other value as it is.
QString bookingStatusLabel(const QString& status);
// Requested, booked and arrived: the bookings still to be served.
bool isActiveBooking(const QString& status);
// "2026-03-05T09:05:00" from a local time; the seconds always 00.
QString bookingStartText(const QDateTime& local);
// The chosen length, else 30 minutes a service (30 with none).
int defaultBookingMinutes(std::optional<int> chosen, int services);
// The booking's start as a local time; invalid when the text is not one.
QDateTime bookingStartOf(const QJsonObject& booking);
// The day a booking counts on: the first ten characters of its start.
QString bookingDayOf(const QJsonObject& booking);
// The reminder SMS: the customer's first name, the shop, and when.
QString bookingReminderText(const QJsonObject& booking, const QString& shopName,
                            const QDateTime& now = QDateTime::currentDateTime());

// --- The bookings list

// GET /bookings?start=…[&days=…]
QString bookingsPath(QDate start, std::optional<int> days = std::nullopt);
// "/bookings/{id}"; none for an id that is not a whole number above 0.
std::optional<QString> bookingPath(const QJsonObject& booking);
// Active bookings per day, keyed by the day's YYYY-MM-DD.
QHash<QString, int> activeCountsByDay(const QList<QJsonObject>& bookings);
// The bookings a day shows: all of them with the finished ones shown, else the active ones.
QList<QJsonObject> shownBookings(const QList<QJsonObject>& day, bool showFinished);
// "Show finished ({n})" while hidden ones exist, "Hide finished" while shown; empty: no button.
QString finishedButtonText(const QList<QJsonObject>& day, bool showFinished);
// "Mo".."Su" or "ሰኞ".."እሁ", Monday first.
QString bookingStripDayName(int index);
// "Monday · Today".
QString dayTitleText(QDate day, const QDateTime& now = QDateTime::currentDateTime());
// Under a card's name: the person or "Anyone", then the services, joined by " · ".
QString bookingCardLine(const QJsonObject& booking);

// One entry of a booking's action sheet, in the sheet's order.
struct BookingAction {
    QString action;  // approve, cancel, sale, arrived, edit, remind, call, no_show
    QString label;
    QString detail;  // a second line, or empty
    QString icon;
    enum class Look { Accent, Danger, Booking, Highlight, Plain } look = Look::Plain;
};
QList<BookingAction> bookingActions(const QJsonObject& booking);

// --- The booking form

// The lengths the form offers, in minutes, and their labels ("45 min", "1.5 h").
const QList<int>& bookingLengths();
QString bookingLengthLabel(int minutes);
// The time a new booking proposes: the next half hour on today, 10:00 on another day.
QTime openingBookingTime(QDate day, const QDateTime& now);

// What the form holds while it is open.
struct BookingFormState {
    QDate date;
    QTime time{10, 0};
    std::optional<qint64> person;  // none: anyone
    QList<qint64> services;        // in the order chosen
    std::optional<int> length;
    QString note;
    std::optional<QJsonObject> customer;
    std::optional<QJsonObject> booking;  // the booking being changed
    QList<QJsonObject> staff;
    QList<QJsonObject> serviceList;
    bool saving = false;

    // A new booking for a customer (or none) on a day, or the booking to change.
    static BookingFormState opened(std::optional<QJsonObject> customer,
                                   std::optional<QJsonObject> booking, std::optional<QDate> day,
                                   const QDateTime& now);
    QDateTime start() const;
    int minutes() const;
    void toggleService(qint64 id);
};
// POST /bookings or PATCH /bookings/{id}: the body with `force` only when forced.
QJsonObject bookingSaveBody(const BookingFormState& form, bool force);
// "Save booking · 10:30–11:00", or "Saving…".
QString saveBookingText(const BookingFormState& form);
// "Booking saved", with the server's warnings after it.
QString bookingSavedText(const QJsonObject& reply);

}  // namespace zamo
