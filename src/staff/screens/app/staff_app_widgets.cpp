/*
 * Paints a star rating and a one-pixel divider, and assembles the cards, list rows and refresh
 * button used by the staff app's tabs. The factory functions return new widgets without a parent,
 * so the caller has to place them in a layout or otherwise take ownership. The two painted widgets
 * read their colour while painting, so a repaint picks up a changed theme.
 */
#include "staff/screens/app/staff_app_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"

namespace zamo {

StarRow::StarRow(int filled, int size, QWidget* parent)
    : QWidget(parent), filled_(filled), size_(size) {
    setObjectName(QStringLiteral("starRow"));
    setFixedSize(sizeHint());
    setAccessibleName(zamo::tr("{n} of 5 stars", {{"n", filled}}));
}

// Five stars and four gaps of 2: size 18 gives 98 by 18. paintEvent() steps by the same size_ + 2,
// putting the centres at 9, 29, 49, 69 and 89.
QSize StarRow::sizeHint() const {
    return {size_ * 5 + 2 * 4, size_};
}

void StarRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = currentPalette().highlight;
    for (int j = 0; j < 5; ++j) {
        const QPointF centre(j * (size_ + 2) + size_ / 2.0, size_ / 2.0);
        const qreal outer = size_ * 0.48;
        const qreal inner = outer * 0.45;
        QPainterPath star;
        // Ten points 36 degrees apart, beginning straight up because y grows downwards. Even
        // points are tips and odd ones notches, at radii of 8.64 and about 3.89 for size 18.
        for (int k = 0; k < 10; ++k) {
            const qreal r = k % 2 ? inner : outer;
            const qreal a = -M_PI / 2 + k * M_PI / 5;
            const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
            k ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        // The count is not clamped: 0 outlines all five stars, 5 or more fills them all.
        if (j < filled_) {
            p.fillPath(star, colour);
        } else {
            p.setPen(QPen(colour, 1.4));
            p.drawPath(star);
        }
    }
}

namespace {
class ThinLine : public QWidget {
public:
    ThinLine() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), lineColor()); }
};
}  // namespace

QWidget* thinLine() {
    return new ThinLine;
}

AppCard* columnCard(const QString& objectName, QVBoxLayout** column, int spacing) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    // The card's own padding surrounds the column, so margins here would add to it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    auto* card = new AppCard(body);
    card->setObjectName(objectName);
    card->setPadding(14);
    *column = layout;
    return card;
}

QWidget* listRow(QWidget* leading, const QString& title, const QString& subtitle, QWidget* trailing,
                 std::function<QColor()> subtitleColor) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    if (leading) line->addWidget(leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themeLabel(QStringLiteral("rowTitle"), title, textColor, 15, 600));
    // Without a subtitle no label is made, so the row keeps no blank second line.
    if (!subtitle.isEmpty())
        texts->addWidget(themeLabel(QStringLiteral("rowSubtitle"), subtitle,
                                    subtitleColor ? subtitleColor : mutedTextColor, 13, 400));
    line->addLayout(texts, 1);
    if (trailing) line->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
    return row;
}

QWidget* refreshButton(const QString& objectName, std::function<void()> refresh) {
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setProperty("kind", "text");
    button->setIcon(icon(QStringLiteral("refresh"), mutedTextColor(), 20));
    // The button shows only an icon, so its meaning in words comes from here and the accessible
    // name.
    button->setToolTip(zamo::tr("Refresh"));
    button->setAccessibleName(zamo::tr("Refresh"));
    button->setShortcut(QKeySequence::Refresh);
    button->setCursor(Qt::PointingHandCursor);
    // The handler keeps its own copy of refresh, so whatever that refers to must outlive the
    // button. It must not be empty, as calling an empty std::function throws.
    QObject::connect(button, &QPushButton::clicked, button, [refresh] { refresh(); });
    return button;
}

}  // namespace zamo
