#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace zamo {

class CreditRowList;
class HomeContext;

// The shop's credit book: what customers owe in all and what moved this month, and who owes,
// each row opening that customer's ledger; "Give on credit" asks who first.
class CreditBookPage : public QWidget {
    Q_OBJECT
public:
    explicit CreditBookPage(HomeContext* home, QWidget* parent = nullptr);

    QCoro::Task<> loadCreditBook();
    QCoro::Task<> openCreditLedger(QJsonObject customer);
    QCoro::Task<> giveOnCredit();
    // A reply shown as a load would show it; for tests and benchmarks without a server.
    void showBook(const QJsonObject& reply);
    const std::optional<QJsonObject>& book() const { return reply_; }
    CreditRowList* rowList() const { return list_; }

Q_SIGNALS:
    void loaded();

private:
    void render();

    HomeContext* home_;
    std::optional<QJsonObject> reply_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    CreditRowList* list_ = nullptr;
    QPushButton* give_ = nullptr;
};

}  // namespace zamo
