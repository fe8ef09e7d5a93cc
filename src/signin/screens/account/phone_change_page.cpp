/*
 * Lets the owner ask for a new login phone, follow the request and cancel it. The page is drawn
 * from the last status the server sent: loadPhoneChange stores it and render chooses what to show.
 * Asking and cancelling both post first and then load the status again, so the page never guesses
 * the outcome. Each coroutine holds a QPointer and checks it after a wait, since the page may be
 * deleted meanwhile.
 */
#include "signin/screens/account/phone_change_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/platform.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/form_field.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "signin/account/phone_change.h"

namespace zamo {

PhoneChangePage::PhoneChangePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("phoneChangePage"));
    QVBoxLayout* column = scrollingColumn(this, 560, QMargins(20, 12, 20, 28));
    column->setSpacing(14);

    loading_ = new BusySpinner(36);
    column->addWidget(loading_, 0, Qt::AlignHCenter);

    // The waiting card.
    {
        auto* inner = new QWidget;
        auto* box = new QVBoxLayout(inner);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        box->addWidget(new IconView(QStringLiteral("hourglass"), accentColor(), 28));
        waitingLine_ = themeLabel(QStringLiteral("phoneChangeAsked"), {}, textColor, 16, 700);
        box->addWidget(waitingLine_);
        // clang-format off
        box->addWidget(themeLabel(QStringLiteral("phoneChangeWaitText"), zamo::tr("Zamo support will call you on your current number to check it is you, then change it."), mutedTextColor, 14, 400));
        // clang-format on
        auto* cancel = styledButton(QStringLiteral("phoneChangeCancel"),
                                    zamo::tr("Cancel the request"), "text");
        connect(cancel, &QPushButton::clicked, this, [this] { cancelRequest(); });
        box->addWidget(cancel, 0, Qt::AlignLeft);
        auto* card = new AppCard(inner);
        card->setObjectName(QStringLiteral("phoneChangeWaiting"));
        // Keeps the whole card, so render can show or hide its contents with one call.
        waiting_ = card;
        column->addWidget(card);
    }

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("phoneChangeForm"));
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    // Sits inside the form, so a finished change is reported above the fields for asking again.
    doneLine_ = themeLabel(QStringLiteral("phoneChangeDone"), {}, accentColor, 15, 700);
    form->addWidget(doneLine_);
    // clang-format off
    form->addWidget(themeLabel(QStringLiteral("phoneChangeIntro"), zamo::tr("For your safety Zamo support calls you on your current number before changing it. Your data, staff and sales stay as they are. Fingerprint login is switched off; log in with your password."), mutedTextColor, 14, 400));
    // clang-format on
    {
        auto* inner = new QWidget;
        auto* box = new QVBoxLayout(inner);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        fee_ = themeLabel(QStringLiteral("phoneChangeFee"), {}, textColor, 24, 800);
        payTo_ = themeLabel(QStringLiteral("phoneChangePayTo"), {}, textColor, 14, 400);
        // Made without text; render puts the number to pay on it once a status is known.
        copy_ = styledButton(QStringLiteral("phoneChangeCopy"), {}, "text");
        setAccentIcon(copy_, QStringLiteral("copy"), 18);
        connect(copy_, &QPushButton::clicked, this, [this] { copyPayToNumber(); });
        box->addWidget(fee_);
        box->addWidget(payTo_);
        box->addWidget(copy_, 0, Qt::AlignLeft);
        auto* card = new AppCard(inner);
        card->setObjectName(QStringLiteral("phoneChangeFeeBox"));
        card->setBackground(colorWithOpacity(accentColor(), 0.10));
        feeBox_ = card;
        form->addWidget(card);
    }
    phone_ = formField(QStringLiteral("phoneChangeNewPhone"), zamo::tr("New phone number"),
                       QStringLiteral("phone"));
    phone_->setPlaceholderText(zamo::tr("New phone number") + QStringLiteral(" · 09…"));
    // This only suggests a keyboard to the input method; it does not filter what is typed.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    password_ = formField(QStringLiteral("phoneChangePassword"), zamo::tr("Your My Zamo password"),
                          QStringLiteral("lock"), true);
    reference_ =
        formField(QStringLiteral("phoneChangeReference"),
                  zamo::tr("Telebirr transaction number of the fee"), QStringLiteral("receipt"));
    reference_->setInputMethodHints(Qt::ImhPreferUppercase);
    form->addWidget(phone_);
    form->addWidget(password_);
    form->addWidget(reference_);
    askButton_ =
        styledButton(QStringLiteral("phoneChangeAsk"), zamo::tr("Ask to change it"), "primary");
    connect(askButton_, &QPushButton::clicked, this, [this] { ask(); });
    form->addWidget(askButton_);
    column->addWidget(form_);
    column->addStretch();
    // Draws the loading state first, since status_ is still empty; the load then fills it.
    render();
    loadPhoneChange();
}

