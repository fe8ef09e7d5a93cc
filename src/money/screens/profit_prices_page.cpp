/*
 * Shows profit, prices and purchases as three tabs over one ProfitPricesState. User actions call
 * the state or open a dialog, and the state's signals lead back to the render methods, which read
 * it again. The profit and purchases tabs are rebuilt as new widgets on each render, while the
 * prices tab keeps its search field and list and updates them in place. The dialog coroutines
 * share sheet_, which keeps a second one from opening and directs messages to the open one. After
 * each wait they check that the page still exists before they use it.
 */
#include "money/screens/profit_prices_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "money/profit_prices.h"
#include "money/profit_prices_state.h"
#include "money/screens/bulk_reprice_dialog.h"
#include "money/screens/price_editor_sheet.h"
#include "money/screens/price_list_view.h"
#include "money/screens/stock_bought_sheet.h"
#include "money/screens/tax_settings_dialog.h"

namespace zamo {
namespace {

constexpr int kColumnWidth = 760;
constexpr int kFreeBelow = 96;  // the floating button never covers the last row
// Caps on the rows built for the profit tab, which is made anew on each render. Rows past the cap
// are not shown.
constexpr int kItemsShown = 40;
constexpr int kLowProfitShown = 8;
constexpr int kPurchaseMessageMs = 6000;

// A filter's key, as the state knows it, and its label. The label is only marked for translation
// here and is translated where a chip's text is set.
struct Filter {
    const char* key;
    const char* label;
};
// The order is shared with filterChips_ and with the counts array in renderPricesHeader(), which
// are read by the same index. A new filter needs a count in the same position.
const Filter kFilters[] = {{"all", ZAMO_TR_NOOP("All")},
                           {"no_cost", ZAMO_TR_NOOP("No cost")},
                           {"below", ZAMO_TR_NOOP("Below cost")},
                           {"low", ZAMO_TR_NOOP("Low profit")}};

// The colour is written into the style sheet when the line is made, so the line does not follow a
// theme change by itself. The page renders again on such a change and makes a new one.
QWidget* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(lineColor().name()));
    return line;
}

// Returns the widget and hands its layout back through the pointer. The widget has no parent yet,
// so the caller has to place it somewhere that takes ownership.
QWidget* column(QVBoxLayout** layout, int spacing = 8) {
    auto* w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}

// Wraps one colour value as a colour function. The result stays the same after a theme change,
// unlike passing textColor or accentColor itself, so its labels rely on being built again.
ThemeLabel::ColorFn fixed(const QColor& c) {
    return [c] { return c; };
}

// One line of the profit card: the label, and the amount, with "− " before a deduction that
// is not 0.
QWidget* profitLine(const QString& name, const QString& label, qint64 santim,
                    bool deduction = false, bool bold = false,
                    ThemeLabel::ColorFn color = textColor) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    // The stretch of 1 gives the label all the spare width and pushes the amount to the right
    // edge.
    layout->addWidget(
        themeLabel(name + QStringLiteral("Label"), label, textColor, 14, bold ? 800 : 500), 1);
    const QString amount =
        (deduction && santim != 0 ? QStringLiteral("− ") : QString()) + formatSantim(santim);
    auto* value = themeLabel(name, amount, std::move(color), 14, bold ? 900 : 600);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setWordWrap(false);
    layout->addWidget(value);
    return row;
}

// The singular is used for exactly 1, so 0 takes the plural: 1 and 3 give "1 sale · 3 items sold".
QString countsLine(qint64 sales, qint64 items) {
    const QString a = sales == 1 ? zamo::tr("1 sale") : zamo::tr("{n} sales", {{"n", sales}});
    const QString b =
        items == 1 ? zamo::tr("1 item sold") : zamo::tr("{n} items sold", {{"n", items}});
    return a + QStringLiteral(" · ") + b;
}

AppCard* tintedCard(const QString& name, QWidget* body, const QColor& background) {
    auto* card = new AppCard(body);
    card->setObjectName(name);
    card->setBackground(background);
    return card;
}

}  // namespace

