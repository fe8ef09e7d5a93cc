/*
 * Shows one customer's credit over a chosen period, and lets entries be added or removed and the
 * bill be sent. loadCreditLedger asks the server for period_, showLedger stores the answer in
 * reply_, and render rebuilds the whole content from those two. Actions that change the ledger
 * open a dialog first, and once the change is saved they load again instead of adjusting figures
 * here. The waiting methods are coroutines, and the page can be destroyed while they wait, so they
 * check a QPointer to it before touching it again.
 */
#include "customers/screens/credit/credit_ledger_page.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/iso_day.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/clipboard.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/shell/home/section_page.h"
#include "core/shell/navigator.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/phone_launchers.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/theme_label.h"
#include "customers/screens/credit/credit_cards.h"
#include "customers/screens/credit/credit_payment_page.h"
#include "customers/screens/credit/credit_rows.h"
#include "customers/screens/credit/give_on_credit_page.h"
#include "customers/screens/customer/customer_detail_page.h"

namespace zamo {
namespace {

// The label takes the stretch, which pushes the figure to the right edge, so the figures of
// stacked rows line up. Both labels get object names derived from the row's, such as
// creditLedgerTakenLabel and creditLedgerTakenValue.
QWidget* ledgerSummaryRow(const QString& name, const QString& label, const QString& value,
                          bool bold = false) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 3, 0, 3);
    line->addWidget(
        themeLabel(name + QStringLiteral("Label"), label, textColor, 14, bold ? 800 : 500), 1);
    auto* figure = themeLabel(name + QStringLiteral("Value"), value, textColor, bold ? 17 : 14,
                              bold ? 800 : 600);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(figure);
    return row;
}

// Turns a ledger entry into a list row. A removed entry keeps its place but is muted, struck
// through and disabled, so CreditRowList does not report presses on it and it cannot be removed
// twice from here.
CreditRow entryRow(const QJsonObject& entry) {
    const bool take = isTake(entry);
    const bool removed = isVoided(entry);
    CreditRow row;
    row.lead = take ? CreditRow::Lead::Take : CreditRow::Lead::Payment;
    row.leadColor = take ? creditColor() : accentColor();
    row.title = creditEntryTitle(entry);
    row.subtitle = creditEntrySubtitle(entry);
    row.amount = creditEntryAmount(entry);
    // An invalid QColor asks CreditRowList for the normal text colour. A live entry's title
    // therefore uses the text colour, while its amount does so for goods taken and uses the accent
    // colour for a payment.
    row.titleColor = removed ? mutedTextColor() : QColor();
    row.amountColor = removed ? mutedTextColor() : (take ? QColor() : accentColor());
    row.struck = removed;
    row.enabled = !removed;
    // The whole entry travels with the row, so a press hands back its id without a lookup by
    // index.
    row.record = entry;
    return row;
}

// A row of the bill sheet: an icon, a title, an optional subtitle; closes the sheet with its
// answer.
QPushButton* billChoice(QDialog* sheet, const QString& name, const QString& iconName,
                        const QColor& colour, const QString& title, int answer) {
    auto* button = styledButton(name, title, "text");
    button->setIcon(icon(iconName, colour, 22));
    button->setStyleSheet(QString());
    // done() closes the sheet with this number as its result, which is how sendCreditBill learns
    // what was chosen.
    QObject::connect(button, &QPushButton::clicked, sheet,
                     [sheet, answer] { sheet->done(answer); });
    return button;
}

}  // namespace

