#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "till/sale/sale_builder_model.h"

class QPushButton;
class QVBoxLayout;

namespace zamo {

class HomeContext;
class PaymentAmountPanel;
class SaleBuilderPanel;

// What one waiting payment was for: a sale (who served, what the customer had) or a tip for
// one person. Closes with the server's reply after either, with nothing when closed.
class PaymentToSaleSheet : public QDialog {
    Q_OBJECT
public:
    PaymentToSaleSheet(QJsonObject payment, QList<StaffMember> staff, QList<CatalogItem> items,
                       QWidget* parent = nullptr);
    ~PaymentToSaleSheet() override;

    // POST /inbox/{id}/assign with the person, the lines and the customer when chosen.
    QCoro::Task<> assignAsSale();
    // Asks who gets the whole payment as a tip, then assigns it so.
    QCoro::Task<> assignAsTipOnly();
    // A dialog of the staff, each with their picture and name; their id, or none.
    static QCoro::Task<std::optional<qint64>> pickTipReceiver(QWidget* parent,
                                                              QList<StaffMember> staff,
                                                              qint64 amountSantim);
    // Forgets the customer chosen for the sale.
    void clearAssignCustomer();
    // The shell the customer picker opens over; the customer row shows once it is set and
    // the picker exists.
    void setHome(HomeContext* home);
    // The customer row: the picker, whose choice becomes the sale's customer.
    QCoro::Task<> chooseAssignCustomer();
    const std::optional<QJsonObject>& customer() const { return customer_; }
    // Gets the reply of an assignment that ended after the sheet had closed.
    void setLateReply(std::function<void(const QJsonObject&)> lateReply) {
        lateReply_ = std::move(lateReply);
    }

    const std::optional<QJsonObject>& reply() const { return reply_; }
    bool isSaving() const { return saving_; }
    const std::optional<SaleSelection>& selection() const { return selection_; }
    SaleBuilderPanel* builder() const { return builder_; }
    PaymentAmountPanel* amountPanel() const { return panel_; }
    QPushButton* tipButton() const { return tip_; }

Q_SIGNALS:
    // After each assignment request, in every outcome.
    void assignEnded();

private:
    void render();
    void redrawCustomer();
    // `sold` is the cart a sale records, counted toward item use once the server has it.
    QCoro::Task<> send(QJsonObject body, Cart sold = {});

    QJsonObject payment_;
    QList<StaffMember> staff_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<SaleSelection> selection_;
    qint64 bill_ = 0;
    bool saving_ = false;
    std::optional<QJsonObject> customer_;
    HomeContext* home_ = nullptr;
    QVBoxLayout* customerHost_ = nullptr;
    QWidget* customerRow_ = nullptr;
    std::optional<QJsonObject> reply_;
    std::function<void(const QJsonObject&)> lateReply_;
    SaleBuilderPanel* builder_;
    PaymentAmountPanel* panel_;
    QPushButton* tip_;
};

}  // namespace zamo
