/*
 * Downloads a picture over the session's network manager and decodes it, turning each failure into
 * a null image.
 */
#include "till/payqr/qr_picture.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

#include "core/api/api_session.h"

namespace zamo {

namespace {
constexpr int transferLimitMs = 20000;
}

QCoro::Task<QImage> fetchQrPicture(QString address) {
    const QUrl url(address);
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        co_return QImage();
    QNetworkRequest request(url);
    // A transfer that runs out of time ends with an error, and so gives a null image below.
    request.setTransferTimeout(transferLimitMs);
    // The deleter uses deleteLater, as Qt asks for replies, and covers each return from here on.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        api().network().get(request), [](QNetworkReply* r) { r->deleteLater(); });
    if (!reply->isFinished()) co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) co_return QImage();
    co_return QImage::fromData(reply->readAll());
}

}  // namespace zamo
