#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class ThemeLabel;

// The owner asks for another login phone: support calls the current number, then makes the
// change. While a request waits only its card shows; otherwise the form, with the fee box
// when the service charges one.
class PhoneChangePage : public QWidget {
    Q_OBJECT
public:
    explicit PhoneChangePage(QWidget* parent = nullptr);
    const std::optional<QJsonObject>& status() const { return status_; }

    QCoro::Task<> loadPhoneChange();
    QCoro::Task<> ask();
    QCoro::Task<> cancelRequest();

private:
    void render();
    void copyPayToNumber();

    std::optional<QJsonObject> status_;
    bool busy_ = false;
    QWidget* loading_;
    QWidget* waiting_;
    ThemeLabel* waitingLine_;
    QWidget* form_;
    ThemeLabel* doneLine_;
    QWidget* feeBox_;
    ThemeLabel* fee_;
    ThemeLabel* payTo_;
    QPushButton* copy_;
    QLineEdit* phone_;
    QLineEdit* password_;
    QLineEdit* reference_;
    QPushButton* askButton_;
};

}  // namespace zamo
