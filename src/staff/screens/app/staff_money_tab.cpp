/*
 * Shows one month of a staff member's pay and lets them step from month to month. The tab holds
 * the month on display and the last reply for it; render() rebuilds the whole view from those two,
 * and loadStaffPay() fetches the reply and renders again. Changing the month clears the reply
 * first, so the view goes through its loading state before new figures appear. The cards, their
 * lines and the received rows are worked out by shared text helpers, and the functions here only
 * turn them into widgets.
 */
#include "staff/screens/app/staff_money_tab.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/section_header.h"
#include "core/ui/theme_label.h"
#include "staff/app/staff_app_call.h"
#include "staff/app/staff_app_texts.h"
#include "staff/screens/app/staff_app_widgets.h"

namespace zamo {

namespace {

// Holds the clock shared by every tab of this class. The static lives inside the function, so it
// is built on first use and setToday() can replace it through the returned reference.
std::function<QDate()>& todayFn() {
    static std::function<QDate()> fn = [] { return QDate::currentDate(); };
    return fn;
}

QWidget* divider() {
    return thinLine();
}

// Builds one label and amount pair. The label takes the spare width through its stretch of 1,
// while the amount stays on a single line at the right edge. Emphasis makes both bold, but only
// the amount grows, from 14 to 18.
QWidget* payLineRow(const PayLine& line) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 5, 0, 5);
    // The accent flag is copied into the closure because the label may call it after the PayLine
    // is gone.
    auto colour = [accent = line.accent] { return accent ? accentColor() : textColor(); };
    h->addWidget(themeLabel(QStringLiteral("payLineLabel"), line.label,
                            line.emphasis ? ThemeLabel::ColorFn(textColor)
                                          : ThemeLabel::ColorFn(mutedTextColor),
                            14, line.emphasis ? 700 : 400),
                 1);
    // A plain number is a count carried in the santim field: a value of 12 is shown as "12", with
    // no money formatting and no minus sign.
    const QString amount =
        line.plainNumber ? QString::number(line.santim) : payLineAmount(line.santim, line.minus);
    auto* value = themeLabel(QStringLiteral("payLineAmount"), amount, colour,
                             line.emphasis ? 18 : 14, line.emphasis ? 800 : 600);
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(value);
    // Screen readers get label and amount as one phrase for the row.
    row->setAccessibleName(line.label + u' ' + amount);
    return row;
}

// The card's name is also the stem of its title's object name, so two cards with different names
// can be told apart in the widget tree.
QWidget* payCardWidget(const PayCard& card) {
    QVBoxLayout* col;
    AppCard* box = columnCard(card.name, &col, 0);
    col->addWidget(themeLabel(card.name + QStringLiteral("Title"), card.title, textColor, 16, 700));
    for (const PayLine& line : card.lines) {
        if (line.dividerAbove) col->addWidget(divider());
        col->addWidget(payLineRow(line));
    }
    return box;
}

// Tips take the palette's highlight colour and other receipts the accent colour. The icon is
// marked decorative, so the meaning has to be carried by the row's texts.
QWidget* receivedCard(const QList<ReceivedRow>& rows) {
    QVBoxLayout* col;
    AppCard* box = columnCard(QStringLiteral("payReceived"), &col, 4);
    for (const ReceivedRow& r : rows) {
        const QColor colour = r.tip ? currentPalette().highlight : accentColor();
        auto* icon = new IconView(r.icon, colour, 22);
        markDecorative(icon);
        auto* amount = themeLabel(QStringLiteral("receivedAmount"), formatSantim(r.santim),
                                  textColor, 15, 700);
        amount->setWordWrap(false);
        col->addWidget(listRow(icon, r.title, r.subtitle, amount));
    }
    return box;
}

}  // namespace

void StaffMoneyTab::setToday(std::function<QDate()> today) {
    // An empty function brings the system date back, so todayFn() never holds something that
    // cannot be called. Tabs already built keep their month; they meet the new clock at their next
    // render or load.
    todayFn() = today ? std::move(today) : [] { return QDate::currentDate(); };
}