// The period starts as the current month and must be set before the body runs, because both render
// and the load read it. The first render finds no reply and shows the spinner; the load then goes
// on by itself after the constructor has returned.
CreditLedgerPage::CreditLedgerPage(HomeContext* home, qint64 customerId, QString customerName,
                                   QWidget* parent)
    : QWidget(parent),
      home_(home),
      id_(customerId),
      name_(std::move(customerName)),
      period_(ledgerMonth(0, QDate::currentDate())) {
    setObjectName(QStringLiteral("creditLedgerPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    column_ = scrollingColumn(body, 760, QMargins(16, 8, 16, 32));
    outer->addWidget(body, 1);
    render();
    loadCreditLedger();
}

// Safe to call without awaiting: the coroutine starts at once and runs on after its Task is
// dropped. The path is built before the wait, so it holds the period as it was at the call.
QCoro::Task<> CreditLedgerPage::loadCreditLedger() {
    QPointer self(this);
    const QString path = creditLedgerPath(id_, period_, appLanguage());
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        showLedger(reply.toObject());
    } catch (const std::exception& e) {
        if (!self) co_return;
        // A failed load leaves reply_ alone, so figures already on screen stay. loaded() is
        // emitted here as well, so that whoever waits for the end of a load is released on failure
        // too.
        showErrorSnack(this, e);
        Q_EMIT loaded();
    }
}

// The one place that sets reply_. render comes before the signal, so a listener to loaded()
// already finds the new rows through rowList().
void CreditLedgerPage::showLedger(const QJsonObject& reply) {
    reply_ = reply;
    render();
    Q_EMIT loaded();
}

// Counts months back from today: 0 is this month and 1 is last month.
void CreditLedgerPage::setLedgerMonth(int monthsBack) {
    setPeriod(ledgerMonth(monthsBack, QDate::currentDate()));
}

// The render before the load moves the chips and the dates label to the new period at once; the
// figures remain those of the last reply until the new one arrives.
void CreditLedgerPage::setPeriod(const LedgerPeriod& period) {
    period_ = period;
    render();
    loadCreditLedger();
}

QCoro::Task<> CreditLedgerPage::pickLedgerDates() {
    QPointer self(this);
    const QDate today = QDate::currentDate();
    // The dialog is a child of the page and may vanish with it during the wait, hence a QPointer
    // for each of the two.
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("creditLedgerRange"));
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("creditLedgerRangeTitle"), zamo::tr("Choose dates"));
    const auto dayField = [&](const QString& name, const QString& label, QDate day) {
        column->addWidget(
            themeLabel(name + QStringLiteral("Label"), label, mutedTextColor, 13, 500));
        auto* field = new QDateEdit(day);
        field->setObjectName(name);
        field->setAccessibleName(label);
        field->setCalendarPopup(true);
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Qt moves a date outside this range to the nearest bound, so neither field can hold a day
        // after today or before the first ledger day.
        field->setDateRange(firstLedgerDay(today), today);
        column->addWidget(field);
        return field;
    };
    QDateEdit* from =
        dayField(QStringLiteral("creditLedgerFrom"), zamo::tr("First day"), period_.start);
    QDateEdit* to = dayField(QStringLiteral("creditLedgerTo"), zamo::tr("Last day"), period_.end);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("creditLedgerRange"), zamo::tr("Save"));
    connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int answer = co_await openAndWait(dialog);
    // The date fields live inside the dialog, so from and to may be read only while it still
    // exists.
    if (!self || !dialog) co_return;
    QDate first = from->date();
    QDate last = to->date();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    // The two fields do not limit each other, so the days may come in reverse. Choosing the 20th
    // as first day and the 3rd as last gives the period from the 3rd to the 20th.
    if (last < first) std::swap(first, last);
    setPeriod({first, last});
}

