#pragma once

#include <QColor>
#include <QJsonObject>
#include <QLabel>
#include <QString>

#include "core/ui/theme_label.h"

class QHBoxLayout;
class QPainter;
class QVBoxLayout;

namespace zamo {

// The colours the money cards share: the theme's text, muted text, page and line colours, by their
// use on the cards.
QColor strongTextColor();
QColor mutedColor();
QColor trackColor();
QColor emptyTrackColor();

// A one-line label whose font shrinks until its text fits the width it is given.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    FitLabel(const QString& text, int pixelSize, int weight, QColor color,
             QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    int pixelSize_;
};

// Fills the widget's rectangle with round corners of `radius` (the painter antialiased).
void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& brush);

// A named label of one line in a fixed colour, of `px` pixels and `weight`.
QLabel* fixedColorLabel(const QString& objectName, const QString& text, const QColor& color, int px,
                        int weight);

// A named label of one line (or wrapped) in a theme colour.
ThemeLabel* moneyLabel(const QString& objectName, const QString& text, ThemeLabel::ColorFn color,
                       int px, int weight, bool wrap = false);

// A bar of `permille` / 1000 in `fill` on `track`, `height` high with round ends.
class FillBar : public QWidget {
public:
    FillBar(int permille, QColor fill, QColor track, int height, int radius,
            QWidget* parent = nullptr);
    int permille() const { return permille_; }
    QColor fillColor() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int permille_;
    QColor fill_;
    QColor track_;
    int radius_;
};

// A round badge over a corner of an avatar: a fill, a 2 px white ring and an optional text or
// icon in white; decorative, as the text beside it says the same.
class CornerBadge : public QWidget {
public:
    CornerBadge(int size, QColor fill, const QString& text = {}, const QString& iconName = {},
                QColor ink = Qt::white, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QString text_;
    QString icon_;
    QColor ink_;
};

// A thin line between parts of a card, in the theme's line colour.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A person's avatar with a badge at a corner (true: the upper left, else the lower right).
QWidget* badgedAvatar(const QJsonObject& person, int radius, CornerBadge* badge, bool upperLeft);

}  // namespace zamo
