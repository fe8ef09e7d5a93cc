/*
 * Lets an owner set a new password by a code sent to Telegram, or points them to support. The page
 * builds its three steps at once; step_, busy_, error_ and the last server reply decide what
 * shows, and render() copies them into the widgets after a change. requestResetCode() moves from
 * the phone to the code or support step, and resetOwnerPassword() sends the code with the new
 * password, signs in, emits passwordReset and leaves. openForgotPassword() pushes the page, waits
 * for it to close and turns that signal into its result.
 */
#include "signin/screens/till/forgot_password_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/error_line.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/new_password_fields.h"
#include "core/ui/notice_box.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "signin/till/owner_login.h"
#include "signin/till/till_connection.h"

namespace zamo {

// All the steps' widgets are created here, whichever step is shown, because render() touches them
// without null checks. That is why render() is called last.
ForgotPasswordPage::ForgotPasswordPage(QString phone, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("forgotPasswordPage"));
    setAutoFillBackground(true);

    // 20 below the last field for the keyboard.
    auto* page = scrollingColumn(this, 560, QMargins(24, 12, 24, 20));
    page->setSpacing(14);

    auto* back = backButton(QStringLiteral("forgotBack"));
    connect(back, &QPushButton::clicked, this, [this] { leave(); });
    page->addWidget(back, 0, Qt::AlignLeft);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new IconView(QStringLiteral("key"), accentColor(), 26, 48,
                                   colorWithOpacity(accentColor(), 0.12)));
    header->addWidget(themeLabel(QStringLiteral("forgotTitle"), zamo::tr("Forgot your password?"),
                                 textColor, 24, 800),
                      1);
    page->addLayout(header);

    // Step 0: the phone.
    phoneStep_ = new QWidget;
    auto* phoneLayout = new QVBoxLayout(phoneStep_);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    phoneLayout->setSpacing(12);
    // clang-format off
    const QString intro = zamo::tr("Type the phone number you registered with. If your Telegram is connected to Zamo, a code arrives there.");
    // clang-format on
    phoneLayout->addWidget(
        themeLabel(QStringLiteral("forgotIntro"), intro, mutedTextColor, 15, 400));
    phone_ =
        formField(QStringLiteral("forgotPhone"), zamo::tr("Owner phone"), QStringLiteral("phone"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The field stays the one source of the phone number: both requests read it, also when its
    // step is hidden.
    phone_->setText(phone);
    phoneLayout->addWidget(phone_);
    page->addWidget(phoneStep_);

    // Step 1: the code and the new password.
    codeStep_ = new QWidget;
    auto* codeLayout = new QVBoxLayout(codeStep_);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->setSpacing(12);
    sentText_ = themeLabel(QStringLiteral("codeSentText"), QString(), textColor, 15, 400);
    codeLayout->addWidget(
        noticeBox(QStringLiteral("codeSentBox"), QStringLiteral("send"), sentText_));
    code_ = formField(QStringLiteral("resetCode"), zamo::tr("Code"), QString());
    code_->setMaxLength(6);
    // From zero to six digits are accepted, so the code can be typed and deleted digit by digit. A
    // shorter code, say 123, is not stopped on this page; it goes to the server as typed.
    code_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), code_));
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont big = code_->font();
    big.setPixelSize(26);
    code_->setFont(big);
    // The digits stand apart; the placeholder, drawn in the same font, must not.
    connect(code_, &QLineEdit::textChanged, code_, [field = code_](const QString& text) {
        // Starts from the field's current font, so the size of 26 set above is kept and only the
        // spacing changes.
        QFont f = field->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, text.isEmpty() ? 0 : 8);
        field->setFont(f);
    });
    code_->setAlignment(Qt::AlignCenter);
    passwords_ = new NewPasswordFields(QStringLiteral("resetNewPassword"));
    codeLayout->addWidget(code_);
    codeLayout->addWidget(passwords_);
    sendAgain_ =
        styledButton(QStringLiteral("sendCodeAgain"), zamo::tr("Send the code again"), "text");
    codeLayout->addWidget(sendAgain_, 0, Qt::AlignLeft);
    // Repeats the first request with the same phone. The answer is judged afresh: if no code was
    // sent this time, the page moves on to the support step. A failed request keeps the code step
    // and shows the error.
    connect(sendAgain_, &QPushButton::clicked, this, [this] { requestResetCode(); });
    page->addWidget(codeStep_);

    // Step 2: no Telegram, so support.
    supportStep_ = new QWidget;
    auto* supportLayout = new QVBoxLayout(supportStep_);
    supportLayout->setContentsMargins(0, 0, 0, 0);
    supportLayout->setSpacing(12);
    supportLayout->addWidget(
        themeLabel(QStringLiteral("notConnectedTitle"),
                   zamo::tr("Your Telegram is not connected to Zamo, so we cannot send a code."),
                   textColor, 16, 700));
    // clang-format off
    const QString callText = zamo::tr("Call Zamo support. After checking it is you, we give you a temporary password. We were told you need help.");
    // clang-format on
    supportLayout->addWidget(
        themeLabel(QStringLiteral("notConnectedText"), callText, mutedTextColor, 15, 400));
    callSupport_ = styledButton(QStringLiteral("callSupport"), QString(), "primary");
    callSupport_->setIcon(icon(QStringLiteral("call"), Qt::white, 20));
    // The number is read from reply_ at the moment of the click, since there is no reply yet when
    // the button is built. render() hides the button while the number is empty.
    connect(callSupport_, &QPushButton::clicked, this,
            [this] { callPhone(textOf(reply_, QStringLiteral("support_phone"))); });
    supportLayout->addWidget(callSupport_);
    openBot_ = styledButton(QStringLiteral("openBot"), zamo::tr("Open the Zamo bot"), "secondary");
    connect(openBot_, &QPushButton::clicked, this, [this] {
        QUrl link(QStringLiteral("https://t.me/"));
        // Setting the name as a path, not joining it into the address text, makes QUrl encode
        // characters such as ? or # as part of the path.
        link.setPath(QLatin1Char('/') + textOf(reply_, QStringLiteral("bot")));
        openExternalUrl(link);
    });
    supportLayout->addWidget(openBot_);
    // clang-format off
    const QString tip = zamo::tr("Tip: after you log in, connect Telegram in More → Telegram reports, so next time you can do this yourself.");
    // clang-format on
    supportLayout->addWidget(
        themeLabel(QStringLiteral("telegramTip"), tip, mutedTextColor, 13, 400));
    page->addWidget(supportStep_);

    errorLine_ = errorLine(QStringLiteral("forgotError"));
    page->addWidget(errorLine_);
    main_ = styledButton(QStringLiteral("forgotMain"), QString(), "primary");
    main_->setMinimumHeight(54);
    // One button serves two steps. It is hidden in the support step, so the else branch means the
    // code step.
    connect(main_, &QPushButton::clicked, this, [this] {
        if (step_ == PhoneStep) {
            requestResetCode();
        } else {
            resetOwnerPassword();
        }
    });
    page->addWidget(main_);
    page->addStretch();
    render();
}

