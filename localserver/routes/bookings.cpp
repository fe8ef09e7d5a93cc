// Bookings of the shop's customers: the days' lists, new bookings and changes with the clash
// check, the status a booking moves through at the till, and the demo's fortnight. A clash is
// another active booking of the same person at an overlapping time, or, for "anyone", no
// worker left free at that time; it is checked and written in one transaction.
#include "routes/bookings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/customers.h"
#include "routes/refusals.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/kept_replies.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// The longest list a client may ask for in one call. The refusal text in listBookings names 62
// too, so the two must change together.
constexpr int kMaxDays = 62;
// The lengths bookingIn accepts, both ends included. Its refusal says "5 minutes to 12 hours", so
// that text has to follow any change here.
constexpr qint64 kLeastMinutes = 5;
constexpr qint64 kMostMinutes = 12 * 60;
constexpr int kMaxServices = 30;
// How far from the server's today a start may lie, both ends included: day 400 ahead is taken, day
// 401 is refused.
constexpr int kDaysBack = 400;
constexpr int kDaysAhead = 400;

// The statuses that still hold a time, written as the inside of an SQL IN list. Clash checks,
// cancelling and markBookingDone splice it in, so done, no_show and cancelled bookings neither
// block a time nor change again there. patchBooking repeats the same three by hand.
const QString kActive = QStringLiteral("'requested', 'booked', 'arrived'");

// One answer for a malformed id, an unknown id and another shop's booking, so the caller cannot
// tell them apart.
HttpResponse noSuchBooking() {
    return HttpResponse::error(404, QStringLiteral(ZAMO_TR_NOOP("No such booking")));
}

// Minutes from 2000-01-01 00:00 of a local time written without a zone, so two starts compare
// as the shop's clock reads them.
const QDateTime kEpoch(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);

// Date and time are relabelled as UTC before subtracting, so a clock change between the epoch and
// the start adds or drops no hour. Seconds are cut off: 2000-01-02 00:30:45 is 24 * 60 + 30 =
// 1470.
qint64 minuteOf(const QDateTime& local) {
    return kEpoch.secsTo(QDateTime(local.date(), local.time(), Qt::UTC)) / 60;
}

// The reverse of minuteOf: the count is laid out in UTC, and its date and clock time are then
// taken over unchanged as a local time. Minute 1470 gives 2000-01-02 00:30 again.
QDateTime localOf(qint64 minute) {
    const QDateTime utc = kEpoch.addSecs(minute * 60);
    return QDateTime(utc.date(), utc.time());
}

// The seconds are a fixed 00 since a stored start has none. The form matches the one bookingIn
// parses, so a client can send back a start it was given.
QString startText(qint64 minute) {
    return localOf(minute).toString(QStringLiteral("yyyy-MM-ddTHH:mm:00"));
}

// The text must be exactly what the number prints as, so "007" and "+7" are turned down although
// they parse to 7. One booking therefore has one path.
std::optional<qint64> idParam(const HttpRequest& r) {
    bool ok = false;
    const QString text = r.params.value(QStringLiteral("id"));
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id < 1 || text != QString::number(id)) return std::nullopt;
    return id;
}

// A whole number within least and most, both included. The comparison with the JSON double refuses
// a value that would change by being made whole, such as 30.5. A missing field reads as 0 there,
// so with a least of 1 or more it never passes.
std::optional<qint64> wholeIn(const QJsonValue& v, qint64 least, qint64 most) {
    const auto n = wholeNumberOf(v);
    if (!n || double(*n) != v.toDouble() || *n < least || *n > most) return std::nullopt;
    return n;
}

// The calendar day comes from the server's own clock in the machine's time zone, so "today" turns
// over at local midnight and not at UTC midnight.
QDate serverDay(LocalServer& server) {
    return QDateTime::fromSecsSinceEpoch(server.now()).date();
}

// --- Records as the client reads them ---------------------------------------------------

