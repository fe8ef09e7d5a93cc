/*
 * Shows the payments waiting in the shell's poller, with their hints and the questions about
 * unknown accounts, and turns presses into requests. The poller's change signals all lead to
 * render, which calls rebuild when the data differs from the copies last drawn and otherwise at
 * most updates the ages. Actions do not edit the list themselves: they post, then poll, and the
 * signals bring the new state back. Requests, dialogs and polls can outlast the screen, so
 * coroutines test their copy of alive_ before they use it again.
 */
#include "till/screens/inbox/payments_inbox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "till/inbox/payment_decisions.h"
#include "till/screens/inbox/inbox_widgets.h"
#include "till/screens/inbox/not_sale_sheet.h"
#include "till/screens/inbox/payment_to_sale_sheet.h"
#include "till/screens/sale_saved_bar.h"

namespace zamo {

namespace {

// Shared by all inbox screens in the process; while it is empty, now() reads the system clock.
PaymentsInbox::Clock inboxClock;

// In UTC: the server's times carry a "Z", and a difference between two UTC times needs no
// look-up of the device's zone (one per payment would cost more than drawing it).
QDateTime now() {
    return (inboxClock ? inboxClock() : QDateTime::currentDateTime()).toUTC();
}

QColor questionBackground() {
    return warningSurfaceColor();
}

// The moment is passed in, so all cards of one drawing count their age from the same time.
QString subtitleOf(const QJsonObject& payment, const QDateTime& at) {
    return textOf(payment, QStringLiteral("payer_name")) + QStringLiteral(" · ") +
           relativeTimeText(textOf(payment, QStringLiteral("received_at")), at);
}

// The texts are made before the dialog opens; paid is kept over the wait and shown once the order
// is recorded.
struct OrderQuestion {
    QString title, text, paid;
};

// Worked out outside the coroutine: GCC 12 cannot keep a braced list of literals in its frame.
OrderQuestion orderQuestion(const QJsonObject& hint) {
    // Name, code and amount all come from the hint, so the question shows the order's amount and
    // not the payment's.
    const QString code = textOf(hint, QStringLiteral("code"));
    return {
        zamo::tr("Payment for online order #{code}?", {{"code", code}}),
        zamo::tr(
            "{name} ordered {amount}. The order is marked paid; it becomes a sale when you hand it over.",
            {{"name", textOf(hint, QStringLiteral("name"))},
             {"amount", formatSantim(intOf(hint, QStringLiteral("amount_santim")))}}),
        zamo::tr("Order #{code} is paid.", {{"code", code}})};
}

// released matters only for a yes; with mine true and 3 released, the message says that 3 payments
// are in the inbox now.
QString accountAnswered(const QString& last4, bool mine, qint64 released) {
    return mine ? zamo::tr("Account …{last4} added. {n} payments are in the inbox now.",
                           {{"last4", last4}, {"n", QString::number(released)}})
                : zamo::tr("Payments to account …{last4} will be ignored.", {{"last4", last4}});
}

}  // namespace

// Takes effect at the next render; an empty clock brings the system time back.
void PaymentsInbox::setClock(Clock clock) {
    inboxClock = std::move(clock);
}

// home is kept as a reference and must outlive the screen. The closing render draws what the
// poller already holds, without waiting for its next signal.
PaymentsInbox::PaymentsInbox(HomeContext& home, QWidget* parent) : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("paymentsInbox"));
    // The screen must be able to take the keyboard focus, or F5 would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    column_ = scrollingColumn(this, 760, QMargins(16, 12, 16, 24));
    InboxPoller& inbox = home_.inbox();
    connect(&inbox, &InboxPoller::paymentsChanged, this, &PaymentsInbox::render);
    connect(&inbox, &InboxPoller::hintsChanged, this, &PaymentsInbox::render);
    connect(&inbox, &InboxPoller::unknownAccountsChanged, this, &PaymentsInbox::render);
    render();
}

PaymentsInbox::~PaymentsInbox() {
    *alive_ = false;
}

void PaymentsInbox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that they can reach the
    // parent.
    QWidget::keyPressEvent(event);
}

