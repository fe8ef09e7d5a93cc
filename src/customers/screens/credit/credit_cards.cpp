/*
 * Paints the rounded card that figures sit on, filled with the brand gradient or the plain card
 * colour, and makes the labels whose colour is fixed through their palette.
 */
#include "customers/screens/credit/credit_cards.h"

#include <QLabel>
#include <QPainter>

#include "core/theme/theme_controller.h"

namespace zamo {

FigureCard::FigureCard(bool onGradient, QWidget* parent) : QWidget(parent), gradient_(onGradient) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void FigureCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it stays sharp and inside
    // the widget: a width of 100 is drawn from 0.5 to 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (gradient_) {
        p.setPen(Qt::NoPen);
        p.setBrush(brandGradient(r));
    } else {
        p.setPen(QPen(lineColor(), 1));
        p.setBrush(cardColor());
    }
    p.drawRoundedRect(r, 24, 24);
}

// Changes WindowText on a copy of the label's palette, so its other colours stay.
void setLabelColor(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* onGradientLabel(const QString& objectName, const QString& text, double opacity, int px,
                        int weight) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    label->setFont(f);
    label->setWordWrap(true);
    setLabelColor(label, colorWithOpacity(Qt::white, opacity));
    return label;
}

}  // namespace zamo
