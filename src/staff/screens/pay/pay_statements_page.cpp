/*
 * Shows one calendar month of pay statements as a column of cards, with a bar to step between
 * months. render() rebuilds everything below the bar from month_ and statements_: an absent list
 * means a reply is still awaited, an empty one means there is nobody to show. A month change
 * clears the list, draws the waiting state and asks the server again; the reply comes back through
 * showStatements(), which stores, redraws and signals. The coroutines copy alive_ before they
 * first wait and test it afterwards, because the page may be destroyed while a request or form is
 * open.
 */
#include "staff/screens/pay/pay_statements_page.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_names.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/month_step_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "money/dashboard_figures.h"
#include "staff/pay/pay_statements.h"

namespace zamo {

namespace {

// A hairline in the theme's line colour, read when it paints so a theme change recolours it.
class DividerLine : public QWidget {
public:
    DividerLine() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), lineColor()); }
};

// The person's id ends each object name, since the same row keys recur on every card: key k for
// person 7 gives payRow_k_7. A divider returns early and has neither label nor amount.
QWidget* statementRowWidget(const StatementRow& row, qint64 id) {
    const QString suffix = QStringLiteral("_%1").arg(id);
    if (row.kind == StatementRow::Kind::Divider) {
        auto* line = new DividerLine;
        line->setObjectName(QStringLiteral("payRow_divider") + suffix);
        return line;
    }
    const bool strong = row.kind == StatementRow::Kind::Strong;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("payRow_") + row.key + suffix);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* label = themeLabel(QStringLiteral("payRowLabel_") + row.key + suffix, row.label,
                             strong ? textColor : mutedTextColor, 14, strong ? 700 : 400);
    auto* amount = themeLabel(QStringLiteral("payRowAmount_") + row.key + suffix,
                              statementAmountText(row), textColor, 14, strong ? 800 : 600);
    // The amount stays on one line and the label, which has the stretch, takes the remaining width
    // and wraps if need be.
    amount->setWordWrap(false);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label, 1);
    layout->addWidget(amount);
    // Label and amount are separate widgets, so the box carries both as one accessible name.
    box->setAccessibleName(labelled(row.label, statementAmountText(row)));
    return box;
}

}  // namespace

// An empty clock falls back to the system time; a given one decides what counts as the current
// month. month_ has to be set before render() and loadPayroll(), which both read it.
PayStatementsPage::PayStatementsPage(HomeContext* home, Clock clock, QWidget* parent)
    : QWidget(parent),
      home_(home),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("payStatementsPage"));
    month_ = payMonthOf(clock_().date());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const MonthStepBar bar =
        monthStepBar(QStringLiteral("payMonth"), 18, [this](int delta) { changeMonth(delta); });
    back_ = bar.back;
    title_ = bar.title;
    forward_ = bar.forward;
    outer->addLayout(bar.layout);

    auto* body = new QWidget;
    column_ = scrollingColumn(body, 760, QMargins(16, 4, 16, 16));
    outer->addWidget(body, 1);

    render();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    loadPayroll();
}

// Waiting coroutines hold their own share of this flag, so it outlives the page and tells them not
// to touch `this`.
PayStatementsPage::~PayStatementsPage() {
    *alive_ = false;
}

QCoro::Task<> PayStatementsPage::loadPayroll() {
    const std::shared_ptr<bool> alive = alive_;
    try {
        const QJsonValue reply = co_await api().apiGet(payrollPath(month_, clock_()));
        if (!*alive) co_return;
        // A reply that is not an array turns into an empty list here, and so shows the empty card
        // rather than an error.
        QList<QJsonObject> list;
        for (const QJsonValue& v : reply.toArray()) list << v.toObject();
        showStatements(std::move(list));
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
        // Emitted after a failure too, so whoever waits for loaded() is released either way.
        Q_EMIT loaded();
    }
}

void PayStatementsPage::showStatements(QList<QJsonObject> statements) {
    statements_ = std::move(statements);
    render();
    Q_EMIT loaded();
}

void PayStatementsPage::changeMonth(int delta) {
    // Only forward steps are checked against the clock; steps back pass unchecked here.
    if (delta > 0 && !canStepPayMonthForward(month_, clock_())) return;
    month_ = payMonthStep(month_, delta);
    // Cleared before render() so that the old month's figures never stand under the new month's
    // title.
    statements_.reset();
    render();
    loadPayroll();
}

