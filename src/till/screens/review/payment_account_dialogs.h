#pragma once

#include <QCoroTask>
#include <QDialog>
#include <functional>

#include "till/review/payment_account.h"

class QAbstractButton;
class QLineEdit;

namespace zamo {

// What the host of the account list runs after a successful change: its own reload (the
// accounts tab's GET /accounts, the staff hub's loadTeamSetup).
using ReloadAction = std::function<QCoro::Task<>()>;

// "Add account": Telebirr or CBE (exactly one, Telebirr first), the holder's name as the
// receipts write it and the account or phone number, of which the server keeps 4 digits.
class AddPaymentAccountDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddPaymentAccountDialog(QWidget* parent = nullptr);

    // Sets the provider from a segment: "telebirr" or "cbe".
    void choosePaymentProvider(const QString& provider);
    QString provider() const { return provider_; }
    QString typedName() const;
    QString typedNumber() const;

private:
    QString provider_ = QStringLiteral("telebirr");
    QAbstractButton* telebirr_;
    QAbstractButton* cbe_;
    QLineEdit* name_;
    QLineEdit* number_;
};

// Opens the add dialog over `host`; on Save checks what was typed (a name of two words, a
// number with 4 digits), POSTs /accounts and runs `reload`. A refusal by the check or the
// server shows in the message bar and reloads nothing.
QCoro::Task<> openAddPaymentAccount(QWidget* host, ReloadAction reload);

// Asks "Remove this account?", DELETEs it and runs `reload`; a failure shows in the message
// bar and reloads nothing.
QCoro::Task<> confirmRemovePaymentAccount(QWidget* host, PaymentAccount account,
                                          ReloadAction reload);

}  // namespace zamo
