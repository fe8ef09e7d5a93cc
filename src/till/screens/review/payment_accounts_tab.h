#pragma once

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

#include "till/review/payment_account.h"

class QVBoxLayout;

namespace zamo {

// "Telebirr · …3344": how a listed account names its provider and number.
QString accountSubtitle(const PaymentAccount& account);

// The shop's receiving accounts: a line on what they are for (or what to do when there are
// none), a row per active account with its provider's mark and a Remove button, and "Add
// account". The staff hub shows it as its Payments tab; until then it is the accounts
// section's page.
class PaymentAccountsTab : public QWidget {
    Q_OBJECT
public:
    explicit PaymentAccountsTab(QWidget* parent = nullptr);
    // As the staff hub's payments tab: the hub loads its lists together and hands the active
    // accounts over (showAccounts); the tab's reloads run the hub's load.
    using TeamLoad = std::function<QCoro::Task<>()>;
    explicit PaymentAccountsTab(TeamLoad hubLoad, QWidget* parent = nullptr);
    void showAccounts(QList<PaymentAccount> accounts);
    ~PaymentAccountsTab() override;

    // GET /accounts, keeping the active ones; a failure is shown and keeps the list. Runs when
    // the tab opens and after every successful change.
    QCoro::Task<> reload();
    QCoro::Task<> addAccount();
    QCoro::Task<> removeAccount(PaymentAccount account);

    const QList<PaymentAccount>& accounts() const { return accounts_; }

Q_SIGNALS:
    // After each reload, in every outcome.
    void loaded();
    // After an add or a remove ended, in every outcome.
    void actionEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    QWidget* accountRow(const PaymentAccount& account);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QList<PaymentAccount> accounts_;
    TeamLoad hubLoad_;
    bool adding_ = false;
    QSet<qint64> removing_;  // ids whose removal runs
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

}  // namespace zamo
