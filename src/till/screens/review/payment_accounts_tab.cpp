/*
 * Shows the list of payment accounts and lets the user add or remove one. Every change of state
 * goes through render, which builds the whole content anew from accounts_, adding_ and removing_.
 * The list comes either from the tab's own request or from the hub, which passes it in through
 * showAccounts. The coroutines can outlive the tab, so each copies alive_ before its first wait
 * and tests it before touching a member again.
 */
#include "till/screens/review/payment_accounts_tab.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "till/screens/provider_badge.h"
#include "till/screens/review/payment_account_dialogs.h"

namespace zamo {

QString accountSubtitle(const PaymentAccount& account) {
    return ProviderBadge::nameFor(textOf(account, QStringLiteral("provider"))) +
           QStringLiteral(" · …") + textOf(account, QStringLiteral("last4"));
}

// The empty TeamLoad makes reload ask the server itself. The delegated constructor has already set
// up column_ and drawn the page, so the reload can render at once.
PaymentAccountsTab::PaymentAccountsTab(QWidget* parent) : PaymentAccountsTab(TeamLoad(), parent) {
    reload();
}

// Starts no load of its own: the page stays as first drawn until showAccounts or a reload.
PaymentAccountsTab::PaymentAccountsTab(TeamLoad hubLoad, QWidget* parent)
    : QWidget(parent), hubLoad_(std::move(hubLoad)) {
    setObjectName(QStringLiteral("paymentAccountsTab"));
    column_ = scrollingColumn(this, 760, QMargins(16, 16, 16, 24));
    render();
}

void PaymentAccountsTab::showAccounts(QList<PaymentAccount> accounts) {
    accounts_ = std::move(accounts);
    render();
}

// Running coroutines share this flag through their own shared_ptr, so they can still read it after
// the tab is gone.
PaymentAccountsTab::~PaymentAccountsTab() {
    *alive_ = false;
}

void PaymentAccountsTab::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        reload();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> PaymentAccountsTab::reload() {
    // A copy in the coroutine's frame; reading alive_ through a destroyed tab would itself be
    // invalid.
    const std::shared_ptr<bool> alive = alive_;
    // With a hub, its load is expected to deliver the list through showAccounts, which renders, so
    // nothing is drawn here.
    if (hubLoad_) {
        co_await hubLoad_();
        if (*alive) Q_EMIT loaded();
        co_return;
    }
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/accounts"));
        if (!*alive) co_return;
        // Replaced only when the reply has arrived and been read; after an exception the earlier
        // list remains and is drawn again.
        accounts_ = activeAccounts(reply);
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
    render();
    Q_EMIT loaded();
}

QCoro::Task<> PaymentAccountsTab::addAccount() {
    // One add at a time: a second call while the dialog or its request is pending ends here,
    // without emitting actionEnded.
    if (adding_) co_return;
    const std::shared_ptr<bool> alive = alive_;
    adding_ = true;
    render();
    // Named, not written inside the co_await (GCC 12 destroys such a temporary twice).
    ReloadAction reloadList = [this] { return reload(); };
    // The reload captures a bare this. That holds because the tab is also the host, and
    // openAddPaymentAccount runs the reload only while its host exists.
    co_await openAddPaymentAccount(this, std::move(reloadList));
    if (!*alive) co_return;
    adding_ = false;
    render();
    Q_EMIT actionEnded();
}

// Removals are tracked by id, so different accounts can be removed side by side while a repeated
// call for the same one returns at once.
QCoro::Task<> PaymentAccountsTab::removeAccount(PaymentAccount account) {
    // Read before the account is moved into the confirmation, because the id is needed again to
    // clear the mark.
    const qint64 id = intOf(account, QStringLiteral("id"));
    if (removing_.contains(id)) co_return;
    const std::shared_ptr<bool> alive = alive_;
    removing_ << id;
    render();
    ReloadAction reloadList = [this] { return reload(); };
    co_await confirmRemovePaymentAccount(this, std::move(account), std::move(reloadList));
    if (!*alive) co_return;
    removing_.remove(id);
    // Needed even after a cancel or a failure, when no reload has redrawn the row and its button
    // would stay disabled.
    render();
    Q_EMIT actionEnded();
}

QWidget* PaymentAccountsTab::accountRow(const PaymentAccount& account) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("accountRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(new ProviderBadge(textOf(account, QStringLiteral("provider")), 40));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themeLabel(QStringLiteral("accountHolder"),
                                textOf(account, QStringLiteral("holder_name")), textColor, 15,
                                600));
    texts->addWidget(themeLabel(QStringLiteral("accountSubtitle"), accountSubtitle(account),
                                mutedTextColor, 13, 400));
    line->addLayout(texts, 1);
    auto* remove = new IconButton(QStringLiteral("delete"), zamo::tr("Remove"));
    remove->setObjectName(QStringLiteral("accountRemove"));
    remove->setEnabled(!removing_.contains(intOf(account, QStringLiteral("id"))));
    // The lambda owns a copy of the account and removeAccount takes another, so the removal does
    // not depend on this row, which the render at its start replaces.
    connect(remove, &QAbstractButton::clicked, this, [this, account] { removeAccount(account); });
    line->addWidget(remove);
    return row;
}

// Widgets carry no state from one render to the next; whatever must survive has to be kept in a
// member.
void PaymentAccountsTab::render() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("accountsContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    list->addWidget(themeLabel(
        QStringLiteral("accountsIntro"),
        accounts_.isEmpty()
            ? zamo::tr(
                  "No payment accounts yet. Add the shop's Telebirr and CBE accounts so payments can be verified.")
            : zamo::tr("Payments to these accounts count as shop income."),
        mutedTextColor, 14, 400));
    if (!accounts_.isEmpty()) {
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(6);
        for (const PaymentAccount& account : accounts_) rowsLayout->addWidget(accountRow(account));
        auto* card = new AppCard(rows);
        card->setObjectName(QStringLiteral("accountsCard"));
        list->addWidget(card);
    }
    auto* add = styledButton(QStringLiteral("addAccount"), zamo::tr("Add account"), "primary");
    add->setIcon(icon(QStringLiteral("add"), Qt::white, 20));
    add->setEnabled(!adding_);
    connect(add, &QPushButton::clicked, this, [this] { addAccount(); });
    auto* addRow = new QHBoxLayout;
    addRow->addStretch();
    addRow->addWidget(add);
    list->addLayout(addRow);
    list->addStretch();

    // Swapped in only when complete, so the column never holds a half-built page.
    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
