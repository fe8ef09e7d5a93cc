/*
 * Shows a business report for a chosen span of days and offers it as a file, as text to paste, or
 * as a way on to related screens. The members hold the state, and render() builds a new widget
 * tree from them, so a method changes members first and renders after. Picking a period or month
 * changes period_ and then awaits loadReport(), which fetches the figures and renders again.
 * Requests are coroutines that go on after their caller has returned, so they watch the page with
 * a QPointer and check it after waiting. Exports share exporting_, which lets one run at a time.
 */
#include "money/screens/reports/reports_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/calendar/calendar_settings.h"
#include "core/catalog/business_types.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/platform/clipboard.h"
#include "core/platform/platform.h"
#include "core/platform/url_opener.h"
#include "core/shell/home/home_context.h"
#include "core/shell/screens.h"
#include "core/theme/report_colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "money/profit_prices.h"
#include "money/reports/report_figures.h"
#include "money/screens/money_cards.h"
#include "money/screens/reports/report_range_dialog.h"
#include "money/screens/reports/report_widgets.h"
#include "money/screens/staff_analysis_card.h"

namespace zamo {

namespace {

constexpr int kColumnWidth = 760;
constexpr int kChipRowHeight = 52;
// The earliest day the custom range dialog offers; the latest is period_.calendarToday().
const QDate kFirstPickable(2025, 1, 1);

// Colour for text on the income tile's gradient. themeLabel() takes a function to ask for its
// colour, so the fixed white is wrapped in one and stays white whatever the theme.
ThemeLabel::ColorFn white() {
    return [] { return QColor(Qt::white); };
}

// A row of chips that scrolls sideways when it is wider than the page.
QWidget* sidewaysRow(const QString& name, const QList<QWidget*>& chips) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* chip : chips) row->addWidget(chip);
    // Takes up the spare width, so a few chips sit at the left at their own size instead of
    // spreading out.
    row->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget fill a viewport wider than the chips, which gives the stretch above
    // room to work. In a narrower one it keeps its minimum width and the scroll bar appears.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    // The chips' height and room for a scroll bar under them, never more.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    scroll->setFixedHeight(kChipRowHeight);
    // Keeps Tab moving among the chips without a stop on the scroll area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

// Makes a bare widget with a vertical layout and no margins, and hands the layout back through
// `layout` for the caller to fill. The widget has no parent yet; adding it to a parent's layout
// gives it one.
QWidget* column(QVBoxLayout** layout, int spacing) {
    auto* w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}

AppCard* card(const QString& name, QWidget* body) {
    auto* c = new AppCard(body);
    c->setObjectName(name);
    return c;
}

// A figure tile: the value large over its label.
QWidget* tile(const QString& name, const QString& label, const QString& value) {
    QVBoxLayout* layout = nullptr;
    QWidget* body = column(&layout, 2);
    // One name gives three object names: "reportSales" yields "reportSalesLabel" for the caption,
    // "reportSales" for the value and "reportSalesTile" for the card.
    layout->addWidget(themeLabel(name + QStringLiteral("Label"), label, mutedTextColor, 13, 500));
    layout->addWidget(themeLabel(name, value, textColor, 20, 800));
    layout->addStretch();
    return card(name + QStringLiteral("Tile"), body);
}

// One line of the money card: a coloured square, the method's name and the amount. The stretch of
// 1 on the name pushes the amount to the right edge.
QWidget* methodRow(const QString& name, const QString& label, QColor dot, qint64 santim) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    auto* mark = new QLabel;
    mark->setPixmap(icon(QStringLiteral("crop_square"), dot, 12).pixmap(12, 12));
    // The square is decoration, and the label beside it already names the method, so a screen
    // reader gets no name for it.
    mark->setAccessibleName(QString());
    layout->addWidget(mark);
    layout->addWidget(themeLabel(name + QStringLiteral("Label"), label, textColor, 14, 500), 1);
    auto* value = themeLabel(name, formatSantim(santim), textColor, 14, 700);
    // Stays on one line, so a narrow page cannot break the amount in two.
    value->setWordWrap(false);
    layout->addWidget(value);
    return row;
}

QString itemsWordText() {
    return itemsWord();
}

}  // namespace