// Cheap enough to run on each signal: a full rebuild happens only when payments, hints or accounts
// differ from the drawn copies.
void PaymentsInbox::render() {
    const InboxPoller& inbox = home_.inbox();
    // drawnOnce_ is needed for an empty inbox: at the start the poller's empty lists equal the
    // empty copies, and without the flag the "No payments waiting" view would not be built.
    if (drawnOnce_ && inbox.waitingPayments() == drawnPayments_ &&
        inbox.inboxHints() == drawnHints_ && inbox.unknownAccounts() == drawnAccounts_) {
        // The shell signals after every poll, also when nothing changed; only "min ago"
        // moves, once a minute.
        const QDateTime at = now();
        // Whole minutes since the epoch: second 119 gives 1 and second 120 gives 2, so the
        // subtitles change at most once per clock minute.
        const qint64 minute = at.toSecsSinceEpoch() / 60;
        if (minute == drawnMinute_) return;
        drawnMinute_ = minute;
        // Only the text changes and the cards stay, so focus and scroll position are not lost.
        // as_const keeps the loop from detaching the shared list.
        for (PaymentCard* card : std::as_const(cards_))
            card->setSubtitle(subtitleOf(card->payment(), at));
        return;
    }
    rebuild();
}

// Takes its copies of the poller's data first and draws from those, so what is on screen and what
// render compares with are the same.
void PaymentsInbox::rebuild() {
    const InboxPoller& inbox = home_.inbox();
    drawnPayments_ = inbox.waitingPayments();
    drawnHints_ = inbox.inboxHints();
    drawnAccounts_ = inbox.unknownAccounts();
    drawnOnce_ = true;
    const QDateTime at = now();
    drawnMinute_ = at.toSecsSinceEpoch() / 60;
    // Counts full rebuilds only; an update of the ages does not add to it.
    ++builds_;
    // Decides on the history button here and on the "Not a sale" chip of each card.
    const bool owner = home_.role() == QLatin1String("owner");

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("inboxContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->addStretch();
    if (owner) {
        auto* history = styledButton(QStringLiteral("notSaleHistory"),
                                     zamo::tr("Not a sale (history)"), "text");
        setAccentIcon(history, QStringLiteral("history"), 20);
        connect(history, &QPushButton::clicked, this, [this] { openNotSaleList(); });
        top->addWidget(history);
    }
    auto* refreshButton = new IconButton(QStringLiteral("refresh"), zamo::tr("Refresh"));
    refreshButton->setObjectName(QStringLiteral("inboxRefresh"));
    connect(refreshButton, &QAbstractButton::clicked, this, [this] { refresh(); });
    top->addWidget(refreshButton);

    // Only an owner's shell ever has questions; they come first.
    for (const QJsonObject& account : drawnAccounts_) list->addWidget(questionCard(account));
    list->addLayout(top);

    // The old cards go away with the old content. Pointers left here would be used by render's
    // next age update; paymentCard adds the new ones.
    cards_.clear();
    if (drawnPayments_.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("inboxEmpty"));
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(0, 48, 0, 0);
        emptyColumn->setSpacing(8);
        emptyColumn->addWidget(new IconView(QStringLiteral("inbox"), mutedTextColor(), 64), 0,
                               Qt::AlignHCenter);
        auto* title = themeLabel(QStringLiteral("inboxEmptyTitle"), zamo::tr("No payments waiting"),
                                 textColor, 17, 700);
        title->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(title);
        auto* hint = themeLabel(QStringLiteral("inboxEmptyHint"),
                                zamo::tr("Telebirr and CBE payments appear here as they arrive."),
                                mutedTextColor, 14, 400);
        hint->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(hint);
        list->addWidget(empty);
    }
    cards_.reserve(drawnPayments_.size());
    for (const QJsonObject& payment : drawnPayments_)
        list->addWidget(paymentCard(payment, hintsFor(drawnHints_, payment), owner, at));
    list->addStretch();

    // The new content is complete before it takes the old one's place, so a half-built list is not
    // shown.
    replaceColumnContent(column_, content_, content);
}

