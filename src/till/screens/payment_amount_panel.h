#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "till/payqr/payment_status.h"

class QPushButton;
class QToolButton;

namespace zamo {

class ThemeLabel;

// What the owner of the payment bar gives it each time it redraws; the bar keeps nothing.
struct PaymentAmountInputs {
    std::function<void()> payByQr;  // none: no Pay by QR button
    qint64 bill = 0;                // 0 when there is none (a tip alone)
    std::optional<qint64> paid;
    QString saveLabel;
    std::function<void()> save;  // none: the save button is off
    std::optional<QString> hint;
};

// The bar at the bottom of a sale: the bill in large figures with how the amount paid
// compares to it, a Pay by QR button when offered, and the save button.
class PaymentAmountPanel : public QWidget {
    Q_OBJECT
public:
    explicit PaymentAmountPanel(QWidget* parent = nullptr);

    void setInputs(PaymentAmountInputs inputs);

    QAbstractButton* amountBlock() const { return amount_; }
    ThemeLabel* figure() const { return figure_; }
    ThemeLabel* statusLine() const { return status_; }
    QToolButton* payByQrButton() const { return payByQr_; }
    QPushButton* saveButton() const { return save_; }
    PaymentTone tone() const { return tone_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaymentAmountInputs in_;
    PaymentTone tone_ = PaymentTone::Muted;
    QAbstractButton* amount_;
    ThemeLabel* figure_;
    ThemeLabel* status_;
    QToolButton* payByQr_;
    QPushButton* save_;
};

}  // namespace zamo
