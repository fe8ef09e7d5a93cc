#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

namespace zamo {

// The shop's public booking link as GET and PATCH /booking-settings send it: `mode`, `url`,
// `telegram_url` (absent when the shop has none), `qr_url`, `poster_url`, `workers`, `days`,
// `slug`. Read key by key; the page sends changes one key at a time.
using BookingLinkSettings = QJsonObject;

// One way new online bookings are taken: its key and its English title and description.
struct BookingModeOption {
    QString key;
    const char* title;
    const char* description;
};
const QList<BookingModeOption>& bookingModeOptions();

// How far ahead customers may book, the choices the page offers.
const QList<int>& bookingDayChoices();

// Whether the page warns that nobody can be booked: customers may book, but the shop has no
// person to book with.
bool showsStaffWarning(const BookingLinkSettings& settings);

// Whether the chip of n days is the one selected.
bool isDaysChosen(const BookingLinkSettings& settings, int n);

// Whether the Telegram section is shown.
bool hasTelegramLink(const BookingLinkSettings& settings);

// "Book your visit at {shop} online: {url}" in the app's language.
QString bookingShareText(const QString& shopName, const QString& url);

// Telegram's public share address for the link and the share text.
QUrl telegramShareUrl(const QString& url, const QString& text);

// The body that saves a typed link name: trimmed and in small letters; the server checks the
// rest.
QJsonObject linkNameBody(const QString& typed);

}  // namespace zamo