const char* const kBookingColumns =
    "b.*, COALESCE(c.name, b.name) AS customer_name, COALESCE(c.phone, b.phone) AS "
    "customer_phone, e.name AS employee_name FROM bookings b "
    "LEFT JOIN customers c ON c.id = b.customer_id AND c.shop_id = b.shop_id "
    "LEFT JOIN employees e ON e.id = b.employee_id AND e.shop_id = b.shop_id";

// Null and empty text both reach the client as null, so it has one case to handle for "nothing
// there".
QJsonValue textOrNull(const QVariant& v) {
    return v.isNull() || v.toString().isEmpty() ? QJsonValue() : QJsonValue(v.toString());
}

QJsonValue numberOrNull(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toLongLong());
}

// Needs a row selected through kBookingColumns, since it reads the joined names as well as the
// booking's own columns. Those joins prefer the customer's present name and phone and fall back to
// the copies on the booking. Services take a further query for each booking.
QJsonObject bookingRecord(Database& db, const Row& row) {
    const qint64 start = row.value("start_at").toLongLong();
    const qint64 minutes = row.value("minutes").toLongLong();
    QJsonArray services;
    for (const Row& s : db.all("SELECT service_id, name FROM booking_services WHERE booking_id = ? "
                               "ORDER BY position",
                               {row.value("id")}))
        services.append(QJsonObject{{"id", s.value("service_id").toLongLong()},
                                    {"name", s.value("name").toString()}});
    // The end is not stored; it is start plus minutes, so a booking at 23:30 for 60 minutes ends
    // at 00:30 of the next day.
    QJsonObject out{{"id", row.value("id").toLongLong()},
                    {"start", startText(start)},
                    {"end", startText(start + minutes)},
                    {"minutes", minutes},
                    {"status", row.value("status").toString()},
                    {"phone", textOrNull(row.value("customer_phone"))},
                    {"customer_id", numberOrNull(row.value("customer_id"))},
                    {"employee_id", numberOrNull(row.value("employee_id"))},
                    {"employee_name", textOrNull(row.value("employee_name"))},
                    {"services", services},
                    {"note", textOrNull(row.value("note"))},
                    {"source", row.value("source").toString()},
                    {"telegram", row.value("telegram").toInt() == 1}};
    // Unlike the phone, an empty name is left out of the record altogether and not sent as null.
    const QString name = row.value("customer_name").toString();
    if (!name.isEmpty()) out.insert("name", name);
    return out;
}

// The shop is part of the condition, so an id belonging to another shop comes back as none.
// kBookingColumns already holds the FROM and the joins, which is why only a WHERE follows.
std::optional<Row> storedBooking(Database& db, qint64 shop, qint64 id) {
    return db.one(QStringLiteral("SELECT %1 WHERE b.id = ? AND b.shop_id = ?")
                      .arg(QLatin1String(kBookingColumns)),
                  {id, shop});
}

HttpResponse listBookings(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const QDate first = QDate::fromString(r.queryValue(QStringLiteral("start")), Qt::ISODate);
    if (!first.isValid())
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("Must be a day such as 2025-03-07")),
            {QStringLiteral("query"), QStringLiteral("start")});
    // Without the parameter the list covers the start day alone; a value that is present must be a
    // number in range and is not quietly clamped.
    int days = 1;
    if (r.query.contains(QStringLiteral("days"))) {
        bool ok = false;
        days = r.queryValue(QStringLiteral("days")).toInt(&ok);
        if (!ok || days < 1 || days > kMaxDays)
            return HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("Days are 1 to 62")),
                                            {QStringLiteral("query"), QStringLiteral("days")});
    }
    // The range takes in its first midnight and leaves out its last. With start 2025-03-07 and
    // days 2 it runs up to, but not including, 2025-03-09 00:00, so neighbouring lists share no
    // booking. Only the start decides: one that runs past midnight is listed on the day it begins.
    const qint64 from = minuteOf(QDateTime(first, QTime(0, 0)));
    const qint64 to = minuteOf(QDateTime(first.addDays(days), QTime(0, 0)));
    Database& db = server.db();
    QJsonArray list;
    for (const Row& row : db.all(
             QStringLiteral("SELECT %1 WHERE b.shop_id = ? AND b.start_at >= ? AND b.start_at < ? "
                            "ORDER BY b.start_at, b.id")
                 .arg(QLatin1String(kBookingColumns)),
             {*shop, from, to}))
        list.append(bookingRecord(db, row));
    return HttpResponse::json(200, QJsonObject{{"bookings", list}});
}

