#pragma once

#include <QCoroTask>
#include <QDialog>
#include <chrono>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace zamo {

class BusySpinner;

// "Confirm your phone with Telegram": starts a confirmation on the server, sends the person to
// the bot, and waits until the server has seen the phone shared there. It has no time limit of
// its own: the server decides how long a confirmation lives, and the first poll that fails ends
// the waiting.
class TelegramConfirmDialog : public QDialog {
    Q_OBJECT
public:
    // The answer that asks for an SMS code instead.
    static inline const QString smsAnswer = QStringLiteral("sms");

    explicit TelegramConfirmDialog(bool smsAllowed, QWidget* parent = nullptr);

    // What it closed with: the confirmation token, smsAnswer, or nothing (cancelled).
    std::optional<QString> answer() const { return answer_; }

    // The waits, shortened by tests.
    std::chrono::milliseconds pollInterval{2500};
    std::chrono::milliseconds closeDelay{900};

    const QTimer* pollTimer() const { return pollTimer_; }
    QString token() const { return token_; }

    // Every way of closing ends the waiting.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> start();
    QCoro::Task<> poll();
    void stopWaiting();
    void render();

    std::optional<QString> answer_;
    bool started_ = false;
    QString token_;
    QString botLink_;
    QString confirmedPhone_;
    std::optional<QString> error_;
    // Once a poll failed, or the dialog closed, nothing polls again and nothing an earlier poll
    // still brings changes the answer.
    bool stopped_ = false;

    QTimer* pollTimer_;
    QTimer* closeTimer_;
    QPushButton* openTelegram_;
    QWidget* tick_;
    QLabel* status_;
    QWidget* waiting_;
    BusySpinner* spinner_;
};

// Opens the dialog over `parent` and waits for it: the token once the phone is confirmed,
// "sms" when the person chose an SMS code (offered only when smsAllowed), nothing when they
// cancelled.
QCoro::Task<std::optional<QString>> confirmPhoneWithTelegram(QWidget* parent, bool smsAllowed);

}  // namespace zamo
