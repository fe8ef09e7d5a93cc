#pragma once

#include <QWidget>

namespace zamo {

// The first screen of a device that is connected to no business: what the
// service does and every way in. The logo hides the operators' entrance.
class WelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
};

}  // namespace zamo
