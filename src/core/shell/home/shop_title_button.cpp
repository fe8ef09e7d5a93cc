/*
 * Paints a one-line title: a glyph in the accent colour, the shop name, and an arrow when the shop
 * can be switched. setShop stores the three values, and both the size hint and the painting work
 * from them. The widths in sizeHint and paintEvent must therefore change together.
 */
#include "core/shell/home/shop_title_button.h"

#include <QPainter>

#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/icons.h"

namespace zamo {

ShopTitleButton::ShopTitleButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("shopTitle"));
    setFocusPolicy(Qt::TabFocus);
}

void ShopTitleButton::setShop(const QString& name, const QString& glyph, bool switchable) {
    name_ = name;
    glyph_ = glyph;
    switchable_ = switchable;
    setText(name);
    setAccessibleName(name);
    // When there is nothing to switch to, the disabled button takes no clicks or focus and acts as
    // a plain label.
    setEnabled(switchable);
    setCursor(switchable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateGeometry();
    update();
}

QSize ShopTitleButton::sizeHint() const {
    const QFontMetrics fm(pixelFont(font(), 19, 800));
    // A 100 px name with the arrow asks for 22 + 8 + 100 + 26 + 4 = 160.
    return {22 + 8 + fm.horizontalAdvance(name_) + (switchable_ ? 26 : 0) + 4, 40};
}

QSize ShopTitleButton::minimumSizeHint() const {
    return {80, 40};
}

void ShopTitleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont glyphFont = font();
    glyphFont.setPixelSize(20);
    p.setFont(glyphFont);
    p.setPen(accentColor());
    const QRectF icon(0, height() / 2.0 - 11, 22, 22);
    p.drawText(icon, Qt::AlignCenter, glyph_);
    const QFont nameFont = pixelFont(font(), 19, 800);
    p.setFont(nameFont);
    p.setPen(textColor());
    const int expand = switchable_ ? 26 : 0;
    const QRectF text(icon.right() + 8, 0, width() - icon.right() - 8 - expand, height());
    const QString shown =
        QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, int(text.width()));
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (switchable_) {
        // Measured from the elided text, so the arrow follows what is really drawn: a 100 px name
        // puts it at 30 + 100 + 4 = 134.
        const qreal x = text.left() + QFontMetricsF(nameFont).horizontalAdvance(shown) + 4;
        paintIcon(p, QRectF(x, height() / 2.0 - 9, 18, 18), QStringLiteral("expand_more"),
                  mutedTextColor());
    }
}

}  // namespace zamo
