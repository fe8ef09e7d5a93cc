#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace zamo {

class HomeContext;
class PaymentCard;

// The Inbox tab: the owner's questions about undeclared accounts, the payments waiting for a
// decision with the server's hints, and every action on them. It keeps nothing of its own:
// it draws the shell's inbox state, and polls it again after each action.
class PaymentsInbox : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsInbox(HomeContext& home, QWidget* parent = nullptr);
    ~PaymentsInbox() override;

    // The clock of the "min ago" texts; tests turn it by hand. Empty: the system clock.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // The pull to refresh, "Refresh" and F5: the account questions, then the inbox.
    QCoro::Task<> refresh();
    QCoro::Task<> answerUnknownAccount(QJsonObject account, bool mine);
    QCoro::Task<> confirmOrderPayment(QJsonObject payment, QJsonObject hint);
    QCoro::Task<> openPaymentToSale(QJsonObject payment);
    QCoro::Task<> markNotSale(QJsonObject payment);
    QCoro::Task<> openNotSaleList();

    // Draws the shell's state when it differs from what is drawn; else only the times move.
    void render();
    // Builds the list afresh from the shell's state, whatever is drawn.
    void rebuild();
    // How many times the list was built afresh.
    int buildCount() const { return builds_; }
    QList<PaymentCard*> cards() const { return cards_; }

Q_SIGNALS:
    // After each action, once the inbox was polled again (or the action ended without it).
    void actionEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* questionCard(const QJsonObject& account);
    QWidget* paymentCard(const QJsonObject& payment, const QList<QJsonObject>& hints, bool owner,
                         const QDateTime& at);
    QCoro::Task<> pollAfterAction();
    // POSTs an action; a failure is shown, ends the action and gives nothing.
    QCoro::Task<std::optional<QJsonValue>> postAction(QString path, QJsonObject body);

    HomeContext& home_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // What the list shows now: a poll with the same answer leaves it alone.
    QList<QJsonObject> drawnPayments_;
    QJsonObject drawnHints_;
    QList<QJsonObject> drawnAccounts_;
    bool drawnOnce_ = false;
    qint64 drawnMinute_ = 0;
    int builds_ = 0;
    QList<PaymentCard*> cards_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
