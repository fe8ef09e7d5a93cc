/*
 * Turns a phone number as typed into a tel: or sms: link and hands it to openExternalUrl. Both
 * links take the number through dialableNumber first.
 */
#include "core/ui/phone_launchers.h"

#include "core/platform/url_opener.h"

namespace zamo {

QString dialableNumber(const QString& phone) {
    QString out;
    // "(+251) 91-1" gives "+251911", while "09+11" gives "0911" because the plus comes after a
    // digit.
    for (QChar c : phone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
        else if (c == QLatin1Char('+') && out.isEmpty())
            out += c;
    }
    return out;
}

std::optional<QUrl> telUrl(const QString& phone) {
    const QString number = dialableNumber(phone);
    if (number.isEmpty() || number == QLatin1String("+")) return std::nullopt;
    return QUrl(QStringLiteral("tel:") + number);
}

QUrl smsUrl(const QString& phone, const QString& body) {
    // QUrlQuery would leave "+" as it is, and the messaging app would read a space.
    const QByteArray encoded =
        "sms:" + dialableNumber(phone).toLatin1() + "?body=" + QUrl::toPercentEncoding(body);
    // The body is already encoded ("a+b" is "a%2Bb"), so the link is parsed as encoded text and
    // not encoded twice.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool callPhone(const QString& phone) {
    const auto url = telUrl(phone);
    // A number without digits returns false before the opener is called.
    return url && openExternalUrl(*url);
}

bool openSmsApp(const QString& phone, const QString& body) {
    return openExternalUrl(smsUrl(phone, body));
}

}  // namespace zamo