// Builds the fixed frame of the page, connects it and then loads. The signals are connected before
// reload(), so no change the load reports is missed, and render() fills the tabs before the data
// arrives.
ProfitPricesPage::ProfitPricesPage(int initialTab, QWidget* parent)
    : QWidget(parent), state_(new ProfitPricesState(this)) {
    setObjectName(QStringLiteral("profitPricesPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 8, 16, 0);
    // The tabs are added in the order of the pages in stack_: 0 profit, 1 prices, 2 purchases.
    // setCurrentTab(), refreshTab() and renderPricesHeader() use these numbers.
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("profitPricesTabs"));
    tabs_->setAccessibleName(zamo::tr("Profit & prices"));
    tabs_->addTab(zamo::tr("Profit"));
    tabs_->addTab(zamo::tr("Prices"));
    tabs_->addTab(zamo::tr("Purchases"));
    tabs_->setExpanding(false);
    top->addWidget(tabs_, 1);
    auto* refresh = new IconButton(QStringLiteral("refresh"), zamo::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("profitPricesRefresh"));
    top->addWidget(refresh);
    auto* settings = new IconButton(QStringLiteral("settings"), zamo::tr("Tax and price settings"));
    settings->setObjectName(QStringLiteral("profitPricesSettings"));
    top->addWidget(settings);
    layout->addLayout(top);

    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("profitPricesStack"));
    layout->addWidget(stack_, 1);

    auto* profitPage = new QWidget;
    profitColumn_ = scrollingColumn(profitPage, kColumnWidth, QMargins(16, 12, 16, kFreeBelow));
    stack_->addWidget(profitPage);

    // The prices tab is a stack of its own, with a loading page and the real body. Switching
    // between them leaves the search field, the chips and the list alive, so a reload does not
    // throw away what was typed.
    auto* pricesPage = new QStackedWidget;
    pricesPage->setObjectName(QStringLiteral("pricesTab"));
    pricesLoading_ = new QWidget;
    pricesLoadingColumn_ = scrollingColumn(pricesLoading_, kColumnWidth, QMargins(16, 12, 16, 16));
    pricesPage->addWidget(pricesLoading_);
    pricesBody_ = new QWidget;
    auto* pricesLayout = new QVBoxLayout(pricesBody_);
    pricesLayout->setContentsMargins(16, 12, 16, 0);
    pricesLayout->setSpacing(10);
    search_ =
        formField(QStringLiteral("pricesSearch"), zamo::tr("Search"), QStringLiteral("search"));
    pricesLayout->addWidget(search_);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const Filter& f : kFilters) {
        auto* chip = new ChoiceChip(QStringLiteral("pricesFilter-") + QLatin1String(f.key),
                                    zamo::tr(QString::fromUtf8(f.label)));
        chips->addWidget(chip);
        filterChips_ << chip;
        // The handler keeps its own copy of the key. The click only tells the state; which chip
        // looks chosen is set from the state in renderPricesHeader().
        const QString key = QString::fromLatin1(f.key);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { state_->setFilter(key); });
    }
    chips->addStretch();
    pricesLayout->addLayout(chips);
    auto* bulk =
        styledButton(QStringLiteral("pricesBulk"), zamo::tr("One % for many items"), "text");
    setAccentIcon(bulk, QStringLiteral("percent"), 18);
    auto* bulkRow = new QHBoxLayout;
    bulkRow->addWidget(bulk);
    bulkRow->addStretch();
    pricesLayout->addLayout(bulkRow);
    pricesEmpty_ = themeLabel(QStringLiteral("pricesEmpty"), zamo::tr("Nothing here."),
                              mutedTextColor, 14, 500);
    pricesLayout->addWidget(pricesEmpty_);
    priceList_ = new PriceListView;
    pricesLayout->addWidget(priceList_, 1);
    pricesPage->addWidget(pricesBody_);
    stack_->addWidget(pricesPage);

    auto* purchasesPage = new QWidget;
    purchasesColumn_ =
        scrollingColumn(purchasesPage, kColumnWidth, QMargins(16, 12, 16, kFreeBelow));
    stack_->addWidget(purchasesPage);

    // This button is in no layout. It is a direct child of the page that floats above the stack,
    // and placeFloatingButton() positions it on each resize.
    stockBought_ =
        styledButton(QStringLiteral("stockBoughtButton"), zamo::tr("Stock bought"), "primary");
    stockBought_->setIcon(icon(QStringLiteral("add_shopping_cart"), Qt::white, 20));
    stockBought_->setParent(this);
    stockBought_->raise();

    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    connect(refresh, &QAbstractButton::clicked, this, [this] { refreshTab(); });
    connect(settings, &QAbstractButton::clicked, this, [this] { saveTaxPriceSettings(); });
    connect(stockBought_, &QPushButton::clicked, this, [this] { recordStockBought(); });
    connect(bulk, &QPushButton::clicked, this, [this] { bulkReprice(); });
    // Typing goes to the state and comes back through a render of the header, which passes the
    // search on to the list's model.
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& t) { state_->setSearch(t); });
    connect(priceList_, &PriceListView::itemOpened, this,
            [this](const QJsonObject& item) { editItemPrice(item); });
    connect(state_, &ProfitPricesState::changed, this, &ProfitPricesPage::render);
    // The tinted cards take their colours as they are built: a switch between day and night
    // builds them again rather than leave a day card on the night page.
    connect(&ThemeController::instance(), &ThemeController::changed, this,
            &ProfitPricesPage::render);
    // A changed search or filter refreshes the prices tab alone, so a keystroke does not rebuild
    // the profit and purchases tabs.
    connect(state_, &ProfitPricesState::filterChanged, this, &ProfitPricesPage::renderPricesHeader);
    connect(state_, &ProfitPricesState::failed, this, &ProfitPricesPage::showFailure);
    connect(state_, &ProfitPricesState::message, this, [this](const MessageBarItem& item) {
        if (MessageBarHost* host = MessageBarHost::of(messageHost())) host->post(item);
    });

    setCurrentTab(initialTab);
    render();
    state_->reload();
}

