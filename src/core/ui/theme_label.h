#pragma once

#include <QColor>
#include <QLabel>
#include <functional>

namespace zamo {

// A plain-text label whose colour is read from the theme each time it paints,
// so a change of theme recolours it without rebuilding the screen.
class ThemeLabel : public QLabel {
    Q_OBJECT
public:
    using ColorFn = std::function<QColor()>;
    ThemeLabel(const QString& text, ColorFn color, QWidget* parent = nullptr);
    // A font of `pixelSize` px and `weight` (400 regular, 700 bold, 800 extra bold).
    void setTextStyle(int pixelSize, int weight);
    QColor currentColor() const { return color_(); }
    void setColorFn(ColorFn color) {
        color_ = std::move(color);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorFn color_;
};

// A named, word-wrapped label in a theme colour, of `px` pixels and `weight`.
ThemeLabel* themeLabel(const QString& objectName, const QString& text, ThemeLabel::ColorFn color,
                       int px, int weight);

}  // namespace zamo
