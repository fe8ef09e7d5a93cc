#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class SegmentedControl;

// The sheet that records money a customer pays back: the amount (what they owe to start
// with), how it was paid and a note. Closes accepted after the payment was saved; paying more
// than is owed is allowed.
class CreditPaymentPage : public QDialog {
    Q_OBJECT
public:
    CreditPaymentPage(qint64 customerId, qint64 owed, QWidget* parent = nullptr);

    QByteArray idempotencyKey() const { return key_; }
    QString method() const { return method_; }
    void setMethod(const QString& method);
    QCoro::Task<> saveCreditPayment();

Q_SIGNALS:
    void saveEnded();

private:
    void render();

    qint64 id_;
    qint64 owed_;
    QString method_ = QStringLiteral("cash");
    QByteArray key_;
    bool saving_ = false;
    QLineEdit* amount_ = nullptr;
    SegmentedControl* methods_ = nullptr;
    QLabel* tip_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace zamo
