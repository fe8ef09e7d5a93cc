#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>

namespace zamo {

// The payments inbox of the home shell: the payments waiting for a decision,
// the server's matching hints for them and the receiving accounts the owner
// has not declared. Only these polls write them; screens read them and poll
// again after every action on a payment.
class InboxPoller : public QObject {
    Q_OBJECT
public:
    // supportModeAtStart: whether an operator's support visit was on when the
    // shell opened. A poll does nothing once that no longer holds.
    explicit InboxPoller(bool supportModeAtStart, QObject* parent = nullptr);

    // Who asked for a poll. A timer tick while a poll is under way is skipped;
    // a request (after an action, a page closing) runs once more after it, so
    // it sees the server's state after the action.
    enum class Trigger { Timer, Request };

    QCoro::Task<> pollInbox(Trigger trigger = Trigger::Request);
    QCoro::Task<> pollInboxHints();
    QCoro::Task<> pollUnknownAccounts();

    const QList<QJsonObject>& waitingPayments() const { return payments_; }
    const QJsonObject& inboxHints() const { return hints_; }
    const QList<QJsonObject>& unknownAccounts() const { return unknown_; }
    bool inboxPollRunning() const { return inboxInFlight_; }
    bool modeMatches() const;

Q_SIGNALS:
    void paymentsChanged();
    void hintsChanged();
    void unknownAccountsChanged();
    // A payment showed up that the previous reply did not hold.
    void newPaymentArrived();
    // The server refused the till's token on the inbox poll.
    void unauthorised();
    // A poll succeeded: the server is reachable, the offline queue may go.
    void inboxPolled();

private:
    QCoro::Task<> pollInboxOnce();

    bool supportModeAtStart_;
    QList<QJsonObject> payments_;
    QJsonObject hints_;
    QList<QJsonObject> unknown_;
    bool polledOnce_ = false;
    bool inboxInFlight_ = false;
    bool inboxAgain_ = false;
};

}  // namespace zamo
