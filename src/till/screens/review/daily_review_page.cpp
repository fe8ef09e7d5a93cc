/*
 * Shows flagged sales, blocked receipts, unpaid tips and the day's summary, and lets the owner
 * decide on a sale or mark tips as paid. loadReview() fetches the figures into data_, and render()
 * rebuilds the whole content from data_ and the two busy sets. decide() and payTips() follow one
 * path: mark the row busy, draw, ask, post, unmark, reload if needed and draw again. All three are
 * coroutines that check a copy of alive_ after their waits, since the page can be destroyed
 * meanwhile. A change to data_ or a busy set shows only after render().
 */
#include "till/screens/review/daily_review_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/person_avatar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "core/ui/theme_label.h"
#include "till/review/payment_account.h"
#include "till/screens/sale_card.h"
#include "till/screens/sale_saved_bar.h"

namespace zamo {

namespace {

QString noValidIdText() {
    return zamo::tr("This entry has no valid number. Refresh and try again.");
}

// Built outside the coroutine: GCC cannot keep a braced list of literals across a co_await.
QString payQuestion(qint64 amount, const QString& name) {
    // The amount is in santim and is formatted here, so the question shows the same figure as the
    // tip row.
    return zamo::tr("Pay {amount} to {name}?", {{"amount", formatSantim(amount)}, {"name", name}});
}

QLabel* centredNote(const QString& name, const QString& text) {
    auto* label = themeLabel(name, text, mutedTextColor, 15, 400);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// One dialog for both answers; approve changes only the title and the confirm button's text.
// Confirming accepts it whatever was typed, and decide() checks the reason afterwards.
ReviewReasonDialog::ReviewReasonDialog(bool approve, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("reviewReasonDialog"));
    QVBoxLayout* layout =
        dialogColumn(this, QStringLiteral("reviewReasonTitle"),
                     approve ? zamo::tr("Approve this sale?") : zamo::tr("Reject this sale?"));
    reason_ = formField(QStringLiteral("reviewReason"), zamo::tr("Reason (required)"), QString());
    layout->addWidget(reason_);
    const DialogAnswers answers = dialogAnswers(this, layout, QStringLiteral("reviewReason"),
                                                approve ? zamo::tr("Approve") : zamo::tr("Reject"));
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QString ReviewReasonDialog::typedReason() const {
    return reason_->text();
}

// column_ has to be set before render(), which puts the content into it. With load false the page
// is drawn without any request.
DailyReviewPage::DailyReviewPage(HomeContext& home, bool load, QWidget* parent)
    : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("dailyReviewPage"));
    column_ = scrollingColumn(this, 760, QMargins(16, 16, 16, 24));
    render();
    if (load) loadReview();
}

// A coroutine that wakes after this reads false from its own copy of the pointer and stops before
// using the page.
DailyReviewPage::~DailyReviewPage() {
    *alive_ = false;
}

// F5 does the same as the Refresh button; other keys go on to QWidget.
void DailyReviewPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadReview();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Asks for the three parts one after another and applies them together, so a failure in any of
// them leaves the earlier figures on the page. A call while another load is running returns at
// once, without loaded() and without waiting for that load.
QCoro::Task<> DailyReviewPage::loadReview() {
    if (fetching_) co_return;
    const std::shared_ptr<bool> alive = alive_;
    fetching_ = true;
    try {
        const QJsonValue flags = co_await api().apiGet(QStringLiteral("/flags"));
        if (!*alive) co_return;
        const QJsonValue balances = co_await api().apiGet(QStringLiteral("/tips/balances"));
        if (!*alive) co_return;
        const QJsonValue reports = co_await api().apiGet(QStringLiteral("/reports"));
        if (!*alive) co_return;
        // Cleared on success and on failure; if it stayed set after an error, every later refresh
        // would return at the check above.
        fetching_ = false;
        applyReview(reviewFrom(flags, balances, reports));
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        fetching_ = false;
        showErrorSnack(this, e);
    }
    Q_EMIT loaded();
}

void DailyReviewPage::applyReview(ReviewData data) {
    data_ = std::move(data);
    render();
}

// Asks for a reason and posts it as the sale's approval or rejection. sale is passed by value:
// render() replaces the row whose button started this, and the coroutine still needs the record
// after that.
QCoro::Task<> DailyReviewPage::decide(QJsonObject sale, bool approve) {
    const qint64 id = intOf(sale, QStringLiteral("id"));
    // This id is only the key of the busy set. The request path is built from the raw field
    // further down, and recordPath may yield none for it.
    if (busySales_.contains(id)) co_return;
    const std::shared_ptr<bool> alive = alive_;
    // Marked before the dialog opens, so the redrawn buttons are disabled and a second call for
    // the same sale ends at the check above.
    busySales_ << id;
    render();
    // The dialog is a child of the page and could be deleted during the wait; the pointer is then
    // null and the reason counts as empty.
    QPointer<ReviewReasonDialog> ask = new ReviewReasonDialog(approve, this);
    const int answer = co_await openAndWait(ask);
    // Comes before anything else after the wait: if the page is gone, its members must not be
    // touched.
    if (!*alive) co_return;
    const QString typed = ask ? ask->typedReason() : QString();
    if (ask) ask->deleteLater();
    bool reload = false;
    if (answer == QDialog::Accepted) {
        const auto reason = reviewReason(typed);
        // A rejection is posted to the "void" action, an approval to "approve".
        const auto path = recordPath(QStringLiteral("/sales"), sale.value(QStringLiteral("id")),
                                     approve ? QStringLiteral("approve") : QStringLiteral("void"));
        // A missing reason is reported before an invalid id, and nothing is sent in either case.
        // The dialog does not reopen: the person presses the button again.
        if (!reason) {
            showErrorSnack(this, zamo::tr("Write a short reason"));
        } else if (!path) {
            showErrorSnack(this, noValidIdText());
        } else {
            try {
                QJsonObject body;
                body.insert(QStringLiteral("note"), *reason);
                co_await api().apiPost(*path, std::move(body));
                if (!*alive) co_return;
                reload = true;
                // Sent only once the server has accepted the decision, and before this page
                // reloads its own figures.
                Q_EMIT home_.events().figuresChanged();
            } catch (const std::exception& e) {
                if (!*alive) co_return;
                showErrorSnack(this, e);
            }
        }
    }
    // Unmarked before the reload, because a successful load draws the page from busySales_ and
    // would otherwise show a sale still listed with disabled buttons.
    busySales_.remove(id);
    if (reload) co_await loadReview();
    if (!*alive) co_return;
    // Needed even after a reload: with no reload, a failed one, or one that returned at once,
    // nothing else would have enabled the buttons again.
    render();
    Q_EMIT actionEnded();
}

// Works as decide() does, with the employee as the busy key and a plain yes or no as the question.
// The amount is taken from the row that was pressed and is both shown and sent, so what the person
// confirmed is what the server gets.
QCoro::Task<> DailyReviewPage::payTips(QJsonObject balance) {
    const qint64 person = intOf(balance, QStringLiteral("employee_id"));
    if (busyPeople_.contains(person)) co_return;
    const std::shared_ptr<bool> alive = alive_;
    busyPeople_ << person;
    render();
    const qint64 amount = intOf(balance, QStringLiteral("unpaid_santim"));
    const QString question = payQuestion(amount, textOf(balance, QStringLiteral("name")));
    const bool yes = co_await confirmDialog(
        this, question, zamo::tr("Hand over the money first, then confirm here."),
        zamo::tr("Mark as paid"), zamo::tr("Cancel"));
    if (!*alive) co_return;
    bool reload = false;
    if (yes) {
        // Read strictly for the request: an id that is not a whole number, or is 0 or negative, is
        // refused here and nothing is posted.
        const auto id = wholeNumberOf(balance.value(QStringLiteral("employee_id")));
        if (!id || *id < 1) {
            showErrorSnack(this, noValidIdText());
        } else {
            try {
                // The amount shown travels along: the server refuses it when more tips came in
                // meanwhile, and the page then shows the new balance.
                QJsonObject body;
                body.insert(QStringLiteral("employee_id"), *id);
                body.insert(QStringLiteral("amount_santim"), amount);
                co_await api().apiPost(QStringLiteral("/payouts"), std::move(body));
                if (!*alive) co_return;
                reload = true;
            } catch (const ApiError& e) {
                if (!*alive) co_return;
                showErrorSnack(this, e);
                // A 409 means the balance shown is out of date, so the page reloads although
                // nothing was paid. Any other error, a 500 for example, shows its message and
                // leaves the figures alone.
                reload = e.status == 409;
            } catch (const std::exception& e) {
                if (!*alive) co_return;
                showErrorSnack(this, e);
            }
        }
    }
    busyPeople_.remove(person);
    if (reload) co_await loadReview();
    if (!*alive) co_return;
    render();
    Q_EMIT actionEnded();
}

// The enabled state is read from busySales_ once, while building. Each button keeps its own copy
// of the sale, so it does not depend on data_ staying the same.
QWidget* DailyReviewPage::saleControls(const QJsonObject& sale) {
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("reviewControls"));
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    const bool busy = busySales_.contains(intOf(sale, QStringLiteral("id")));
    auto* reject = styledButton(QStringLiteral("reviewReject"), zamo::tr("Reject"), "text");
    auto* approve = styledButton(QStringLiteral("reviewApprove"), zamo::tr("Approve"), "primary");
    for (QPushButton* button : {reject, approve}) {
        button->setEnabled(!busy);
        row->addWidget(button);
    }
    connect(reject, &QPushButton::clicked, this, [this, sale] { decide(sale, false); });
    connect(approve, &QPushButton::clicked, this, [this, sale] { decide(sale, true); });
    return controls;
}

