#pragma once

#include <QCoroTask>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zamo {

class NewPasswordFields;

// Replaces a temporary password. It cannot be dismissed: it closes only once the server took
// the new password (or when the screen under it closes).
class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // With a current password it is used unseen; without one the temporary password is asked
    // for. With the owner's phone, the till's offline login follows the new password.
    NewPasswordDialog(QString currentPassword, QString phone, QWidget* parent = nullptr);

    QCoro::Task<> save();
    std::optional<QString> error() const { return error_; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void render();

    QString current_;
    QString phone_;
    bool busy_ = false;
    std::optional<QString> error_;
    QLineEdit* temporary_ = nullptr;
    NewPasswordFields* passwords_;
    QLabel* errorLine_;
    QPushButton* saveButton_;
};

// The dialog, awaited; the session's mustChangePassword is false afterwards unless the screen
// closed first.
QCoro::Task<> askNewPassword(QWidget* screen, QString currentPassword = {}, QString phone = {});

}  // namespace zamo
