/*
 * Collects the owner's phone and password and reports which of three ways the dialog was left. The
 * buttons only end the dialog with a result code; the caller reads that code and then fetches the
 * texts through phone() and password().
 */
#include "signin/screens/till/owner_login_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/form_field.h"
#include "core/ui/theme_label.h"

namespace zamo {

OwnerLoginDialog::OwnerLoginDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ownerLoginDialog"));
    setWindowTitle(zamo::tr("Owner login"));
    setMinimumWidth(380);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    auto* title = new ThemeLabel(zamo::tr("Owner login"), textColor);
    title->setTextStyle(20, 800);
    layout->addWidget(title);

    phone_ =
        formField(QStringLiteral("ownerLoginPhone"), zamo::tr("Phone"), QStringLiteral("phone"));
    // A hint for on-screen keyboards only; it does not restrict what can be typed or pasted.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    password_ = formField(QStringLiteral("ownerLoginPassword"), zamo::tr("Password"),
                          QStringLiteral("lock"), true);
    layout->addWidget(phone_);
    layout->addWidget(password_);

    auto* buttons = new QHBoxLayout;
    auto* forgot = new QPushButton(zamo::tr("Forgot password?"));
    forgot->setObjectName(QStringLiteral("ownerLoginForgot"));
    forgot->setProperty("kind", "text");
    // Push buttons in a dialog are autoDefault unless told otherwise, and one with the focus would
    // then answer Enter. With it off here and on Cancel, Enter in a field logs in.
    forgot->setAutoDefault(false);
    auto* cancel = new QPushButton(zamo::tr("Cancel"));
    cancel->setObjectName(QStringLiteral("ownerLoginCancel"));
    cancel->setProperty("kind", "text");
    cancel->setAutoDefault(false);
    auto* logIn = new QPushButton(zamo::tr("Log in"));
    logIn->setObjectName(QStringLiteral("ownerLoginSubmit"));
    logIn->setProperty("kind", "primary");
    logIn->setDefault(true);
    for (QPushButton* b : {forgot, cancel, logIn}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(b->text());
    }
    buttons->addWidget(forgot);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(logIn);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    // Closes with a result of its own, 2, beside Rejected and Accepted. QDialog emits finished for
    // it but neither accepted nor rejected, so a caller has to look at the result code.
    connect(forgot, &QPushButton::clicked, this, [this] { done(ForgotPassword); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(logIn, &QPushButton::clicked, this, &QDialog::accept);
}

// The text exactly as typed, without trimming. It can still be read after the dialog has closed,
// for any outcome, as long as the object exists.
QString OwnerLoginDialog::phone() const {
    return phone_->text();
}

QString OwnerLoginDialog::password() const {
    return password_->text();
}

}  // namespace zamo