// Brings every changing widget in line with the state, and can be called at any time. Whoever
// changes step_, busy_, error_ or reply_ has to call it afterwards, as nothing else refreshes the
// page.
void ForgotPasswordPage::render() {
    phoneStep_->setVisible(step_ == PhoneStep);
    codeStep_->setVisible(step_ == CodeSent);
    supportStep_->setVisible(step_ == TelegramNotConnected);

    const QString bot = textOf(reply_, QStringLiteral("bot"));
    // The space and brackets belong to the inserted value, so the sentence reads well both ways: a
    // bot called abc gives "your Telegram (@abc).", and no bot gives "your Telegram.".
    sentText_->setText(zamo::tr(
        "We sent a 6-digit code to your Telegram{bot}. It works for 15 minutes.",
        {{"bot", bot.isEmpty() ? QString() : QStringLiteral(" (@") + bot + QLatin1Char(')')}}));
    sendAgain_->setEnabled(!busy_);
    const QString supportPhone = textOf(reply_, QStringLiteral("support_phone"));
    const QString call = zamo::tr("Call {phone}", {{"phone", supportPhone}});
    // A styled button draws its icon right against the text.
    callSupport_->setText(QStringLiteral("  ") + call);
    // The accessible name leaves out the two leading spaces, which serve only the drawing.
    callSupport_->setAccessibleName(call);
    callSupport_->setVisible(!supportPhone.isEmpty());
    openBot_->setVisible(!bot.isEmpty());

    setErrorLine(errorLine_, error_);
    main_->setVisible(step_ != TelegramNotConnected);
    main_->setEnabled(!busy_);
    // Busy wins over the step, so the waiting text shows during either request. The accessible
    // name is then taken from whatever text was chosen.
    main_->setText(busy_                ? zamo::tr("Please wait…")
                   : step_ == PhoneStep ? zamo::tr("Send me a code")
                                        : zamo::tr("Save new password"));
    main_->setAccessibleName(main_->text());
}

