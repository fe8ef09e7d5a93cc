/*
 * Shows a person as a circle, with either a photo clipped to it or one letter. The constructor
 * chooses once: a non-empty `photo_url` string takes the photo path and leaves letter_ empty, and
 * anything else sets letter_. Painting looks only at photo_, so a photo avatar is a tinted circle
 * without a letter until the loader delivers the image.
 */
#include "core/ui/person_avatar.h"

#include <QPainter>
#include <QPainterPath>

#include "core/api/api_session.h"
#include "core/theme/theme_controller.h"
#include "core/ui/initials_avatar.h"
#include "core/ui/thumbnail_loader.h"

namespace zamo {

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
            ThumbnailLoader& loader = ThumbnailLoader::instance();
            photo_ = loader.image(photoAddress_);
            // The loader may already hold the image, and then photoLoaded is not emitted, so a
            // caller checks hasPhoto() first. In any state but Loading there is nothing to wait
            // for and the plain circle stays.
            if (photo_.isNull() && loader.state(photoAddress_) == ThumbnailLoader::State::Loading)
                connect(&loader, &ThumbnailLoader::finished, this, [this](const QUrl& done) {
                    // The loader is shared, so `finished` also arrives for other addresses. Once
                    // photo_ is set, later signals are ignored and photoLoaded is emitted at most
                    // once.
                    if (done != photoAddress_ || !photo_.isNull()) return;
                    photo_ = ThumbnailLoader::instance().image(photoAddress_);
                    if (photo_.isNull()) return;
                    update();
                    Q_EMIT photoLoaded();
                });
        }
        return;  // a photo avatar never shows a letter, even while it loads
    }
    // Trimmed first, so that a leading space does not become the letter.
    const QString first = firstGrapheme(nameText.trimmed()).toUpper();
    letter_ = first.isEmpty() ? QStringLiteral("?") : first;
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
    // With radius 20 the box is 40 by 40; an 80 by 60 photo scales to about 53 by 40 and starts
    // near x = -6.7, so the clip cuts the same width off both sides.
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                        size.width(), size.height());
    p.drawImage(target, photo_);
}

}  // namespace zamo
