#pragma once

#include <QCoroTask>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace zamo {

class BusySpinner;

// "Sell online": a free seller account for a person without a shop. Opens the home shell of
// the new seller business in place of every page.
class SellerSignupPage : public QWidget {
    Q_OBJECT
public:
    explicit SellerSignupPage(QWidget* parent = nullptr);

    QCoro::Task<> submit();
    bool isBusy() const { return busy_; }
    bool passwordShown() const { return passwordShown_; }

private:
    void render();

    bool busy_ = false;
    bool passwordShown_ = false;
    QLineEdit* name_;
    QLineEdit* storeName_;
    QLineEdit* phone_;
    QLineEdit* password_;
    QToolButton* eye_;
    QLineEdit* area_;
    QPushButton* open_;
    BusySpinner* spinner_;
};

}  // namespace zamo
