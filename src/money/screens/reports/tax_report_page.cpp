/*
 * Shows the income of one fiscal year with its months, a card for the tax details and the file
 * downloads. The year ties the methods together: the first load names none and takes it from the
 * reply, and later loads and exports use it. pickYear() changes it and reloads, while
 * saveTaxDetails() sends the answers of a dialog and reloads to show the result. render() rebuilds
 * the widgets from the members, so members change first. The coroutines watch the page through a
 * QPointer while they wait.
 */
#include "money/screens/reports/tax_report_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/platform/url_opener.h"
#include "core/theme/report_colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/form_field.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/scrolling_column.h"
#include "core/ui/theme_label.h"
#include "money/profit_prices.h"
#include "money/reports/report_figures.h"
#include "money/screens/reports/report_widgets.h"
#include "money/screens/reports/tax_details_dialog.h"

namespace zamo {

namespace {

constexpr int kColumnWidth = 760;

QWidget* column(QVBoxLayout** layout, int spacing) {
    auto* w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return w;
}

// The language code sent to the server: Amharic, or English for any other setting.
QString lang() {
    return isAmharic() ? QStringLiteral("am") : QStringLiteral("en");
}

}  // namespace

// askDetails_ starts out as the real dialog. report_ is still empty at the first render(), so the
// page opens on the spinner.
TaxReportPage::TaxReportPage(QWidget* parent) : QWidget(parent), askDetails_(askTaxDetails) {
    setObjectName(QStringLiteral("taxReportPage"));
    column_ = scrollingColumn(this, kColumnWidth, QMargins(16, 12, 16, 24));
    render();
    loadTaxReport();
}

// Builds either the report or the spinner: an empty report_ gives the spinner, and the year box
// and downloads are absent with it.
void TaxReportPage::render() {
    QWidget* fresh = nullptr;
    if (report_) {
        fresh = buildContent(*report_);
    } else {
        fresh = new QWidget;
        auto* layout = new QVBoxLayout(fresh);
        auto* spinner = new BusySpinner(36);
        spinner->setObjectName(QStringLiteral("taxReportLoading"));
        layout->addWidget(spinner, 0, Qt::AlignHCenter);
        layout->addStretch();
    }
    replaceColumnContent(column_, content_, fresh);
}

QWidget* TaxReportPage::buildContent(const QJsonObject& r) {
    QVBoxLayout* layout = nullptr;
    QWidget* body = column(&layout, 12);

    // The year.
    auto* yearRow = new QHBoxLayout;
    auto* years = new QComboBox;
    years->setObjectName(QStringLiteral("fiscalYear"));
    years->setAccessibleName(zamo::tr("Fiscal year"));
    for (const int y : fiscalYearOptions(r)) {
        years->addItem(fiscalYearLabel(y), y);
        // When the chosen year is not among the options, the box stays on its first entry.
        // Selecting here starts no load, because activated() is emitted for the user's choice and
        // not for setCurrentIndex().
        if (fiscalYear_ && *fiscalYear_ == y) years->setCurrentIndex(years->count() - 1);
    }
    // The year travels as item data, since the text shown is a label made by fiscalYearLabel().
    connect(years, &QComboBox::activated, this,
            [this, years](int index) { pickYear(years->itemData(index).toInt()); });
    yearRow->addWidget(captioned(zamo::tr("Fiscal year"), years), 1);
    auto* refresh = new IconButton(QStringLiteral("refresh"), zamo::tr("Refresh"));
    refresh->setObjectName(QStringLiteral("taxReportRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { loadTaxReport(); });
    yearRow->addWidget(refresh, 0, Qt::AlignBottom);
    layout->addLayout(yearRow);

    // The TIN card.
    const QString tin = r.value("tin").isString() ? r.value("tin").toString() : QString();
    // Only a JSON true counts; a missing field, null or 1 reads as not registered.
    const bool vat = r.value("vat_registered") == QJsonValue(true);
    auto* tinBody = new QWidget;
    auto* tinRow = new QHBoxLayout(tinBody);
    tinRow->setContentsMargins(0, 0, 0, 0);
    tinRow->setSpacing(12);
    auto* badge = new QLabel;
    badge->setPixmap(icon(QStringLiteral("badge"), accentColor(), 24).pixmap(24, 24));
    tinRow->addWidget(badge);
    auto* tinText = new QVBoxLayout;
    tinText->setSpacing(2);
    // A missing or null TIN was read as empty above and turns the title into an invitation, while
    // "0012345678" gives "TIN 0012345678".
    const QString tinTitle =
        tin.isEmpty() ? zamo::tr("Add your TIN") : QStringLiteral("TIN ") + tin;
    tinText->addWidget(themeLabel(QStringLiteral("tinTitle"), tinTitle, textColor, 15, 800));
    const QString vatText =
        vat ? zamo::tr("Registered for VAT") : zamo::tr("Not registered for VAT");
    tinText->addWidget(themeLabel(QStringLiteral("tinVat"), vatText, mutedTextColor, 13, 500));
    tinRow->addLayout(tinText, 1);
    auto* edit = new QLabel;
    edit->setPixmap(icon(QStringLiteral("edit"), mutedTextColor(), 20).pixmap(20, 20));
    tinRow->addWidget(edit);
    auto* tinCard = new AppCard(tinBody);
    tinCard->setObjectName(QStringLiteral("tinCard"));
    // The whole card is one tap target, so it carries both lines as its name. The focus policy
    // below lets Tab reach it as well as a click.
    tinCard->setAccessibleName(joinList({tinTitle, vatText}));
    tinCard->setFocusPolicy(Qt::StrongFocus);
    tinCard->setOnTap([this] { saveTaxDetails(); });
    layout->addWidget(tinCard);

    // The totals.
    const QJsonObject total = r.value("total").toObject();
    QVBoxLayout* totals = nullptr;
    QWidget* totalsBody = column(&totals, 4);
    totals->addWidget(themeLabel(QStringLiteral("taxIncomeLabel"),
                                 zamo::tr("Sales income this fiscal year"), mutedTextColor, 13,
                                 500));
    totals->addWidget(themeLabel(QStringLiteral("taxIncome"),
                                 formatSantim(intOf(total, "income_santim")), textColor, 26, 800));
    totals->addWidget(
        themeLabel(QStringLiteral("taxTotals"), taxTotalsLine(total), textColor, 13, 500));
    // The VAT line is left out when vatLine() has none for these totals.
    if (const auto line = vatLine(total))
        totals->addWidget(themeLabel(QStringLiteral("taxVat"), *line, textColor, 13, 700));
    auto* totalsCard = new AppCard(totalsBody);
    totalsCard->setObjectName(QStringLiteral("taxTotalsCard"));
    layout->addWidget(totalsCard);

    // The server's note.
    QVBoxLayout* note = nullptr;
    QWidget* noteBody = column(&note, 4);
    note->addWidget(themeLabel(QStringLiteral("taxNote"), textOf(r, "note"), textColor, 14, 600));
    note->addWidget(
        themeLabel(QStringLiteral("taxInfo"), textOf(r, "info"), mutedTextColor, 12, 400));
    if (const auto waiting = waitingLine(r))
        note->addWidget(themeLabel(
            QStringLiteral("taxWaiting"), *waiting, [] { return waitingTextColor(); }, 13, 600));
    auto* noteCard = new AppCard(noteBody);
    noteCard->setObjectName(QStringLiteral("taxNoteCard"));
    // The exact level "under" gets the good tint and any other value the warning tint, so a level
    // unknown here is not shown as good news.
    noteCard->setBackground(textOf(r, "level") == u"under" ? goodNoteTint() : warningNoteTint());
    layout->addWidget(noteCard);

    // The downloads.
    layout->addLayout(
        downloadButtons({QStringLiteral("taxExportPdf"), QStringLiteral("taxExportExcel"),
                         accentColor(), accentColor(), true},
                        exporting_, this, [this](QString kind) { exportTaxReport(kind); }));

    // Month by month.
    layout->addWidget(themeLabel(QStringLiteral("taxMonthsHeading"), zamo::tr("Month by month"),
                                 textColor, 16, 800));
    // One card for each month that shownTaxMonths() lets through, in its order.
    for (const QJsonObject& m : shownTaxMonths(r)) {
        QVBoxLayout* month = nullptr;
        QWidget* monthBody = column(&month, 3);
        auto* head = new QHBoxLayout;
        head->addWidget(
            themeLabel(QStringLiteral("taxMonthName"), taxMonthName(m), textColor, 15, 800), 1);
        auto* amount = themeLabel(QStringLiteral("taxMonthIncome"),
                                  formatSantim(intOf(m, "income_santim")), accentColor, 15, 800);
        // Keeps the amount whole at the right edge; the name beside it has the stretch.
        amount->setWordWrap(false);
        head->addWidget(amount);
        month->addLayout(head);
        month->addWidget(themeLabel(QStringLiteral("taxMonthSales"),
                                    zamo::tr("{n} sales · cash {c} · Telebirr {t} · CBE {b}",
                                             {{"n", intOf(m, "sales")},
                                              {"c", formatSantim(intOf(m, "cash_santim"))},
                                              {"t", formatSantim(intOf(m, "telebirr_santim"))},
                                              {"b", formatSantim(intOf(m, "cbe_santim"))}}),
                                    mutedTextColor, 12, 400));
        // The net amount comes ready in the reply and is not worked out here.
        month->addWidget(
            themeLabel(QStringLiteral("taxMonthCosts"),
                       zamo::tr("Expenses {e} · tips (staff) {tp} · income less expenses {net}",
                                {{"e", formatSantim(intOf(m, "expenses_santim"))},
                                 {"tp", formatSantim(intOf(m, "tips_santim"))},
                                 {"net", formatSantim(intOf(m, "net_santim"))}}),
                       mutedTextColor, 12, 400));
        auto* monthCard = new AppCard(monthBody);
        monthCard->setObjectName(QStringLiteral("taxMonth"));
        layout->addWidget(monthCard);
    }

    auto* privacy = themeLabel(
        QStringLiteral("taxPrivacy"),
        zamo::tr(
            "This report stays on your phone and in your account. My Zamo does not send it to anyone."),
        mutedTextColor, 12, 400);
    privacy->setAlignment(Qt::AlignHCenter);
    layout->addWidget(privacy);
    layout->addStretch();
    return body;
}

// Fetches the report for fiscalYear_, or for the year the server picks when none is set yet. Loads
// can overlap, so a reply whose number is no longer loadNumber_ is dropped.
QCoro::Task<> TaxReportPage::loadTaxReport() {
    QPointer self(this);
    const int number = ++loadNumber_;
    QString path = QStringLiteral("/tax-report?lang=") + lang();
    if (fiscalYear_) path += QStringLiteral("&year=") + QString::number(*fiscalYear_);
    try {
        const QJsonValue reply = co_await api().apiGet(path);
        if (!self) co_return;
        if (number != loadNumber_) co_return;
        report_ = reply.toObject();
        // Adopts the year of the reply before render(), which selects it in the box. For example,
        // a first request without a year that is answered with 2017 sets fiscalYear_ to 2017, and
        // a refresh then sends "&year=2017". Without a whole number there, the year stays as it
        // was.
        if (const auto y = wholeNumberOf(report_->value("fiscal_year"))) fiscalYear_ = int(*y);
        render();
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
}

// Clearing report_ brings up the spinner, so the old year's figures are not seen under the new
// choice. The year must be set first, as loadTaxReport() reads it.
QCoro::Task<> TaxReportPage::pickYear(int year) {
    fiscalYear_ = year;
    report_.reset();
    render();
    co_await loadTaxReport();
}

// Opens the dialog with the values now on the card, sends what comes back and reloads. It needs a
// report, since the current TIN and VAT state are read from it.
QCoro::Task<> TaxReportPage::saveTaxDetails() {
    if (!report_) co_return;
    QPointer self(this);
    const QString tin =
        report_->value("tin").isString() ? report_->value("tin").toString() : QString();
    const bool vat = report_->value("vat_registered") == QJsonValue(true);
    // `tin` and `vat` are copies made before the wait, because a load may replace report_ while
    // the dialog is open. Closing it without Save sends nothing.
    const std::optional<QJsonObject> body = co_await askDetails_(this, tin, vat);
    if (!self || !body) co_return;
    try {
        co_await api().apiPatch(QStringLiteral("/shop"), *body);
        if (!self) co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
        // After a failed save there is nothing new to fetch, so the reload is skipped.
        co_return;
    }
    // The card and the totals come from the server, so the change shows through a new report and
    // not by editing report_.
    co_await loadTaxReport();
}

// Gets a file link for the chosen year and opens it. It needs a year, which the first reply or a
// pick provides, and a second export is turned away while one runs.
QCoro::Task<> TaxReportPage::exportTaxReport(QString kind) {
    if (!exporting_.isEmpty() || !fiscalYear_) co_return;
    QPointer self(this);
    exporting_ = kind;
    render();
    const QJsonObject body{{"year", *fiscalYear_}, {"kind", kind}, {"lang", lang()}};
    try {
        const QJsonValue reply = co_await api().apiPost(QStringLiteral("/tax-report/link"), body);
        if (!self) co_return;
        openDownload(this, reply.toObject());
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Cleared after a failure too, so that the buttons work again.
    exporting_.clear();
    render();
}

// F5 asks again for the same year; other keys are left to QWidget and the parents.
void TaxReportPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        loadTaxReport();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zamo