QWidget* PaymentsInbox::questionCard(const QJsonObject& account) {
    const QString last4 = textOf(account, QStringLiteral("last4"));
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new IconView(QStringLiteral("bank"), cbeColor(), 22), 0, Qt::AlignTop);
    titleRow->addWidget(
        themeLabel(QStringLiteral("questionTitle"),
                   zamo::tr("Is CBE account …{last4} this business's account?", {{"last4", last4}}),
                   textColor, 15, 700),
        1);
    column->addLayout(titleRow);
    const qint64 count = intOf(account, QStringLiteral("count"));
    column->addWidget(themeLabel(
        QStringLiteral("questionText"),
        zamo::tr(
            "{n} payments ({amount}) came to this account. They show in the inbox once you say it is yours.",
            {{"n", QString::number(count)},
             {"amount", formatSantim(intOf(account, QStringLiteral("total_santim")))}}),
        textColor, 14, 400));
    auto* buttons = new QHBoxLayout;
    auto* no = styledButton(QStringLiteral("accountNo-%1").arg(last4), zamo::tr("No, not ours"),
                            "secondary");
    auto* yes = styledButton(QStringLiteral("accountYes-%1").arg(last4), zamo::tr("Yes, add it"),
                             "primary");
    // Both answers capture the account by value, as a later poll can replace drawnAccounts_ while
    // this card's request is still under way.
    connect(no, &QPushButton::clicked, this,
            [this, account] { answerUnknownAccount(account, false); });
    connect(yes, &QPushButton::clicked, this,
            [this, account] { answerUnknownAccount(account, true); });
    buttons->addWidget(no, 1);
    buttons->addWidget(yes, 1);
    column->addLayout(buttons);
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("question-%1").arg(last4));
    card->setBackground(questionBackground());
    return card;
}

// Builds one card and also adds it to cards_, which rebuild must have cleared beforehand. The
// presses hold copies of payment and hint, so they stay valid when the drawn lists change.
QWidget* PaymentsInbox::paymentCard(const QJsonObject& payment, const QList<QJsonObject>& hints,
                                    bool owner, const QDateTime& at) {
    auto* card = new PaymentCard(payment, subtitleOf(payment, at));
    connect(card, &QAbstractButton::clicked, this, [this, payment] { openPaymentToSale(payment); });
    for (const QJsonObject& hint : hints) {
        const HintChip chip = hintChip(hint);
        // Stays empty for a hint whose action is neither of the two below; such a chip only
        // informs.
        std::function<void()> press;
        if (chip.action == HintAction::ConfirmOrder)
            press = [this, payment, hint] { confirmOrderPayment(payment, hint); };
        else if (chip.action == HintAction::OpenSheet)
            press = [this, payment] { openPaymentToSale(payment); };
        card->addChip({QStringLiteral("hint-") + textOf(hint, QStringLiteral("kind")), chip.text,
                       chip.icon, toneColor(chip.tone), std::move(press)});
    }
    // Inside the class this name means the member function, which also polls and signals, not the
    // free function that shows the sheet.
    if (owner)
        card->addChip({QStringLiteral("notSale"), zamo::tr("Not a sale"), QStringLiteral("block"),
                       QColor(), [this, payment] { markNotSale(payment); }});
    // Lets render find the card again to renew its age.
    cards_ << card;
    return card;
}

// Polls the account questions first and the payments second, and emits no actionEnded.
QCoro::Task<> PaymentsInbox::refresh() {
    const std::shared_ptr<bool> alive = alive_;
    InboxPoller* inbox = &home_.inbox();
    QPointer<InboxPoller> poller(inbox);
    co_await inbox->pollUnknownAccounts();
    // The screen and the poller can go away separately during the wait, so both are tested.
    if (!*alive || !poller) co_return;
    co_await inbox->pollInbox();
}

// The common end of an action that succeeded. actionEnded comes after the poll, so a listener
// finds its result already taken in.
QCoro::Task<> PaymentsInbox::pollAfterAction() {
    const std::shared_ptr<bool> alive = alive_;
    QPointer<InboxPoller> poller(&home_.inbox());
    co_await poller->pollInbox();
    if (*alive) Q_EMIT actionEnded();
}

// Failures do not leave as exceptions: an empty result means the error was shown and actionEnded
// emitted if the screen still exists. Callers therefore just return on it; emitting again would
// signal one action twice.
QCoro::Task<std::optional<QJsonValue>> PaymentsInbox::postAction(QString path, QJsonObject body) {
    const std::shared_ptr<bool> alive = alive_;
    try {
        const QJsonValue reply = co_await api().apiPost(path, std::move(body));
        // Even a JSON null gives a filled optional, so a caller can tell a request that went
        // through from one that failed.
        co_return reply;
    } catch (const std::exception& e) {
        // The screen stays as it was; nothing is retried.
        if (*alive) {
            showErrorSnack(this, e);
            Q_EMIT actionEnded();
        }
    }
    co_return std::nullopt;
}

