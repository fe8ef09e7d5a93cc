/*
 * Shows who owes the shop money, with the total and the month's figures on top, and leads to a
 * customer's ledger. loadCreditBook() fetches the book, showBook() stores the reply and render()
 * builds the whole content anew from it. A tapped row and the Give on credit button meet in
 * openCreditLedger(), which loads the book again once the ledger returns. The coroutines can
 * outlast the page, so they test a QPointer after a wait before using a member.
 */
#include "customers/screens/credit/credit_book_page.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/screens.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/count_up_money.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/theme_label.h"
#include "customers/credit/credit_texts.h"
#include "customers/screens/credit/credit_cards.h"
#include "customers/screens/credit/credit_ledger_page.h"
#include "customers/screens/credit/credit_rows.h"

namespace zamo {
namespace {

// A figure of the month on the summary card: the icon, then the value over its label.
QWidget* creditBookStat(const QString& name, const QString& label, const QString& value,
                        const QString& iconName) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* iconView = new IconView(iconName, currentPalette().highlight, 18);
    // The icon is decoration: the value and label next to it already say everything, so its spoken
    // name is empty.
    iconView->setAccessibleName(QString());
    row->addWidget(iconView, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(onGradientLabel(name, value, 1.0, 15, 700));
    // The label's object name is built from the value's, so creditMonthGiven has
    // creditMonthGivenLabel below it.
    texts->addWidget(onGradientLabel(name + QStringLiteral("Label"), label, 0.75, 12, 400));
    row->addLayout(texts, 1);
    return box;
}

CreditRow bookRow(const QJsonObject& customer) {
    // A customer over the limit gets the danger colour on both the initials and the details. A
    // default QColor() is invalid, which marks that no special colour is asked for.
    const bool over = isOverLimit(customer);
    const qint64 balance = intOf(customer, QStringLiteral("balance_santim"));
    CreditRow row;
    row.lead = CreditRow::Lead::Initials;
    row.leadColor = over ? dangerColor() : creditColor();
    row.title = textOf(customer, QStringLiteral("name"));
    row.subtitle = creditBookDetails(customer);
    row.subtitleColor = over ? dangerColor() : QColor();
    row.amount = creditBookBalanceText(balance);
    // Only a balance below zero gets the accent; zero and amounts owed keep the default.
    row.amountColor = balance < 0 ? accentColor() : QColor();
    // The whole customer travels with the row, since opening the ledger needs both the id and the
    // name.
    row.record = customer;
    return row;
}

}  // namespace

CreditBookPage::CreditBookPage(HomeContext* home, QWidget* parent) : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("creditBookPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget;
    column_ = scrollingColumn(body, 760, QMargins(16, 8, 16, 16));
    outer->addWidget(body, 1);

    // The button sits in a foot outside column_, so it stays in place when render() swaps the
    // scrolling content.
    give_ = styledButton(QStringLiteral("creditGive"), zamo::tr("Give on credit"), "primary");
    give_->setIcon(icon(QStringLiteral("add"), Qt::white, 20));
    connect(give_, &QPushButton::clicked, this, [this] { giveOnCredit(); });
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 8, 16, 12);
    foot->addStretch();
    foot->addWidget(give_);
    outer->addLayout(foot);

    // column_ has to exist by now. With no reply yet, this first call puts up the spinner that
    // stays while the request runs.
    render();
    loadCreditBook();
}

QCoro::Task<> CreditBookPage::loadCreditBook() {
    QPointer self(this);
    try {
        const QJsonValue reply = co_await api().apiGet(QStringLiteral("/credit"));
        if (!self) co_return;
        showBook(reply.toObject());
    } catch (const std::exception& e) {
        // A failed load leaves reply_ alone, so a book shown earlier stays on screen.
        if (!self) co_return;
        showErrorSnack(this, e);
        // showBook() sends the signal on success, so it is sent here as well for those waiting on
        // a load that failed.
        Q_EMIT loaded();
    }
}

void CreditBookPage::showBook(const QJsonObject& reply) {
    // The reply has to be stored before render(), which reads nothing else to choose between
    // spinner and book.
    reply_ = reply;
    render();
    Q_EMIT loaded();
}