int ProfitPricesPage::currentTab() const {
    return tabs_->currentIndex();
}

// A tab outside the range is moved to the nearest one: -1 becomes 0 and 7 becomes 2. The stack is
// set directly as well, because currentChanged is not emitted when the tab bar is already on that
// tab.
void ProfitPricesPage::setCurrentTab(int tab) {
    tabs_->setCurrentIndex(std::clamp(tab, 0, 2));
    stack_->setCurrentIndex(tabs_->currentIndex());
}

// Messages go to the open dialog, if there is one, so that they are not hidden behind it. Nothing
// in this code sets sheet_ back to null: it has to be a pointer that empties itself when the
// dialog is deleted, or no further dialog could open.
QWidget* ProfitPricesPage::messageHost() {
    return sheet_ ? sheet_.data() : this;
}

void ProfitPricesPage::showFailure(const QString& text) {
    showErrorSnack(messageHost(), text);
}

// Brings all three tabs up to date, including the two that are not visible, so switching tabs
// needs no work of its own.
void ProfitPricesPage::render() {
    renderProfit();
    renderPricesHeader();
    renderPurchases();
}

// Gives a spinner while loading, or a text with a retry button after a failure. The given name
// becomes the widget's object name and the start of the names of the text and the button.
QWidget* ProfitPricesPage::loadingOrRetry(const QString& name, bool failed,
                                          std::function<void()> retry) {
    QVBoxLayout* layout = nullptr;
    QWidget* w = column(&layout, 12);
    w->setObjectName(name);
    layout->addSpacing(40);
    if (!failed) {
        auto* spinner = new BusySpinner(36);
        layout->addWidget(spinner, 0, Qt::AlignHCenter);
        return w;
    }
    auto* text = themeLabel(name + QStringLiteral("Text"), zamo::tr("This could not be loaded."),
                            mutedTextColor, 14, 500);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    auto* again = styledButton(name + QStringLiteral("Retry"), zamo::tr("Try again"), "secondary");
    // The page is the context of the connection, so the retry function is not called once the page
    // is gone.
    connect(again, &QPushButton::clicked, this, std::move(retry));
    layout->addWidget(again, 0, Qt::AlignHCenter);
    return w;
}

// Builds the new content first and then lets it take the place of the old one in the column.
void ProfitPricesPage::renderProfit() {
    replaceColumnContent(profitColumn_, profitContent_, profitContent());
}

