/*
 * Loads the day's sales and drawer expenses, shows them as a column of cards, and runs the
 * close-day and expense dialogs as coroutines. Data goes one way: loadToday() fills sales_ and
 * drawer_, and render() builds a fresh column from them, so no widget is updated in place. The
 * opening of the page, F5, the refresh button, a tab reload request and a saved expense all lead
 * to loadToday(). The page can be destroyed during any wait, so each coroutine checks its copy of
 * alive_ before it touches a member again.
 */
#include "till/screens/today/today_page.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/loading_column.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "till/screens/sale_card.h"
#include "till/screens/sale_saved_bar.h"
#include "till/screens/today/close_day_dialog.h"
#include "till/today/today_figures.h"

namespace zamo {

namespace {

// One clock for all pages of the process. It is read anew at each load, so a changed clock counts
// from the next load on.
TodayPage::Clock todayClock;

QDateTime now() {
    return todayClock ? todayClock() : QDateTime::currentDateTime();
}

}  // namespace

void TodayPage::setClock(Clock clock) {
    todayClock = std::move(clock);
}

TodayPage::TodayPage(HomeContext& home, QWidget* parent) : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("todayPage"));
    const LoadingColumn parts = addLoadingColumn(this);
    spinnerBox_ = parts.spinner;
    spinnerBox_->setObjectName(QStringLiteral("todayLoading"));
    listHost_ = parts.list;
    listHost_->setObjectName(QStringLiteral("todayList"));
    column_ = parts.column;

    connect(&home_.events(), &HomeEvents::tabReloadRequested, this, [this](HomeTab tab) {
        if (tab == HomeTab::Today) loadToday();
    });
    render();
    // The spinner is shown first. A QCoro task starts at once and runs on when the returned Task
    // is dropped, so nothing has to wait for it here.
    loadToday();
}

TodayPage::~TodayPage() {
    *alive_ = false;
}

// F5 stops here; other keys go to QWidget, which ignores them so that the parent can have them.
void TodayPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadToday();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> TodayPage::loadToday() {
    // A call during a running load is dropped, not queued, so two replies never race to fill the
    // lists. The dropped call does not emit loaded().
    if (fetching_) co_return;
    // The copy lives in the coroutine's own frame, so the flag can still be read when the page and
    // its alive_ are gone.
    const std::shared_ptr<bool> alive = alive_;
    fetching_ = true;
    try {
        const QJsonValue sales = co_await api().apiGet(QStringLiteral("/sales"));
        if (!*alive) co_return;
        // Stored before the second request: when /expenses fails, the new sales stand beside the
        // previous drawer list. When /sales fails, /expenses is not asked and both lists stay.
        sales_ = objectsOf(sales);
        const QString day = businessDay(now()).toString(Qt::ISODate);
        const QJsonValue expenses =
            co_await api().apiGet(QStringLiteral("/expenses?start=%1&end=%1").arg(day));
        if (!*alive) co_return;
        drawer_ = zamo::drawerExpenses(expenses.toObject());
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
    }
    // Success and failure both come here. loading_ has to be cleared before render(), which
    // otherwise stops after showing the spinner. Nothing sets it again, so later loads keep the
    // old list on screen until the new one is ready.
    fetching_ = false;
    loading_ = false;
    render();
    Q_EMIT loaded();
}

QCoro::Task<> TodayPage::closeDay() {
    if (closing_) co_return;
    const std::shared_ptr<bool> alive = alive_;
    closing_ = true;
    QPointer<CloseDayDialog> ask = new CloseDayDialog(this);
    const int answer = co_await openAndWait(ask);
    if (!*alive) co_return;
    // The count is copied out before the dialog is let go. deleteLater() leaves the deletion to
    // the event loop, as the dialog's own signal may be what resumed this call.
    const std::optional<qint64> counted = ask ? ask->countedSantim() : std::nullopt;
    if (ask) ask->deleteLater();
    if (answer == QDialog::Accepted && counted) {
        try {
            QJsonObject body;
            body.insert(QStringLiteral("counted_santim"), *counted);
            const QJsonValue reply =
                co_await api().apiPost(QStringLiteral("/cash-close"), std::move(body));
            if (!*alive) co_return;
            QPointer<CloseDayResultDialog> result =
                new CloseDayResultDialog(closeDayResult(reply.toObject()), this);
            co_await openAndWait(result);
            if (!*alive) co_return;
            if (result) result->deleteLater();
        } catch (const std::exception& e) {
            if (!*alive) co_return;
            showErrorSnack(this, e);
        }
    }
    // Cancelled, failed or done, the next press may ask again.
    closing_ = false;
    Q_EMIT closeDayEnded();
}

