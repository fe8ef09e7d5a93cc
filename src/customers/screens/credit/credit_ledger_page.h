#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "customers/credit/credit_texts.h"

class QVBoxLayout;

namespace zamo {

class CreditRowList;
class HomeContext;

// One customer's credit over a period: the balance now with the limit, the period's figures,
// the bill, and the entries; goods taken and money paid back are added from here, a wrong
// entry removed.
class CreditLedgerPage : public QWidget {
    Q_OBJECT
public:
    CreditLedgerPage(HomeContext* home, qint64 customerId, QString customerName,
                     QWidget* parent = nullptr);

    qint64 customerId() const { return id_; }
    QString customerName() const { return name_; }
    const LedgerPeriod& period() const { return period_; }
    const std::optional<QJsonObject>& ledger() const { return reply_; }
    CreditRowList* rowList() const { return list_; }

    QCoro::Task<> loadCreditLedger();
    void setLedgerMonth(int monthsBack);
    // A period chosen with the date picker (or by a test).
    void setPeriod(const LedgerPeriod& period);
    QCoro::Task<> pickLedgerDates();
    QCoro::Task<> openGiveOnCredit();
    QCoro::Task<> openCreditPayment();
    QCoro::Task<> removeCreditEntry(QJsonObject entry);
    QCoro::Task<> sendCreditBill();
    void showLedger(const QJsonObject& reply);

Q_SIGNALS:
    void loaded();

private:
    void render();
    QWidget* buildBalanceCard();
    QWidget* buildPeriodRow();
    QWidget* buildTotals();

    HomeContext* home_;
    qint64 id_;
    QString name_;
    LedgerPeriod period_;
    std::optional<QJsonObject> reply_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    CreditRowList* list_ = nullptr;
};

// The ledger as a page of its own over the context's navigator, titled with the name, with its
// "Customer" action; completes when it has closed.
QCoro::Task<> openCreditLedgerPage(QWidget* context, HomeContext* home, qint64 customerId,
                                   QString name);

}  // namespace zamo