// Builds the whole profit tab from the state's current report: the period chips, the profit card,
// the alerts, the items and the export buttons. It does not change the state while building; only
// the click handlers do.
QWidget* ProfitPricesPage::profitContent() {
    const auto& profit = state_->profit();
    const auto& settings = state_->settings();
    // The report alone is not enough, since the settings decide which tax lines appear. A failed
    // load of the items therefore leads to the retry view as well, and the retry loads everything
    // again.
    if (!profit || !settings)
        return loadingOrRetry(QStringLiteral("profitLoading"),
                              state_->profitFailed() || state_->itemsFailed(),
                              [this] { state_->reload(); });
    const QJsonObject& p = *profit;
    QVBoxLayout* layout = nullptr;
    QWidget* content = column(&layout, 12);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const ProfitPeriod& period : profitPeriods()) {
        auto* chip = new ChoiceChip(QStringLiteral("profitPeriod-") + QLatin1String(period.key),
                                    zamo::tr(QString::fromUtf8(period.label)));
        chip->setChecked(state_->period() == QLatin1String(period.key));
        const QString key = QString::fromLatin1(period.key);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { state_->setPeriod(key); });
        chips->addWidget(chip);
    }
    chips->addStretch();
    layout->addLayout(chips);

    // The profit card.
    const qint64 net = intOf(p, "net_profit_santim");
    // A loss takes the danger colour. A net of 0 counts as no loss and keeps the accent colour.
    // The same colour is used for the headline and for the last line of the card.
    const ThemeLabel::ColorFn netColor =
        net < 0 ? fixed(dangerColor()) : ThemeLabel::ColorFn(accentColor);
    QVBoxLayout* card = nullptr;
    QWidget* cardBody = column(&card, 4);
    card->addWidget(themeLabel(QStringLiteral("profitNetLabel"), zamo::tr("Net profit"),
                               mutedTextColor, 14, 500));
    card->addWidget(
        themeLabel(QStringLiteral("profitNetHeadline"), formatSantim(net), netColor, 30, 900));
    card->addWidget(themeLabel(QStringLiteral("profitCounts"),
                               countsLine(intOf(p, "sales_count"), intOf(p, "items_sold")),
                               mutedTextColor, 13, 500));
    card->addSpacing(6);
    card->addWidget(divider());
    card->addWidget(
        profitLine(QStringLiteral("profitSales"), zamo::tr("Sales"), intOf(p, "sales_santim")));
    // The label's 15/115 is the VAT share of a price that already includes it: sales of 1150 birr
    // contain 1150 × 15 / 115 = 150 birr of VAT.
    if (settings->vatRegistered)
        card->addWidget(profitLine(QStringLiteral("profitVat"),
                                   zamo::tr("VAT inside sales (15/115)"), intOf(p, "vat_santim"),
                                   true));
    if (settings->totBp > 0)
        card->addWidget(profitLine(QStringLiteral("profitTot"), zamo::tr("Turnover tax"),
                                   intOf(p, "tot_santim"), true));
    // Sales without a known cost are listed as a deduction, in the warning colour, because no
    // profit can be worked out for them. The line is left out when there are none.
    if (intOf(p, "sales_without_cost_santim") > 0)
        card->addWidget(profitLine(
            QStringLiteral("profitWithoutCost"), zamo::tr("Sales of items without a cost"),
            intOf(p, "sales_without_cost_santim"), true, false, fixed(warningColor())));
    card->addWidget(profitLine(QStringLiteral("profitCostOfItems"), zamo::tr("Cost of items sold"),
                               intOf(p, "cost_of_items_santim"), true));
    card->addWidget(profitLine(QStringLiteral("profitGross"), zamo::tr("Gross profit"),
                               intOf(p, "gross_profit_santim"), false, true));
    const QJsonValue grossPct = p.value("gross_margin_pct");
    // The report may carry no margin, and then the note is left out rather than shown as 0%.
    if (grossPct.isDouble())
        card->addWidget(themeLabel(QStringLiteral("profitGrossNote"),
                                   zamo::tr("{p} of each sale is profit",
                                            {{"p", formatMarginPct(marginTenthsOf(grossPct))}}),
                                   mutedTextColor, 12, 400));
    const QJsonObject running = p.value("running_costs").toObject();
    for (const QString& key : runningCostKeys(running))
        card->addWidget(profitLine(QStringLiteral("profitRunning-") + key,
                                   zamo::tr(runningCostLabel(key)), intOf(running, key), true));
    if (intOf(p, "commission_santim") > 0)
        card->addWidget(profitLine(QStringLiteral("profitCommission"), zamo::tr("Staff commission"),
                                   intOf(p, "commission_santim"), true));
    card->addWidget(divider());
    // Repeats the headline's value at the foot of the card, where it closes the column of
    // deductions.
    card->addWidget(profitLine(QStringLiteral("profitNet"), zamo::tr("Net profit"), net, false,
                               true, netColor));
    card->addWidget(themeLabel(
        QStringLiteral("profitStockNote"),
        zamo::tr("Stock bought is counted when it is sold, as the cost of the items sold."),
        mutedTextColor, 12, 400));
    auto* profitCard = new AppCard(cardBody);
    profitCard->setObjectName(QStringLiteral("profitCard"));
    layout->addWidget(profitCard);

    // The alerts.
    const QJsonObject alerts = p.value("alerts").toObject();
    const qint64 noCost = intOf(alerts, "no_cost");
    // Either reason is enough: sales without a cost in this period, or items that have no cost now
    // even if none of them was sold.
    if (intOf(p, "sales_without_cost_santim") > 0 || noCost >= 1) {
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new IconView(QStringLiteral("info"), warningColor(), 22));
        const QString text = zamo::tr(
            "{n} items have no cost yet, so their profit is not counted. Tap to add their costs.",
            {{"n", noCost}});
        row->addWidget(themeLabel(QStringLiteral("noCostCardText"), text, textColor, 14, 600), 1);
        row->addWidget(new IconView(QStringLiteral("chevron_right"), mutedTextColor(), 20));
        AppCard* card = tintedCard(QStringLiteral("noCostCard"), body, warningSurfaceColor());
        card->setAccessibleName(text);
        // Leads straight to the items concerned: the filter is set first, so the prices tab
        // already shows the right rows when it comes into view.
        card->setOnTap([this] {
            state_->setFilter(QStringLiteral("no_cost"));
            setCurrentTab(1);
        });
        layout->addWidget(card);
    }
    const QJsonArray below = alerts.value("below_cost").toArray();
    if (!below.isEmpty()) {
        QVBoxLayout* lines = nullptr;
        QWidget* body = column(&lines, 4);
        lines->addWidget(themeLabel(QStringLiteral("belowCostTitle"),
                                    zamo::tr("Selling below cost"), fixed(dangerColor()), 15, 800));
        // Each item sold below cost is listed, with no cap, unlike the low profit list below.
        for (const QJsonValue& v : below) {
            const QJsonObject e = v.toObject();
            lines->addWidget(themeLabel(
                QStringLiteral("belowCostLine"),
                QStringLiteral("• ") +
                    zamo::labelled(textOf(e, "name"), formatSantim(intOf(e, "price_santim"))) +
                    QStringLiteral(" · ") + zamo::tr("cost") + u' ' +
                    formatSantim(intOf(e, "cost_santim")),
                textColor, 13, 500));
        }
        layout->addWidget(tintedCard(QStringLiteral("belowCostCard"), body,
                                     colorWithOpacity(dangerColor(), 0.08)));
    }
    const QJsonArray low = alerts.value("low_margin").toArray();
    if (!low.isEmpty()) {
        QVBoxLayout* lines = nullptr;
        QWidget* body = column(&lines, 4);
        lines->addWidget(themeLabel(QStringLiteral("lowProfitTitle"), zamo::tr("Low profit"),
                                    textColor, 15, 800));
        // Takes the first eight in the order received; nothing is sorted here.
        for (int i = 0; i < low.size() && i < kLowProfitShown; ++i) {
            const QJsonObject e = low.at(i).toObject();
            lines->addWidget(themeLabel(
                QStringLiteral("lowProfitLine"),
                QStringLiteral("• ") +
                    zamo::labelled(textOf(e, "name"),
                                   formatMarginPct(marginTenthsOf(e.value("margin_pct")))),
                textColor, 13, 500));
        }
        layout->addWidget(
            tintedCard(QStringLiteral("lowProfitCard"), body, faintWarningSurfaceColor()));
    }

    // Items by profit.
    layout->addWidget(themeLabel(QStringLiteral("itemsByProfitTitle"), zamo::tr("Items by profit"),
                                 textColor, 17, 800));
    const QJsonArray items = p.value("items").toArray();
    if (items.isEmpty())
        layout->addWidget(themeLabel(QStringLiteral("itemsByProfitEmpty"),
                                     zamo::tr("No sales in this period."), mutedTextColor, 14,
                                     500));
    // The rows keep the order of the report, so the cap keeps its first 40 entries.
    for (int i = 0; i < items.size() && i < kItemsShown; ++i) {
        const QJsonObject item = items.at(i).toObject();
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        auto* left = new QVBoxLayout;
        left->addWidget(
            themeLabel(QStringLiteral("itemProfitName"), textOf(item, "name"), textColor, 15, 700));
        left->addWidget(themeLabel(
            QStringLiteral("itemProfitSold"),
            zamo::tr("{q} sold · {s}", {{"q", textOf(item, "qty")},
                                        {"s", formatSantim(intOf(item, "sales_santim"))}}),
            mutedTextColor, 12, 400));
        row->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        // A profit is shown as soon as part of the quantity sold had a cost. With 5 sold and 3
        // without a cost, 3 < 5 shows the amount; with 5 of 5 without a cost, the row says "No
        // cost".
        const bool costed = intOf(item, "no_cost_qty") < intOf(item, "qty");
        auto* amount =
            themeLabel(QStringLiteral("itemProfitAmount"),
                       costed ? formatSantim(intOf(item, "profit_santim")) : zamo::tr("No cost"),
                       accentColor, 15, 800);
        amount->setAlignment(Qt::AlignRight);
        amount->setWordWrap(false);
        right->addWidget(amount);
        // The margin is a separate value in the report and its line is left out when it is not a
        // number.
        if (item.value("margin_pct").isDouble()) {
            auto* margin = themeLabel(QStringLiteral("itemProfitMargin"),
                                      formatMarginPct(marginTenthsOf(item.value("margin_pct"))),
                                      mutedTextColor, 12, 400);
            margin->setAlignment(Qt::AlignRight);
            right->addWidget(margin);
        }
        row->addLayout(right);
        auto* card = new AppCard(body);
        card->setObjectName(QStringLiteral("itemProfitCard"));
        card->setPadding(12);
        layout->addWidget(card);
    }

    // Export.
    auto* exports = new QHBoxLayout;
    exports->setSpacing(12);
    // Holds the kind being exported and is empty when no export runs. While one runs, both buttons
    // are disabled, and the one it belongs to shows a spinner in place of its icon.
    const QString exporting = state_->exporting();
    for (const auto& [kind, label, iconName] :
         {std::tuple{"xlsx", "Excel", "grid"}, std::tuple{"csv", "CSV", "rows"}}) {
        auto* button = styledButton(QStringLiteral("profitExport-") + QLatin1String(kind),
                                    QString::fromLatin1(label), "secondary");
        button->setEnabled(exporting.isEmpty());
        if (exporting == QLatin1String(kind)) {
            // The spinner is a plain child of the button and not in a layout, so it is placed by
            // hand.
            auto* spinner = new BusySpinner(18, button);
            spinner->move(12, 12);
        } else {
            setAccentIcon(button, QString::fromLatin1(iconName), 18);
        }
        const QString k = QString::fromLatin1(kind);
        connect(button, &QPushButton::clicked, this, [this, k] { state_->exportProfit(k); });
        exports->addWidget(button, 1);
    }
    layout->addLayout(exports);
    layout->addStretch();
    return content;
}

