/*
 * Confirms a phone number through a Telegram bot and hands the outcome back as an optional string.
 * confirmPhoneWithTelegram opens the dialog, whose first show runs start(): it gets a token and a
 * link from the server, opens the link and starts the poll timer. A poll() that reads "done" shows
 * the phone and starts closeTimer_, whose timeout stores the token as the answer and accepts.
 * render() derives the widgets from botLink_, token_, confirmedPhone_ and error_, so it has to run
 * after these change. Both coroutines can outlive the dialog, so they test a QPointer after each
 * co_await before touching a member.
 */
#include "signin/screens/entries/telegram_confirm_dialog.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icons.h"
#include "core/ui/theme_label.h"
#include "signin/entries/phone_confirmation.h"

namespace zamo {

namespace {

// The row is built without a parent; adding it to the dialog's layout gives it one. The number
// also ends the text label's object name, so step "1" is named telegramStep1.
QWidget* step(const QString& number, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* badge = new QLabel(number);
    badge->setProperty("kind", "stepBadge");
    badge->setFixedSize(24, 24);
    badge->setAlignment(Qt::AlignCenter);
    markDecorative(badge);  // the steps are read in order; the number adds nothing to hear
    layout->addWidget(badge, 0, Qt::AlignTop);
    layout->addWidget(themeLabel(QStringLiteral("telegramStep") + number, text, textColor, 14, 400),
                      1);
    return row;
}

}  // namespace

TelegramConfirmDialog::TelegramConfirmDialog(bool smsAllowed, QWidget* parent)
    : QDialog(parent), pollTimer_(new QTimer(this)), closeTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("telegramConfirmDialog"));
    setWindowTitle(zamo::tr("Confirm your phone with Telegram"));
    setMinimumWidth(380);
    setMaximumWidth(480);
    closeTimer_->setSingleShot(true);
    // The task poll() returns is dropped and runs on by itself. A reply slower than pollInterval
    // therefore lets two polls overlap, which is why poll() checks the state again after its
    // await.
    connect(pollTimer_, &QTimer::timeout, this, [this] { poll(); });
    // The token becomes the answer only when this timer fires, so a dialog cancelled during
    // closeDelay still answers with nothing.
    connect(closeTimer_, &QTimer::timeout, this, [this] {
        answer_ = token_;
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(themeLabel(QStringLiteral("telegramTitle"),
                                 zamo::tr("Confirm your phone with Telegram"), textColor, 20, 800));
    layout->addWidget(themeLabel(QStringLiteral("telegramLead"),
                                 zamo::tr("Free and quick. You do it once on this phone."),
                                 mutedTextColor, 14, 400));
    layout->addWidget(step(QStringLiteral("1"), zamo::tr("Tap Open Telegram")));
    layout->addWidget(
        step(QStringLiteral("2"), zamo::tr("Press Start, then Share my phone number")));
    layout->addWidget(
        step(QStringLiteral("3"), zamo::tr("Come back here: it continues by itself")));

    openTelegram_ =
        new QPushButton(icon(QStringLiteral("send"), Qt::white, 20), zamo::tr("Open Telegram"));
    openTelegram_->setObjectName(QStringLiteral("telegramOpen"));
    openTelegram_->setAccessibleName(openTelegram_->text());
    openTelegram_->setMinimumHeight(48);
    openTelegram_->setCursor(Qt::PointingHandCursor);
    // The link is read at the click, not here: botLink_ is still empty while the dialog is built,
    // and render() keeps the button disabled until start() fills it.
    connect(openTelegram_, &QPushButton::clicked, this, [this] { openBotLink(botLink_); });
    layout->addSpacing(4);
    layout->addWidget(openTelegram_);

    // The tick is drawn, not the emoji: a desktop without a colour emoji font shows a box.
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    tick_ = new IconView(QStringLiteral("check"), Qt::white, 14, 22, successColor());
    markDecorative(tick_);
    statusRow->addWidget(tick_, 0, Qt::AlignVCenter);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("telegramStatus"));
    status_->setWordWrap(true);
    statusRow->addWidget(status_, 1);
    layout->addLayout(statusRow);
    waiting_ = new QWidget;
    auto* waitingRow = new QHBoxLayout(waiting_);
    waitingRow->setContentsMargins(0, 0, 0, 0);
    waitingRow->setSpacing(8);
    spinner_ = new BusySpinner(18);
    waitingRow->addWidget(spinner_);
    waitingRow->addWidget(themeLabel(QStringLiteral("telegramWaiting"),
                                     zamo::tr("Waiting for Telegram…"), mutedTextColor, 14, 400),
                          1);
    layout->addWidget(waiting_);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    if (smsAllowed) {
        auto* sms =
            styledButton(QStringLiteral("telegramUseSms"), zamo::tr("Use an SMS code"), "text");
        connect(sms, &QPushButton::clicked, this, [this] {
            // Set before accept(), because closing lets confirmPhoneWithTelegram go on and read
            // the answer.
            answer_ = smsAnswer;
            accept();
        });
        actions->addWidget(sms);
    }
    auto* cancel = styledButton(QStringLiteral("telegramCancel"), zamo::tr("Cancel"), "text");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    layout->addLayout(actions);
    // Comes last because render() uses the button, tick, status and waiting widgets made above.
    // With every state field empty it disables the button and hides the tick, the status and the
    // waiting row.
    render();
}

void TelegramConfirmDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden. The flag keeps that
    // from asking the server for a second token and opening the link again.
    if (started_) return;
    started_ = true;
    start();
}

void TelegramConfirmDialog::done(int result) {
    // A poll still on its way when the person cancelled must not confirm after all.
    stopped_ = true;
    stopWaiting();
    // accept() and reject() both pass through here. A close timer left running would call accept()
    // on a dialog that has already closed.
    closeTimer_->stop();
    QDialog::done(result);
}

void TelegramConfirmDialog::stopWaiting() {
    pollTimer_->stop();
}

// A confirmed phone wins over an error, and an error over waiting. With only a token set, the
// waiting row shows; with error_ set, the red text replaces it; with confirmedPhone_ set, the tick
// and the phone show.
void TelegramConfirmDialog::render() {
    openTelegram_->setEnabled(!botLink_.isEmpty());
    if (!confirmedPhone_.isEmpty()) {
        status_->setText(zamo::labelled(zamo::tr("Confirmed"), confirmedPhone_));
        status_->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    } else if (error_) {
        status_->setText(*error_);
        status_->setStyleSheet(
            QStringLiteral("color: %1; font-size: 14px;").arg(errorColor().name()));
    }
    tick_->setVisible(!confirmedPhone_.isEmpty());
    status_->setVisible(!confirmedPhone_.isEmpty() || error_.has_value());
    waiting_->setVisible(confirmedPhone_.isEmpty() && !error_ && !token_.isEmpty());
}

QCoro::Task<> TelegramConfirmDialog::start() {
    QPointer self(this);
    QJsonObject reply;
    try {
        reply = (co_await api().apiPost(QStringLiteral("/public/phone/tg/start"), QJsonObject{}))
                    .toObject();
    } catch (const std::exception& e) {
        // The dialog may have been destroyed during the await, and error_ would then be gone with
        // it.
        if (!self) co_return;
        error_ = failureText(e);
        render();
        co_return;
    }
    if (!self || stopped_) co_return;  // closed while it started
    token_ = textOf(reply, QStringLiteral("token"));
    botLink_ = textOf(reply, QStringLiteral("url"));
    error_.reset();
    // Enables the button before the link is opened, so the person can open Telegram again by hand
    // if the first try did not bring it up.
    render();
    openBotLink(botLink_);
    // The interval is read only now, so a value set after construction counts. The first poll
    // comes one whole interval later, 2.5 seconds by default.
    pollTimer_->start(pollInterval);
}

QCoro::Task<> TelegramConfirmDialog::poll() {
    // Without a token there is nothing to ask about, and after a confirmation or a stop the result
    // must not change.
    if (token_.isEmpty() || !confirmedPhone_.isEmpty() || stopped_) co_return;
    QPointer self(this);
    QJsonObject reply;
    try {
        reply = (co_await api().apiGet(phoneConfirmationPath(token_))).toObject();
    } catch (const std::exception&) {
        // When polls overlap, one may fail after another has already confirmed. That late failure
        // is dropped, so it cannot set stopped_ or an error on a confirmed dialog.
        if (!self || stopped_ || !confirmedPhone_.isEmpty()) co_return;
        // A token the server no longer knows (it expired) or a server out of reach: either
        // way this confirmation is over, and the person starts again or takes an SMS code.
        stopped_ = true;
        stopWaiting();
        error_ = zamo::tr("This took too long. Try again.");
        render();
        co_return;
    }
    if (!self || stopped_ || !confirmedPhone_.isEmpty()) co_return;
    // Any other status, or none, leaves the timer running, and the next tick asks again.
    if (textOf(reply, QStringLiteral("status")) != QLatin1String("done")) co_return;
    stopWaiting();
    confirmedPhone_ = textOf(reply, QStringLiteral("phone"));
    // An empty confirmedPhone_ means "not confirmed yet" to render() and to the checks above, so a
    // "done" reply without a phone needs some text here.
    if (confirmedPhone_.isEmpty()) confirmedPhone_ = QStringLiteral("✓");
    render();
    // The dialog stays open for closeDelay, 900 ms by default, so the person sees the confirmed
    // line before it closes.
    closeTimer_->start(closeDelay);
}

QCoro::Task<std::optional<QString>> confirmPhoneWithTelegram(QWidget* parent, bool smsAllowed) {
    // Guarded because the parent owns the dialog and may be destroyed during the wait, taking the
    // dialog with it. The answer is then nothing, as for a cancel.
    QPointer<TelegramConfirmDialog> dialog = new TelegramConfirmDialog(smsAllowed, parent);
    co_await openAndWait(dialog);
    std::optional<QString> answer;
    if (dialog) {
        answer = dialog->answer();
        dialog->deleteLater();
    }
    co_return answer;
}

}  // namespace zamo
