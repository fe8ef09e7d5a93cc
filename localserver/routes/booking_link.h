#pragma once

#include <QString>
#include <optional>

namespace zamo::local {

class Database;
class LocalServer;

// The shop's public booking link: its settings (how online bookings are taken, how many days
// ahead, the link's name), the QR picture and poster of the link, and the public page that
// customers book through. The bookings it makes are the
// bookings routes' own; the settings' schema step and demo live here beside the routes.
void bookingLinkSchema(Database& db);
void seedBookingLinkDemo(LocalServer& server);
void registerBookingLinkRoutes(LocalServer& server);

// What is wrong with a link name, in English; none when it may be stored. Only small English
// letters, digits and "-", 3 to 40 of them, so the name can never change what a path does.
std::optional<QString> linkNameProblem(const QString& slug);

}  // namespace zamo::local
