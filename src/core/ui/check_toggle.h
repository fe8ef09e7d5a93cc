#pragma once

#include <QAbstractButton>

namespace zamo {

// A 20 px tick box that keeps its own state for as long as it is shown; a tap
// flips it (`toggled` tells).
class CheckToggle : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int boxSize = 20;
    explicit CheckToggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {boxSize, boxSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zamo
