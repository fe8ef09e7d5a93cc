#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// Bookings: appointments of a customer for services at a time, with a chosen person or
// anyone; made at the till, through the public booking link or the Telegram bot. The server
// decides clashes. The schema step and the demo's fortnight live here beside the routes.
void bookingsSchema(Database& db);
void registerBookingRoutes(LocalServer& server);
// Bookings over the next fourteen days in every status, two online requests among them.
void seedBookingsDemo(LocalServer& server);

// A sale made from a booking ends it: an active booking of the shop becomes done.
void markBookingDone(Database& db, qint64 shop, qint64 booking);

// A booking's start as stored: minutes from 2000-01-01 00:00 of the shop's clock, and back.
qint64 bookingMinuteOf(const QDateTime& local);
QDateTime bookingTimeOf(qint64 minute);
// Why minutes from start (a stored minute) cannot be booked with the person, or with anyone,
// by the same rule as the till's bookings; nothing when they can. Call it inside the
// transaction that writes the booking.
std::optional<QString> bookingClash(Database& db, qint64 shop, qint64 start, qint64 minutes,
                                    std::optional<qint64> employee);

}  // namespace zamo::local