// Updates the prices tab in place: the loading view or the body, the chips, the search field and
// the rows. It runs on each keystroke in the search, so it creates no widgets once the items are
// loaded.
void ProfitPricesPage::renderPricesHeader() {
    // The cast is not checked. It relies on the prices page being the second page added to stack_,
    // and on that page being a QStackedWidget itself.
    auto* pricesPage = static_cast<QStackedWidget*>(stack_->widget(1));
    const bool loaded = state_->items() && state_->settings();
    pricesPage->setCurrentWidget(loaded ? pricesBody_ : pricesLoading_);
    if (!loaded) {
        replaceColumnContent(pricesLoadingColumn_, pricesLoadingContent_,
                             loadingOrRetry(QStringLiteral("pricesLoading"), state_->itemsFailed(),
                                            [this] { state_->loadPriceItems(); }));
        return;
    }
    const QJsonObject alerts = state_->alerts().value_or(QJsonObject());
    // One count for each entry of kFilters, in the same order. The -1 stands for "no count", so
    // "All" stays bare while the others get a number, even 0: "No cost (3)", "Below cost (0)".
    const qint64 counts[] = {-1, intOf(alerts, "no_cost"), listOf(alerts, "below_cost").size(),
                             listOf(alerts, "low_margin").size()};
    for (int i = 0; i < filterChips_.size(); ++i) {
        QString label = zamo::tr(QString::fromUtf8(kFilters[i].label));
        if (counts[i] >= 0) label += QStringLiteral(" (%1)").arg(counts[i]);
        filterChips_[i]->setText(label);
        filterChips_[i]->setAccessibleName(label);
        filterChips_[i]->setChecked(state_->filter() == QLatin1String(kFilters[i].key));
        // The text has just changed its length, so the layout is told to ask for the chip's size
        // again.
        filterChips_[i]->updateGeometry();
    }
    // The text is set only when it differs. While the user types, the two already match, and
    // setting it anyway would move the cursor to the end of the field. A search changed elsewhere
    // still reaches the field.
    if (search_->text() != state_->search()) search_->setText(state_->search());
    PriceListModel& model = priceList_->priceModel();
    // The version tells whether the state has a new list. Without this check each keystroke would
    // copy the items into the model and reset it.
    if (itemsShown_ != state_->itemsVersion()) {
        model.setItems(*state_->items());
        itemsShown_ = state_->itemsVersion();
    }
    // Runs after setItems(), so the count read below belongs to the new list under the current
    // search and filter. The model ignores the call when neither has changed.
    model.setFilter(state_->search(), state_->filter());
    pricesEmpty_->setVisible(model.rowCount() == 0);
}

