/*
 * Builds two cards from one summary object, the month at a glance and the profit as a subtraction.
 * Each constructor creates an empty AppCard, fills a body widget from top to bottom and hands it
 * over with setChild as its last step. Nothing is updated afterwards, so new figures need a new
 * card. The month card takes most of its numbers from moneyMonthFigures, while the breakdown reads
 * the summary's fields directly. Amounts stay whole santim until formatSantim turns them into
 * text.
 */
#include "money/screens/money_cards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/buttons.h"
#include "core/ui/icons.h"
#include "core/ui/tag_chip.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_widgets.h"

namespace zamo {

namespace {

// A rounded box tinted in its colour: the icon and label over the amount.
class MoneyBox : public QWidget {
public:
    // The name is also the stem for the parts: "moneyIn" gives "moneyInLabel" and "moneyInAmount".
    // The colour is taken once, here, and serves both the icon and the tint behind the box.
    MoneyBox(const QString& name, const QString& icon, const QString& label, qint64 santim,
             QColor color, bool emphasised)
        : color_(color) {
        setObjectName(name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setSpacing(4);
        auto* iconView = new IconView(icon, color, 16);
        head->addWidget(iconView);
        auto* caption = moneyLabel(name + QStringLiteral("Label"), label, mutedColor, 12, 600);
        // The caption's own width is ignored, so a long translation can't widen its box and upset
        // the equal thirds of the row.
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        head->addWidget(caption, 1);
        column->addLayout(head);
        // Only an emphasised amount shows its sign by colour: below zero is the danger colour,
        // zero and above the accent. Other amounts keep the strong text colour whatever their
        // value.
        const QColor amountColor =
            emphasised ? (santim < 0 ? dangerColor() : accentColor()) : strongTextColor();
        auto* amount = new FitLabel(formatSantim(santim), emphasised ? 18 : 16, 800, amountColor);
        amount->setObjectName(name + QStringLiteral("Amount"));
        column->addWidget(amount);
        // Label and amount are joined into one accessible name, so the box can be announced as a
        // whole.
        setAccessibleName(label + QStringLiteral(" ") + formatSantim(santim));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        fillRounded(p, rect(), 14, colorWithOpacity(color_, 0.08));
    }

private:
    QColor color_;
};

}  // namespace

MoneyMonthCard::MoneyMonthCard(const QJsonObject& summary, std::optional<qint64> previousOut,
                               std::function<void()> addExpense, std::function<void()> seeExpenses,
                               const QString& title, QWidget* parent)
    : AppCard(nullptr, parent) {
    setObjectName(QStringLiteral("moneyMonthCard"));
    // The comparisons and shares are worked out in moneyMonthFigures; from here on the values only
    // choose texts and colours.
    const MoneyMonthFigures f = moneyMonthFigures(summary, previousOut);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->addWidget(
        moneyLabel(QStringLiteral("moneyMonthTitle"),
                   title.isEmpty() ? zamo::tr("This month") : title, strongTextColor, 16, 800),
        1);
    // Without a change to report there is no tag at all. A rise in money out is coloured as bad
    // news: 5 gets the danger colour, while 0 and -5 get the accent.
    if (f.changePct) {
        auto* tag =
            new TagChip(zamo::tr("Out {pct}% vs last month", {{"pct", signedNumber(*f.changePct)}}),
                        *f.changePct > 0 ? dangerColor() : accentColor());
        tag->setObjectName(QStringLiteral("moneyMonthChange"));
        head->addWidget(tag);
    }
    column->addLayout(head);
    column->addSpacing(12);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    boxes->addWidget(new MoneyBox(QStringLiteral("moneyIn"), QStringLiteral("download"),
                                  zamo::tr("Money in"), f.moneyIn, accentColor(), false),
                     1);
    boxes->addWidget(new MoneyBox(QStringLiteral("moneyOut"), QStringLiteral("send"),
                                  zamo::tr("Money out"), f.moneyOut, warningColor(), false),
                     1);
    // The colour passed here tints the box and its icon, while the emphasised flag lets MoneyBox
    // colour the amount by its sign. Both test for below zero, so a change to one rule needs the
    // same change in the other.
    boxes->addWidget(
        new MoneyBox(QStringLiteral("moneyKeep"), QStringLiteral("bank"), zamo::tr("You keep"),
                     f.keep, f.keep < 0 ? dangerColor() : accentColor(), true),
        1);
    column->addLayout(boxes);
    column->addSpacing(12);

    auto* bar = new FillBar(f.spentPermille, f.spentRed ? dangerColor() : warningColor(),
                            colorWithOpacity(accentColor(), 0.18), 8, 6);
    bar->setObjectName(QStringLiteral("moneyMonthBar"));
    column->addWidget(bar);
    column->addSpacing(6);
    // A percentage needs both a computed share and some money in. With nothing in and 500 santim
    // out, the line says that no money came in instead of giving a share of zero.
    column->addWidget(
        moneyLabel(QStringLiteral("moneyMonthSpent"),
                   f.spentPct && f.moneyIn != 0
                       ? zamo::tr("{pct}% of the money in went out", {{"pct", *f.spentPct}})
                       : zamo::tr("No money in yet this month"),
                   mutedColor, 13, 400, true));
    // The commission is already part of the money out shown above, so this line explains that
    // figure and adds nothing to it. At zero or below it is left out.
    if (const qint64 commission = intOf(summary, QStringLiteral("commission_santim"));
        commission > 0)
        column->addWidget(moneyLabel(QStringLiteral("moneyMonthCommission"),
                                     zamo::tr("Money out includes commission {amount}",
                                              {{"amount", formatSantim(commission)}}),
                                     mutedColor, 13, 400, true));

    // The divider belongs to the buttons and appears only if at least one callback was given. Both
    // buttons have stretch 1, so two share the row equally and a single one fills it.
    if (addExpense || seeExpenses) {
        column->addSpacing(10);
        column->addWidget(new Divider);
        auto* buttons = new QHBoxLayout;
        if (addExpense) {
            QPushButton* add = styledButton(QStringLiteral("moneyMonthAddExpense"),
                                            zamo::tr("Add expense"), "text");
            setAccentIcon(add, QStringLiteral("add_circle"), 18);
            // The callback is copied into the connection because the parameter is gone once the
            // constructor returns. Whatever it refers to must stay valid as long as the card can
            // be clicked.
            connect(add, &QPushButton::clicked, this, [addExpense] { addExpense(); });
            buttons->addWidget(add, 1);
        }
        if (seeExpenses) {
            QPushButton* see = styledButton(QStringLiteral("moneyMonthSeeExpenses"),
                                            zamo::tr("See expenses"), "text");
            setAccentIcon(see, QStringLiteral("receipt"), 18);
            connect(see, &QPushButton::clicked, this, [seeExpenses] { seeExpenses(); });
            buttons->addWidget(see, 1);
        }
        column->addLayout(buttons);
    }
    setChild(body);
}

ProfitBreakdownCard::ProfitBreakdownCard(const QJsonObject& summary, QWidget* parent)
    : AppCard(nullptr, parent) {
    setObjectName(QStringLiteral("profitBreakdownCard"));
    // The profit is read from the summary, not calculated from the rows below, so the card shows
    // the sender's result. Its sign sets one tone for the margin tag and the profit row.
    const qint64 profit = intOf(summary, QStringLiteral("profit_santim"));
    const QColor tone = profit < 0 ? dangerColor() : accentColor();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->addWidget(moneyLabel(QStringLiteral("profitBreakdownTitle"), zamo::tr("What you keep"),
                               strongTextColor, 16, 700),
                    1);
    const QJsonValue margin = summary.value(QStringLiteral("margin_pct"));
    // A missing, null or text margin gives no tag, but a margin of 0 is a number and shows as
    // "0%".
    if (margin.isDouble()) {
        // The margin as sent: 12.5 stays 12.5.
        auto* tag = new TagChip(QString::number(margin.toDouble()) + QStringLiteral("%"), tone);
        tag->setObjectName(QStringLiteral("profitBreakdownMargin"));
        head->addWidget(tag);
    }
    column->addLayout(head);
    column->addSpacing(8);

    // Adds one line to the column. The amount label carries the bare name and the caption the name
    // with "Label" added. The lambda may capture by reference because it runs only inside this
    // constructor, but the colour functions must copy tone: the labels keep them after the
    // constructor has ended.
    const auto row = [&](const QString& name, const QString& label, const QString& amount,
                         bool emphasised) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 3, 0, 3);
        line->addWidget(
            emphasised
                ? moneyLabel(
                      name + QStringLiteral("Label"), label, [tone] { return tone; }, 15, 800)
                : moneyLabel(name + QStringLiteral("Label"), label, mutedColor, 15, 400),
            1);
        line->addWidget(emphasised ? moneyLabel(
                                         name, amount, [tone] { return tone; }, 20, 800)
                                   : moneyLabel(name, amount, textColor, 15, 600));
        column->addLayout(line);
    };
    // A real minus sign and a space, put before the amounts that are taken away. The profit row
    // goes without it, since its own value carries the sign.
    const QString minus = QStringLiteral("\u2212 ");
    row(QStringLiteral("breakdownIncome"), zamo::tr("Income"),
        formatSantim(intOf(summary, QStringLiteral("income_santim"))), false);
    row(QStringLiteral("breakdownExpenses"), zamo::tr("Expenses"),
        minus + formatSantim(intOf(summary, QStringLiteral("expenses_santim"))), false);
    // The commission row appears only for a positive amount, so a summary without commission reads
    // as income less expenses.
    if (const qint64 commission = intOf(summary, QStringLiteral("commission_santim"));
        commission > 0)
        row(QStringLiteral("breakdownCommission"), zamo::tr("Commission"),
            minus + formatSantim(commission), false);
    column->addWidget(new Divider);
    row(QStringLiteral("breakdownProfit"), zamo::tr("Profit"), formatSantim(profit), true);
    setChild(body);
}

}  // namespace zamo
