#pragma once

#include <QWidget>

class QLabel;

namespace zamo {

// A card of figures: on the brand gradient, or plain on the card colour with a thin border;
// corners of radius 24. Its texts are laid out on it by the page.
class FigureCard : public QWidget {
    Q_OBJECT
public:
    explicit FigureCard(bool onGradient, QWidget* parent = nullptr);
    bool onGradient() const { return gradient_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool gradient_;
};

// White text on the gradient at an opacity (1 for figures), of `px` and `weight`.
QLabel* onGradientLabel(const QString& objectName, const QString& text, double opacity, int px,
                        int weight);
// A label in a fixed colour of the theme's palette, as a figure card's plain side needs.
void setLabelColor(QLabel* label, const QColor& colour);

}  // namespace zamo
