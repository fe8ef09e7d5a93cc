#pragma once

// The bounds every route holds its input to: one money bound, quantities, sale times, texts
// and truth values. Route files call these instead of checking by themselves, so a request
// is held to the same bounds whichever route it comes through.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "server/or_reply.h"

namespace zamo::local {

class Database;

// The most any amount may be, in santim: 1 000 000 000 birr. Far beyond a small shop's
// largest price, payment or purchase, and small enough that a shop's totals over years of
// rows stay exact in qint64 and in JSON's numbers.
inline constexpr qint64 kMaxMoneySantim = 100'000'000'000;
// The most of one thing a sale line, a purchase or a stock count may hold.
inline constexpr qint64 kMaxQuantity = 1'000'000;
// How far a sale's own time may lie from the server's clock: a queued sale may come days
// late, never years, and a till's clock may run a little ahead.
inline constexpr qint64 kSaleTimeBeforeSecs = 30LL * 24 * 60 * 60;
inline constexpr qint64 kSaleTimeAfterSecs = 24LL * 60 * 60;
// Texts: a name (of an item, a person, a shop, an account), an address or a note.
inline constexpr int kMaxNameChars = 120;
inline constexpr int kMaxAddressChars = 300;
inline constexpr int kMaxNoteChars = 2000;

// An amount from least to kMaxMoneySantim: a JSON whole number; a fraction, a text, a truth
// value or a number past the bound is refused with 422 naming the field (loc).
OrReply<qint64> moneyIn(const QJsonValue& value, const QJsonArray& loc, qint64 least = 0);
// A count from least to kMaxQuantity, held as moneyIn holds an amount.
OrReply<qint64> quantityIn(const QJsonValue& value, const QJsonArray& loc, qint64 least = 1);
// a + b and a * b, or none past kMaxMoneySantim (or below 0), worked out in 128 bits.
std::optional<qint64> moneySum(qint64 a, qint64 b);
std::optional<qint64> moneyTimes(qint64 amount, qint64 times);

// A sale's time, within kSaleTimeBeforeSecs before and kSaleTimeAfterSecs after now.
OrReply<QDateTime> saleTimeIn(const QDateTime& at, qint64 now, const QJsonArray& loc);

// What is wrong with a text a person typed, in English; none when it may be stored. Control
// characters (NUL and line breaks among them; newline allowed where multiline is set), the
// right-to-left and other direction overrides and isolates, and zero-width and other
// invisible format characters are refused, as are texts longer than maxChars.
std::optional<QString> textProblem(const QString& text, int maxChars, bool multiline = false);
// The text at key, trimmed, held to textProblem; 422 naming the field otherwise. A value that
// is not a text is refused too.
OrReply<QString> textIn(const QJsonObject& body, const QString& key, int maxChars,
                        bool multiline = false);
// What is wrong with a place (a shop's location: city, area, address line, pin), in English;
// none when it may be stored. Every text in it is held to textProblem with kMaxAddressChars,
// and the whole to a few kilobytes.
std::optional<QString> locationProblem(const QJsonObject& location);
// A truth value: JSON true or false only; "false", 0 and other stand-ins are refused.
OrReply<bool> truthIn(const QJsonValue& value, const QJsonArray& loc);

// An optional truth value at key: absent or null is false; anything but true or false is
// refused, never read as false.
OrReply<bool> flagIn(const QJsonObject& body, const QString& key);

// Whether vertical is a business type the platform knows (built in or the platform's own).
bool knownBusinessType(Database& db, const QString& vertical);

}  // namespace zamo::local
