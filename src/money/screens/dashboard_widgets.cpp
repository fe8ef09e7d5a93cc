#include "money/screens/dashboard_widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>

#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/person_avatar.h"

namespace zamo {

QColor strongTextColor() {
    return textColor();
}

QColor mutedColor() {
    return mutedTextColor();
}

QColor trackColor() {
    return pageColor();
}

QColor emptyTrackColor() {
    return lineColor();
}

FitLabel::FitLabel(const QString& text, int pixelSize, int weight, QColor color, QWidget* parent)
    : QLabel(text, parent), pixelSize_(pixelSize) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumHeight(QFontMetrics(f).height());
}

QSize FitLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void FitLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void FitLabel::fit() {
    QFont f = font();
    int size = pixelSize_;
    f.setPixelSize(size);
    while (size > 9 && QFontMetrics(f).horizontalAdvance(text()) > width()) {
        f.setPixelSize(--size);
    }
    if (f.pixelSize() != font().pixelSize()) setFont(f);
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& brush) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, brush);
}

QLabel* fixedColorLabel(const QString& objectName, const QString& text, const QColor& color, int px,
                        int weight) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

ThemeLabel* moneyLabel(const QString& objectName, const QString& text, ThemeLabel::ColorFn color,
                       int px, int weight, bool wrap) {
    ThemeLabel* label = themeLabel(objectName, text, std::move(color), px, weight);
    label->setWordWrap(wrap);
    return label;
}

FillBar::FillBar(int permille, QColor fill, QColor track, int height, int radius, QWidget* parent)
    : QWidget(parent),
      permille_(std::clamp(permille, 0, 1000)),
      fill_(fill),
      track_(track),
      radius_(radius) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    markDecorative(this);
}

void FillBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF all = rect();
    fillRounded(p, all, radius_, track_);
    if (permille_ <= 0) return;
    QPainterPath track;
    track.addRoundedRect(all, radius_, radius_);
    p.setClipPath(track);
    p.fillRect(QRectF(0, 0, all.width() * permille_ / 1000.0, all.height()), fill_);
}

CornerBadge::CornerBadge(int size, QColor fill, const QString& text, const QString& iconName,
                         QColor ink, QWidget* parent)
    : QWidget(parent), fill_(fill), text_(text), icon_(iconName), ink_(ink) {
    setFixedSize(size, size);
    markDecorative(this);
}

void CornerBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(fill_);
    p.drawEllipse(r);
    if (!icon_.isEmpty()) paintIcon(p, r.adjusted(3, 3, -3, -3), icon_, ink_);
    if (text_.isEmpty()) return;
    QFont f = font();
    f.setPixelSize(std::max(8, height() / 2));
    f.setWeight(QFont::ExtraBold);
    p.setFont(f);
    p.setPen(ink_);
    p.drawText(r, Qt::AlignCenter, text_);
}

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    markDecorative(this);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), lineColor());
}

QWidget* badgedAvatar(const QJsonObject& person, int radius, CornerBadge* badge, bool upperLeft) {
    auto* box = new QWidget;
    const int d = 2 * radius;
    const int room = badge->width() / 3;
    box->setFixedSize(d + room, d + room);
    auto* avatar = new PersonAvatar(person, radius, box);
    avatar->setGeometry(upperLeft ? room : 0, upperLeft ? room : 0, d, d);
    badge->setParent(box);
    badge->move(upperLeft ? 0 : box->width() - badge->width(),
                upperLeft ? 0 : box->height() - badge->height());
    badge->raise();
    return box;
}

}  // namespace zamo