StaffMoneyTab::StaffMoneyTab(StaffAppHost* host, QWidget* parent)
    : StaffTab(host, QStringLiteral("staffMoneyTab")) {
    // The base constructor takes no parent, so it is set here.
    if (parent) setParent(parent);
    const QDate today = todayFn()();
    // The month is kept as its first day: 14 May becomes 1 May.
    month_ = QDate(today.year(), today.month(), 1);
    render();
    loadStaffPay();
}

void StaffMoneyTab::shiftPayMonth(int delta) {
    month_ = payMonthShifted(month_, delta);
    // Dropping the old reply before render() keeps last month's figures from standing under the
    // new title. A plain reload() does not do this, so its old figures stay until the reply is in.
    pay_.reset();
    render();
    loadStaffPay();
}

// The title and month buttons are built whether or not a reply is there, so a person can go on to
// another month while one is still loading.
void StaffMoneyTab::render() {
    QVBoxLayout* col;
    QWidget* view = column(&col);
    col->addWidget(headerRow(zamo::tr("My money"), true));
    auto* months = new QHBoxLayout;
    auto* previous = new QPushButton;
    previous->setObjectName(QStringLiteral("payPreviousMonth"));
    previous->setProperty("kind", "text");
    previous->setIcon(icon(QStringLiteral("arrow_back"), textColor(), 20));
    previous->setToolTip(zamo::tr("Previous month"));
    previous->setAccessibleName(zamo::tr("Previous month"));
    connect(previous, &QPushButton::clicked, this, [this] { shiftPayMonth(-1); });
    months->addWidget(previous);
    auto* title =
        themeLabel(QStringLiteral("payMonthTitle"), payMonthTitle(month_), textColor, 17, 700);
    title->setAlignment(Qt::AlignHCenter);
    months->addWidget(title, 1);
    auto* next = new QPushButton;
    next->setObjectName(QStringLiteral("payNextMonth"));
    next->setProperty("kind", "text");
    next->setIcon(icon(QStringLiteral("chevron_right"), textColor(), 20));
    next->setToolTip(zamo::tr("Next month"));
    next->setAccessibleName(zamo::tr("Next month"));
    // Browsing forward stops at the running month. The limit is only on this button;
    // shiftPayMonth() itself accepts any delta.
    next->setEnabled(!isRunningMonth(month_, todayFn()()));
    connect(next, &QPushButton::clicked, this, [this] { shiftPayMonth(1); });
    months->addWidget(next);
    col->addLayout(months);
    if (!pay_) {
        col->addWidget(loadingView());
    } else {
        for (const PayCard& card : payCards(*pay_)) col->addWidget(payCardWidget(card));
        const QList<ReceivedRow> rows = receivedRows(*pay_, QDateTime::currentDateTime());
        if (!rows.isEmpty()) {
            col->addWidget(new SectionHeader(zamo::tr("Money I received")));
            col->addWidget(receivedCard(rows));
        }
        auto* closing = themeLabel(
            QStringLiteral("payClosing"),
            zamo::tr(
                "Something looks wrong? Talk to the owner: every sale and payment is recorded."),
            mutedTextColor, 12, 400);
        closing->setAlignment(Qt::AlignHCenter);
        col->addWidget(closing);
    }
    col->addStretch();
    showContent(view);
}

QCoro::Task<> StaffMoneyTab::loadStaffPay() {
    QPointer self(this);
    // The month is copied before the wait because month_ can change meanwhile. If March is asked
    // for and the person steps back to February, the March reply finds month_ different from asked
    // and is dropped.
    const QDate asked = month_;
    try {
        const StaffRequest request{"GET", payPeriodPath(payPeriod(asked, todayFn()()))};
        const auto reply = co_await staffAppCall(request, host_);
        // A reply for a month no longer shown is dropped: the figures are those of the title.
        if (!self || !reply || !host_ || !host_->isShown() || month_ != asked) co_return;
        pay_ = reply->toObject();
        render();
    } catch (const std::exception& e) {
        // self is tested first because host_ is a member and cannot be read once the tab is
        // destroyed.
        if (self && host_ && host_->isShown()) showErrorSnack(this, failureText(e));
    }
}

}  // namespace zamo
