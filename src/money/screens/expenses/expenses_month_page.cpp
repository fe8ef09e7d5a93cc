/*
 * Shows one calendar month of expenses: the money summary, category shares, monthly bills and a
 * list grouped by day, with adding, opening and filtering. Month steps, filter changes and loaded
 * replies all end in render(), which rebuilds the scrolled content from the page's stored data,
 * bills and filter. Loading and editing are coroutines that can outlive the page, so each keeps
 * its own copy of the shared alive flag and checks it after waiting, before touching members.
 * Clicks inside the content that can lead to a rebuild are deferred by a zero timer, so the
 * clicked widget is not replaced inside its own event handler.
 */
#include "money/screens/expenses/expenses_month_page.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_names.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/status_colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/month_step_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "money/expenses/expense_categories.h"
#include "money/screens/expenses/expense_form_page.h"
#include "money/screens/expenses/expense_widgets.h"
#include "money/screens/money_cards.h"

namespace zamo {
namespace {

// setRows() and rowRect() must choose between these two heights by the same test, or the hit areas
// drift from the stored tops.
constexpr int kHeadingHeight = 40;
constexpr int kRowHeight = 68;

QFont fontOf(int px, int weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QDateTime dayTime(const QString& iso) {
    // Noon exists on every day, while midnight can be skipped where the clocks change at that
    // hour.
    return QDateTime(QDate::fromString(iso, QStringLiteral("yyyy-MM-dd")), QTime(12, 0));
}

// A pressable card row painted by a function: the category card's and the bills' rows.
class PaintedRow : public QAbstractButton {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    PaintedRow(const QString& name, const QString& accessible, int height, Painter paint)
        : paint_(std::move(paint)), height_(height) {
        setObjectName(name);
        setAccessibleName(accessible);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(height);
    }
    QSize sizeHint() const override { return {320, height_}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            // The brush is still the painter's default, none, so this draws only an outline and
            // the card beneath shows through.
            p.setPen(QPen(accentColor(), 2));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
        // The callback inherits whatever pen the focus ring left, so it has to set its own pen and
        // font before drawing text.
        paint_(p, rect());
    }

private:
    Painter paint_;
    int height_;
};

}  // namespace

// --- The painted day list ---------------------------------------------------------------------

ExpenseDayList::ExpenseDayList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expensesDayList"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(zamo::tr("All expenses"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Replaces the rows and precomputes where each one starts. A heading, two expenses and a heading
// give tops 0, 40, 108 and 176 and a height of 216. The tops stay sorted, which rowAt() relies on
// for its binary search.
void ExpenseDayList::setRows(QList<ExpenseListRow> rows) {
    rows_ = std::move(rows);
    tops_.clear();
    tops_.reserve(rows_.size());
    int y = 0;
    for (const ExpenseListRow& row : rows_) {
        tops_ << y;
        y += row.heading ? kHeadingHeight : kRowHeight;
    }
    height_ = y;
    // The old index would point at an unrelated row of the new list, so the keyboard selection
    // starts over.
    current_ = -1;
    setFixedHeight(height_);
    updateGeometry();
    update();
}

QSize ExpenseDayList::sizeHint() const {
    return {360, height_};
}

QRect ExpenseDayList::rowRect(int index) const {
    if (index < 0 || index >= rows_.size()) return {};
    return QRect(0, tops_.at(index), width(),
                 rows_.at(index).heading ? kHeadingHeight : kRowHeight);
}

// Finds the last row whose top is not below y. With tops 0, 40, 108 and 176, y = 50 finds 108 at
// index 2 as the first greater top, and one less gives row 1. A y above the first row, or an empty
// list, gives -1.
int ExpenseDayList::rowAt(int y) const {
    const auto it = std::upper_bound(tops_.begin(), tops_.end(), y);
    const int index = int(it - tops_.begin()) - 1;
    return index >= 0 && index < rows_.size() ? index : -1;
}

// Paints only the rows that meet the exposed rectangle, so scrolling a long month costs no more
// than the visible part.
void ExpenseDayList::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect exposed = event->rect();
    // Read once, so all headings of one paint are worded against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // rowAt() may give -1, which is raised to 0. With no rows the size test then ends the loop at
    // once.
    for (int i = std::max(0, rowAt(exposed.top())); i >= 0 && i < rows_.size(); ++i) {
        const QRect r = rowRect(i);
        if (r.top() > exposed.bottom()) break;
        const ExpenseListRow& row = rows_.at(i);
        if (row.heading) {
            p.setPen(mutedTextColor());
            p.setFont(fontOf(13, 700));
            const QRect text = r.adjusted(4, 14, -4, -4);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                       formatRelativeDay(dayTime(row.day), now));
            p.setPen(textColor());
            p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, formatSantim(row.dayTotal));
        } else {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(cardColor());
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 2.5, -0.5, -1.5), 14, 14);
            // The 68 px row less 2 px at the top and bottom leaves 64 px, the same height
            // ExpenseRowButton uses. The ring needs both the widget's focus and the current index,
            // so it disappears when focus moves elsewhere.
            paintExpenseRow(p, r.adjusted(0, 2, 0, -2), row.expense, hasFocus() && i == current_);
        }
    }
}

