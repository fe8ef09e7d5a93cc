#pragma once

#include <QDialog>

class QLineEdit;

namespace zamo {

// Asks the owner for phone and password on the till login. It checks nothing itself: the
// login does. Its result is one of the outcomes below.
class OwnerLoginDialog : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Cancelled = QDialog::Rejected, LogIn = QDialog::Accepted, ForgotPassword = 2 };

    explicit OwnerLoginDialog(QWidget* parent = nullptr);
    QString phone() const;
    QString password() const;

private:
    QLineEdit* phone_;
    QLineEdit* password_;
};

}  // namespace zamo