// Shows one of three states: the spinner without a status, the card while a request is "asked",
// and the form for any other status, including no request at all. Call it after each change to
// status_ or busy_, as nothing else updates the widgets.
void PhoneChangePage::render() {
    loading_->setVisible(!status_);
    const bool waiting = status_ && phoneChangeWaiting(*status_);
    waiting_->setVisible(waiting);
    form_->setVisible(status_ && !waiting);
    // Everything below reads the status, so it must not run before there is one.
    if (!status_) return;
    const QJsonObject request = status_->value(QLatin1String("request")).toObject();
    // Set even while the card is hidden, so the text is already right when it appears.
    waitingLine_->setText(
        zamo::tr("Asked: {old} → {new}", {{"old", textOf(request, QStringLiteral("old_phone"))},
                                          {"new", textOf(request, QStringLiteral("new_phone"))}}));
    doneLine_->setVisible(phoneChangeDone(*status_));
    doneLine_->setText(zamo::tr("Done: your login phone is {new}.",
                                {{"new", textOf(request, QStringLiteral("new_phone"))}}));
    const qint64 fee = phoneChangeFeeSantim(*status_);
    // The fee box and the reference field appear together. With fee_birr 50 the fee is 5000 santim
    // and both show; with 0 both are hidden, and ask() then sends no reference.
    feeBox_->setVisible(fee > 0);
    reference_->setVisible(fee > 0);
    fee_->setText(zamo::tr("Fee: {fee}", {{"fee", formatSantim(fee)}}));
    const QString number = phoneChangePayToNumber(*status_);
    // clang-format off
    payTo_->setText(zamo::tr("Send it by Telebirr to {number} ({name}), then type the transaction number from the SMS.", {{"number", number}, {"name", phoneChangePayToName(*status_)}}));
    // clang-format on
    copy_->setVisible(!number.trimmed().isEmpty());
    // The button shows the same trimmed number that copyPayToNumber puts on the clipboard, so what
    // is read is what is pasted.
    copy_->setText(number.trimmed());
    copy_->setAccessibleName(zamo::tr("Copy {number}", {{"number", number.trimmed()}}));
    askButton_->setEnabled(!busy_);
}

void PhoneChangePage::copyPayToNumber() {
    if (!status_) return;
    // The message depends on the clipboard's answer, so a copy that failed is not reported as
    // done.
    if (platform::clipboard().setText(phoneChangePayToNumber(*status_).trimmed()))
        showMessageBar(this, zamo::tr("Copied"));
}

// Only a reply replaces status_, so a failed reload keeps the last known state on the page.
// Failures are shown here and not passed on, so callers that await this need no handling of their
// own for them.
QCoro::Task<> PhoneChangePage::loadPhoneChange() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/account/phone-change"));
        if (!self) co_return;
        status_ = reply.toObject();
        render();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

QCoro::Task<> PhoneChangePage::ask() {
    // Stops a second request while the first is on its way; render also disables the button.
    if (busy_) co_return;
    QPointer self(this);
    busy_ = true;
    render();
    // Nothing is checked here: the server judges the phone, the password and the payment.
    const QJsonObject body =
        phoneChangeBody(phone_->text(), password_->text(),
                        reference_->isVisible() ? reference_->text() : QString());
    try {
        co_await api().apiPost(QStringLiteral("/account/phone-change"), body);
        if (!self) co_return;
        // Cleared only once the server has accepted the request; after a failure the typed
        // password and reference stay for another try.
        password_->clear();
        reference_->clear();
        // Awaited while busy_ is still set, so the button stays disabled until the new status has
        // been drawn or its failure shown.
        co_await loadPhoneChange();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
    // Success and failure both arrive here, and the page may have gone during either wait, so it
    // is checked again before the flag is cleared.
    if (!self) co_return;
    busy_ = false;
    render();
}

QCoro::Task<> PhoneChangePage::cancelRequest() {
    QPointer self(this);
    try {
        co_await api().apiPost(QStringLiteral("/account/phone-change/cancel"), QJsonObject());
        if (!self) co_return;
        // The card gives way to the form only if the reloaded status no longer says "asked".
        co_await loadPhoneChange();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

}  // namespace zamo
