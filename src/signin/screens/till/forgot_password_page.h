#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class NewPasswordFields;

// An owner who forgot the password sets a new one: a 6-digit code through the service's
// Telegram bot, or, without a connected Telegram, the way to support. A successful reset signs
// the owner in; the page then closes itself.
class ForgotPasswordPage : public QWidget {
    Q_OBJECT
public:
    enum Step { PhoneStep = 0, CodeSent = 1, TelegramNotConnected = 2 };

    explicit ForgotPasswordPage(QString phone, QWidget* parent = nullptr);

    QCoro::Task<> requestResetCode();
    QCoro::Task<> resetOwnerPassword();

    int step() const { return step_; }
    bool isBusy() const { return busy_; }
    std::optional<QString> error() const { return error_; }
    bool passwordWasReset() const { return reset_; }

Q_SIGNALS:
    void passwordReset();

private:
    void render();
    void leave();

    int step_ = PhoneStep;
    bool busy_ = false;
    bool reset_ = false;
    QJsonObject reply_;
    std::optional<QString> error_;

    QWidget* phoneStep_;
    QWidget* codeStep_;
    QWidget* supportStep_;
    QLineEdit* phone_;
    QLineEdit* code_;
    NewPasswordFields* passwords_;
    QLabel* sentText_;
    QPushButton* sendAgain_;
    QPushButton* callSupport_;
    QPushButton* openBot_;
    QLabel* errorLine_;
    QPushButton* main_;
};

// Opens the page over the calling screen with the phone typed there. A server address, when
// given, is applied first (not saved) once it passes the same check as at till set-up. True
// only when the owner was signed in with a new password.
QCoro::Task<bool> openForgotPassword(QWidget* context, QString phone, QString address = {});

}  // namespace zamo