// Needs a reply: it reads reply_ unchecked, and render calls it only after testing for one.
// Whether the customer owes decides the card's look as a whole, since the gradient needs white
// labels and the plain card needs theme colours.
QWidget* CreditLedgerPage::buildBalanceCard() {
    const LedgerBalanceCard figures = ledgerBalanceCard(*reply_);
    auto* card = new FigureCard(figures.owes);
    card->setObjectName(QStringLiteral("creditLedgerBalance"));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(20, 20, 20, 20);
    inside->setSpacing(2);
    if (figures.owes) {
        inside->addWidget(onGradientLabel(QStringLiteral("creditLedgerBalanceLabel"), figures.label,
                                          0.85, 14, 500));
        inside->addWidget(onGradientLabel(QStringLiteral("creditLedgerBalanceFigure"),
                                          figures.figure, 1.0, 34, 800));
        // The limit line is left out when there is no text for it, so the card has no empty gap
        // above the buttons.
        if (!figures.limit.isEmpty())
            inside->addWidget(
                onGradientLabel(QStringLiteral("creditLedgerLimit"), figures.limit, 0.75, 13, 400));
    } else {
        inside->addWidget(themeLabel(QStringLiteral("creditLedgerBalanceLabel"), figures.label,
                                     mutedTextColor, 14, 500));
        inside->addWidget(themeLabel(QStringLiteral("creditLedgerBalanceFigure"), figures.figure,
                                     accentColor, 34, 800));
        if (!figures.limit.isEmpty())
            inside->addWidget(themeLabel(QStringLiteral("creditLedgerLimit"), figures.limit,
                                         mutedTextColor, 13, 400));
    }
    inside->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // White buttons on the gradient, the usual ones on the plain card.
    const char* kind = figures.owes ? "welcomeMain" : "secondary";
    auto* took = styledButton(QStringLiteral("creditLedgerTook"), zamo::tr("Took goods"), kind);
    took->setMinimumHeight(44);
    took->setIcon(icon(QStringLiteral("bag"), creditColor(), 20));
    connect(took, &QPushButton::clicked, this, [this] { openGiveOnCredit(); });
    auto* paid = styledButton(QStringLiteral("creditLedgerPaid"), zamo::tr("Paid"), kind);
    paid->setMinimumHeight(44);
    paid->setIcon(icon(QStringLiteral("banknotes"), accentColor(), 20));
    connect(paid, &QPushButton::clicked, this, [this] { openCreditPayment(); });
    buttons->addWidget(took, 1);
    buttons->addWidget(paid, 1);
    inside->addLayout(buttons);
    return card;
}

// The chips take their checked state from period_ each time the row is rebuilt, not from the
// click, so they also follow dates picked in the dialog or set by setPeriod.
QWidget* CreditLedgerPage::buildPeriodRow() {
    const QDate today = QDate::currentDate();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* thisMonth =
        new ChoiceChip(QStringLiteral("creditLedgerThisMonth"), zamo::tr("This month"));
    thisMonth->setChecked(isThisMonthChosen(period_, today));
    // setLedgerMonth renders, which replaces the content this chip belongs to. The zero timer lets
    // the chip finish its own click handling first; with the page as context, the call is dropped
    // if the page has gone by then.
    connect(thisMonth, &QAbstractButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { setLedgerMonth(0); }); });
    auto* lastMonth =
        new ChoiceChip(QStringLiteral("creditLedgerLastMonth"), zamo::tr("Last month"));
    lastMonth->setChecked(isLastMonthChosen(period_, today));
    connect(lastMonth, &QAbstractButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { setLedgerMonth(1); }); });
    auto* dates =
        styledButton(QStringLiteral("creditLedgerDates"), ledgerDatesLabel(period_, today), "text");
    dates->setIcon(icon(QStringLiteral("calendar_month"), accentColor(), 18));
    connect(dates, &QPushButton::clicked, this, [this] { pickLedgerDates(); });
    line->addWidget(thisMonth);
    line->addWidget(lastMonth);
    line->addWidget(dates);
    line->addStretch();
    row->setFixedHeight(40);
    return row;
}