void CreditBookPage::render() {
    // The new content is built in full without a parent, then handed to replaceColumnContent().
    // Both ways out of this method have to make that call, or the content would never reach the
    // page.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 80);
    column->setSpacing(12);
    // The old list belongs to the content about to be replaced. Clearing the pointer first keeps
    // it from dangling when the spinner or the empty text is shown and no new list is made.
    list_ = nullptr;
    if (!reply_) {
        column->addSpacing(40);
        column->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
        column->addStretch();
        replaceColumnContent(column_, content_, content);
        return;
    }
    auto* card = new FigureCard(true);
    card->setObjectName(QStringLiteral("creditSummary"));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(20, 20, 20, 20);
    inside->setSpacing(0);
    inside->addWidget(onGradientLabel(QStringLiteral("creditOwedLabel"),
                                      zamo::tr("Customers owe you"), 0.85, 14, 500));
    inside->addSpacing(4);
    const qint64 owed = intOf(*reply_, QStringLiteral("owed_santim"));
    auto* money = new CountUpMoney(owed);
    money->setObjectName(QStringLiteral("creditOwed"));
    QFont f = money->font();
    f.setPixelSize(32);
    f.setWeight(QFont::ExtraBold);
    money->setFont(f);
    setLabelColor(money, Qt::white);
    // The spoken name holds the label and the final sum, whatever figure the widget is painting at
    // the moment.
    money->setAccessibleName(zamo::tr("Customers owe you") + u' ' + formatSantim(owed));
    inside->addWidget(money);
    inside->addSpacing(12);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(12);
    stats->addWidget(
        creditBookStat(QStringLiteral("creditMonthGiven"), zamo::tr("Given this month"),
                       formatSantim(intOf(*reply_, QStringLiteral("month_given_santim"))),
                       QStringLiteral("outbox")),
        1);
    stats->addWidget(
        creditBookStat(QStringLiteral("creditMonthCollected"), zamo::tr("Paid back this month"),
                       formatSantim(intOf(*reply_, QStringLiteral("month_collected_santim"))),
                       QStringLiteral("inbox")),
        1);
    inside->addLayout(stats);
    column->addWidget(card);

    column->addWidget(new SectionHeader(zamo::tr("Who owes")));
    const QJsonArray customers = listOf(*reply_, QStringLiteral("customers"));
    if (customers.isEmpty()) {
        auto* empty = themeLabel(
            QStringLiteral("creditBookEmpty"),
            zamo::tr(
                "Nobody owes anything. Tap “Give on credit” when a customer takes goods to pay later."),
            mutedTextColor, 15, 500);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(24, 24, 24, 24);
        column->addWidget(empty);
    } else {
        QList<CreditRow> rows;
        rows.reserve(customers.size());
        for (const QJsonValue& v : customers) rows << bookRow(v.toObject());
        list_ = new CreditRowList(QStringLiteral("creditBookRows"), zamo::tr("Who owes"));
        list_->setRows(std::move(rows));
        connect(list_, &CreditRowList::activated, this, [this](const QJsonObject& customer) {
            // The zero timer lets the list finish handling its signal before the ledger opens,
            // since that path ends in a render() that replaces the list. With the page as context,
            // the call is dropped if the page goes first.
            QTimer::singleShot(0, this, [this, customer] { openCreditLedger(customer); });
        });
        column->addWidget(list_);
    }
    column->addStretch();
    replaceColumnContent(column_, content_, content);
}

QCoro::Task<> CreditBookPage::openCreditLedger(QJsonObject customer) {
    QPointer self(this);
    const qint64 id = intOf(customer, QStringLiteral("id"));
    // Without a usable id there is no ledger to ask for, so nothing opens and nothing is loaded.
    if (id < 1) co_return;
    co_await openCreditLedgerPage(this, home_, id, textOf(customer, QStringLiteral("name")));
    if (!self) co_return;
    // The ledger reports nothing back here, so the book is read again after every visit.
    co_await loadCreditBook();
}

QCoro::Task<> CreditBookPage::giveOnCredit() {
    QPointer self(this);
    // home_ is a pointer that may be null and is dereferenced below, and pickCustomer may be
    // unset. In either case the button does nothing.
    if (!home_ || !screens().pickCustomer) co_return;
    const QString title = zamo::tr("Who is taking on credit?");
    const std::optional<QJsonObject> picked = co_await screens().pickCustomer(*home_, title);
    if (!self || !picked) co_return;
    // Joins the path of a tapped row, so the picked customer need not be in the book yet.
    co_await openCreditLedger(*picked);
}

}  // namespace zamo
