/*
 * Builds the form that ties a till to a business and runs the connection from it. The constructor
 * lays out the fields, render() keeps the connect button in step with busy_, and connectTill()
 * sends what was typed. A till whose owner had to replace a temporary password goes on to the
 * signed-in home, another one to the login page, and a failure gives the same form back with a
 * message. The page can be gone when an awaited call returns, so the coroutines check a QPointer
 * before they touch it again.
 */
#include "signin/screens/till/till_setup_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/shell/brand_header.h"
#include "core/shell/navigator.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/form_field.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "signin/screens/till/forgot_password_page.h"
#include "signin/screens/till/new_password_dialog.h"
#include "signin/screens/till/signed_in_page.h"
#include "signin/screens/till/till_login_page.h"
#include "signin/till/owner_login.h"
#include "signin/till/till_connection.h"

namespace zamo {

TillSetupPage::TillSetupPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tillSetupPage"));
    setAutoFillBackground(true);

    auto* page = scrollingColumn(this, 520, QMargins(24, 12, 24, 24));
    page->setSpacing(14);

    auto* back = backButton(QStringLiteral("setupBack"));
    // The navigator is looked up at the click, not while the page is being built; without one the
    // click does nothing.
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
    });
    page->addWidget(back, 0, Qt::AlignLeft);

    page->addWidget(new BrandHeader);
    page->addSpacing(6);
    auto* title = new ThemeLabel(zamo::tr("Connect this phone to your business"), textColor);
    title->setObjectName(QStringLiteral("setupTitle"));
    title->setTextStyle(24, 800);
    title->setWordWrap(true);
    page->addWidget(title);
    auto* lead = new ThemeLabel(
        zamo::tr("The owner signs in once. After that, cashiers log in with their PIN."),
        mutedTextColor);
    lead->setTextStyle(15, 400);
    lead->setWordWrap(true);
    page->addWidget(lead);
    page->addSpacing(4);

    phone_ =
        formField(QStringLiteral("ownerPhone"), zamo::tr("Owner phone"), QStringLiteral("phone"));
    // The hint steers the on-screen keyboard and filters nothing, so connectTill() passes the text
    // on as it was typed.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    password_ = formField(QStringLiteral("ownerPassword"), zamo::tr("Owner password"),
                          QStringLiteral("lock"), true);
    page->addWidget(phone_);
    page->addWidget(password_);

    auto* forgot = new QPushButton(zamo::tr("Forgot password?"));
    forgot->setObjectName(QStringLiteral("setupForgot"));
    forgot->setAccessibleName(forgot->text());
    forgot->setProperty("kind", "text");
    forgot->setCursor(Qt::PointingHandCursor);
    connect(forgot, &QPushButton::clicked, this, [this] { forgotPassword(); });
    page->addWidget(forgot, 0, Qt::AlignRight);

    serverToggle_ = new QToolButton;
    serverToggle_->setObjectName(QStringLiteral("serverToggle"));
    serverToggle_->setText(zamo::tr("Server address"));
    serverToggle_->setAccessibleName(serverToggle_->text());
    serverToggle_->setCheckable(true);
    serverToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    serverToggle_->setArrowType(Qt::RightArrow);
    serverToggle_->setCursor(Qt::PointingHandCursor);
    serverToggle_->setStyleSheet(
        QStringLiteral(
            "QToolButton { border: none; background: transparent; color: %1; font-weight: 600; "
            "padding: 6px 0; }")
            .arg(mutedTextColor().name()));
    page->addWidget(serverToggle_, 0, Qt::AlignLeft);
    server_ = formField(QStringLiteral("serverAddress"), zamo::tr("Server address"),
                        QStringLiteral("dns"));
    // connectTill() reads this field even while it is hidden, so the default address is used
    // unless the owner opens the toggle and edits it.
    server_->setText(defaultServerAddress());
    server_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    server_->hide();
    page->addWidget(server_);
    connect(serverToggle_, &QToolButton::toggled, this, [this](bool open) {
        server_->setVisible(open);
        serverToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });

    page->addSpacing(8);
    connect_ = new QPushButton;
    connect_->setObjectName(QStringLiteral("connectButton"));
    connect_->setProperty("kind", "primary");
    connect_->setMinimumHeight(54);
    connect_->setCursor(Qt::PointingHandCursor);
    // The returned task is dropped here: a QCoro task starts at once and runs on without being
    // awaited.
    connect(connect_, &QPushButton::clicked, this, [this] { connectTill(); });
    connect(password_, &QLineEdit::returnPressed, this, [this] { connectTill(); });
    page->addWidget(connect_);
    page->addStretch();
    // The connect button was created without a text; this first render gives it one.
    render();
}

void TillSetupPage::render() {
    connect_->setText(busy_ ? zamo::tr("Connecting…") : zamo::tr("Connect"));
    connect_->setAccessibleName(connect_->text());
    connect_->setEnabled(!busy_);
}

// Return in the password field gets here even while the button is disabled, so the busy_ check,
// and not the button, is what stops a second connection. busy_ has to be set before the first
// await for that to hold.
QCoro::Task<> TillSetupPage::connectTill() {
    if (busy_) co_return;
    QPointer self(this);
    // Copies, so that the later owner login and the new password dialog get the same phone and
    // password that connected, even if the fields are edited meanwhile.
    const QString phone = phone_->text();
    const QString password = password_->text();
    busy_ = true;
    render();
    std::optional<QString> failure;
    try {
        co_await connectThisPhone(server_->text(), phone, password);
        if (!self) co_return;
        // The flag is read from the session after connecting. An exception from the login or the
        // dialog below ends in the same handler as a failed connection, and the form becomes
        // usable again.
        if (api().signIn().mustChangePassword) {
            // The temporary password has to go before anyone works on this till.
            co_await ownerLogin(phone, password);
            if (!self) co_return;
            co_await askNewPassword(this, password, phone);
            if (!self) co_return;
            openSignedInHome(this);
            co_return;
        }
        if (Navigator* nav = Navigator::of(this)) {
            // A login page factory registered in screens() goes before the built-in page.
            nav->replaceAll(screens().tillLogin ? screens().tillLogin() : new TillLoginPage);
        }
        // busy_ stays true on the successful ways out, so the button stays disabled while the page
        // is being left.
        co_return;
    } catch (const std::exception& e) {
        // The text is taken here because the exception ends with the handler; the page itself is
        // touched only after the check below.
        failure = failureText(e);
    }
    if (!self) co_return;
    busy_ = false;
    render();
    showErrorSnack(this, *failure);
}

// Hands over the phone and server typed so far. When the result is false this page stays as it is.
QCoro::Task<> TillSetupPage::forgotPassword() {
    QPointer self(this);
    const bool signedIn = co_await openForgotPassword(this, phone_->text(), server_->text());
    if (self && signedIn) openSignedInHome(this);
}

}  // namespace zamo