void ProfitPricesPage::renderPurchases() {
    replaceColumnContent(purchasesColumn_, purchasesContent_, purchasesContent());
}

// Builds the purchases tab as new widgets. It needs the purchases alone, so it can show them while
// the settings or items are still loading.
QWidget* ProfitPricesPage::purchasesContent() {
    const auto& purchases = state_->purchases();
    // No value means not loaded, which leads to the spinner or the retry view. An empty list is a
    // loaded one and gets its own text further down.
    if (!purchases)
        return loadingOrRetry(QStringLiteral("purchasesLoading"), state_->purchasesFailed(),
                              [this] { state_->loadPurchases(); });
    QVBoxLayout* layout = nullptr;
    QWidget* content = column(&layout, 10);
    layout->addWidget(themeLabel(
        QStringLiteral("purchasesNote"),
        zamo::tr(
            "Record stock you buy: the item's cost and stock update, and the purchase is added to expenses."),
        mutedTextColor, 13, 400));
    if (purchases->isEmpty())
        layout->addWidget(themeLabel(QStringLiteral("purchasesEmpty"),
                                     zamo::tr("No purchases yet."), mutedTextColor, 14, 500));
    for (const QJsonObject& purchase : *purchases) {
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        auto* left = new QVBoxLayout;
        left->addWidget(themeLabel(QStringLiteral("purchaseName"), textOf(purchase, "name"),
                                   textColor, 15, 700));
        left->addWidget(themeLabel(QStringLiteral("purchaseLine"), purchaseLine(purchase),
                                   mutedTextColor, 12, 400));
        row->addLayout(left, 1);
        auto* total = themeLabel(QStringLiteral("purchaseTotal"),
                                 formatSantim(intOf(purchase, "total_santim")), textColor, 15, 800);
        total->setWordWrap(false);
        row->addWidget(total);
        auto* remove = new IconButton(QStringLiteral("delete"), zamo::tr("Delete"));
        remove->setObjectName(QStringLiteral("purchaseDelete"));
        // The handler keeps a copy of the purchase, because the list it was read from may be
        // replaced before the click or while the question is open.
        connect(remove, &QAbstractButton::clicked, this,
                [this, purchase] { deletePurchase(purchase); });
        row->addWidget(remove);
        auto* card = new AppCard(body);
        card->setObjectName(QStringLiteral("purchaseCard"));
        card->setPadding(12);
        layout->addWidget(card);
    }
    layout->addStretch();
    return content;
}