// Like the balance card, this reads reply_ unchecked and so needs a reply. The opening, taken,
// paid and closing figures are each taken from the server's answer; nothing is added up here, so
// they cannot drift from the server's own sums.
QWidget* CreditLedgerPage::buildTotals() {
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qint64 opening = intOf(*reply_, QStringLiteral("opening_santim"));
    // A period with nothing brought forward starts straight at "Taken". A negative opening is not
    // zero, so it gets its row.
    if (opening != 0)
        column->addWidget(ledgerSummaryRow(QStringLiteral("creditLedgerOpening"),
                                           zamo::tr("Brought forward"), formatSantim(opening)));
    column->addWidget(
        ledgerSummaryRow(QStringLiteral("creditLedgerTaken"), zamo::tr("Taken"),
                         formatSantim(intOf(*reply_, QStringLiteral("taken_santim")))));
    // The minus sign is text put before the formatted figure, to show that payments lower the
    // balance.
    column->addWidget(ledgerSummaryRow(
        QStringLiteral("creditLedgerPaidBack"), zamo::tr("Paid"),
        QStringLiteral("− ") + formatSantim(intOf(*reply_, QStringLiteral("paid_santim")))));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    // The last argument makes this row bold and its figure larger, 17 pixels instead of 14, to set
    // the result apart from the sums above the divider.
    column->addWidget(
        ledgerSummaryRow(QStringLiteral("creditLedgerClosing"), zamo::tr("Balance due"),
                         formatSantim(intOf(*reply_, QStringLiteral("closing_santim"))), true));
    column->addSpacing(8);
    auto* bill =
        styledButton(QStringLiteral("creditLedgerBill"), zamo::tr("Send the bill"), "secondary");
    bill->setIcon(icon(QStringLiteral("receipt"), accentColor(), 20));
    connect(bill, &QPushButton::clicked, this, [this] { sendCreditBill(); });
    column->addWidget(bill);
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("creditLedgerTotals"));
    return card;
}

// Builds a complete new content widget and swaps it for the old one, so no widget has to be
// updated in place. Pointers to widgets inside the old content must not be used after the swap.
void CreditLedgerPage::render() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The old list goes away with the old content, so the pointer is cleared first. It stays null
    // while the first load runs and when the period has no entries; callers of rowList() must
    // expect that.
    list_ = nullptr;
    // Before the first reply there is nothing to show but the spinner, and the builders below must
    // not run.
    if (!reply_) {
        column->addSpacing(40);
        column->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
        column->addStretch();
        replaceColumnContent(column_, content_, content);
        return;
    }
    column->addWidget(buildBalanceCard());
    column->addWidget(buildPeriodRow());
    column->addWidget(buildTotals());
    column->addWidget(new SectionHeader(zamo::tr("Entries")));
    const QJsonArray entries = listOf(*reply_, QStringLiteral("entries"));
    if (entries.isEmpty()) {
        column->addWidget(themeLabel(QStringLiteral("creditLedgerEmpty"),
                                     zamo::tr("Nothing in this period"), mutedTextColor, 15, 500));
    } else {
        QList<CreditRow> rows;
        rows.reserve(entries.size());
        for (const QJsonValue& v : entries) rows << entryRow(v.toObject());
        list_ = new CreditRowList(QStringLiteral("creditLedgerRows"), zamo::tr("Entries"));
        list_->setRows(std::move(rows));
        connect(list_, &CreditRowList::activated, this, [this](const QJsonObject& entry) {
            // Waits until the list has finished handling the press before the dialog opens. The
            // entry is captured by value, so it stays valid even if a reload replaces the list in
            // between.
            QTimer::singleShot(0, this, [this, entry] { removeCreditEntry(entry); });
        });
        column->addWidget(list_);
    }
    column->addStretch();
    replaceColumnContent(column_, content_, content);
}

// The sheet does its own saving; an accepted result is the cue to load again, while a cancelled
// one leaves the page as it is.
QCoro::Task<> CreditLedgerPage::openGiveOnCredit() {
    QPointer self(this);
    QPointer<GiveOnCreditPage> sheet = new GiveOnCreditPage(id_, name_, this);
    const int answer = co_await openAndWait(sheet);
    // The sheet is a child of the page, so the pointer is null if both went during the wait.
    // Otherwise this frees the closed sheet now instead of keeping it until the page is destroyed.
    if (sheet) sheet->deleteLater();
    if (!self || answer != QDialog::Accepted) co_return;
    co_await loadCreditLedger();
}

