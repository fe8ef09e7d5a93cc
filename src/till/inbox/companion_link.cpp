/*
 * Builds the link that connects the companion SMS app to this till, and spaces the pairing code
 * for reading.
 */
#include "till/inbox/companion_link.h"

#include "core/platform/url_opener.h"

namespace zamo {

std::optional<QUrl> companionLink(const QString& baseUrl, const QString& code,
                                  const QString& shopName) {
    const QUrl base(baseUrl);
    const QString scheme = base.scheme().toLower();
    // The scheme test comes on top of isAllowedExternalUrl, so only web addresses get through.
    if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        !isAllowedExternalUrl(base))
        return std::nullopt;
    // Encoding each value keeps a "&" or "=" inside it from starting another parameter.
    QByteArray text = "zamosms://connect?url=" + QUrl::toPercentEncoding(baseUrl) +
                      "&code=" + QUrl::toPercentEncoding(code);
    if (!shopName.isEmpty()) text += "&shop=" + QUrl::toPercentEncoding(shopName);
    const QUrl link = QUrl::fromEncoded(text, QUrl::StrictMode);
    if (!link.isValid()) return std::nullopt;
    return link;
}

QString pairingCodeText(const QString& code) {
    if (code.size() <= 3) return code;
    // "123456" becomes "123 456".
    return code.left(3) + QLatin1Char(' ') + code.mid(3);
}

}  // namespace zamo
