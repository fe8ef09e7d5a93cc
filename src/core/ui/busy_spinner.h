#pragma once

#include <QWidget>

class QTimer;

namespace zamo {

// A small turning arc for "working on it".
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size = 36, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    int angle_ = 0;
};

}  // namespace zamo