// Takes the item by value: the signal passes a reference into the list's model, and the model's
// list is replaced by the reload below.
QCoro::Task<> ProfitPricesPage::editItemPrice(QJsonObject item) {
    // The editor cannot work without the settings, and sheet_ allows one dialog at a time.
    if (!state_->settings() || sheet_) co_return;
    QPointer self(this);
    QPointer<ProfitPricesState> state(state_);
    auto* host = this;
    // The task is not awaited at once. It starts right away and runs until it waits for the
    // answer, so by then the sheet exists as a child of the page and can be found by name.
    // Awaiting it here would leave sheet_ unset for as long as the editor is open.
    QCoro::Task<bool> editing = openPriceEditor(host, *state_, item, *state_->settings());
    sheet_ = findChild<PriceEditorSheet*>(QStringLiteral("priceEditor"));
    const bool saved = co_await editing;
    // A cancelled editor changed nothing, so nothing is loaded again.
    if (!self || !saved) co_return;
    // A new price affects both the list and the figures on the profit tab. The list comes first,
    // and the page may be gone by the time it has arrived. The profit load is started without
    // waiting for it.
    co_await state_->loadPriceItems();
    if (!self) co_return;
    state_->loadProfit();
}

// Asks for one rate for many items and sends the result to the state. The dialog is created here
// and not in a helper, so sheet_ can be set before the wait.
QCoro::Task<> ProfitPricesPage::bulkReprice() {
    if (!state_->settings() || !state_->items() || sheet_) co_return;
    QPointer self(this);
    QPointer<BulkRepriceDialog> dialog = new BulkRepriceDialog(*state_->items(), this);
    sheet_ = dialog;
    const int answer = co_await openAndWait(dialog);
    // The page and the dialog can each be destroyed during the wait, and the lines below need
    // both.
    if (!self || !dialog) co_return;
    // The body is read into a local before the dialog is given up for deletion, since it is still
    // needed after that.
    const std::optional<QJsonObject> body = dialog->body();
    dialog->deleteLater();
    if (answer != QDialog::Accepted || !body) co_return;
    co_await state_->bulkReprice(*body);
}