// Sends the answer, reports it, then polls twice: the first poll takes the answered question away,
// the second brings in payments the answer released.
QCoro::Task<> PaymentsInbox::answerUnknownAccount(QJsonObject account, bool mine) {
    const std::shared_ptr<bool> alive = alive_;
    const QString last4 = textOf(account, QStringLiteral("last4"));
    QJsonObject body;
    body.insert(QStringLiteral("last4"), last4);
    body.insert(QStringLiteral("mine"), mine);
    const auto reply = co_await postAction(QStringLiteral("/accounts/unknown"), std::move(body));
    if (!*alive || !reply) co_return;
    const qint64 released = intOf(reply->toObject(), QStringLiteral("released"));
    // Shown before the polls, so the owner gets the answer without waiting for two more requests.
    showMessageBar(this, accountAnswered(last4, mine, released));
    QPointer<InboxPoller> poller(&home_.inbox());
    co_await poller->pollUnknownAccounts();
    if (!*alive || !poller) co_return;
    co_await pollAfterAction();
}

QCoro::Task<> PaymentsInbox::confirmOrderPayment(QJsonObject payment, QJsonObject hint) {
    const std::shared_ptr<bool> alive = alive_;
    const OrderQuestion ask = orderQuestion(hint);
    const bool yes = co_await confirmDialog(
        this, ask.title, ask.text, zamo::tr("Yes, it is for this order"), zamo::tr("Cancel"));
    if (!*alive) co_return;
    // The path is built from both payment and hint and may be missing; that ends the action like a
    // "Cancel", with no request.
    const auto path = orderPaymentPath(payment, hint);
    if (!yes || !path) {
        Q_EMIT actionEnded();
        co_return;
    }
    const auto reply = co_await postAction(*path, QJsonObject{});
    // On a missing reply postAction has already emitted actionEnded.
    if (!*alive || !reply) co_return;
    QPointer<InboxPoller> poller(&home_.inbox());
    // Polled here and not through pollAfterAction, because the message has to come between the
    // poll and the signal.
    co_await poller->pollInbox();
    if (!*alive) co_return;
    showMessageBar(this, ask.paid);
    Q_EMIT actionEnded();
}

// Serves both a press on the card and a hint that opens the sheet. The sheet's parent is the
// shell's widget, so it does not go away with the inbox.
QCoro::Task<> PaymentsInbox::openPaymentToSale(QJsonObject payment) {
    const std::shared_ptr<bool> alive = alive_;
    HomeContext* home = &home_;
    // The late reply may arrive when this screen is gone, so its callback holds the shell and not
    // this. A null shell returns before home is used.
    QPointer<QWidget> shell(home->widget());
    QPointer<PaymentToSaleSheet> sheet = new PaymentToSaleSheet(
        payment, home->workerMembers(), home->catalogItems(), home->widget());
    sheet->setHome(home);
    // The sheet closed during the request: the sale is saved, and the shell says so.
    sheet->setLateReply([home, shell](const QJsonObject& reply) {
        if (!shell) return;
        showSaleSavedNotice(*home, reply, {});
        home->inbox().pollInbox();
    });
    co_await openAndWait(sheet);
    if (!*alive || !sheet) co_return;
    // Copied out before the sheet is released.
    const std::optional<QJsonObject> reply = sheet->reply();
    // Destroying the sheet clears its alive_ flag, so a request still running then hands its reply
    // to the late callback set above.
    sheet->deleteLater();
    // No reply means the sheet was closed before an assignment had ended, so there is nothing to
    // announce or poll for yet.
    if (!reply) {
        Q_EMIT actionEnded();
        co_return;
    }
    showSaleSavedNotice(home_, *reply, {});
    co_await pollAfterAction();
}

QCoro::Task<> PaymentsInbox::markNotSale(QJsonObject payment) {
    const std::shared_ptr<bool> alive = alive_;
    // The qualifier is needed: without it the lookup stops at this member function, which takes
    // only the payment.
    const bool setAside = co_await zamo::markNotSale(this, payment);
    if (!*alive) co_return;
    // Nothing left the inbox, so the action ends without a poll.
    if (!setAside) {
        Q_EMIT actionEnded();
        co_return;
    }
    co_await pollAfterAction();
}

// Opened by the history button, which rebuild draws only for an owner; it emits no actionEnded.
QCoro::Task<> PaymentsInbox::openNotSaleList() {
    // Coming back does not poll by itself; the shell's next poll brings a payment back.
    co_await home_.openSectionPage(zamo::tr("Not a sale"), new NotSaleListPage);
}

}  // namespace zamo