// An empty `clock` falls back to the system time; a caller can pass its own to fix the date.
// column_ must exist before the first render(), which fills it. Both loads are started without
// being awaited: each runs to its first co_await here and finishes later from the event loop.
ReportsPage::ReportsPage(HomeContext* home, ReportPeriod::Clock clock, QWidget* parent)
    : QWidget(parent),
      home_(home),
      period_(clock ? std::move(clock)
                    : ReportPeriod::Clock([] { return QDateTime::currentDateTime(); })),
      pickRange_(pickReportRange) {
    setObjectName(QStringLiteral("reportsPage"));
    column_ = scrollingColumn(this, kColumnWidth, QMargins(16, 12, 16, 24));
    // With the page as context, the connection ends when the page is destroyed.
    connect(&calendarSettings(), &CalendarSettingsValue::changed, this, [this] { render(); });
    render();
    loadReport();
    loadReportMonths();
}

// Rebuilds the whole page from the members; call it after changing one that the page shows. The
// calendar check is skipped while no calendar is noted, which leaves the first load of the months
// to the constructor.
void ReportsPage::render() {
    // A change of the main calendar elsewhere shows here at the next build.
    if (!period_.monthsCalendar().isEmpty() &&
        period_.monthsCalendar() != calendarSettings().value().mainCalendar)
        loadReportMonths();
    replaceColumnContent(column_, content_, buildContent());
}

QWidget* ReportsPage::buildContent() {
    QVBoxLayout* layout = nullptr;
    QWidget* body = column(&layout, 12);
    layout->addWidget(periodSelector());
    layout->addWidget(downloadCard());
    // A report already held stays on show while the next one loads, so the spinner appears only
    // when there is none yet. After a failed first load neither is built, and the selector with
    // its refresh button remains for another try.
    if (report_) {
        layout->addWidget(reportBody(*report_));
    } else if (loading_) {
        auto* spinner = new BusySpinner(36);
        spinner->setObjectName(QStringLiteral("reportsLoading"));
        layout->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return body;
}

QWidget* ReportsPage::periodSelector() {
    QVBoxLayout* layout = nullptr;
    QWidget* box = column(&layout, 6);
    QList<QWidget*> fixed;
    for (const ReportPeriodOption& option : reportPeriodOptions()) {
        const QString key = QString::fromLatin1(option.key);
        auto* chip = new ChoiceChip(QStringLiteral("reportPeriod-") + key,
                                    zamo::tr(QString::fromUtf8(option.label)));
        chip->setCheckable(true);
        // The checked state comes from period_, and setChecked() does not emit clicked(), so
        // building the chips starts no load.
        chip->setChecked(period_.key() == key);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { pickReportPeriod(key); });
        fixed << chip;
    }
    layout->addWidget(sidewaysRow(QStringLiteral("reportPeriods"), fixed));
    // There is no month row until loadReportMonths() has brought some months.
    if (!period_.months().isEmpty()) {
        QList<QWidget*> months;
        for (const QJsonObject& m : period_.months()) {
            auto* chip = new ChoiceChip(QStringLiteral("reportMonth-") + textOf(m, "start"),
                                        textOf(m, "title"));
            chip->setIcon(icon(QStringLiteral("calendar_month"), textColor(), 18));
            chip->setCheckable(true);
            // Months and fixed periods share the one key in period_, so a chip in either row is
            // checked by the same comparison.
            chip->setChecked(period_.key() == monthKey(m));
            // The lambda keeps its own copy of the month, so a tap still has it after setMonths()
            // has replaced the list.
            connect(chip, &QAbstractButton::clicked, this, [this, m] { pickReportMonth(m); });
            months << chip;
        }
        layout->addWidget(sidewaysRow(QStringLiteral("reportMonths"), months));
    }
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(
        themeLabel(QStringLiteral("reportRange"), reportRangeLabel(period_.start(), period_.end()),
                   mutedTextColor, 13, 500),
        1);
    auto* refresh = new IconButton(QStringLiteral("refresh"), zamo::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("reportsRefresh"));
    // Asks again for the dates in force and leaves period_ as it is.
    connect(refresh, &QAbstractButton::clicked, this, [this] { loadReport(); });
    rangeRow->addWidget(refresh);
    layout->addLayout(rangeRow);
    return box;
}

