#pragma once

#include <QtGlobal>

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

}  // namespace zamo::local
