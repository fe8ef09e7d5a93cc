/*
 * Makes the owner replace a temporary password before going on. askNewPassword() opens the dialog
 * and waits; Escape and closing the window are both blocked, so the way out for the person is a
 * save() that the server accepts. busy_ and error_ hold the state of a save, and render() shows
 * them on the button and the error line.
 */
#include "signin/screens/till/new_password_dialog.h"

#include <QCloseEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/error_line.h"
#include "core/ui/form_field.h"
#include "core/ui/new_password_fields.h"
#include "core/ui/theme_label.h"
#include "signin/till/owner_login.h"

namespace zamo {

NewPasswordDialog::NewPasswordDialog(QString currentPassword, QString phone, QWidget* parent)
    : QDialog(parent), current_(std::move(currentPassword)), phone_(std::move(phone)) {
    setObjectName(QStringLiteral("newPasswordDialog"));
    setWindowTitle(zamo::tr("Choose your own password"));
    // No close button: the temporary password has to go.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(400);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    auto* title = new ThemeLabel(zamo::tr("Choose your own password"), textColor);
    title->setTextStyle(20, 800);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* text = new ThemeLabel(
        zamo::tr("You logged in with a temporary password. Choose a new one that only you know."),
        mutedTextColor);
    text->setTextStyle(15, 400);
    text->setWordWrap(true);
    layout->addWidget(text);

    // The extra field exists only when the caller has no password to pass on. Otherwise temporary_
    // stays null, and save() uses that to tell where the old password comes from.
    if (current_.isEmpty()) {
        temporary_ = formField(QStringLiteral("temporaryPassword"), zamo::tr("Temporary password"),
                               QStringLiteral("key"), true);
        layout->addWidget(temporary_);
    }
    passwords_ = new NewPasswordFields(QStringLiteral("newPassword"));
    layout->addWidget(passwords_);
    errorLine_ = errorLine(QStringLiteral("newPasswordError"));
    layout->addWidget(errorLine_);

    saveButton_ = new QPushButton(zamo::tr("Save new password"));
    saveButton_->setObjectName(QStringLiteral("saveNewPassword"));
    saveButton_->setAccessibleName(saveButton_->text());
    saveButton_->setProperty("kind", "primary");
    saveButton_->setDefault(true);
    saveButton_->setCursor(Qt::PointingHandCursor);
    layout->addSpacing(4);
    layout->addWidget(saveButton_);
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    // Needs the button and the error line, so it comes after both are created.
    render();
}

// QDialog calls this for Escape. accept() does not pass through here, so a successful save can
// still close the dialog.
void NewPasswordDialog::reject() {
    // Escape and the window's close do not let a temporary password stay.
}

void NewPasswordDialog::closeEvent(QCloseEvent* event) {
    // A close event that is left accepted would hide the window, so it is refused here and not
    // handed to QDialog.
    event->ignore();
}

void NewPasswordDialog::render() {
    saveButton_->setEnabled(!busy_);
    setErrorLine(errorLine_, error_);
}

// A second press during a request returns at once. The new password is checked locally first; a
// problem found there is shown while busy_ is still false, so Save stays usable.
QCoro::Task<> NewPasswordDialog::save() {
    if (busy_) co_return;
    QPointer self(this);
    const QString newPassword = passwords_->password();
    if (const auto problem = passwords_->problem()) {
        error_ = *problem;
        render();
        co_return;
    }
    // An empty current_ always comes with a temporary_ field, so one of the two supplies the old
    // password.
    const QString old = temporary_ ? temporary_->text() : current_;
    const QJsonObject body{{"old_password", old}, {"new_password", newPassword}};
    busy_ = true;
    error_.reset();
    render();
    try {
        // The reply's content is not used: a call that does not throw counts as the password
        // having been changed.
        co_await api().apiPost(QStringLiteral("/auth/owner/password"), body);
    } catch (const std::exception& e) {
        // Also a reply it cannot read: the dialog cannot be closed, so Save must come back.
        if (!self) co_return;
        busy_ = false;
        error_ = failureText(e);
        render();
        co_return;
    }
    ownerPasswordChanged(phone_, newPassword);
    if (!self) co_return;
    busy_ = false;
    // Ends the wait in askNewPassword(). busy_ is cleared first, and only after the check that the
    // dialog still exists.
    accept();
}

QCoro::Task<> askNewPassword(QWidget* screen, QString currentPassword, QString phone) {
    QPointer<NewPasswordDialog> dialog = new NewPasswordDialog(currentPassword, phone, screen);
    co_await openAndWait(dialog);
    // The pointer is null when the screen, the dialog's parent, was destroyed during the wait and
    // took the dialog with it. No result is returned, so a caller cannot tell the two endings
    // apart from this call.
    if (dialog) dialog->deleteLater();
}

}  // namespace zamo
