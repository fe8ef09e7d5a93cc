#include "core/ui/logo_mark.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "core/theme/theme_controller.h"

namespace zamo {

namespace {

// The first letter of the product's Amharic name, ዛ, as the bold Noto Sans Ethiopic face draws
// it: its outline in the face's units (1000 to the em, y up from the baseline), its advance and
// the face's ascent and descent, which place it the way a line of text would.
constexpr qreal kLetterOutline[][2] = {{377, 0},   {377, 312}, {228, 312}, {228, 161},
                                       {80, 161},  {80, 714},  {228, 714}, {228, 430},
                                       {377, 430}, {377, 714}, {525, 714}, {525, 0}};
constexpr qreal kLetterAdvance = 605, kFaceAscent = 1069, kFaceDescent = 293, kUnitsPerEm = 1000;

// The letter at `px` pixels to the em, centred in `box` as a line of text is; its straight edges
// on whole device pixels, as a hinted face would put them.
QPainterPath logoLetterPath(const QRectF& box, qreal px, qreal dpr) {
    const qreal scale = px / kUnitsPerEm;
    const qreal ascent = std::round(kFaceAscent * scale),
                descent = std::round(kFaceDescent * scale);
    const qreal left = box.left() + (box.width() - kLetterAdvance * scale) / 2;
    const qreal baseline = box.top() + (box.height() - (ascent + descent)) / 2 + ascent;
    auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
    QPainterPath path;
    for (const auto& point : kLetterOutline) {
        const QPointF at(snap(left + point[0] * scale), snap(baseline - point[1] * scale));
        if (path.elementCount() == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

// One pass of a box blur over the alpha channel, along rows or columns. The pixels are reached
// through one pointer: QImage::scanLine() on a non-const image checks for sharing on every call,
// which cost more than the blur itself on the first frame.
void boxBlurAlpha(QImage& img, int radius, bool horizontal) {
    if (radius < 1) return;
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    auto* bits = reinterpret_cast<QRgb*>(img.bits());
    const qsizetype stride = img.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype lineStep = horizontal ? stride : 1, pixelStep = horizontal ? 1 : stride;
    std::vector<int> src(length);
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        QRgb* first = bits + line * lineStep;
        for (int i = 0; i < length; ++i) src[i] = qAlpha(first[i * pixelStep]);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? src[i] : 0;
        for (int i = 0; i < length; ++i) {
            first[i * pixelStep] = qRgba(0, 0, 0, sum / window);
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= src[out];
            if (in < length) sum += src[in];
        }
    }
}

// A Gaussian shadow of the rounded square: the square's shape in black, blurred
// by three box passes each way, then taken to the wanted opacity.
QImage shadowOf(const QSize& canvas, const QRectF& square, qreal corner, qreal blur, qreal opacity,
                qreal dpr) {
    QImage img(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(colorWithOpacity(Qt::black, opacity));
        p.drawRoundedRect(square, corner, corner);
    }
    // The blur radius as a Gaussian sigma, the way design tools state shadows.
    const qreal sigma = (blur * 0.57735 + 0.5) * dpr;
    const int box = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(img, box, true);
        boxBlurAlpha(img, box, false);
    }
    img.setDevicePixelRatio(dpr);
    return img;
}

void paintLogo(QPainter& p, const QRectF& square, bool inverted, const QSize& canvas, qreal dpr) {
    const qreal s = square.width();
    const QColor accent = accentColor();
    const QColor base = inverted ? QColor(Qt::white) : accent;
    const QColor ink = inverted ? accent : QColor(Qt::white);
    const qreal corner = 0.28 * s;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // 1. The square and its drop shadow (black at 18 %, 0.06 s down, blur 0.2 s).
    p.drawImage(QPointF(0, 0.06 * s), shadowOf(canvas, square, corner, 0.2 * s, 0.18, dpr));
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawRoundedRect(square, corner, corner);

    // 2. The letter, bold at 0.56 s, centred in a line 1.1 times its size: its outline in the
    // bold Ethiopic face, drawn as a shape. As text it cost the first screen a face of its own,
    // loaded and rasterised for this one letter.
    const qreal px = std::max(1, qRound(0.56 * s));
    const qreal line = 1.1 * 0.56 * s;
    const QRectF letterBox(square.left(), square.center().y() - line / 2, s, line);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(logoLetterPath(letterBox, px, dpr));

    // 3. The badge: 0.42 s across, ringed 0.04 s, overhanging the corner by 0.08 s.
    const qreal d = 0.42 * s;
    const QRectF badge(square.right() + 0.08 * s - d, square.bottom() + 0.08 * s - d, d, d);
    const qreal ring = 0.04 * s;
    p.setBrush(inverted ? accent : QColor(Qt::white));
    p.drawEllipse(badge);
    p.setBrush(currentPalette().highlight);
    p.drawEllipse(badge.adjusted(ring, ring, -ring, -ring));

    // A rounded check of 0.27 s in the badge's middle, on the 24-unit grid of
    // the usual check icon.
    const qreal icon = 0.27 * s;
    const QRectF iconBox(badge.center().x() - icon / 2, badge.center().y() - icon / 2, icon, icon);
    auto at = [&](qreal x, qreal y) {
        return QPointF(iconBox.left() + x / 24 * icon, iconBox.top() + y / 24 * icon);
    };
    QPainterPath check;
    check.moveTo(at(4.5, 12.5));
    check.lineTo(at(9.3, 17.2));
    check.lineTo(at(19.5, 7.0));
    QPen pen(Qt::white, std::max(1.0, 2.6 / 24 * icon), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
    p.restore();
}

}  // namespace

int LogoMark::marginFor(int size) {
    return int(std::ceil(0.2 * size));
}

LogoMark::LogoMark(int size, bool inverted, QWidget* parent)
    : QWidget(parent), size_(size), inverted_(inverted) {
    setObjectName(QStringLiteral("logoMark"));
    const int m = marginFor(size);
    setFixedSize(size + 2 * m, size + 2 * m);
    setAccessibleName(QStringLiteral("My Zamo"));
}

QRectF LogoMark::logoRect() const {
    const int m = marginFor(size_);
    return QRectF(m, m, size_, size_);
}

QRectF LogoMark::badgeRect() const {
    const QRectF sq = logoRect();
    const qreal d = 0.42 * size_;
    return QRectF(sq.right() + 0.08 * size_ - d, sq.bottom() + 0.08 * size_ - d, d, d);
}

QImage LogoMark::render(int size, bool inverted, qreal dpr) {
    const int m = marginFor(size);
    const QSize canvas(size + 2 * m, size + 2 * m);
    QImage img(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintLogo(p, QRectF(m, m, size, size), inverted, canvas, dpr);
    return img;
}

void LogoMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintLogo(p, logoRect(), inverted_, size(), devicePixelRatioF());
}

}  // namespace zamo