// --- What a request asks to book ---------------------------------------------------------

struct BookingIn {
    qint64 start = 0;  // minute, see minuteOf
    qint64 minutes = 30;
    // In the order asked for and without repeats. serviceNames runs alongside: its entry i is the
    // name of service i, and writeServices relies on both having the same length.
    QList<qint64> services;
    QStringList serviceNames;
    QString note;
    bool force = false;
    std::optional<qint64> employee;  // none: anyone
};

// The time, length, services, note and person of a new booking or a change.
OrReply<BookingIn> bookingIn(LocalServer& server, qint64 shop, const QJsonObject& body) {
    // The checks run in turn and the first that fails becomes the reply, pointing at its field.
    // Nothing is written here and clashes are not looked at; that is left to the caller's
    // transaction.
    Database& db = server.db();
    BookingIn in;
    const QDateTime start = QDateTime::fromString(body.value("start").toString(),
                                                  QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The format must match in full, so a time without seconds or with a zone behind it is
    // refused.
    if (!start.isValid())
        return refuse(ZAMO_TR_NOOP("Must be a time such as 2025-03-07T10:30:00"), bodyAt("start"));
    const QDate today = serverDay(server);
    if (start.date() < today.addDays(-kDaysBack) || start.date() > today.addDays(kDaysAhead))
        return refuse(ZAMO_TR_NOOP("The day is too far away"), bodyAt("start"));
    in.start = minuteOf(start);
    const auto minutes = wholeIn(body.value("minutes"), kLeastMinutes, kMostMinutes);
    if (!minutes)
        return refuse(ZAMO_TR_NOOP("The length is 5 minutes to 12 hours"), bodyAt("minutes"));
    in.minutes = *minutes;

    const QJsonValue ids = body.value("service_ids");
    // A missing list is allowed and means no services. On a change this clears the stored ones,
    // because writeServices replaces the whole set.
    if (!ids.isUndefined() && !ids.isArray())
        return refuse(ZAMO_TR_NOOP("Must be a list"), bodyAt("service_ids"));
    const QJsonArray list = ids.toArray();
    // The limit counts the list as sent, before repeats are dropped, and so also bounds the number
    // of lookups below.
    if (list.size() > kMaxServices)
        return refuse(ZAMO_TR_NOOP("Too many services"), bodyAt("service_ids"));
    for (const QJsonValue& v : list) {
        const auto id = wholeIn(v, 1, std::numeric_limits<qint64>::max());
        // The lookup runs only for a usable id. A malformed id, an unknown one and one of another
        // shop all end in the same refusal.
        const auto item =
            id ? db.one("SELECT name FROM items WHERE id = ? AND shop_id = ?", {*id, shop})
               : std::nullopt;
        if (!item)
            return refuse(ZAMO_TR_NOOP("No such service in this business"), bodyAt("service_ids"));
        // A repeated service is skipped and not refused: 4, 4, 7 is stored as 4, 7.
        if (in.services.contains(*id)) continue;
        in.services << *id;
        in.serviceNames << item->value("name").toString();
    }
    // A null note counts as no note. In both cases in.note stays empty, and the callers store that
    // as NULL.
    if (body.contains("note") && !body.value("note").isNull()) {
        const auto note = textIn(body, QStringLiteral("note"), kMaxNoteChars, true);
        if (!note) return note.reply();
        in.note = *note;
    }
    const auto force = flagIn(body, QStringLiteral("force"));
    if (!force) return force.reply();
    in.force = *force;
    const QJsonValue person = body.value("employee_id");
    // Missing and null both leave the person unset, which means anyone. A given id must be an
    // active person of this shop.
    if (!person.isUndefined() && !person.isNull()) {
        const auto id = wholeIn(person, 1, std::numeric_limits<qint64>::max());
        if (!id || !db.one("SELECT id FROM employees WHERE id = ? AND shop_id = ? AND active = 1",
                           {*id, shop}))
            return refuse(ZAMO_TR_NOOP("No such person in this business"), bodyAt("employee_id"));
        in.employee = id;
    }
    return in;
}

// Who works the bookings: the active people of the serving role, less those off that day.
QList<qint64> freeWorkers(Database& db, qint64 shop, const QDate& day) {
    // Days are compared as ISO text, which sorts in date order. Both ends of a time off count, so
    // one from 2025-03-07 to 2025-03-07 takes away exactly that day.
    QList<qint64> out;
    for (const Row& row :
         db.all("SELECT id FROM employees e WHERE shop_id = ? AND active = 1 AND role = 'barber' "
                "AND NOT EXISTS (SELECT 1 FROM time_off t WHERE t.employee_id = e.id AND "
                "t.start_day <= ? AND t.end_day >= ?) ORDER BY id",
                {shop, day.toString(Qt::ISODate), day.toString(Qt::ISODate)}))
        out << row.value("id").toLongLong();
    return out;
}

// The same inclusive day test as in freeWorkers, for one person. It feeds a warning and does not
// refuse a booking.
bool isOff(Database& db, qint64 employee, const QDate& day) {
    return db
        .one("SELECT 1 FROM time_off WHERE employee_id = ? AND start_day <= ? AND end_day >= ?",
             {employee, day.toString(Qt::ISODate), day.toString(Qt::ISODate)})
        .has_value();
}

// Why the time cannot be booked, or nothing when it can.
std::optional<QString> clashOf(Database& db, qint64 shop, const BookingIn& in,
                               std::optional<qint64> except) {
    // Two times overlap when each starts before the other ends, so bookings that merely touch are
    // fine: 10:00 to 10:30 leaves 10:30 free. IS NOT is needed for the excepted id: with NULL
    // bound it holds for every row, whereas != would yield NULL and match none.
    const QList<Row> overlapping = db.all(
        QStringLiteral("SELECT employee_id FROM bookings WHERE shop_id = ? AND status IN (%1) "
                       "AND start_at < ? AND start_at + minutes > ? AND id IS NOT ?")
            .arg(kActive),
        {shop, in.start + in.minutes, in.start, except ? QVariant(*except) : QVariant()});
    // For a named person only bookings in that person's name count; overlapping ones made for
    // anyone do not stand in the way.
    if (in.employee) {
        for (const Row& row : overlapping)
            if (!row.value("employee_id").isNull() &&
                row.value("employee_id").toLongLong() == *in.employee)
                return QStringLiteral(
                    ZAMO_TR_NOOP("This person already has a booking at that time"));
        return std::nullopt;
    }
    // Time off is looked up for the day the booking starts, even if it runs past midnight.
    const QList<qint64> workers = freeWorkers(db, shop, localOf(in.start).date());
    // A shop that has named nobody to serve has nobody to run out of.
    if (workers.isEmpty()) return std::nullopt;
    // A set, so a worker with two overlapping bookings is still one worker fewer. Bookings of
    // people not in workers, such as someone off that day, use up nobody.
    QSet<qint64> busy;
    int anyone = 0;
    for (const Row& row : overlapping) {
        if (row.value("employee_id").isNull())
            ++anyone;
        else if (workers.contains(row.value("employee_id").toLongLong()))
            busy.insert(row.value("employee_id").toLongLong());
    }
    // Each booking for anyone takes one worker not yet named. With three workers, one busy by name
    // and one booking for anyone, 3 - 1 - 1 = 1 is left and the time is free; a second booking for
    // anyone brings it to 0 and clashes.
    if (workers.size() - busy.size() - anyone <= 0)
        return QStringLiteral(ZAMO_TR_NOOP("Nobody is free at that time"));
    return std::nullopt;
}

// Old rows go first, so the same call serves a new booking and a change, and positions starting
// again at 1 do not collide with the primary key. Names are copied, so renaming an item later
// leaves existing bookings as they were. Both callers run it inside their transaction.
void writeServices(Database& db, qint64 booking, const BookingIn& in) {
    db.exec("DELETE FROM booking_services WHERE booking_id = ?", {booking});
    for (int i = 0; i < in.services.size(); ++i)
        db.exec(
            "INSERT INTO booking_services (booking_id, position, service_id, name) "
            "VALUES (?, ?, ?, ?)",
            {booking, i + 1, in.services[i], in.serviceNames[i]});
}

// Notes for a booking that was written all the same. clashed can be true here only when the
// request set force, since without it the write is abandoned before this point.
QJsonArray warningsOf(Database& db, const BookingIn& in, bool clashed) {
    QJsonArray warnings;
    if (clashed)
        warnings.append(QStringLiteral(ZAMO_TR_NOOP("Booked over another booking at that time")));
    if (in.employee && isOff(db, *in.employee, localOf(in.start).date()))
        warnings.append(QStringLiteral(ZAMO_TR_NOOP("This person is off that day")));
    return warnings;
}

// UTC, unlike a booking's start, which is the shop's clock time without a zone.
QString nowIso(LocalServer& server) {
    return QDateTime::fromSecsSinceEpoch(server.now()).toUTC().toString(Qt::ISODate);
}

HttpResponse postBooking(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    // The shop is part of the key, so equal keys sent by two shops do not meet. The lookup comes
    // before any validation: a repeated request gets its first reply back and makes no second
    // booking.
    const KeptReplyKey key =
        keptReplyKey(r, QStringLiteral("bookings"), QStringLiteral("shop:%1").arg(*shop));
    if (auto kept = keptReply(server, key)) return *kept;
    const QJsonObject body = r.jsonObject();
    const auto in = bookingIn(server, *shop, body);
    if (!in) return in.reply();
    Database& db = server.db();
    const auto customer = wholeIn(body.value("customer_id"), 1, std::numeric_limits<qint64>::max());
    // The name and phone read here are copied onto the booking, where they serve as the fallback
    // in bookingRecord. No customer, a malformed id and another shop's customer all get the same
    // refusal.
    const auto stored =
        customer ? db.one("SELECT name, phone FROM customers WHERE id = ? AND shop_id = ?",
                          {*customer, *shop})
                 : std::nullopt;
    if (!stored) return refuse(ZAMO_TR_NOOP("Pick the customer"), bodyAt("customer_id"));

    std::optional<QString> clash;
    // Filled only once the booking has been written, so an empty reply after the transaction means
    // a clash stopped it, and clash then surely holds the reason.
    QJsonObject reply;
    db.transaction([&] {
        clash = clashOf(db, *shop, *in, std::nullopt);
        if (clash && !in->force) return;
        // A booking made here starts as booked with source app, so it needs no approval.
        const qint64 id = db.insert(
            "INSERT INTO bookings (shop_id, customer_id, name, phone, employee_id, start_at, "
            "minutes, status, note, source, telegram, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 'booked', ?, 'app', 0, ?)",
            {*shop, *customer, stored->value("name"), stored->value("phone"),
             in->employee ? QVariant(*in->employee) : QVariant(), in->start, in->minutes,
             in->note.isEmpty() ? QVariant() : QVariant(in->note), nowIso(server)});
        writeServices(db, id, *in);
        // The row was inserted just above under this shop, so the read is certain to find it.
        // Reading it back gives the client the same joined record as the list does.
        reply = bookingRecord(db, *storedBooking(db, *shop, id));
        reply.insert("warnings", warningsOf(db, *in, clash.has_value()));
    });
    // A refusal is not kept: the same key asks again with force after "Book anyway".
    if (reply.isEmpty()) return HttpResponse::error(409, *clash);
    return keepReply(server, key, 200, reply);
}

// Two kinds of change share this route. A body with "status" moves only the status and its other
// fields are ignored; a body without it rewrites time, length, note, person and services together.
HttpResponse patchBooking(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noSuchBooking();
    Database& db = server.db();
    const auto row = storedBooking(db, *shop, *id);
    if (!row) return noSuchBooking();
    if (!r.json() || !r.json()->isObject())
        return refuse(ZAMO_TR_NOOP("The body must be a JSON object"), {QStringLiteral("body")});
    const QJsonObject body = r.jsonObject();
    const QString status = row->value("status").toString();

    if (body.contains("status")) {
        // A status that is not a string reads as empty text and is refused below as an unknown
        // word.
        const QString to = body.value("status").toString();
        // What the till may say of a booking: a request approved, the customer here or not.
        const bool allowed =
            (to == u"booked" && status == u"requested") ||
            (to == u"arrived" && (status == u"booked" || status == u"requested")) ||
            (to == u"no_show" && (status == u"booked" || status == u"arrived"));
        // An unknown word is an error in the field and is answered before the 409, which is kept
        // for known statuses that do not follow from the present one. Arrived to no_show passes;
        // booked to booked gets the 409.
        if (to != u"booked" && to != u"arrived" && to != u"no_show")
            return refuse(ZAMO_TR_NOOP("The status is one of booked, arrived, no_show"),
                          bodyAt("status"));
        if (!allowed)
            return HttpResponse::error(
                409, QStringLiteral(ZAMO_TR_NOOP("This booking has moved on already")));
        db.exec("UPDATE bookings SET status = ? WHERE id = ?", {to, *id});
        return HttpResponse::json(200, bookingRecord(db, *storedBooking(db, *shop, *id)));
    }

    // A booking that is done, missed or cancelled keeps its details. These three must stay the
    // same as in kActive.
    if (status != u"requested" && status != u"booked" && status != u"arrived")
        return HttpResponse::error(
            409, QStringLiteral(ZAMO_TR_NOOP("This booking has moved on already")));
    const auto in = bookingIn(server, *shop, body);
    if (!in) return in.reply();
    if (!in->employee) {
        const auto anyone = flagIn(body, QStringLiteral("anyone"));
        if (!anyone) return anyone.reply();
    }
    std::optional<QString> clash;
    QJsonObject reply;
    db.transaction([&] {
        // The booking's own id is excepted, or it would clash with itself: moving 10:00 to 10:15
        // for 30 minutes overlaps its old place.
        clash = clashOf(db, *shop, *in, *id);
        if (clash && !in->force) return;
        // Customer, status and source are left alone, so a request whose time is changed still
        // waits for approval.
        db.exec(
            "UPDATE bookings SET start_at = ?, minutes = ?, note = ?, employee_id = ? WHERE id = ?",
            {in->start, in->minutes, in->note.isEmpty() ? QVariant() : QVariant(in->note),
             in->employee ? QVariant(*in->employee) : QVariant(), *id});
        writeServices(db, *id, *in);
        reply = bookingRecord(db, *storedBooking(db, *shop, *id));
        reply.insert("warnings", warningsOf(db, *in, clash.has_value()));
    });
    if (reply.isEmpty()) return HttpResponse::error(409, *clash);
    return HttpResponse::json(200, reply);
}

// Cancels and keeps the row. Calling it again, or on a finished booking, changes nothing and still
// answers 200 with the booking as it stands.
HttpResponse deleteBooking(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    const auto id = idParam(r);
    if (!id) return noSuchBooking();
    Database& db = server.db();
    // This read is what ties the id to the shop; the update below goes by id alone and depends on
    // it.
    const auto row = storedBooking(db, *shop, *id);
    if (!row) return noSuchBooking();
    // A cancelled booking stays on the day as finished; one that is done stays done.
    db.exec(
        QStringLiteral("UPDATE bookings SET status = 'cancelled' WHERE id = ? AND status IN (%1)")
            .arg(kActive),
        {*id});
    return HttpResponse::json(200, bookingRecord(db, *storedBooking(db, *shop, *id)));
}

}  // namespace