QCoro::Task<> TodayPage::openExpense(std::optional<QJsonObject> expense) {
    // The expense rows depend on expenseRow alone, so a row can be pressed where there is no form
    // to open.
    if (!screens().openExpenseForm) co_return;
    const std::shared_ptr<bool> alive = alive_;
    // An owner edits an expense in the full form; the till's own "Cash taken from the till"
    // is the short one for everyone.
    const bool full = expense && home_.role() == QLatin1String("owner");
    const bool saved = co_await screens().openExpenseForm(home_, full, std::move(expense));
    if (*alive && saved) co_await loadToday();
}

QWidget* TodayPage::buildDayCard() {
    const TodayFigures figures = todayFigures(sales_);

    auto* inside = new QWidget;
    auto* row = new QHBoxLayout(inside);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        themeLabel(QStringLiteral("todayHeading"), zamo::tr("Today"), mutedTextColor, 15, 600));
    texts->addWidget(themeLabel(QStringLiteral("todayTotal"), formatSantim(figures.totalSantim),
                                textColor, 30, 800));
    texts->addWidget(
        themeLabel(QStringLiteral("todayCount"), todayCountLine(figures), mutedTextColor, 14, 500));
    row->addLayout(texts, 1);

    auto* actions = new QVBoxLayout;
    auto* refresh = new IconButton(QStringLiteral("refresh"), zamo::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("todayRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { loadToday(); });
    actions->addWidget(refresh, 0, Qt::AlignRight);
    auto* close = styledButton(QStringLiteral("todayCloseDay"), zamo::tr("Close day"), "secondary");
    connect(close, &QPushButton::clicked, this, [this] { closeDay(); });
    // Spacing, not a stretch: a stretch would let the card grow with the page.
    actions->addSpacing(8);
    actions->addWidget(close);
    row->addLayout(actions);

    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("todayDayCard"));
    return card;
}

void TodayPage::render() {
    spinnerBox_->setVisible(loading_);
    listHost_->setVisible(!loading_);
    if (loading_) return;

    // The list is built afresh away from the screen and put in place whole, so the old one
    // goes in one step and nothing is laid out twice.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("todayContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    list->addWidget(buildDayCard());

    if (screens().openExpenseForm) {
        auto* takeOut = styledButton(QStringLiteral("todayCashOut"),
                                     zamo::tr("Cash taken from the till"), "secondary");
        setAccentIcon(takeOut, QStringLiteral("outbox"), 20);
        connect(takeOut, &QPushButton::clicked, this, [this] { openExpense(std::nullopt); });
        list->addWidget(takeOut);
    }
    if (screens().expenseRow) {
        // The handler holds its own copy of the expense, because the next load replaces drawer_
        // while the row may still be on screen.
        for (const QJsonObject& expense : drawer_)
            list->addWidget(
                screens().expenseRow(expense, [this, expense] { openExpense(expense); }));
    }

    // This looks at all sales, while the day card counts verified ones: with a single pending sale
    // the card says "0 sales" and the row is still listed below.
    if (sales_.isEmpty()) {
        auto* none = themeLabel(QStringLiteral("todayNoSales"), zamo::tr("No sales yet today"),
                                mutedTextColor, 15, 400);
        none->setAlignment(Qt::AlignCenter);
        list->addSpacing(24);
        list->addWidget(none);
    }
    const StaffNameLookup nameOf = [this](qint64 id) { return staffNameById(home_, id); };
    for (const QJsonObject& sale : sales_) list->addWidget(new SaleCard(sale, nameOf));
    list->addStretch();

    replaceColumnContent(column_, content_, content);
}

}  // namespace zamo
