#include "money/screens/dashboard_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "core/api/api_error.h"
#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/accessible.h"
#include "core/ui/app_card.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/icons.h"
#include "core/ui/loading_column.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/section_header.h"
#include "money/dashboard_figures.h"
#include "money/screens/dashboard_cards.h"
#include "money/screens/dashboard_widgets.h"
#include "money/screens/income_chart.h"
#include "money/screens/money_cards.h"

namespace zamo {

namespace {

DashboardView::HourSource hourSource;

int currentHour() {
    return hourSource ? hourSource() : QTime::currentTime().hour();
}

}  // namespace

void DashboardView::setHourSource(HourSource source) {
    hourSource = std::move(source);
}

DashboardView::DashboardView(HomeContext& home, QWidget* parent) : QWidget(parent), home_(home) {
    setObjectName(QStringLiteral("dashboardView"));
    setFocusPolicy(Qt::StrongFocus);
    const LoadingColumn parts = addLoadingColumn(this);
    spinner_ = parts.spinner;
    spinner_->setObjectName(QStringLiteral("dashboardLoading"));
    listHost_ = parts.list;
    listHost_->setObjectName(QStringLiteral("dashboardList"));
    column_ = parts.column;
    connect(&home_.events(), &HomeEvents::dashboardReloadRequested, this,
            [this] { loadDashboard(); });
    connect(&home_.events(), &HomeEvents::tabReloadRequested, this, [this](HomeTab tab) {
        if (tab == HomeTab::Dashboard) loadDashboard();
    });
    render();
    loadDashboard();
}

DashboardView::~DashboardView() {
    *alive_ = false;
}

void DashboardView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadDashboard();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DashboardView::setDays(int days) {
    if (days == days_) return;
    days_ = days;
    render();
    loadDashboard();
}

QCoro::Task<> DashboardView::loadDashboard() {
    const std::shared_ptr<bool> alive = alive_;
    const int number = ++loads_;
    ++running_;
    QJsonValue reply;
    std::optional<QString> failure;
    try {
        reply = co_await api().apiGet(QStringLiteral("/dashboard?days=%1").arg(days_));
    } catch (const std::exception& e) {
        if (!*alive) co_return;
        failure = failureText(e);
    }
    if (!*alive) co_return;
    --running_;
    // A quick switch of period can bring an older reply after a newer one: only the latest
    // load's reply is applied.
    if (number != loads_) co_return;
    if (!failure && !isDashboardReply(reply))
        failure = failureText(DecodeError("the dashboard reply lacks a key it always has"));
    if (failure) {
        error_ = failure;  // the figures shown stay
        render();
    } else {
        applyReply(reply.toObject());
    }
    Q_EMIT loadEnded();
}

void DashboardView::applyReply(const QJsonObject& reply) {
    data_ = reply;
    error_.reset();
    selected_.reset();
    const QJsonValue vertical = data_->value(QStringLiteral("vertical"));
    if (vertical.isString() && vertical.toString() != api().signIn().vertical)
        api().setVertical(vertical.toString());
    render();
}

void DashboardView::setDetailsOpen(bool open) {
    detailsOpen_ = open;
    if (!detailsHost_ || !data_) return;
    if (open && !detailsContent_) {
        std::function<void(const QJsonObject&)> openPerson;
        if (screens().showPersonSales)
            openPerson = [this](const QJsonObject& person) {
                // Not waited for: the sheet lives on its own.
                screens().showPersonSales(home_, person);
            };
        const SectionLinks links{[this](AppSection s) { return home_.sectionAvailable(s); },
                                 [this](AppSection s) { home_.openSection(s); }};
        detailsContent_ = moreDetailsContent(*data_, links, openPerson);
        detailsHost_->layout()->addWidget(detailsContent_);
    }
    if (detailsContent_) detailsContent_->setVisible(open);
}

void DashboardView::render() {
    const bool waiting = !data_ && !error_;
    spinner_->setVisible(waiting);
    listHost_->setVisible(!waiting);
    if (waiting) return;
    replaceColumnContent(column_, content_, buildPage());
}

QWidget* DashboardView::buildPage() {
    detailsHost_ = nullptr;  // the page being replaced goes
    detailsContent_ = nullptr;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    QPushButton* refresh =
        styledButton(QStringLiteral("dashboardRefresh"), zamo::tr("Refresh"), "text");
    setAccentIcon(refresh, QStringLiteral("refresh"), 18);
    connect(refresh, &QPushButton::clicked, this, [this] { loadDashboard(); });
    bar->addWidget(refresh);
    column->addLayout(bar);

    if (!data_) {
        column->addStretch(1);
        auto* text = moneyLabel(QStringLiteral("dashboardError"), error_.value_or(QString()),
                                mutedColor, 15, 400, true);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addSpacing(8);
        QPushButton* retry =
            styledButton(QStringLiteral("dashboardTryAgain"), zamo::tr("Try again"), "text");
        connect(retry, &QPushButton::clicked, this, [this] { loadDashboard(); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(2);
        return page;
    }

    const QJsonObject& d = *data_;
    const SectionLinks links{[this](AppSection s) { return home_.sectionAvailable(s); },
                             [this](AppSection s) { home_.openSection(s); }};
    column->addWidget(todayCard(d, api().signIn().ownerName, currentHour()));
    column->addSpacing(12);
    column->addWidget(quickActionsRow(links));
    addAlertCards(column, d, links);
    if (QWidget* checklist =
            setupChecklist(mapOf(d, QStringLiteral("setup")), itemsWord(), links)) {
        column->addSpacing(12);
        column->addWidget(checklist);
    }
    const QJsonValue month = d.value(QStringLiteral("money_month"));
    if (month.isObject()) {
        std::optional<qint64> previousOut;
        const QJsonValue previous = d.value(QStringLiteral("money_prev_month"));
        if (previous.isObject())
            previousOut = intOf(previous.toObject(), QStringLiteral("expenses_santim")) +
                          intOf(previous.toObject(), QStringLiteral("commission_santim"));
        std::function<void()> add;
        if (screens().openExpenseForm)
            add = [this] {
                [](DashboardView* self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
                    const bool saved =
                        co_await screens().openExpenseForm(self->home_, true, std::nullopt);
                    if (*alive && saved) co_await self->loadDashboard();
                }(this, alive_);
            };
        std::function<void()> see;
        if (home_.sectionAvailable(AppSection::Expenses))
            see = [this] { home_.openSection(AppSection::Expenses); };
        column->addSpacing(16);
        column->addWidget(new MoneyMonthCard(month.toObject(), previousOut, add, see));
    }

    column->addSpacing(16);
    auto* toggle =
        new SegmentedControl(QStringLiteral("dashboardDays"),
                             {{QStringLiteral("dashboardDays7"), zamo::tr("7 days"), {}},
                              {QStringLiteral("dashboardDays30"), zamo::tr("30 days"), {}}});
    toggle->setChosen(days_ == 7 ? 0 : 1);
    connect(toggle, &SegmentedControl::chosenChanged, this,
            [this](int index) { setDays(index == 0 ? 7 : 30); });
    auto* header = new SectionHeader(zamo::tr("Income"), toggle);
    header->setObjectName(QStringLiteral("incomeHeader"));
    column->addWidget(header);
    column->addSpacing(8);
    column->addWidget(buildIncomeCard());
    column->addSpacing(12);
    column->addWidget(statTilesRow(d, days_));
    column->addSpacing(12);
    column->addWidget(buildMoreDetails());
    column->addStretch(1);
    return page;
}

QWidget* DashboardView::buildIncomeCard() {
    const QJsonObject& d = *data_;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(moneyLabel(QStringLiteral("periodIncome"),
                                 formatSantim(intOf(d, QStringLiteral("period_income_santim"))),
                                 strongTextColor, 24, 800));
    column->addWidget(
        moneyLabel(QStringLiteral("periodSales"),
                   zamo::tr("{n} sales in the last {d} days",
                            {{"n", intOf(d, QStringLiteral("period_sales"))}, {"d", days_}}),
                   mutedColor, 13, 400));
    column->addSpacing(8);
    const QList<ChartDay> days = chartDays(d);
    auto* chart = new IncomeChart;
    chart->setDays(days, days_ == 7, selected_);
    QLabel* pill = fixedColorLabel(QStringLiteral("pickedDay"),
                                   pickedDayText(days.value(chart->pickedIndex())),
                                   strongTextColor(), 13, 600);
    pill->setContentsMargins(10, 4, 10, 4);
    pill->setAutoFillBackground(true);
    QPalette pillColors = pill->palette();
    pillColors.setColor(QPalette::Window, trackColor());
    pill->setPalette(pillColors);
    column->addWidget(pill, 0, Qt::AlignLeft);
    column->addSpacing(10);
    column->addWidget(chart);
    connect(chart, &IncomeChart::dayPicked, this, [this, chart, pill](int index) {
        selected_ = index;
        pill->setText(pickedDayText(chart->days().value(index)));
    });
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("incomeCard"));
    return card;
}

QWidget* DashboardView::buildMoreDetails() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headContent = new QWidget;
    auto* head = new QHBoxLayout(headContent);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(12);
    auto* analytics = new IconView(QStringLiteral("insights"), accentColor(), 24);
    markDecorative(analytics);
    head->addWidget(analytics);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(moneyLabel(QStringLiteral("moreDetailsTitle"), zamo::tr("More details"),
                                 textColor, 15, 700));
    titles->addWidget(
        moneyLabel(QStringLiteral("moreDetailsSubtitle"),
                   zamo::tr("Money by type, top staff, best sellers, who works today"), mutedColor,
                   13, 400, true));
    head->addLayout(titles, 1);
    auto* arrow = new IconView(QStringLiteral("expand_more"), mutedColor(), 22);
    markDecorative(arrow);
    head->addWidget(arrow);
    auto* fold = new AppCard(headContent);
    fold->setObjectName(QStringLiteral("moreDetails"));
    fold->setAccessibleName(zamo::tr("More details"));
    fold->setPadding(0);
    column->addWidget(fold);

    detailsHost_ = new QWidget;
    auto* host = new QVBoxLayout(detailsHost_);
    host->setContentsMargins(0, 0, 0, 0);
    detailsContent_ = nullptr;
    column->addWidget(detailsHost_);
    fold->setOnTap([this] { setDetailsOpen(!detailsOpen_); });
    setDetailsOpen(detailsOpen_);
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("moreDetailsCard"));
    return card;
}

}  // namespace zamo