QWidget* ReportsPage::downloadCard() {
    QVBoxLayout* layout = nullptr;
    QWidget* body = column(&layout, 8);
    layout->addWidget(themeLabel(QStringLiteral("downloadTitle"), zamo::tr("Download report"),
                                 textColor, 16, 800));
    layout->addWidget(themeLabel(
        QStringLiteral("downloadNote"),
        zamo::tr("Summary, staff, {items} and every sale. Send it to your accountant or keep it.",
                 {{"items", itemsWordText()}}),
        mutedTextColor, 13, 400));
    // The buttons get exporting_ as it is at this build, which is why exportReport() renders after
    // setting it and again after clearing it.
    layout->addLayout(downloadButtons({QStringLiteral("exportPdf"), QStringLiteral("exportExcel"),
                                       pdfButtonColor(), excelButtonColor()},
                                      exporting_, this,
                                      [this](QString kind) { exportReport(kind); }));
    // Offered to the owner alone; the role is read anew at each build.
    if (api().signIn().role == QLatin1String("owner")) {
        auto* profit = styledButton(QStringLiteral("openProfitPrices"), zamo::tr("Profit & prices"),
                                    "secondary");
        profit->setIcon(icon(QStringLiteral("insights"), accentColor(), 20));
        connect(profit, &QPushButton::clicked, this, [this] {
            // Both can be unset: the page may be made without a home, and the opener is a hook
            // that may have nothing behind it. The tap then does nothing.
            if (home_ && screens().openProfitPrices) screens().openProfitPrices(*home_, 0);
        });
        layout->addWidget(profit);
    }
    auto* tax = styledButton(QStringLiteral("openTaxReport"), zamo::tr("Tax report (fiscal year)"),
                             "secondary");
    tax->setIcon(icon(QStringLiteral("receipt"), accentColor(), 20));
    connect(tax, &QPushButton::clicked, this, [this] {
        if (home_) home_->openSection(AppSection::Tax);
    });
    layout->addWidget(tax);
    return card(QStringLiteral("downloadCard"), body);
}

