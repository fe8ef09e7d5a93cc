/*
 * Draws small line icons as SVG in a colour chosen at run time. A name looks up an outline in a
 * shared table, svgOf wraps that outline in a complete SVG document carrying the colour, and
 * QSvgRenderer paints it into the target rectangle. The pixmap, the two-density QIcon and the
 * widget all end in paintSigninIcon, so they share its rule that an unknown name draws nothing.
 */
#include "signin/ui/signin_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace zamo {

namespace {

// Built on the first call and then shared. The values are only the inner shapes, drawn for the 24
// by 24 viewBox that svgOf adds, so a new outline must fit that square and leave colour and stroke
// to the wrapper.
const QHash<QString, QByteArray>& outlines() {
    static const QHash<QString, QByteArray> icons{
        {"cloud_off",
         R"(<path d="M22.6 17.4A4.5 4.5 0 0 0 18 10h-1.26A8 8 0 0 0 9.2 4.2"/><path d="M5.3 7.3A8 8 0 0 0 9 20h9c.7 0 1.4-.16 2-.45"/><line x1="2" y1="2" x2="22" y2="22"/>)"},
        {"fingerprint",
         R"(<path d="M12 11c0 3.5-.8 6.6-2.2 9"/><path d="M8.5 8.8A4 4 0 0 1 16 11c0 1.5-.1 3-.4 4.4"/><path d="M14.6 18.6c-.3 1-.7 1.9-1.1 2.8"/><path d="M4.5 16.5c.5-1.7.5-3.5.5-5.5a7 7 0 0 1 11.4-5.4"/><path d="M19 9.5c.4 1 .6 2.2.5 3.5 0 1.4-.1 2.7-.3 4"/><path d="M6.7 20c.8-1.6 1.3-3.3 1.3-5.2V11"/><path d="M2.5 12.5V11a9.5 9.5 0 0 1 2.3-6.2"/><path d="M7.5 3.2A9.5 9.5 0 0 1 21.2 8"/>)"},
        {"admin",
         R"(<path d="M12 2l8 3v6c0 5-3.4 9.4-8 11-4.6-1.6-8-6-8-11V5z"/><circle cx="12" cy="10" r="2.6"/><path d="M7.8 17a4.6 4.6 0 0 1 8.4 0"/>)"},
        {"chevron_right", R"(<polyline points="9 6 15 12 9 18"/>)"},
        {"phone",
         R"(<rect x="6" y="2" width="12" height="20" rx="2.5"/><line x1="11" y1="18" x2="13" y2="18"/>)"},
        {"lock",
         R"(<rect x="4" y="11" width="16" height="11" rx="2"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/>)"},
        {"key",
         R"(<circle cx="7.5" cy="15.5" r="4.5"/><line x1="10.7" y1="12.3" x2="21" y2="2"/><line x1="16" y1="7" x2="19" y2="10"/><line x1="18.5" y1="4.5" x2="21" y2="7"/>)"},
        {"send",
         R"(<line x1="22" y1="2" x2="11" y2="13"/><polygon points="22 2 15 22 11 13 2 9 22 2"/>)"},
        {"backspace",
         R"(<path d="M21 4H8l-7 8 7 8h13a2 2 0 0 0 2-2V6a2 2 0 0 0-2-2z"/><line x1="18" y1="9" x2="12" y2="15"/><line x1="12" y1="9" x2="18" y2="15"/>)"},
        {"more_vert",
         R"(<circle cx="12" cy="5" r="1"/><circle cx="12" cy="12" r="1"/><circle cx="12" cy="19" r="1"/>)"},
        {"dns",
         R"(<rect x="3" y="3" width="18" height="7" rx="1.5"/><rect x="3" y="14" width="18" height="7" rx="1.5"/><line x1="7" y1="6.5" x2="7.01" y2="6.5"/><line x1="7" y1="17.5" x2="7.01" y2="17.5"/>)"},
        {"arrow_back",
         R"(<line x1="19" y1="12" x2="5" y2="12"/><polyline points="12 19 5 12 12 5"/>)"},
        {"call",
         R"(<path d="M22 16.9v3a2 2 0 0 1-2.2 2 19.8 19.8 0 0 1-8.6-3.1 19.5 19.5 0 0 1-6-6A19.8 19.8 0 0 1 2.1 4.2 2 2 0 0 1 4.1 2h3a2 2 0 0 1 2 1.7c.1.9.4 1.8.7 2.7a2 2 0 0 1-.5 2.1L8 9.8a16 16 0 0 0 6 6l1.3-1.3a2 2 0 0 1 2.1-.4c.9.3 1.8.6 2.7.7a2 2 0 0 1 1.7 2z"/>)"},
        {"logout",
         R"(<path d="M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4"/><polyline points="16 17 21 12 16 7"/><line x1="21" y1="12" x2="9" y2="12"/>)"},
    };
    return icons;
}

// The colour is split in two because "#rrggbb" carries no alpha: a red with alpha 128 becomes
// stroke="#ff0000" with stroke-opacity="0.502". With fill="none" the shapes stay outlines.
QByteArray svgOf(const QByteArray& outline, const QColor& color) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" "
           "stroke=\"" +
           color.name(QColor::HexRgb).toLatin1() + "\" stroke-opacity=\"" +
           QByteArray::number(color.alphaF(), 'f', 3) +
           "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + outline +
           "</svg>";
}

}  // namespace

void paintSigninIcon(QPainter& painter, const QRectF& rect, const QString& name,
                     const QColor& color) {
    // An unknown name leaves the painter's target as it was, so signinIconPixmap then returns a
    // fully transparent pixmap.
    const auto it = outlines().constFind(name);
    if (it == outlines().constEnd()) return;
    QSvgRenderer renderer(svgOf(*it, color));
    renderer.render(&painter, rect);
}

QPixmap signinIconPixmap(const QString& name, const QColor& color, int size,
                         qreal devicePixelRatio) {
    // The pixmap is allocated in device pixels while the painter works in logical ones: size 20 at
    // ratio 2 gives 40 by 40 pixels, still addressed as 0 to 20. The ratio must be set before the
    // painter opens, or the icon would fill only a quarter of the area.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined until it is filled, and the icon covers only part of it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintSigninIcon(p, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

QIcon signinIcon(const QString& name, const QColor& color, int size) {
    QIcon icon;
    // One pixmap for normal and one for double-density screens; QIcon picks the one that suits.
    icon.addPixmap(signinIconPixmap(name, color, size, 1.0));
    icon.addPixmap(signinIconPixmap(name, color, size, 2.0));
    return icon;
}

SigninIconView::SigninIconView(const QString& name, const QColor& color, int iconSize, int boxSize,
                               QColor background, QWidget* parent)
    : QWidget(parent), name_(name), color_(color), iconSize_(iconSize), background_(background) {
    // The box never gets smaller than the icon: icon 22 with box 40 gives 40, and box 0 gives 22.
    const int side = std::max(iconSize, boxSize);
    setFixedSize(side, side);
    // Clicks fall through to the widget underneath, so an icon laid on a button or row does not
    // swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SigninIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (background_.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(background_);
        p.drawRoundedRect(rect(), 12, 12);
    }
    // Centres the icon in the box: 40 wide with an icon of 22 leaves 9 on each side.
    const QRectF box((width() - iconSize_) / 2.0, (height() - iconSize_) / 2.0, iconSize_,
                     iconSize_);
    paintSigninIcon(p, box, name_, color_);
}

}  // namespace zamo
