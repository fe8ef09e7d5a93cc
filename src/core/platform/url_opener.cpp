/*
 * Checks a link's scheme, and for http and https its host, before passing it to the platform's
 * opener; false means a refusal here or the opener's own answer.
 */
#include "core/platform/url_opener.h"

#include <QHostAddress>

#include "core/platform/platform.h"

namespace zamo {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Only a literal address counts: "127.0.0.1.example.com" is a name, not loopback.
    QHostAddress address;
    // setAddress() parses and never looks a name up, so no DNS answer can make a host count as
    // loopback.
    return address.setAddress(host) && address.isLoopback();
}

}  // namespace

bool isAllowedExternalUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("http")) return isLoopbackHost(url.host());
    return scheme == QLatin1String("tel") || scheme == QLatin1String("sms") ||
           scheme == QLatin1String("tg") || scheme == QLatin1String("zamosms");
}

bool openExternalUrl(const QUrl& url) {
    if (!isAllowedExternalUrl(url)) return false;
    return platform::urlOpener().open(url);
}

}  // namespace zamo
