#pragma once

#include <QCoroTask>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace zamo {

// "Connect this phone to your business": the owner signs in once with phone and password,
// and the till keeps the server address and the business. Nobody is signed in by it.
class TillSetupPage : public QWidget {
    Q_OBJECT
public:
    explicit TillSetupPage(QWidget* parent = nullptr);

    QCoro::Task<> connectTill();
    QCoro::Task<> forgotPassword();
    bool isBusy() const { return busy_; }

private:
    void render();

    bool busy_ = false;
    QLineEdit* phone_;
    QLineEdit* password_;
    QLineEdit* server_;
    QToolButton* serverToggle_;
    QPushButton* connect_;
};

}  // namespace zamo
