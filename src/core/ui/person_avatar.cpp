#include "core/ui/person_avatar.h"

#include <QCache>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <memory>

#include "core/api/api_session.h"
#include "core/theme/theme_controller.h"
#include "core/ui/initials_avatar.h"

namespace zamo {

namespace {

// Screens are built afresh on every change, so the same faces are asked for
// again and again; keep the last ones decoded.
QCache<QString, QImage>& photoCache() {
    static QCache<QString, QImage> cache(120);
    return cache;
}

constexpr int photoTransferLimitMs = 20000;

}  // namespace

PersonAvatar::PersonAvatar(const QJsonObject& person, int radius, QWidget* parent)
    : QWidget(parent), radius_(radius) {
    setFixedSize(2 * radius, 2 * radius);
    const QJsonValue name = person.value(QStringLiteral("name"));
    const QString nameText = name.isString() ? name.toString() : QString();
    setAccessibleName(nameText);

    const QJsonValue photo = person.value(QStringLiteral("photo_url"));
    if (photo.isString() && !photo.toString().isEmpty()) {
        const auto address = api().photoUrl(photo.toString(), true);
        if (address) photoAddress_ = QUrl(*address);
        // Only a web address is fetched; no token goes with it.
        const QString scheme = photoAddress_.scheme();
        if (photoAddress_.isValid() &&
            (scheme == QLatin1String("https") || scheme == QLatin1String("http"))) {
            if (QImage* cached = photoCache().object(photoAddress_.toString()))
                photo_ = *cached;
            else
                fetchPhoto(photoAddress_);
        }
        return;  // a photo avatar never shows a letter, even while it loads
    }
    const QString first = firstGrapheme(nameText.trimmed()).toUpper();
    letter_ = first.isEmpty() ? QStringLiteral("?") : first;
}

QCoro::Task<> PersonAvatar::fetchPhoto(QUrl address) {
    QPointer<PersonAvatar> self(this);
    QNetworkRequest request(address);
    request.setTransferTimeout(photoTransferLimitMs);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        api().network().get(request), [](QNetworkReply* r) { r->deleteLater(); });
    if (!reply->isFinished()) co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!self || reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return;
    QImage image = QImage::fromData(reply->readAll());
    if (image.isNull()) co_return;
    photoCache().insert(address.toString(), new QImage(image));
    photo_ = std::move(image);
    update();
    Q_EMIT photoLoaded();
}

void PersonAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 2 * radius_, 2 * radius_);
    const QColor accent = accentColor();
    if (photo_.isNull()) {
        paintLetterCircle(p, box, letter_, 0.8, accent, colorWithOpacity(accent, 0.14));
        return;
    }
    QPainterPath circle;
    circle.addEllipse(box);
    p.setClipPath(circle);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Cover the circle, cutting the longer side evenly.
    const QSizeF size = QSizeF(photo_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                        size.width(), size.height());
    p.drawImage(target, photo_);
}

}  // namespace zamo
