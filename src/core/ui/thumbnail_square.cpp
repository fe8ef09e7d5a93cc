/*
 * Shows one picture in a fixed, rounded square. The constructor settles the address and asks the
 * loader for it; each paint asks again, so a picture that has since left the loader's cache or
 * queue is fetched anew when the square is painted.
 */
#include "core/ui/thumbnail_square.h"

#include <QPainter>
#include <QPainterPath>

#include "core/api/api_session.h"
#include "core/theme/theme_controller.h"
#include "core/ui/icons.h"
#include "core/ui/thumbnail_loader.h"

namespace zamo {

QColor placeholderColor() {
    return lineColor();
}

ThumbnailSquare::ThumbnailSquare(const QString& path, int side, int radius,
                                 const QString& placeholderIcon, QWidget* parent)
    : QWidget(parent), radius_(radius), placeholderIcon_(placeholderIcon) {
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    if (!path.isEmpty()) {
        // Text starting with "http" is used as it stands. A path for which photoUrl() has no value
        // gives an empty address, which is then treated as no picture, icon included.
        address_ = path.startsWith(QLatin1String("http"))
                       ? QUrl(path)
                       : QUrl(api().photoUrl(path, true).value_or(QString()));
        ThumbnailLoader::instance().repaintWhenLoaded(this, address_);
    }
}

bool ThumbnailSquare::hasPicture() const {
    return !address_.isEmpty() &&
           ThumbnailLoader::instance().state(address_) == ThumbnailLoader::State::Ready;
}

void ThumbnailSquare::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    // The clip rounds the corners and also cuts off what drawImageCovering() draws outside the
    // square.
    p.setClipPath(clip);
    const QImage image =
        address_.isEmpty() ? QImage() : ThumbnailLoader::instance().image(address_);
    if (image.isNull()) {
        p.fillRect(rect(), placeholderColor());
        // The icon stands for "no picture"; one that failed to load leaves the square empty.
        if (!placeholderIcon_.isEmpty() && address_.isEmpty()) {
            // Half the shorter side, centred: a 48 px square gets a 24 px icon at (12, 12).
            const int icon = std::min(width(), height()) / 2;
            paintIcon(p, QRect((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                      placeholderIcon_, mutedTextColor());
        }
        return;
    }
    drawImageCovering(p, QRectF(rect()), image);
}

void drawImageCovering(QPainter& painter, const QRectF& box, const QImage& image) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400 x 200 image in a 48 x 48 box grows to 96 x 48 and starts at x = -24, so 24 px hang
    // over on the left and on the right.
    const QSizeF fill = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(
        QRectF(box.x() + (box.width() - fill.width()) / 2,
               box.y() + (box.height() - fill.height()) / 2, fill.width(), fill.height()),
        image);
}

}  // namespace zamo