QWidget* DailyReviewPage::blockedRow(const QJsonObject& receipt) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("blockedReceipt"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    QColor tint = dangerColor();
    // 30 of 255 is about 12 percent, a light tint behind the mark in the full colour.
    tint.setAlpha(30);
    auto* mark = new IconView(QStringLiteral("block"), dangerColor(), 22, 40, tint);
    line->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themeLabel(QStringLiteral("blockedTitle"),
                                zamo::tr("Receipt used twice: blocked"), textColor, 15, 600));
    texts->addWidget(themeLabel(QStringLiteral("blockedSubtitle"), blockedReceiptSubtitle(receipt),
                                mutedTextColor, 13, 400));
    line->addLayout(texts, 1);
    return row;
}

QWidget* DailyReviewPage::tipRow(const QJsonObject& balance) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tipRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(new PersonAvatar(balance, 20));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(themeLabel(QStringLiteral("tipName"), textOf(balance, QStringLiteral("name")),
                                textColor, 15, 600));
    texts->addWidget(themeLabel(QStringLiteral("tipAmount"),
                                formatSantim(intOf(balance, QStringLiteral("unpaid_santim"))),
                                mutedTextColor, 14, 500));
    line->addLayout(texts, 1);
    auto* paid = styledButton(QStringLiteral("tipPaid"), zamo::tr("Paid"), "secondary");
    // Keyed by employee like payTips(), so only this person's button is off while their payment is
    // being confirmed or sent.
    paid->setEnabled(!busyPeople_.contains(intOf(balance, QStringLiteral("employee_id"))));
    connect(paid, &QPushButton::clicked, this, [this, balance] { payTips(balance); });
    line->addWidget(paid);
    return row;
}

