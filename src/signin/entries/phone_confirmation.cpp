#include "signin/entries/phone_confirmation.h"

#include "core/platform/url_opener.h"

namespace zamo {

QString phoneConfirmationPath(const QString& token) {
    return QStringLiteral("/public/phone/tg/") +
           QString::fromLatin1(QUrl::toPercentEncoding(token));
}

bool isBotLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const bool kind = scheme == QLatin1String("https") || scheme == QLatin1String("tg") ||
                      scheme == QLatin1String("http");
    // The app's own rule decides the rest: https with a host, http only to loopback.
    return kind && isAllowedExternalUrl(url);
}

void openBotLink(const QString& url) {
    const QUrl link(url, QUrl::StrictMode);
    if (isBotLink(link)) openExternalUrl(link);
}

}  // namespace zamo
