#pragma once

#include <QWidget>

namespace zamo {

// A page's header on the brand gradient, its bottom corners rounded; what it
// holds is laid out on it by the page.
class GradientHeader : public QWidget {
public:
    using QWidget::QWidget;
    static constexpr qreal cornerRadius = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zamo