// Takes the statement by value, because the card it came from can be rebuilt during the request.
// Path and name are worked out before the wait, so a month change meanwhile does not alter what is
// sent or reported. With no path nothing is sent and no message appears.
QCoro::Task<> PayStatementsPage::sendPayStatement(QJsonObject statement) {
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> path = sendPayStatementPath(statement, month_, clock_());
    if (!path) co_return;
    const QString name = textOf(statement, QStringLiteral("name"));
    try {
        co_await api().apiPost(*path);
        if (!*alive) co_return;
        showMessageBar(this, zamo::tr("Sent to {name} on Telegram", {{"name", name}}));
        Q_EMIT sent();
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
}

QCoro::Task<> PayStatementsPage::recordAdvance() {
    // The same condition hides the button in render(); the test here covers direct calls.
    if (!home_ || !screens().openExpenseFormOn) co_return;
    const std::shared_ptr<bool> alive = alive_;
    const QString category = QStringLiteral("advance");
    const bool saved = co_await screens().openExpenseFormOn(*home_, category);
    // The flag is tested first, and a form closed without saving causes no reload.
    if (!*alive || !saved) co_return;
    co_await loadPayroll();
}

QWidget* PayStatementsPage::statementCard(const QJsonObject& s) {
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qint64 id = intOf(s, QStringLiteral("employee_id"));
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(themeLabel(QStringLiteral("payName_%1").arg(id),
                               textOf(s, QStringLiteral("name")), textColor, 17, 800),
                    1);
    auto* count =
        themeLabel(QStringLiteral("paySales_%1").arg(id),
                   salesCountText(intOf(s, QStringLiteral("sales"))), mutedTextColor, 14, 400);
    count->setWordWrap(false);
    head->addWidget(count);
    column->addLayout(head);
    column->addSpacing(8);
    // The column has no spacing of its own, so a divider gets its 6 px above and below here while
    // other rows sit close together.
    for (const StatementRow& row : statementRows(s)) {
        QWidget* w = statementRowWidget(row, id);
        if (row.kind == StatementRow::Kind::Divider) column->addSpacing(6);
        column->addWidget(w);
        if (row.kind == StatementRow::Kind::Divider) column->addSpacing(6);
    }
    column->addSpacing(8);
    auto* send = styledButton(QStringLiteral("paySend_%1").arg(id), zamo::tr("Send on Telegram"),
                              "secondary");
    send->setIcon(icon(QStringLiteral("send"), accentColor(), 18));
    // The lambda copies the statement, as `s` refers to an element of statements_ that a reload
    // replaces.
    connect(send, &QPushButton::clicked, this, [this, s] { sendPayStatement(s); });
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(send);
    column->addLayout(foot);
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("payCard_%1").arg(id));
    return card;
}

void PayStatementsPage::render() {
    title_->setText(monthName(QStringLiteral("gregorian"), month_.month()) + u' ' +
                    QString::number(month_.year()));
    forward_->setEnabled(canStepPayMonthForward(month_, clock_()));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* record = styledButton(QStringLiteral("payRecordAdvance"),
                                zamo::tr("Record an advance or salary"), "secondary");
    record->setIcon(icon(QStringLiteral("wallet"), accentColor(), 20));
    record->setVisible(home_ && bool(screens().openExpenseFormOn));
    // The zero timer lets the click handler return before the form opens, and having `this` as
    // context drops the call if the page is gone by then.
    connect(record, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { recordAdvance(); }); });
    column->addWidget(record);
    column->addSpacing(8 - column->spacing());
    // Absent and empty differ: absent shows the spinner, empty shows the hint card.
    if (!statements_) {
        column->addSpacing(40);
        column->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
        column->addSpacing(40);
    } else if (statements_->isEmpty()) {
        auto* empty = new AppCard(themeLabel(QStringLiteral("payEmpty"),
                                             zamo::tr("Add your team to see who is working"),
                                             textColor, 15, 500));
        empty->setObjectName(QStringLiteral("payEmptyCard"));
        column->addWidget(empty);
    } else {
        for (const QJsonObject& s : *statements_) column->addWidget(statementCard(s));
    }
    column->addSpacing(4);
    column->addWidget(themeLabel(
        QStringLiteral("payNote"),
        zamo::tr("Each person sees their own statement in Telegram: no arguments on pay day."),
        mutedTextColor, 12, 400));  // 12.5 px in the design; Qt fonts take whole pixels
    // Takes up spare height, so that a few cards stay at the top instead of spreading out.
    column->addStretch();
    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