QCoro::Task<> CreditLedgerPage::openCreditPayment() {
    QPointer self(this);
    // Offers the balance as it is now, not the period's closing figure, which may differ when an
    // earlier month is shown. Without a reply it passes 0, and the sheet then leaves out the line
    // saying what is owed.
    const qint64 owed = reply_ ? intOf(*reply_, QStringLiteral("balance_now_santim")) : 0;
    QPointer<CreditPaymentPage> sheet = new CreditPaymentPage(id_, owed, this);
    const int answer = co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
    if (!self || answer != QDialog::Accepted) co_return;
    co_await loadCreditLedger();
}

// The entry is taken by value because the coroutine lives on after the caller's copy is gone.
QCoro::Task<> CreditLedgerPage::removeCreditEntry(QJsonObject entry) {
    QPointer self(this);
    const qint64 entryId = intOf(entry, QStringLiteral("id"));
    // An id below 1 cannot name an entry on the server, and a removed entry has nothing left to
    // remove, so both end here before a dialog opens.
    if (entryId < 1 || isVoided(entry)) co_return;
    QPointer<QDialog> dialog = new QDialog(this);
    QVBoxLayout* column =
        dialogColumn(dialog, QStringLiteral("removeEntryTitle"), zamo::tr("Remove this entry?"));
    auto* reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("removeEntryReason"));
    reason->setPlaceholderText(zamo::tr("Reason (required)"));
    reason->setAccessibleName(zamo::tr("Reason (required)"));
    column->addWidget(reason);
    const DialogAnswers answers =
        dialogAnswers(dialog, column, QStringLiteral("removeEntry"), zamo::tr("Remove"));
    connect(answers.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    reason->setFocus();
    const int answer = co_await openAndWait(dialog);
    if (!self) co_return;
    // The reason field belongs to the dialog, so its text is copied out before the dialog is
    // released, and only if the dialog is still there.
    const QString note = dialog ? reason->text().trimmed() : QString();
    if (dialog) dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    // An empty reason goes too: whether one is needed is the server's rule.
    const QString path = QStringLiteral("/credit/entries/%1/void").arg(entryId);
    const QJsonObject body{{"note", note}};
    try {
        co_await api().apiPost(path, body);
        if (!self) co_return;
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
        // A refused removal stops here with the error shown. The entry stays in the list as it
        // was, and no reload is made.
        co_return;
    }
    // The row is not struck through by hand: the reload brings the entry's new state together with
    // the changed totals and balance.
    co_await loadCreditLedger();
}

