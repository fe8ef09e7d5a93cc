#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace zamo {

class HomeContext;

// One customer: who they are, how they come and spend, their credit, coming bookings, what
// and whom they usually choose and their visits; call, text, sell to, book, open the credit
// ledger, edit or delete them.
class CustomerDetailPage : public QWidget {
    Q_OBJECT
public:
    // withSale: the page offers "New sale" (not when opened from the ledger).
    CustomerDetailPage(HomeContext* home, qint64 customerId, bool withSale,
                       QWidget* parent = nullptr);

    const std::optional<QJsonObject>& customer() const { return reply_; }
    QCoro::Task<> loadCustomer();
    QCoro::Task<> saveCustomer();
    QCoro::Task<> openCustomerCredit();
    QCoro::Task<> bookForCustomer();
    void saleForCustomer();
    void showCustomer(const QJsonObject& reply);
    // The title bar's "Edit", enabled once the record is there.
    QWidget* editAction() const { return edit_; }

Q_SIGNALS:
    void loaded();
    void deleted();

private:
    void render();
    QWidget* buildProfile();

    HomeContext* home_;
    qint64 id_;
    bool withSale_;
    std::optional<QJsonObject> reply_;
    QWidget* edit_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};

// The page over the context's navigator under the customer's name ("Customer" when none is
// known yet); completes when it has closed.
QCoro::Task<> openCustomerDetail(QWidget* context, HomeContext* home, qint64 customerId,
                                 bool withSale, QString name = {});

}  // namespace zamo
