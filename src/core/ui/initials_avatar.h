#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace zamo {

// The first user-perceived character (a whole grapheme cluster, so a letter
// keeps its combining marks); empty for an empty text.
QString firstGrapheme(const QString& text);

// Up to two initials: the first character of each of the first two words of
// the name, upper-cased and joined; "?" when the name has no word.
QString initialsOf(const QString& name);

// Paints a round avatar's letters centred in `box`, bold, at `fraction` of the
// radius, over a filled circle.
void paintLetterCircle(QPainter& p, const QRectF& box, const QString& letters, qreal fraction,
                       const QColor& ink, const QColor& background);

// A round avatar with the initials of a name in a colour (the accent unless
// given), on that colour at 14 %.
class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    InitialsAvatar(const QString& name, int radius, std::optional<QColor> color = std::nullopt,
                   QWidget* parent = nullptr);
    QString initials() const { return initials_; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initials_;
    int radius_;
    std::optional<QColor> color_;
};

}  // namespace zamo