QCoro::Task<> CreditLedgerPage::sendCreditBill() {
    QPointer self(this);
    if (!reply_) co_return;
    // Bill text and phone are copied before the sheet opens, since a load that ends during the
    // wait replaces reply_.
    const QString bill = textOf(*reply_, QStringLiteral("text"));
    const QString phone =
        textOf(mapOf(*reply_, QStringLiteral("customer")), QStringLiteral("phone"));
    // Starting at 10 keeps the answers 10 to 13 apart from QDialog's own results, 0 for rejected
    // and 1 for accepted. Dismissing the sheet gives 0, which matches no branch below, so nothing
    // is sent.
    enum Answer { Sms = 10, Telegram, Pdf, Copy };
    QPointer<QDialog> sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("creditBillSheet"));
    QVBoxLayout* column =
        dialogColumn(sheet, QStringLiteral("creditBillTitle"), zamo::tr("Send the bill"));
    // The dates come from the reply rather than period_, so they belong to the closing figure
    // shown beside them.
    column->addWidget(themeLabel(QStringLiteral("creditBillPeriod"),
                                 textOf(*reply_, QStringLiteral("from")) + QStringLiteral(" → ") +
                                     textOf(*reply_, QStringLiteral("to")) + QStringLiteral(" · ") +
                                     formatSantim(intOf(*reply_, QStringLiteral("closing_santim"))),
                                 mutedTextColor, 13, 500));
    // Without a phone number there is no SMS choice, so the Sms branch below has a number to write
    // to whenever it runs.
    if (!phone.isEmpty())
        column->addWidget(billChoice(sheet, QStringLiteral("creditBillSms"), QStringLiteral("sms"),
                                     accentColor(),
                                     zamo::tr("By SMS to {phone}", {{"phone", phone}}), Sms));
    column->addWidget(billChoice(sheet, QStringLiteral("creditBillTelegram"),
                                 QStringLiteral("send"), telegramColor(), zamo::tr("On Telegram"),
                                 Telegram));
    auto* pdf = billChoice(sheet, QStringLiteral("creditBillPdf"), QStringLiteral("receipt"),
                           dangerColor(), zamo::tr("PDF bill"), Pdf);
    pdf->setToolTip(zamo::tr("Print it or send it as a file"));
    column->addWidget(pdf);
    column->addWidget(themeLabel(QStringLiteral("creditBillPdfHint"),
                                 zamo::tr("Print it or send it as a file"), mutedTextColor, 12,
                                 500));
    column->addWidget(billChoice(sheet, QStringLiteral("creditBillCopy"), QStringLiteral("copy"),
                                 textColor(), zamo::tr("Copy text"), Copy));
    const int answer = co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
    if (!self) co_return;
    if (answer == Sms) {
        if (!openSmsApp(phone, bill))
            showErrorSnack(this, zamo::tr("The link could not be opened"));
    } else if (answer == Telegram) {
        if (!openExternalUrl(telegramShareUrl(bill)))
            showErrorSnack(this, zamo::tr("The link could not be opened"));
    } else if (answer == Pdf) {
        // The PDF is not made here: the server is given the period and the language, and answers
        // with a link that is then opened outside the app.
        const QString path = QStringLiteral("/credit/%1/bill-link").arg(id_);
        const QJsonObject body{{"start", isoDay(period_.start)},
                               {"end", isoDay(period_.end)},
                               {"lang", appLanguage()}};
        try {
            const QJsonValue reply = co_await api().apiPost(path, body);
            if (!self) co_return;
            const QUrl url(api().absoluteUrl(textOf(reply.toObject(), QStringLiteral("url"))));
            if (!openExternalUrl(url))
                showErrorSnack(this, zamo::tr("The link could not be opened"));
        } catch (const std::exception& e) {
            // Covers a failed request for the link; a link that arrives but cannot be opened has
            // its own message above.
            if (self) showErrorSnack(this, e);
        }
    } else if (answer == Copy) {
        // setText reports whether the clipboard took the text, so "Copied" appears only after it
        // did.
        if (platform::clipboard().setText(bill))
            showMessageBar(this, zamo::tr("Copied"));
        else
            showErrorSnack(this, zamo::tr("The text could not be copied"));
    }
}

QCoro::Task<> openCreditLedgerPage(QWidget* context, HomeContext* home, qint64 customerId,
                                   QString name) {
    // Without a navigator around the context there is nowhere to show the page, so it ends before
    // creating any widget.
    Navigator* nav = Navigator::of(context);
    if (!nav) co_return;
    auto* ledger = new CreditLedgerPage(home, customerId, name);
    auto* page = new SectionPage(name, ledger);
    auto* person = new IconButton(QStringLiteral("person"), zamo::tr("Customer"));
    person->setObjectName(QStringLiteral("creditLedgerCustomer"));
    person->setAccessibleName(zamo::tr("Customer"));
    QPointer<CreditLedgerPage> guard(ledger);
    // With the ledger as context, Qt drops this connection when the ledger is destroyed, so the
    // button cannot call into a page that has gone.
    QObject::connect(person, &QAbstractButton::clicked, ledger, [guard, home, customerId] {
        if (guard) openCustomerDetail(guard, home, customerId, false, guard->customerName());
    });
    page->addBarAction(person);
    co_await nav->pushAndWait(page);
}

}  // namespace zamo