void ExpenseDayList::mouseReleaseEvent(QMouseEvent* event) {
    const int index = rowAt(event->position().toPoint().y());
    if (event->button() != Qt::LeftButton || index < 0 || rows_.at(index).heading) return;
    // Remembering the clicked row lets the arrow keys carry on from it.
    current_ = index;
    update();
    Q_EMIT opened(rows_.at(index).expense);
}

// Steps over headings until it meets an expense or leaves the list. From -1, Down reaches heading
// 0 and settles on row 1. Up from row 1 passes heading 0, ends at -1 and returns, so the selection
// stays where it was.
void ExpenseDayList::moveCurrent(int step) {
    int i = current_;
    do {
        i += step;
    } while (i >= 0 && i < rows_.size() && rows_.at(i).heading);
    if (i < 0 || i >= rows_.size()) return;
    current_ = i;
    update();
}

void ExpenseDayList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
            moveCurrent(1);
            return;
        case Qt::Key_Up:
            moveCurrent(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // No heading test is needed: only mouseReleaseEvent() and moveCurrent() set an index
            // other than -1, and both refuse headings.
            if (current_ >= 0) Q_EMIT opened(rows_.at(current_).expense);
            return;
        default:
            // The base class ignores keys it has no use for, which lets them travel on to the
            // parent widget.
            QWidget::keyPressEvent(event);
    }
}

// --- The page ---------------------------------------------------------------------------------

ExpensesMonthPage::ExpensesMonthPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expensesMonthPage"));
    const QDate today = QDate::currentDate();
    // Kept on the first of the month so that addMonths() never has to shorten the day, as it would
    // from the 31st into a 30-day month.
    month_ = QDate(today.year(), today.month(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const MonthStepBar bar = monthStepBar(QStringLiteral("expensesMonth"), 17,
                                          [this](int delta) { changeMonth(delta); });
    back_ = bar.back;
    title_ = bar.title;
    forward_ = bar.forward;
    outer->addLayout(bar.layout);

    auto* body = new QWidget;
    column_ = scrollingColumn(body, 760, QMargins(16, 4, 16, 16));
    outer->addWidget(body, 1);

    // This button sits outside the scrolled content and survives each render(), so its click can
    // be handled directly.
    auto* add = styledButton(QStringLiteral("expensesAdd"), zamo::tr("Add expense"), "primary");
    add->setIcon(icon(QStringLiteral("add"), Qt::white, 20));
    connect(add, &QPushButton::clicked, this, [this] { addExpense(); });
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 8, 16, 12);
    foot->addStretch();
    foot->addWidget(add);
    outer->addLayout(foot);

    // Needs the title, forward button and column set above. With no data yet it shows the spinner,
    // which stays until the load started next brings a month.
    render();
    loadExpensesMonth();
}

// Running coroutines share ownership of the flag, so it can still be read after the page is gone.
ExpensesMonthPage::~ExpensesMonthPage() {
    *alive_ = false;
}

