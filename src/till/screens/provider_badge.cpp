/*
 * Paints a provider's letters on a round tint of its colour. The constructor works out letters and
 * colour once from the provider word, and painting uses only those stored values.
 */
#include "till/screens/provider_badge.h"

#include <QPainter>

#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"

namespace zamo {

ProviderBadge::ProviderBadge(const QString& provider, int size, QWidget* parent)
    : QWidget(parent), letters_(lettersFor(provider)), color_(colorFor(provider)), size_(size) {
    setObjectName(QStringLiteral("providerBadge"));
    setAccessibleName(nameFor(provider));
    setFixedSize(size, size);
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    setFont(f);
}

// An exact, case-sensitive match: "Telebirr" with a capital counts as another provider and gets
// CBE's letters, colour and name.
bool ProviderBadge::isTelebirr(const QString& provider) {
    return provider == QLatin1String("telebirr");
}

QString ProviderBadge::lettersFor(const QString& provider) {
    return isTelebirr(provider) ? QStringLiteral("TB") : QStringLiteral("CBE");
}

QColor ProviderBadge::colorFor(const QString& provider) {
    return isTelebirr(provider) ? telebirrColor() : cbeColor();
}

QString ProviderBadge::nameFor(const QString& provider) {
    return isTelebirr(provider) ? zamo::tr("Telebirr") : zamo::tr("CBE");
}

void ProviderBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colorWithOpacity(color_, 0.12));
    // Centres the largest circle that fits: in a 36 by 50 area the side is 36 and the top edge 7.
    const int side = std::min(width(), height());
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.drawEllipse(circle);
    // The letters take the full colour, over the disc's 12 percent of it.
    p.setPen(color_);
    p.drawText(circle, Qt::AlignCenter, letters_);
}

}  // namespace zamo
