#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace zamo {

// A phone number as a dialler reads it: the digits, and a "+" only at the
// start; spaces, dashes, brackets and anything else are dropped, so a typed
// or stored text cannot add other parts to the link.
QString dialableNumber(const QString& phone);

// "tel:+251911223344"; none when the number has no digit.
std::optional<QUrl> telUrl(const QString& phone);
// "sms:NUMBER?body=TEXT" with the text percent-encoded, "+" and "&" included.
QUrl smsUrl(const QString& phone, const QString& body);

// Open the dialler or the messaging app. False when nothing was opened.
bool callPhone(const QString& phone);
bool openSmsApp(const QString& phone, const QString& body);

}  // namespace zamo