// Turns one reply into the cards under the selector. toObject() and toArray() give an empty value
// for a missing or wrongly typed field, so a sparse reply takes the empty branches below instead
// of failing.
QWidget* ReportsPage::reportBody(const QJsonObject& r) {
    QVBoxLayout* layout = nullptr;
    QWidget* body = column(&layout, 12);

    // The four figures.
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    auto* income = new GradientPanel;
    income->setObjectName(QStringLiteral("incomeTile"));
    auto* incomeColumn = new QVBoxLayout(income);
    incomeColumn->setContentsMargins(16, 14, 16, 14);
    incomeColumn->setSpacing(2);
    incomeColumn->addWidget(
        themeLabel(QStringLiteral("incomeLabel"), zamo::tr("Income"), white(), 13, 500));
    incomeColumn->addWidget(themeLabel(QStringLiteral("reportIncome"),
                                       formatSantim(intOf(r, "income_santim")), white(), 22, 800));
    // The comparison is optional; without it the tile is one line shorter.
    if (const auto change = reportIncomeChange(r))
        incomeColumn->addWidget(
            themeLabel(QStringLiteral("reportIncomeChange"), *change, white(), 12, 600));
    // Tiles in one grid row share a height, so the stretch keeps the text at the top when the
    // neighbour is taller.
    incomeColumn->addStretch();
    grid->addWidget(income, 0, 0);
    grid->addWidget(tile(QStringLiteral("reportSales"), zamo::tr("Sales"),
                         QString::number(intOf(r, "sales_count"))),
                    0, 1);
    grid->addWidget(tile(QStringLiteral("reportTips"), zamo::tr("Tips"),
                         formatSantim(intOf(r, "tips_total_santim"))),
                    1, 0);
    grid->addWidget(
        tile(QStringLiteral("reportAverage"), zamo::tr("Average sale"), averageSaleText(r)), 1, 1);
    // Equal stretch gives both columns the same share of the spare width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // A reply without a "money" object gets no profit card, rather than a card of empty figures.
    if (r.value("money").isObject())
        layout->addWidget(new ProfitBreakdownCard(r.value("money").toObject()));

    layout->addWidget(themeLabel(QStringLiteral("moneyReceivedHeading"), zamo::tr("Money received"),
                                 textColor, 16, 800));
    // The three rows below are built even when the reply has no amounts by method.
    const QJsonObject byMethod = r.value("by_method_santim").toObject();
    QVBoxLayout* methods = nullptr;
    QWidget* methodsBody = column(&methods, 0);
    methods->addWidget(methodRow(QStringLiteral("methodTelebirr"), zamo::tr("Telebirr"),
                                 telebirrColor(), intOf(byMethod, "telebirr")));
    methods->addWidget(methodRow(QStringLiteral("methodCbe"), zamo::tr("CBE"), cbeColor(),
                                 intOf(byMethod, "cbe")));
    methods->addWidget(methodRow(QStringLiteral("methodCash"), zamo::tr("Cash"),
                                 currentPalette().highlight, intOf(byMethod, "cash")));
    layout->addWidget(card(QStringLiteral("moneyReceived"), methodsBody));

    // The tinted card is added only when notCountedText() has something to say.
    if (const auto waiting = notCountedText(r)) {
        auto* note = card(QStringLiteral("notCounted"), themeLabel(QStringLiteral("notCountedText"),
                                                                   *waiting, textColor, 13, 500));
        note->setBackground(notCountedTint());
        layout->addWidget(note);
    }

    layout->addWidget(
        themeLabel(QStringLiteral("staffHeading"), zamo::tr("Staff analysis"), textColor, 16, 800));
    // A missing list counts as an empty one and leads to the card that says there are no sales.
    // The note on the comparison goes with the staff cards, so it is left out then.
    const QJsonArray staff = r.value("staff_analysis").toArray();
    if (staff.isEmpty()) {
        layout->addWidget(
            card(QStringLiteral("noStaffSales"),
                 themeLabel(QStringLiteral("noStaffSalesText"),
                            zamo::tr("No sales yet in this period"), mutedTextColor, 14, 500)));
    } else {
        for (const QJsonValue& entry : staff)
            layout->addWidget(new StaffAnalysisCard(entry.toObject()));
        layout->addWidget(
            themeLabel(QStringLiteral("staffNote"),
                       zamo::tr("Compared with the same number of days just before this period."),
                       mutedTextColor, 12, 400));
    }

    layout->addWidget(
        themeLabel(QStringLiteral("itemsHeading"), itemsWordText(), textColor, 16, 800));
    // The items sold arrive under "services", whatever word itemsWord() puts in the heading.
    const QJsonArray items = r.value("services").toArray();
    if (items.isEmpty())
        layout->addWidget(
            card(QStringLiteral("soldItemsCard"),
                 themeLabel(QStringLiteral("noItemsSold"), zamo::tr("No sales yet in this period"),
                            mutedTextColor, 14, 500)));
    else
        layout->addWidget(card(QStringLiteral("soldItemsCard"), new SoldItemsList(items)));

    auto* copy =
        styledButton(QStringLiteral("copySummary"), zamo::tr("Copy summary text"), "secondary");
    copy->setIcon(icon(QStringLiteral("copy"), accentColor(), 20));
    connect(copy, &QPushButton::clicked, this, [this] { copySummary(); });
    layout->addWidget(copy);
    return body;
}

// Takes a report without a request. It does not raise loadNumber_, so a load still under way
// counts as current and replaces this report when it answers.
void ReportsPage::applyReport(const QJsonObject& report) {
    report_ = report;
    loading_ = false;
    render();
}

// Fetches the report for the dates in period_ and shows it. Loads may overlap, and the last one
// started wins: if load 1 is waiting when load 2 starts, loadNumber_ becomes 2, and load 1 finds 1
// != 2 when it resumes and ends without touching the page.
QCoro::Task<> ReportsPage::loadReport() {
    QPointer self(this);
    const int number = ++loadNumber_;
    loading_ = true;
    // Shows the new dates and the checked chip at once, before the reply is in.
    render();
    // The dates go into the path before the wait, so a pick made meanwhile cannot change this
    // request.
    const QString path = QStringLiteral("/reports?start=") + isoDay(period_.start()) +
                         QStringLiteral("&end=") + isoDay(period_.end());
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        // A reply for a period no longer chosen is dropped; the newer load shows its own.
        if (number != loadNumber_) co_return;
        report_ = reply.toObject();
    } catch (const std::exception& e) {
        // The page is checked before loadNumber_, which is a member and gone with it.
        if (!self) co_return;
        if (number != loadNumber_) co_return;
        // An outdated load has already returned above, so the message concerns the period now
        // chosen.
        showErrorSnack(this, e);
    }
    // Reached by the newest load whether it succeeded or failed; an outdated one leaves the flag
    // for the newer load to clear.
    loading_ = false;
    render();
}