// Without a summary it returns a spinner alone; the card and the note about the evening message
// come only with the text.
QWidget* DailyReviewPage::summaryBlock() {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!data_.summary) {
        auto* spinner = new BusySpinner(32);
        spinner->setObjectName(QStringLiteral("summaryLoading"));
        layout->addWidget(spinner, 0, Qt::AlignHCenter);
        return block;
    }
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("summaryText"));
    text->setTextFormat(Qt::RichText);
    // Escaping comes first and the line breaks second: "a < b" and a new line become "a &lt;
    // b<br>". The other way round, the breaks would be escaped too and appear as text.
    text->setText(QStringLiteral("<div style=\"line-height: 150%;\">%1</div>")
                      .arg(data_.summary->toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    // The plain text, so that assistive tools get the summary without its markup.
    text->setAccessibleName(*data_.summary);
    text->setWordWrap(true);
    // Selectable with the mouse (and copied from its menu) without taking focus: a label in
    // the Tab order would be a stop that does nothing.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFocusPolicy(Qt::NoFocus);
    QFont f = text->font();
    f.setPixelSize(17);
    text->setFont(f);
    auto* card = new AppCard(text);
    card->setObjectName(QStringLiteral("summaryCard"));
    layout->addWidget(card);
    layout->addWidget(themeLabel(
        QStringLiteral("summaryNote"),
        zamo::tr("This is the message the owner will also get on Telegram each evening."),
        mutedTextColor, 12, 400));
    return block;
}

// Draws everything from the current state and reuses no widget of the earlier content, so a
// pointer to a row or button must not be kept across a call.
void DailyReviewPage::render() {
    // Built afresh away from the screen and put in place whole, as Today does.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("reviewContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);

    auto* refresh = new IconButton(QStringLiteral("refresh"), zamo::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("reviewRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { loadReview(); });
    list->addWidget(new SectionHeader(zamo::tr("To review"), refresh));
    // The note needs both lists empty: a blocked receipt alone is enough to leave it out, even
    // with no sale to decide on.
    if (data_.flagged.isEmpty() && data_.duplicates.isEmpty())
        list->addWidget(
            centredNote(QStringLiteral("nothingToReview"), zamo::tr("Nothing to review")));
    const StaffNameLookup nameOf = [this](qint64 id) { return staffNameById(home_, id); };
    for (const QJsonObject& sale : data_.flagged)
        list->addWidget(new SaleCard(sale, nameOf, saleControls(sale)));
    if (!data_.duplicates.isEmpty()) {
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        // Shows at most kShownBlockedReceipts rows, from the front of the list; mid() returns the
        // whole list when it is shorter.
        for (const QJsonObject& receipt : data_.duplicates.mid(0, kShownBlockedReceipts))
            rowsLayout->addWidget(blockedRow(receipt));
        list->addWidget(new AppCard(rows));
    }

    list->addSpacing(8);
    list->addWidget(new SectionHeader(zamo::tr("Tips to pay")));
    if (data_.tipsOwed.isEmpty()) {
        list->addWidget(centredNote(QStringLiteral("noTipsWaiting"), zamo::tr("No tips waiting")));
    } else {
        auto* rows = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        for (const QJsonObject& balance : data_.tipsOwed) rowsLayout->addWidget(tipRow(balance));
        list->addWidget(new AppCard(rows));
    }

    list->addSpacing(8);
    list->addWidget(new SectionHeader(zamo::tr("Today's summary")));
    list->addWidget(summaryBlock());
    list->addStretch();

    // Until this call the earlier content stays in the column. content_ names what is to be
    // replaced.
    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
