#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

#include "till/payqr/pay_by_qr.h"
#include "till/sale/sale_form_state.h"

class QGridLayout;
class QLineEdit;
class QVBoxLayout;

namespace zamo {

class GrowingTextField;
class HomeContext;
class PaymentAmountPanel;
class PersonChip;
class SaleBuilderPanel;
struct SaleBuilderInputs;
class SegmentedControl;
class ThemeLabel;

// The till's "record a sale": who served and what was sold (the sale builder), the customer,
// how the customer paid (cash, a receipt scanned or typed) and Save; or, in Tip only mode, an
// amount that goes wholly to one person. The New sale tab; the shell builds a fresh one for
// every prefill and every "scan next".
class SaleFormPage : public QWidget {
    Q_OBJECT
public:
    explicit SaleFormPage(HomeContext& home, QWidget* parent = nullptr);
    ~SaleFormPage() override;

    const SaleFormState& state() const { return state_; }

    // Save in the form's mode: the sale, or the tip alone. The notice of a sale saved or queued
    // reaches the shell even when the form was replaced meanwhile.
    QCoro::Task<> save();
    // The receipt dialog; a receipt it returns is checked by previewReceipt.
    QCoro::Task<> scanReceipt();
    // POST /scan/preview for this receipt; a reply for a receipt replaced meanwhile is dropped.
    QCoro::Task<> previewReceipt(QString receipt);
    // The customer picker, when there is one.
    QCoro::Task<> chooseCustomer();
    // Hands the sale to Pay by QR, which saves it from the customer's payment; its reply gets
    // the saved notice and clears the form, also when Pay by QR was left meanwhile.
    QCoro::Task<> openPayByQr();

    void setTipOnly(bool tipOnly);
    void setMethod(PayMethod method);

    SaleBuilderPanel* builder() const { return builder_; }
    PaymentAmountPanel* paymentPanel() const { return panel_; }

Q_SIGNALS:
    // After every press of Save, once its outcome is shown.
    void saveEnded();
    // After each receipt check that still describes the scanned receipt.
    void previewEnded();

protected:
    // Tab follows the screen: the item tiles, made when the list arrives, come
    // before the payment and Save.
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    void buildTipChips();
    SaleBuilderInputs builderInputs() const;
    void reset();
    PayByQrSale payByQrSale() const;
    PayByQrWatch::Delivery payByQrDelivery();
    void redraw();
    void redrawCustomer();
    void redrawReceipt();
    void redrawPanel();

    HomeContext& home_;
    // False from the start of the destructor: a dialog of the form, its child, may resume a
    // waiting call while the form is being taken apart.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SaleFormState state_;
    int scanGeneration_ = 0;
    bool payByQrOpen_ = false;

    SegmentedControl* mode_ = nullptr;
    QWidget* bookingTag_ = nullptr;
    SaleBuilderPanel* builder_ = nullptr;
    QVBoxLayout* customerHost_ = nullptr;
    QWidget* customerRow_ = nullptr;
    QWidget* tipSection_ = nullptr;
    QGridLayout* tipGrid_ = nullptr;
    QList<PersonChip*> tipChips_;
    SegmentedControl* method_ = nullptr;
    QWidget* cashSection_ = nullptr;
    ThemeLabel* cashLabel_ = nullptr;
    QLineEdit* cash_ = nullptr;
    ThemeLabel* cashHint_ = nullptr;
    QWidget* qrSection_ = nullptr;
    QVBoxLayout* qrColumn_ = nullptr;
    QWidget* typeSection_ = nullptr;
    GrowingTextField* typed_ = nullptr;
    PaymentAmountPanel* panel_ = nullptr;
};

}  // namespace zamo