// Fetches the month chips for the main calendar. Unlike loadReport() it shows no spinner and no
// error, because the rest of the page works without the month row.
QCoro::Task<> ReportsPage::loadReportMonths() {
    QPointer self(this);
    const QString calendar = calendarSettings().value().mainCalendar;
    // Must come before the co_await, or a render() during the wait would still see the old
    // calendar and send the request again.
    period_.setMonthsCalendar(calendar);
    // Percent-encoding leaves plain ASCII, so fromLatin1() loses nothing, and a space or "&" in
    // the value cannot split the query.
    const QString path = QStringLiteral("/calendar/months?calendar=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(calendar)) +
                         QStringLiteral("&count=13&lang=") + appLanguage();
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        // A reply that is no list changes nothing, while an empty list takes the month row away.
        if (!reply.isArray()) co_return;
        // Entries that are not objects are skipped rather than spoiling the whole list.
        QList<QJsonObject> months;
        for (const QJsonValue& v : reply.toArray())
            if (v.isObject()) months << v.toObject();
        period_.setMonths(months);
        render();
    } catch (const std::exception&) {
        // The month row stays as it was; "This year" then starts on 1 January.
    }
}

// Applies a fixed period or asks for a custom range, then loads. `key` is taken by value because
// the coroutine can outlive the chip whose lambda holds the original.
QCoro::Task<> ReportsPage::pickReportPeriod(QString key) {
    QPointer self(this);
    if (key == u"custom") {
        const std::optional<std::pair<QDate, QDate>> chosen = co_await pickRange_(
            this, kFirstPickable, period_.calendarToday(), period_.start(), period_.end());
        // Closing the dialog without a range leaves period_ alone and loads nothing. The page may
        // also have gone while the dialog was open, so it is checked before period_ is touched.
        if (!self || !chosen) co_return;
        period_.pickCustom(chosen->first, chosen->second);
    } else {
        period_.pick(key);
    }
    co_await loadReport();
}

// When pickMonth() refuses the month, no request is sent.
QCoro::Task<> ReportsPage::pickReportMonth(QJsonObject month) {
    if (!period_.pickMonth(month)) co_return;
    co_await loadReport();
}

// Asks the server for a link to the report as a file and opens it. A second call while one runs
// returns at once, so exports cannot overlap or clear each other's flag.
QCoro::Task<> ReportsPage::exportReport(QString kind) {
    if (!exporting_.isEmpty()) co_return;
    QPointer self(this);
    exporting_ = kind;
    render();
    // The file covers the dates in period_, not the report on show, which can still be the earlier
    // one while a load runs.
    const QJsonObject body{{"kind", kind},
                           {"start", isoDay(period_.start())},
                           {"end", isoDay(period_.end())},
                           {"lang", appLanguage()}};
    try {
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/export/link"), body);
        if (!self) co_return;
        openDownload(this, reply.toObject());
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Runs after success and failure alike; left set, the flag would keep both buttons disabled
    // and turn away later exports.
    exporting_.clear();
    render();
}

// Puts the report on the clipboard as text, and does nothing when there is no report or
// reportMessage() gives no text for it.
void ReportsPage::copySummary() {
    if (!report_) return;
    const std::optional<QString> message = reportMessage(*report_);
    if (!message) return;
    // The message depends on the result, so text the clipboard refused is not announced as copied.
    if (platform::clipboard().setText(*message))
        showMessageBar(this, zamo::tr("Summary copied. Paste it in Telegram."));
}

// F5 reloads like the refresh button. Other keys go on to QWidget, which ignores them so that a
// parent can handle them.
void ReportsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadReport();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zamo