// Fetches the month, the recurring bills and the month before, one after the other, and shows them
// together. If the month or the bills fail, an error is shown and the stored data is left as it
// was. A failed previous month only leaves its total unset.
QCoro::Task<> ExpensesMonthPage::loadExpensesMonth() {
    const std::shared_ptr<bool> alive = alive_;
    // Each load takes a new number. If load 1 is still waiting when a month step starts load 2,
    // generation_ is 2 by the time load 1 finishes, and its replies are dropped.
    const int generation = ++generation_;
    // Both ranges are fixed before the first wait, because month_ may change while the replies are
    // under way.
    const MonthRange range = monthRange(month_);
    const MonthRange before = previousMonthRange(month_);
    try {
        const QJsonValue month = co_await api().apiGet(expensesPath(range));
        if (!*alive) co_return;
        const QJsonValue bills = co_await api().apiGet(QStringLiteral("/expenses/recurring"));
        if (!*alive) co_return;
        std::optional<qint64> previous;
        try {
            previous = moneyOutOf(co_await api().apiGet(expensesPath(before)));
        } catch (const std::exception&) {
            // Without last month there is only no comparison.
        }
        // Covers both outcomes of the last request, and comes before the generation test because
        // that reads a member of the page.
        if (!*alive) co_return;
        // A reply of a month no longer shown is dropped.
        if (generation != generation_) co_return;
        QList<QJsonObject> list;
        for (const QJsonValue& v : bills.toArray()) list << v.toObject();
        showMonth(month.toObject(), list, previous);
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        showErrorSnack(this, e);
        Q_EMIT loaded();
    }
}

void ExpensesMonthPage::showMonth(const QJsonObject& month, const QList<QJsonObject>& bills,
                                  std::optional<qint64> previousOut) {
    // render() reads these fields, so they are stored first. The signal comes last, when the new
    // content is in place.
    data_ = month;
    bills_ = bills;
    previousOut_ = previousOut;
    render();
    Q_EMIT loaded();
}

// Going forward is limited by canShowNextMonth(), while going back has no limit here.
void ExpensesMonthPage::changeMonth(int delta) {
    if (delta > 0 && !canShowNextMonth(month_, QDate::currentDate())) return;
    month_ = month_.addMonths(delta);
    // Clearing the data brings the spinner back. The bills and previous total of the old month may
    // stay, since render() returns before reading them while data_ is empty.
    data_.reset();
    filter_.reset();
    render();
    loadExpensesMonth();
}

// Needs no request: the list is filtered again from the month already held. nullopt shows every
// category.
void ExpensesMonthPage::setCategoryFilter(const std::optional<QString>& category) {
    filter_ = category;
    render();
}

// Requires data_ to be set, which render() checks before calling. Returns null when there are no
// shares, and the caller then leaves the section out.
QWidget* ExpensesMonthPage::buildCategories() {
    const QJsonObject money = data_->value(QStringLiteral("money")).toObject();
    const QList<CategoryShare> shares = categoryShares(money);
    if (shares.isEmpty()) return nullptr;
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const CategoryShare& share : shares) {
        const QString label = expenseCategoryLabel(expenseCategoryByKey(share.key));
        // Fixed when the row is built, which is enough because a filter change rebuilds the rows.
        const bool chosen = filter_ && *filter_ == share.key;
        // The painting function captures copies, as it runs long after this loop's variables are
        // gone.
        auto* row = new PaintedRow(
            QStringLiteral("expensesCategory_") + share.key,
            joinList({label, formatSantim(share.santim)}), 56,
            [share, label, chosen](QPainter& p, const QRect& r) {
                paintCategoryBadge(p, QRect(r.left() + 4, r.top() + 8, 40, 40), share.key);
                const int left = r.left() + 56;
                const int pctWidth = 48;
                p.setPen(textColor());
                p.setFont(fontOf(14, chosen ? 800 : 600));
                // In a row 320 px wide, r.right() is 319, so this line and the bar below it are
                // 319 - 56 - 48 = 215 px wide, and the percentage uses the last 48.
                const QRect top(left, r.top() + 8, r.right() - left - pctWidth, 20);
                p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, label);
                p.setFont(fontOf(14, 700));
                p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, formatSantim(share.santim));
                const QRectF track(left, r.top() + 36, top.width(), 6);
                p.setPen(Qt::NoPen);
                p.setBrush(colorWithOpacity(lineColor(), 0.8));
                p.drawRoundedRect(track, 3, 3);
                p.setBrush(expenseCategoryColor(share.key));
                // The coloured part lies over the full track: a fraction of 0.4 on a 215 px track
                // fills 86 px.
                p.drawRoundedRect(
                    QRectF(track.left(), track.top(), track.width() * share.fraction, 6), 3, 3);
                p.setPen(mutedTextColor());
                p.setFont(fontOf(13, 700));
                p.drawText(QRect(r.right() - pctWidth, r.top() + 24, pctWidth - 4, 20),
                           Qt::AlignRight | Qt::AlignVCenter, share.percentText);
            });
        const QString key = share.key;
        connect(row, &QAbstractButton::clicked, this, [this, key] {
            // Pressing the chosen category again clears the filter, any other one replaces it.
            const std::optional<QString> next =
                filter_ && *filter_ == key ? std::nullopt : std::optional<QString>(key);
            // setCategoryFilter() replaces the content this row belongs to, so it waits until the
            // click has been fully handled. With the page as context, the call is dropped if the
            // page is destroyed first.
            QTimer::singleShot(0, this, [this, next] { setCategoryFilter(next); });
        });
        column->addWidget(row);
    }
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("expensesCategories"));
    return card;
}

