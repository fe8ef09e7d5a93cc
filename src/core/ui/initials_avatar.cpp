/*
 * Turns a name into at most two letters and paints them on a tinted circle. The constructor works
 * the initials out once through initialsOf, which cuts each word with firstGrapheme. The colour is
 * resolved at each paint instead, so an avatar without its own takes the accent of that moment.
 */
#include "core/ui/initials_avatar.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "core/theme/theme_controller.h"

namespace zamo {

QString firstGrapheme(const QString& text) {
    if (text.isEmpty()) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : text;
}

QString initialsOf(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    QString out;
    // Words past the second are ignored: "corner coffee shop" gives "CC".
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) out += firstGrapheme(words[i]).toUpper();
    return out.isEmpty() ? QStringLiteral("?") : out;
}

void paintLetterCircle(QPainter& p, const QRectF& box, const QString& letters, qreal fraction,
                       const QColor& ink, const QColor& background) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(box);
    if (letters.isEmpty()) return;
    QFont f = p.font();
    // The size follows half the box width: a 40 px box at 0.7 gives 20 * 0.7 = 14 px. The floor of
    // 1 is there because setPixelSize takes only sizes above zero.
    f.setPixelSize(std::max(1, qRound(box.width() / 2 * fraction)));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, letters);
}

InitialsAvatar::InitialsAvatar(const QString& name, int radius, std::optional<QColor> color,
                               QWidget* parent)
    : QWidget(parent), initials_(initialsOf(name)), radius_(radius), color_(color) {
    setFixedSize(2 * radius, 2 * radius);
    setAccessibleName(name);
}

QColor InitialsAvatar::color() const {
    return color_.value_or(accentColor());
}

void InitialsAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor ink = color();
    paintLetterCircle(p, QRectF(0, 0, 2 * radius_, 2 * radius_), initials_, 0.7, ink,
                      colorWithOpacity(ink, 0.14));
}

}  // namespace zamo