// Records a purchase through its own sheet. As in editItemPrice(), the task is started first, then
// the sheet is found by name, and only then is the answer awaited. An empty reply means there is
// nothing to report or reload.
QCoro::Task<> ProfitPricesPage::recordStockBought() {
    if (!state_->settings() || !state_->items() || sheet_) co_return;
    QPointer self(this);
    QCoro::Task<std::optional<QJsonObject>> buying =
        openStockBought(this, *state_, *state_->items(), *state_->settings());
    sheet_ = findChild<StockBoughtSheet*>(QStringLiteral("stockBought"));
    const std::optional<QJsonObject> reply = co_await buying;
    if (!self || !reply) co_return;
    MessageBarItem message;
    message.text = purchaseSavedText(*reply);
    message.durationMs = kPurchaseMessageMs;
    // The message goes to the page rather than through messageHost(), because sheet_ may still
    // point to the sheet that has just finished. It is posted before the reload, so the user need
    // not wait for the load to see it.
    if (MessageBarHost* host = MessageBarHost::of(this)) host->post(message);
    // A purchase changes costs, stock and expenses, which reach all three tabs, so everything is
    // loaded again.
    co_await state_->reload();
}

// Asks first and then deletes. The purchase is held by value, so its id is still there after the
// wait, whatever has happened to the card that was clicked.
QCoro::Task<> ProfitPricesPage::deletePurchase(QJsonObject purchase) {
    QPointer self(this);
    const bool yes = co_await confirmDialog(
        this, zamo::tr("Delete this purchase?"),
        zamo::tr("Its expense is removed and the stock goes back. The item's cost stays as it is."),
        zamo::tr("Delete"), zamo::tr("Cancel"), ConfirmKind::Destructive);
    if (!self || !yes) co_return;
    co_await state_->deletePurchase(purchase.value("id"));
}

// Edits the tax and price settings. They have to be loaded first, because the dialog starts from
// them.
QCoro::Task<> ProfitPricesPage::saveTaxPriceSettings() {
    if (!state_->settings() || sheet_) co_return;
    QPointer self(this);
    QPointer<TaxSettingsDialog> dialog = new TaxSettingsDialog(*state_->settings(), this);
    sheet_ = dialog;
    const int answer = co_await openAndWait(dialog);
    if (!self || !dialog) co_return;
    // The form is turned into a body while the dialog still exists. The result is used only if the
    // dialog was accepted and a body came out; with a problem text instead, nothing is sent.
    const BodyOrProblem body = taxSettingsBody(dialog->form());
    dialog->deleteLater();
    if (answer != QDialog::Accepted || !std::holds_alternative<QJsonObject>(body)) co_return;
    co_await state_->saveSettings(std::get<QJsonObject>(body));
}

// Loads what the visible tab shows. The prices and purchases tabs have loads of their own, while
// the profit tab, which also needs the settings, takes the full reload.
QCoro::Task<> ProfitPricesPage::refreshTab() {
    switch (currentTab()) {
        case 1:
            co_await state_->loadPriceItems();
            break;
        case 2:
            co_await state_->loadPurchases();
            break;
        default:
            co_await state_->reload();
    }
}

// F5 does the same as the refresh button. The key is used up here, and other keys go on to the
// base class.
void ProfitPricesPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        refreshTab();
        return;
    }
    QWidget::keyPressEvent(event);
}

// No layout manages the floating button, so it has to be moved whenever the page changes size.
void ProfitPricesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

// Puts the button 24 pixels from the right and bottom edges, at least 160 by 48 in size. On a page
// of 800 by 600 that smallest size lands at 616, 528. It then covers the lowest 24 + 48 = 72
// pixels, which fits in the 96 that kFreeBelow keeps clear; a much taller button would need that
// value raised.
void ProfitPricesPage::placeFloatingButton() {
    const QSize hint = stockBought_->sizeHint().expandedTo(QSize(160, 48));
    stockBought_->setGeometry(width() - hint.width() - 24, height() - hint.height() - 24,
                              hint.width(), hint.height());
    // Siblings overlap here, so the button is brought back above the stack.
    stockBought_->raise();
}

// The page is created without a parent and handed to the home context, which shows it. The task
// ends when openSectionPage() does.
QCoro::Task<> openProfitPrices(HomeContext& home, int initialTab) {
    co_await home.openSectionPage(zamo::tr("Profit & prices"), new ProfitPricesPage(initialTab));
}

}  // namespace zamo