// If the booking is of another shop or no longer active, no row matches and nothing changes; the
// caller is not told.
void markBookingDone(Database& db, qint64 shop, qint64 booking) {
    db.exec(QStringLiteral("UPDATE bookings SET status = 'done' WHERE id = ? AND shop_id = ? AND "
                           "status IN (%1)")
                .arg(kActive),
            {booking, shop});
}

qint64 bookingMinuteOf(const QDateTime& local) {
    return minuteOf(local);
}

QDateTime bookingTimeOf(qint64 minute) {
    return localOf(minute);
}

// Services, note and force keep their defaults, as clashOf does not read them. No booking is
// excepted, so this suits new bookings; asked about one already stored, it would count that
// booking against itself.
std::optional<QString> bookingClash(Database& db, qint64 shop, qint64 start, qint64 minutes,
                                    std::optional<qint64> employee) {
    BookingIn in;
    in.start = start;
    in.minutes = minutes;
    in.employee = employee;
    return clashOf(db, shop, in, std::nullopt);
}

// A NULL employee_id means anyone, and clashOf counts on that. The status list here must cover
// every status the routes write, or the CHECK fails the statement.
void bookingsSchema(Database& db) {
    db.exec(R"(CREATE TABLE bookings (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        shop_id INTEGER NOT NULL REFERENCES shops (id),
        customer_id INTEGER REFERENCES customers (id),
        name TEXT,
        phone TEXT,
        employee_id INTEGER REFERENCES employees (id),
        start_at INTEGER NOT NULL,
        minutes INTEGER NOT NULL CHECK (minutes > 0),
        status TEXT NOT NULL CHECK (status IN ('requested', 'booked', 'arrived', 'done',
                                               'no_show', 'cancelled')),
        note TEXT,
        source TEXT NOT NULL DEFAULT 'app',
        telegram INTEGER NOT NULL DEFAULT 0,
        created_at TEXT NOT NULL))");
    // Matches the day list, which asks for one shop and a range of starts.
    db.exec("CREATE INDEX bookings_shop_start ON bookings (shop_id, start_at)");
    // The position keeps the order of the services and can be used once per booking. service_id
    // has no foreign key, so a row stands on its own copied name.
    db.exec(R"(CREATE TABLE booking_services (
        booking_id INTEGER NOT NULL REFERENCES bookings (id),
        position INTEGER NOT NULL,
        service_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        PRIMARY KEY (booking_id, position)))");
}

void registerBookingRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // Turns a plain handler function into what the router calls, with the server bound by
    // reference; the server has to outlive the routes, which sit in its own router.
    auto route = [&server](HttpResponse (*handler)(LocalServer&, const HttpRequest&)) {
        return [&server, handler](const HttpRequest& request) { return handler(server, request); };
    };
    r.get("/bookings", route(listBookings));
    r.post("/bookings", route(postBooking));
    r.patch("/bookings/{id}", route(patchBooking));
    r.del("/bookings/{id}", route(deleteBooking));
}

// Days are counted from the server's today, so the demo looks current whenever it is seeded. Rows
// are inserted directly, without the clash check of the routes.
void seedBookingsDemo(LocalServer& server) {
    Database& db = server.db();
    const qint64 shop = demoShopId(server);
    const QDate today = serverDay(server);
    QList<qint64> workers;
    for (const Row& row : db.all("SELECT id FROM employees WHERE shop_id = ? AND active = 1 AND "
                                 "role = 'barber' ORDER BY id",
                                 {shop}))
        workers << row.value("id").toLongLong();
    QList<Row> services = db.all(
        "SELECT id, name FROM items WHERE shop_id = ? AND active = 1 ORDER BY position, id LIMIT 4",
        {shop});
    QList<Row> customers = db.all(
        "SELECT id, name, phone FROM customers WHERE shop_id = ? ORDER BY id LIMIT 30", {shop});
    // Without customers there is nobody to book for, and the remainder by customers.size() below
    // would divide by zero.
    if (customers.isEmpty()) return;
    struct Seed {
        int day;
        int hour;
        int minute;
        int minutes;
        const char* status;
        int worker;  // index into workers, -1 for anyone
        const char* source;
        bool telegram;
        const char* note;
    };
    // Today's morning is done or missed, its afternoon waits; the days ahead fill up, with two
    // requests from the booking link and one from the bot to approve.
    static const Seed kSeeds[] = {
        {0, 8, 30, 30, "done", 0, "app", false, nullptr},
        {0, 9, 0, 45, "no_show", 1, "app", false, nullptr},
        {0, 9, 30, 30, "cancelled", -1, "app", false, nullptr},
        {0, 11, 0, 30, "arrived", 0, "app", false, nullptr},
        {0, 14, 0, 60, "booked", 1, "app", false, "Beard trim too"},
        {0, 15, 30, 30, "booked", -1, "app", false, nullptr},
        {0, 16, 0, 30, "requested", -1, "web", false, nullptr},
        {1, 10, 0, 30, "requested", 0, "web", false, "First visit"},
        {1, 11, 30, 45, "requested", -1, "telegram", true, nullptr},
        {1, 13, 0, 30, "booked", 1, "app", false, nullptr},
        {2, 10, 30, 90, "booked", 0, "app", false, nullptr},
        {3, 9, 0, 30, "booked", -1, "app", false, nullptr},
        {3, 17, 0, 60, "booked", 1, "app", false, nullptr},
        {5, 10, 0, 30, "booked", 0, "app", false, nullptr},
        {6, 12, 0, 30, "cancelled", 1, "app", false, nullptr},
        {8, 15, 0, 45, "booked", -1, "app", false, nullptr},
        {10, 11, 0, 30, "booked", 0, "app", false, nullptr},
        {13, 16, 30, 60, "booked", 1, "app", false, nullptr},
    };
    int n = 0;
    for (const Seed& s : kSeeds) {
        const Row& customer = customers.at(n % customers.size());
        // A seed naming a worker the shop does not have falls back to anyone, so the demo also
        // works with one worker or none.
        const QVariant worker = s.worker >= 0 && s.worker < workers.size()
                                    ? QVariant(workers.at(s.worker))
                                    : QVariant();
        const qint64 start = minuteOf(QDateTime(today.addDays(s.day), QTime(s.hour, s.minute)));
        const qint64 id = db.insert(
            "INSERT INTO bookings (shop_id, customer_id, name, phone, employee_id, start_at, "
            "minutes, status, note, source, telegram, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {shop, customer.value("id"), customer.value("name"), customer.value("phone"), worker,
             start, s.minutes, QString::fromLatin1(s.status),
             s.note ? QVariant(QString::fromUtf8(s.note)) : QVariant(),
             QString::fromLatin1(s.source), s.telegram ? 1 : 0, nowIso(server)});
        // Even n gives one service, odd n two, wrapping round the list. With four services, n = 3
        // takes entries 3 and 0. The size test stops a service from being used twice and keeps the
        // remainder from being reached when there are none.
        for (int i = 0; i <= n % 2 && i < services.size(); ++i)
            db.exec(
                "INSERT INTO booking_services (booking_id, position, service_id, name) "
                "VALUES (?, ?, ?, ?)",
                {id, i + 1, services.at((n + i) % services.size()).value("id"),
                 services.at((n + i) % services.size()).value("name")});
        // An odd step flips the parity of n each time, so bookings with one and two services
        // alternate, and it spreads them over the customers: entries 0, 3, 6 and so on.
        n += 3;
    }
}

}  // namespace zamo::local