// The bills are requested without a month range, so this section does not depend on the month
// being shown. Returns null when there are none.
QWidget* ExpensesMonthPage::buildBills() {
    if (bills_.isEmpty()) return nullptr;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(themeLabel(QStringLiteral("expensesBillsHeading"), zamo::tr("Monthly bills"),
                                 textColor, 16, 800));
    auto* inside = new QWidget;
    auto* rows = new QVBoxLayout(inside);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const QJsonObject& bill : bills_) {
        const QString title = billTitle(bill);
        const QString when = zamo::tr("Every month on day {d}",
                                      {{"d", intOf(bill, QStringLiteral("day_of_month"))}});
        const QString amount = formatSantim(intOf(bill, QStringLiteral("amount_santim")));
        auto* row = new PaintedRow(
            QStringLiteral("expensesBill_%1").arg(intOf(bill, QStringLiteral("id"))),
            joinList({title, when, amount}), 56,
            [bill, title, when, amount](QPainter& p, const QRect& r) {
                paintCategoryBadge(p, QRect(r.left() + 4, r.top() + 8, 40, 40),
                                   textOf(bill, QStringLiteral("category")));
                const int left = r.left() + 56;
                p.setFont(fontOf(14, 800));
                // The amount is measured first and never shortened, while the title is elided into
                // what remains. A 60 px amount in a 320 px row gives 319 - 68 - 56 - 8 = 187 px
                // for the title.
                const int amountWidth = p.fontMetrics().horizontalAdvance(amount) + 8;
                p.setPen(textColor());
                p.drawText(QRect(r.right() - amountWidth, r.top(), amountWidth - 4, r.height()),
                           Qt::AlignRight | Qt::AlignVCenter, amount);
                const int width = r.right() - amountWidth - left - 8;
                p.setFont(fontOf(14, 600));
                p.drawText(QRect(left, r.top() + 8, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(title, Qt::ElideRight, width));
                p.setPen(mutedTextColor());
                p.setFont(fontOf(12, 500));
                p.drawText(QRect(left, r.top() + 30, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                           when);
            });
        // The bill is captured by value because a reload replaces bills_ while the row or its
        // timer may still refer to it.
        connect(row, &QAbstractButton::clicked, this, [this, bill] {
            QTimer::singleShot(0, this, [this, bill] { editMonthlyBill(bill); });
        });
        rows->addWidget(row);
    }
    auto* card = new AppCard(inside);
    card->setObjectName(QStringLiteral("expensesBills"));
    column->addWidget(card);
    return box;
}

// Builds a complete new content widget and passes it to replaceColumnContent() at the end. State
// that must survive a rebuild, such as the filter or the open breakdown, therefore lives in the
// page and not in the widgets.
void ExpensesMonthPage::render() {
    title_->setText(monthName(QString::fromLatin1(kGregorian), month_.month()) + u' ' +
                    QString::number(month_.year()));
    // The same test guards changeMonth(), so the button and the action agree.
    forward_->setEnabled(canShowNextMonth(month_, QDate::currentDate()));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The previous list belongs to the content being replaced. The pointer stays null in the
    // loading and empty cases.
    list_ = nullptr;
    if (!data_) {
        column->addSpacing(40);
        column->addWidget(new BusySpinner(36), 0, Qt::AlignHCenter);
        column->addStretch();
        replaceColumnContent(column_, content_, content);
        return;
    }
    const QJsonObject money = data_->value(QStringLiteral("money")).toObject();
    column->addWidget(new MoneyMonthCard(
        money, previousOut_, [this] { QTimer::singleShot(0, this, [this] { addExpense(); }); }, {},
        zamo::tr("This month")));

    auto* explain = styledButton(QStringLiteral("expensesProfitToggle"),
                                 zamo::tr("How the profit is worked out"), "secondary");
    explain->setIcon(icon(QStringLiteral("calculator"), accentColor(), 20));
    explain->setCheckable(true);
    // Set before the toggled signal is connected, so restoring the open state does not run the
    // handler.
    explain->setChecked(profitOpen_);
    column->addWidget(explain);
    auto* breakdown = new ProfitBreakdownCard(money);
    breakdown->setVisible(profitOpen_);
    column->addWidget(breakdown);
    // Only visibility changes here and nothing is rebuilt, so no deferral is needed. With the
    // breakdown as context, the connection ends when that card is destroyed.
    connect(explain, &QPushButton::toggled, breakdown, [this, breakdown](bool open) {
        profitOpen_ = open;
        breakdown->setVisible(open);
    });

    if (QWidget* categories = buildCategories()) column->addWidget(categories);
    if (QWidget* bills = buildBills()) column->addWidget(bills);

    auto* heading = new QHBoxLayout;
    heading->addWidget(themeLabel(QStringLiteral("expensesListHeading"),
                                  filter_ ? expenseCategoryLabel(expenseCategoryByKey(*filter_))
                                          : zamo::tr("All expenses"),
                                  textColor, 16, 800),
                       1);
    if (filter_) {
        auto* all = styledButton(QStringLiteral("expensesShowAll"), zamo::tr("Show all"), "text");
        connect(all, &QPushButton::clicked, this, [this] {
            QTimer::singleShot(0, this, [this] { setCategoryFilter(std::nullopt); });
        });
        heading->addWidget(all);
    }
    column->addLayout(heading);

    // The filter narrows only this list. The money card and the category shares above keep the
    // figures of the whole month.
    const QList<QJsonObject> shown = filteredExpenses(*data_, filter_);
    if (shown.isEmpty()) {
        auto* empty = new QWidget;
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->addWidget(new IconView(QStringLiteral("receipt"), mutedTextColor(), 40), 0,
                               Qt::AlignHCenter);
        auto* text = themeLabel(QStringLiteral("expensesEmpty"),
                                zamo::tr("No expenses this month yet. Tap Add expense."),
                                mutedTextColor, 15, 500);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        emptyColumn->addWidget(text);
        column->addWidget(empty);
    } else {
        list_ = new ExpenseDayList;
        list_->setRows(dayGroupedRows(shown));
        // The signal's argument refers to a row inside the list, so the deferred call carries its
        // own copy in case the list is replaced before it runs.
        connect(list_, &ExpenseDayList::opened, this, [this](const QJsonObject& expense) {
            QTimer::singleShot(0, this, [this, expense] { openExpense(expense); });
        });
        column->addWidget(list_);
    }
    column->addStretch();
    replaceColumnContent(column_, content_, content);
}

QCoro::Task<> ExpensesMonthPage::addExpense() {
    const std::shared_ptr<bool> alive = alive_;
    const bool saved = co_await openNewExpenseForm(this, true);
    // The alive flag is tested before the reload because the page may have been destroyed while
    // the form was open. Leaving the form without a change causes no request.
    if (*alive && saved) co_await loadExpensesMonth();
}

// The expense is taken by value so that it lives in the coroutine's frame. A reference could
// dangle once the coroutine first suspends.
QCoro::Task<> ExpensesMonthPage::openExpense(QJsonObject expense) {
    const std::shared_ptr<bool> alive = alive_;
    const bool saved = co_await openExpenseForm(this, true, std::move(expense));
    if (*alive && saved) co_await loadExpensesMonth();
}

// Asks for a new amount and day, or for stopping the bill, in a dialog, then sends one PATCH and
// reloads the month. A bill for which billPath() gives no path opens no dialog at all.
QCoro::Task<> ExpensesMonthPage::editMonthlyBill(QJsonObject bill) {
    const std::shared_ptr<bool> alive = alive_;
    const std::optional<QString> path = billPath(bill);
    if (!path) co_return;
    // Both values differ from 0, the result QDialog gives when it is rejected, so dismissing the
    // sheet matches neither answer.
    enum Answer { Save = 1, Stop = 2 };
    // The sheet is a child of the page and can be destroyed with it during the wait, in which case
    // the QPointer turns null.
    QPointer<QDialog> sheet = new QDialog(this);
    QVBoxLayout* column = dialogColumn(
        sheet, QStringLiteral("expenseBillSheet"),
        expenseCategoryLabel(expenseCategoryByKey(textOf(bill, QStringLiteral("category")))));
    if (const QString title = textOf(bill, QStringLiteral("title")); !title.isEmpty())
        column->addWidget(
            themeLabel(QStringLiteral("expenseBillTitle"), title, mutedTextColor, 14, 500));
    // Stays null for a bill made of items, whose amount cannot be typed here. The save step below
    // tests for that.
    QLineEdit* amount = nullptr;
    if (billHasItems(bill)) {
        auto* note = themeLabel(
            QStringLiteral("expenseBillItemsNote"),
            zamo::tr(
                "To change the items, open this month's expense and save it with \"Repeat every month\" on."),
            mutedTextColor, 14, 500);
        note->setWordWrap(true);
        column->addWidget(note);
    } else {
        amount = new QLineEdit(billAmountText(bill));
        amount->setObjectName(QStringLiteral("expenseBillAmount"));
        amount->setPlaceholderText(zamo::tr("Amount (birr)"));
        amount->setAccessibleName(zamo::tr("Amount (birr)"));
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        column->addWidget(amount);
    }
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(
        themeLabel(QStringLiteral("expenseBillOn"), zamo::tr("On day"), textColor, 14, 500));
    auto* day = new QComboBox;
    day->setObjectName(QStringLiteral("expenseBillDay"));
    day->setAccessibleName(zamo::tr("On day"));
    // Stopping at 28 offers only days that occur in every month, February included.
    for (int d = 1; d <= 28; ++d) day->addItem(QString::number(d), d);
    // Turns the stored day into a list index: 15 selects index 14, while 31 is held to 28 and
    // selects index 27, and 0 is raised to 1 and selects index 0.
    day->setCurrentIndex(std::clamp(int(intOf(bill, QStringLiteral("day_of_month"))), 1, 28) - 1);
    dayRow->addWidget(day);
    dayRow->addWidget(
        themeLabel(QStringLiteral("expenseBillOf"), zamo::tr("of each month"), textColor, 14, 500));
    dayRow->addStretch();
    column->addLayout(dayRow);
    auto* save = styledButton(QStringLiteral("expenseBillSave"), zamo::tr("Save"), "primary");
    save->setDefault(true);
    connect(save, &QPushButton::clicked, sheet, [sheet] { sheet->done(Save); });
    auto* stop =
        styledButton(QStringLiteral("expenseBillStop"), zamo::tr("Stop this monthly bill"), "text");
    stop->setIcon(icon(QStringLiteral("stop"), dangerColor(), 18));
    connect(stop, &QPushButton::clicked, sheet, [sheet] { sheet->done(Stop); });
    column->addWidget(save);
    column->addWidget(stop);

    const int answer = co_await openAndWait(sheet);
    // Has to come before the fields are read: they are children of the sheet, which goes when the
    // page does.
    if (!*alive) co_return;
    // An empty body stands for no change, and dismissing the sheet leaves it that way. Stopping
    // sends only the active flag.
    QJsonObject body;
    if (answer == Stop) body = QJsonObject{{"active", false}};
    // Reads the amount and the day from the sheet, so it must run before the sheet is released.
    // Index 27 becomes day 28 again.
    if (answer == Save)
        body = monthlyBillBody(bill, amount ? amount->text() : QString(), day->currentIndex() + 1);
    if (sheet) sheet->deleteLater();
    if (body.isEmpty()) co_return;
    try {
        co_await api().apiPatch(*path, body);
        if (!*alive) co_return;
    } catch (const std::exception& e) {
        // The failure may arrive after the page is gone, and the message needs the page as its
        // parent.
        if (*alive) showErrorSnack(this, e);
        co_return;
    }
    // Reached only after a successful change, so the bills and the month are fetched afresh
    // instead of being patched in place.
    co_await loadExpensesMonth();
}

}  // namespace zamo
