#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace zamo {

// The companion SMS app's connect link: zamosms://connect?url=…&code=…&shop=…, each value
// percent-encoded, shop left out when empty. None unless the base address is https, or http
// to this machine: the phone would send its payment messages wherever the link points.
std::optional<QUrl> companionLink(const QString& baseUrl, const QString& code,
                                  const QString& shopName);

// A pairing code as the sheet shows it: the first three symbols, a blank, the rest; a code of
// three symbols or fewer as it is.
QString pairingCodeText(const QString& code);

}  // namespace zamo
