/*
 * Turns booking records into what the screens show and send: labels, paths, day counts, the
 * actions on offer and the form's state. The status text decides most of it, through
 * isActiveBooking(). A form starts in BookingFormState::opened(), is changed by the user, and
 * becomes a request through bookingSaveBody(). The current time is passed in rather than read from
 * the clock, so the same arguments give the same answer within one language.
 */
#include "customers/bookings/booking_rules.h"

#include <QJsonArray>
#include <QStringList>

#include "core/api/json_fields.h"
#include "core/api/record_path.h"
#include "core/calendar/calendar_names.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "customers/people/customer_rules.h"

namespace zamo {

namespace {

const QString kDot = QStringLiteral(" · ");

QString statusOf(const QJsonObject& booking) {
    return textOf(booking, QStringLiteral("status"));
}

QStringList serviceNames(const QJsonObject& booking) {
    QStringList names;
    for (const QJsonValue& s : listOf(booking, QStringLiteral("services")))
        names << textOf(s.toObject(), QStringLiteral("name"));
    return names;
}

}  // namespace

// A status not known here is shown as it came, untranslated.
QString bookingStatusLabel(const QString& status) {
    if (status == u"requested") return zamo::tr("To approve");
    if (status == u"booked") return zamo::tr("Booked");
    if (status == u"arrived") return zamo::tr("Arrived");
    if (status == u"done") return zamo::tr("Done");
    if (status == u"no_show") return zamo::tr("Did not come");
    if (status == u"cancelled") return zamo::tr("Cancelled");
    return status;
}

// "done", "no_show" and "cancelled" count as finished, and so does any status not named here,
// which shownBookings() then hides by default.
bool isActiveBooking(const QString& status) {
    return status == u"requested" || status == u"booked" || status == u"arrived";
}

// Wall-clock time with no zone, and the seconds written as 00: five past nine ends in "T09:05:00".
// bookingStartOf() reads this form back.
QString bookingStartText(const QDateTime& local) {
    return isoDay(local.date()) + QStringLiteral("T%1:%2:00")
                                      .arg(local.time().hour(), 2, 10, QChar(u'0'))
                                      .arg(local.time().minute(), 2, 10, QChar(u'0'));
}

// A chosen length wins. Otherwise each service counts 30 minutes, with one as the least: none
// gives 30, three give 90.
int defaultBookingMinutes(std::optional<int> chosen, int services) {
    if (chosen) return *chosen;
    return 30 * std::max(1, services);
}

QDateTime bookingStartOf(const QJsonObject& booking) {
    // The first 19 characters end at the seconds, so a fraction or zone after them is dropped and
    // the clock time is kept as written: "T09:30:00+03:00" is read as 9:30. Text that does not fit
    // gives an invalid QDateTime.
    return QDateTime::fromString(textOf(booking, QStringLiteral("start")).left(19),
                                 QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Cut from the text without parsing, so even a start with an unreadable time keeps its day.
QString bookingDayOf(const QJsonObject& booking) {
    return textOf(booking, QStringLiteral("start")).left(10);
}

QString bookingReminderText(const QJsonObject& booking, const QString& shopName,
                            const QDateTime& now) {
    const QDateTime start = bookingStartOf(booking);
    return zamo::tr("Hello {name}, a reminder of your booking at {shop}: {when}. See you soon! 🙏",
                    {{"name", firstWord(textOf(booking, QStringLiteral("name")))},
                     {"shop", shopName},
                     {"when", formatRelativeDay(start, now) + u' ' + formatTimeOfDay(start)}});
}

QString bookingsPath(QDate start, std::optional<int> days) {
    QString path = QStringLiteral("/bookings?start=") + isoDay(start);
    if (days) path += QStringLiteral("&days=") + QString::number(*days);
    return path;
}

std::optional<QString> bookingPath(const QJsonObject& booking) {
    return recordPath(QStringLiteral("/bookings"), booking.value(QStringLiteral("id")));
}

// A day without active bookings has no entry, so look it up with value(), which gives 0.
QHash<QString, int> activeCountsByDay(const QList<QJsonObject>& bookings) {
    QHash<QString, int> counts;
    for (const QJsonObject& b : bookings)
        if (isActiveBooking(statusOf(b))) ++counts[bookingDayOf(b)];
    return counts;
}

QList<QJsonObject> shownBookings(const QList<QJsonObject>& day, bool showFinished) {
    if (showFinished) return day;
    QList<QJsonObject> out;
    for (const QJsonObject& b : day)
        if (isActiveBooking(statusOf(b))) out << b;
    return out;
}

QString finishedButtonText(const QList<QJsonObject>& day, bool showFinished) {
    if (showFinished) return zamo::tr("Hide finished");
    // Counted with the same filter the list uses, so the number is exactly what the button would
    // reveal. Empty text means there is nothing to reveal.
    const qsizetype hidden = day.size() - shownBookings(day, false).size();
    if (hidden == 0) return {};
    return zamo::tr("Show finished ({n})", {{"n", QString::number(hidden)}});
}

// 0 is Monday and 6 Sunday; an index outside that gives an empty string.
QString bookingStripDayName(int index) {
    // Both languages side by side, as the calendar's own names are kept.
    if (isAmharic()) return QStringList{"ሰኞ", "ማክ", "ረቡ", "ሐሙ", "ዓር", "ቅዳ", "እሁ"}.value(index);
    return QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}.value(index);
}

QString dayTitleText(QDate day, const QDateTime& now) {
    // Qt counts weekdays from 1 for Monday, while weekdayName() is given a number from 0.
    return weekdayName(day.dayOfWeek() - 1) + kDot +
           formatRelativeDay(QDateTime(day, QTime(0, 0)), now);
}

QString bookingCardLine(const QJsonObject& booking) {
    const QJsonValue person = booking.value(QStringLiteral("employee_name"));
    // An employee_name that is null or absent means no person was picked.
    QStringList parts{person.isString() ? person.toString() : zamo::tr("Anyone")};
    parts << serviceNames(booking);
    return parts.join(kDot);
}

// The list follows the status. With a phone number, "requested" gives approve, cancel, edit,
// remind and call; "booked" gives sale, arrived, edit, remind, call, no_show and cancel; "arrived"
// gives the same without the arrived step. A finished booking keeps only call, and without a phone
// number it has no action at all. Declining and cancelling share the key "cancel", so only the
// label tells them apart.
QList<BookingAction> bookingActions(const QJsonObject& booking) {
    const QString status = statusOf(booking);
    const bool active = isActiveBooking(status);
    const bool requested = status == u"requested";
    const bool phone = booking.value(QStringLiteral("phone")).isString() &&
                       !textOf(booking, QStringLiteral("phone")).isEmpty();
    using Look = BookingAction::Look;
    QList<BookingAction> out;
    if (requested) {
        out << BookingAction{"approve", zamo::tr("Approve"),
                             flagOf(booking, QStringLiteral("telegram"))
                                 ? zamo::tr("The customer is told on Telegram")
                                 : QString(),
                             "check", Look::Accent};
        out << BookingAction{"cancel", zamo::tr("Decline"), {}, "close", Look::Danger};
    }
    if (active && !requested)
        out << BookingAction{"sale", zamo::tr("Start sale"), {}, "point_of_sale", Look::Accent};
    if (status == u"booked")
        out << BookingAction{"arrived", zamo::tr("Arrived"), {}, "place_checked", Look::Highlight};
    if (active)
        out << BookingAction{"edit", zamo::tr("Change time or person"), {}, "edit", Look::Plain};
    if (active && phone)
        out << BookingAction{"remind", zamo::tr("Remind by SMS"), {}, "sms", Look::Booking};
    if (phone) out << BookingAction{"call", zamo::tr("Call"), {}, "call", Look::Plain};
    if (active && !requested) {
        out << BookingAction{"no_show", zamo::tr("Did not come"), {}, "block", Look::Danger};
        out << BookingAction{"cancel", zamo::tr("Cancel booking"), {}, "delete", Look::Danger};
    }
    return out;
}

const QList<int>& bookingLengths() {
    static const QList<int> lengths{15, 30, 45, 60, 90, 120};
    return lengths;
}

QString bookingLengthLabel(int minutes) {
    if (minutes < 60) return zamo::tr("{n} min", {{"n", QString::number(minutes)}});
    const QString hours =
        minutes % 60 == 0 ? QString::number(minutes / 60) : QString::number(minutes / 60.0, 'f', 1);
    return zamo::tr("{n} h", {{"n", hours}});
}

QTime openingBookingTime(QDate day, const QDateTime& now) {
    if (day != now.date()) return {10, 0};
    const QTime t = now.time();
    // Between 1 and 30, so the time offered is later than now: at 10:10 it adds 20 for 10:30, and
    // at exactly 10:30 it adds 30 for 11:00.
    const int add = 30 - t.minute() % 30;
    const int total = (t.hour() * 60 + t.minute() + add) % (24 * 60);
    return {total / 60, total % 60};
}

// Without a booking the form takes the customer and day it was given. With one, the booking's own
// customer replaces the argument, and its start replaces the day if it can be read.
BookingFormState BookingFormState::opened(std::optional<QJsonObject> customer,
                                          std::optional<QJsonObject> booking,
                                          std::optional<QDate> day, const QDateTime& now) {
    BookingFormState s;
    s.date = day.value_or(now.date());
    if (!booking) {
        s.customer = std::move(customer);
        s.time = openingBookingTime(s.date, now);
        return s;
    }
    const QDateTime start = bookingStartOf(*booking);
    if (start.isValid()) {
        s.date = start.date();
        s.time = QTime(start.time().hour(), start.time().minute());
    }
    // A person stays unset when the booking names none, which bookingSaveBody() later sends as
    // "anyone".
    if (booking->value(QStringLiteral("employee_id")).isDouble())
        s.person = intOf(*booking, QStringLiteral("employee_id"));
    for (const QJsonValue& v : listOf(*booking, QStringLiteral("services"))) {
        const qint64 id = intOf(v.toObject(), QStringLiteral("id"));
        // Each id is kept once, because toggleService() removes a single entry and a duplicate
        // would leave the service chosen.
        if (!s.services.contains(id)) s.services << id;
    }
    if (booking->value(QStringLiteral("minutes")).isDouble())
        s.length = int(intOf(*booking, QStringLiteral("minutes")));
    s.note = textOf(*booking, QStringLiteral("note"));
    s.customer = QJsonObject{{"id", booking->value(QStringLiteral("customer_id"))},
                             {"name", booking->value(QStringLiteral("name"))},
                             {"phone", booking->value(QStringLiteral("phone"))}};
    // Moved last, since the lines above still read from it.
    s.booking = std::move(booking);
    return s;
}

QDateTime BookingFormState::start() const {
    return QDateTime(date, time);
}

int BookingFormState::minutes() const {
    // While no length is chosen, the result follows the number of services, so toggling one also
    // shifts the end time.
    return defaultBookingMinutes(length, int(services.size()));
}

void BookingFormState::toggleService(qint64 id) {
    if (!services.removeOne(id)) services << id;
}

QJsonObject bookingSaveBody(const BookingFormState& form, bool force) {
    QJsonArray ids;
    for (qint64 id : form.services) ids.append(id);
    QJsonObject body{{"start", bookingStartText(form.start())},
                     {"minutes", form.minutes()},
                     {"service_ids", ids},
                     {"note", form.note.trimmed()}};
    if (force) body.insert(QStringLiteral("force"), true);
    // A new booking with no person sends neither employee_id nor "anyone". An edited one sends
    // exactly one of them, so a switch from a person to anyone is stated openly. The customer goes
    // out only with a new booking.
    if (!form.booking) {
        if (form.customer) body.insert(QStringLiteral("customer_id"), form.customer->value("id"));
        if (form.person) body.insert(QStringLiteral("employee_id"), *form.person);
    } else if (form.person) {
        body.insert(QStringLiteral("employee_id"), *form.person);
    } else {
        body.insert(QStringLiteral("anyone"), true);
    }
    return body;
}

QString saveBookingText(const BookingFormState& form) {
    if (form.saving) return zamo::tr("Saving…");
    const QDateTime start = form.start();
    return zamo::tr("Save booking") + kDot + formatTimeOfDay(start) + u'–' +
           formatTimeOfDay(start.addSecs(form.minutes() * 60));
}

QString bookingSavedText(const QJsonObject& reply) {
    QStringList warnings;
    for (const QJsonValue& w : listOf(reply, QStringLiteral("warnings")))
        if (w.isString() && !w.toString().isEmpty()) warnings << zamo::tr(w.toString());
    if (warnings.isEmpty()) return zamo::tr("Booking saved");
    return zamo::tr("Booking saved") + kDot + warnings.join(QStringLiteral("; "));
}

}  // namespace zamo
