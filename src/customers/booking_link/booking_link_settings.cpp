/*
 * Rules for the booking link page as plain functions: the choices it offers, what it shows for
 * given settings, and the texts, address and request body built from them. No state is kept beyond
 * the constant lists.
 */
#include "customers/booking_link/booking_link_settings.h"

#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/text/uri_component.h"

namespace zamo {

// The titles and descriptions are only marked for translation, so whoever shows them must
// translate them; the list itself is built once and does not depend on the language.
const QList<BookingModeOption>& bookingModeOptions() {
    static const QList<BookingModeOption> options = {
        {QStringLiteral("auto"), ZAMO_TR_NOOP("Confirm by themselves"),
         ZAMO_TR_NOOP("Best for most shops: the time is free, so it is booked.")},
        {QStringLiteral("approve"), ZAMO_TR_NOOP("I approve each one"),
         ZAMO_TR_NOOP(
             "You get a request in the app and on Telegram; the customer waits for your OK.")},
        {QStringLiteral("off"), ZAMO_TR_NOOP("Off"),
         ZAMO_TR_NOOP("The link only shows your phone number.")},
    };
    return options;
}

const QList<int>& bookingDayChoices() {
    static const QList<int> days = {7, 14, 30};
    return days;
}

bool showsStaffWarning(const BookingLinkSettings& settings) {
    // Any mode but "off" counts as open for booking, even one that is not among the options.
    return textOf(settings, QStringLiteral("mode")) != QLatin1String("off") &&
           intOf(settings, QStringLiteral("workers")) == 0;
}

bool isDaysChosen(const BookingLinkSettings& settings, int n) {
    // Without the key no chip is selected, whatever n is.
    return settings.contains(QStringLiteral("days")) &&
           intOf(settings, QStringLiteral("days"), -1) == n;
}

bool hasTelegramLink(const BookingLinkSettings& settings) {
    return !textOf(settings, QStringLiteral("telegram_url")).isEmpty();
}

QString bookingShareText(const QString& shopName, const QString& url) {
    return zamo::tr("Book your visit at {shop} online: {url}", {{"shop", shopName}, {"url", url}});
}

QUrl telegramShareUrl(const QString& url, const QString& text) {
    // Both parts are encoded, so an "&" inside the link or the text cannot start a new parameter.
    // toLatin1 relies on the encoded parts being plain ASCII.
    const QString address = QStringLiteral("https://t.me/share/url?url=") +
                            uriEncodeComponent(url) + QStringLiteral("&text=") +
                            uriEncodeComponent(text);
    return QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
}

QJsonObject linkNameBody(const QString& typed) {
    // " My-Shop " becomes {"slug": "my-shop"}.
    return QJsonObject{{QStringLiteral("slug"), typed.trimmed().toLower()}};
}

}  // namespace zamo