// busy_ is set before the first await, so a second click, on the main button or on "Send the code
// again", returns at once instead of asking for another code.
QCoro::Task<> ForgotPasswordPage::requestResetCode() {
    if (busy_) co_return;
    QPointer self(this);
    busy_ = true;
    error_.reset();
    render();
    const QJsonObject body{{"phone", phone_->text().trimmed()}};
    try {
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/auth/owner/forgot"), body);
        // The page may have been closed and destroyed while the request ran. No member may be
        // touched after the await until this check has passed.
        if (!self) co_return;
        reply_ = reply.toObject();
        // Only here does the page change its step. When the request throws, step_ and the earlier
        // reply_ stay as they were and the same button can be tried again.
        step_ = flagOf(reply_, QStringLiteral("sent")) ? CodeSent : TelegramNotConnected;
    } catch (const std::exception& e) {
        if (!self) co_return;
        error_ = failureText(e);
    }
    // Reached after a reply and after a caught error alike, so the buttons come back in both
    // cases.
    busy_ = false;
    render();
}

QCoro::Task<> ForgotPasswordPage::resetOwnerPassword() {
    if (busy_) co_return;
    QPointer self(this);
    const QString newPassword = passwords_->password();
    // A problem with the new password is shown without a request and before busy_ is set, so there
    // is nothing to undo on this way out.
    if (const auto problem = passwords_->problem()) {
        error_ = *problem;
        render();
        co_return;
    }
    busy_ = true;
    error_.reset();
    render();
    const QJsonObject body{{"phone", phone_->text().trimmed()},
                           {"code", code_->text().trimmed()},
                           {"new_password", newPassword}};
    try {
        const QJsonObject reply =
            (co_await api().apiPost(QStringLiteral("/auth/owner/reset"), body)).toObject();
        if (!self) co_return;
        // Uses the copy taken before the await, so the sign-in gets exactly the password the
        // server accepted, even if the fields were edited meanwhile. An exception thrown here
        // lands in the catch below too and is shown on the page.
        signInAfterPasswordReset(reply, phone_->text(), newPassword);
        reset_ = true;
        // The signal has to come before leave(): openForgotPassword() learns of the success
        // through it while it still waits for the page to close.
        Q_EMIT passwordReset();
        leave();
        // busy_ stays true on success, so no further request can start while the page is closing.
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        error_ = failureText(e);
    }
    busy_ = false;
    render();
}

// Does nothing when the page is not inside a Navigator.
void ForgotPasswordPage::leave() {
    if (Navigator* nav = Navigator::of(this)) nav->popPage(this);
}

// An empty or blank address keeps the server already in use. A bad one is reported on the calling
// screen and the page never opens. A good one is applied before the page opens and is not put back
// here if the owner then leaves without a reset.
QCoro::Task<bool> openForgotPassword(QWidget* context, QString phone, QString address) {
    if (!address.trimmed().isEmpty()) {
        // The new password goes to this address, as the login's would.
        if (const auto problem = serverAddressProblem(address)) {
            showErrorSnack(context, *problem);
            co_return false;
        }
        api().setBaseUrl(address);
    }
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return false;
    auto* page = new ForgotPasswordPage(phone);
    bool reset = false;
    // The lambda writes to a local of this coroutine, which stays alive while pushAndWait() is
    // awaited. Leaving by the back button emits nothing, so the result stays false.
    QObject::connect(page, &ForgotPasswordPage::passwordReset, page, [&reset] { reset = true; });
    co_await nav->pushAndWait(page, QStringLiteral("forgotPassword"));
    co_return reset;
}

}  // namespace zamo
