/*
 * Builds the dialog that prices one item and keeps its figures in step with the typing. The inputs
 * are copied into form_, and render() works out the whole panel again from form_ and settings_
 * through priceEditorFigures(). save() turns the same form_ into a request body, sends it through
 * the ProfitPricesState it was given and accepts the dialog when that succeeds. openPriceEditor()
 * creates the sheet, waits for its answer and then deletes it.
 */
#include "money/screens/price_editor_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/text_joins.h"
#include "core/i18n/translate.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_card.h"
#include "core/ui/choice_chips.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/theme_label.h"
#include "money/profit_prices_state.h"
#include "money/screens/money_widgets.h"

namespace zamo {
namespace {

// A mode's place in this list is its segment's index in mode_. The constructor turns a mode into
// an index and the chosenChanged handler turns it back, so this list and the three segments must
// keep the same order.
const QStringList& modes() {
    static const QStringList m{"fixed", "markup", "margin"};
    return m;
}

}  // namespace

// form_ is read from item_ and not from the parameter, which has been moved from by then. This
// holds because the class declares item_ before form_, and members are initialised in that order.
PriceEditorSheet::PriceEditorSheet(ProfitPricesState& state, QJsonObject item,
                                   TaxPriceSettings settings, QWidget* parent)
    : QDialog(parent),
      state_(state),
      item_(std::move(item)),
      settings_(settings),
      form_(priceEditorFormOf(item_)) {
    setObjectName(QStringLiteral("priceEditor"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("priceEditorTitle"), textOf(item_, "name"));
    setMinimumWidth(420);

    cost_ = unitField(column, QStringLiteral("priceEditorCost"), zamo::tr("What one costs you"),
                      zamo::tr("Birr"));
    cost_->setText(form_.costText);
    column->addWidget(themeLabel(
        QStringLiteral("priceEditorCostNote"),
        settings_.vatRegistered ? zamo::tr("Without VAT, with its share of transport.")
                                : zamo::tr("What you paid for one, with its share of transport."),
        mutedTextColor, 12, 400));

    mode_ = new SegmentedControl(
        QStringLiteral("priceEditorMode"),
        {{QStringLiteral("priceEditorFixed"), zamo::tr("Fixed price"), QString()},
         {QStringLiteral("priceEditorMarkup"), zamo::tr("Markup %"), QString()},
         {QStringLiteral("priceEditorMargin"), zamo::tr("Margin %"), QString()}});
    mode_->setChosen(int(modes().indexOf(form_.mode)));
    column->addWidget(mode_);
    help_ = themeLabel(QStringLiteral("priceEditorHelp"), QString(), mutedTextColor, 13, 400);
    column->addWidget(help_);

    auto* priceColumn = new QVBoxLayout;
    price_ = unitField(priceColumn, QStringLiteral("priceEditorPrice"), zamo::tr("Price"),
                       zamo::tr("Birr"));
    price_->setText(form_.priceText);
    priceRow_ = widgetOf(priceColumn);
    column->addWidget(priceRow_);
    auto* rateColumn = new QVBoxLayout;
    rate_ = unitField(rateColumn, QStringLiteral("priceEditorRate"), zamo::tr("Markup"),
                      QStringLiteral("%"));
    rate_->setText(form_.rateText);
    rateLabel_ = findChild<ThemeLabel*>(QStringLiteral("priceEditorRateLabel"));
    rateRow_ = widgetOf(rateColumn);
    column->addWidget(rateRow_);

    auto* panelBody = new QWidget;
    auto* panelColumn = new QVBoxLayout(panelBody);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(6);
    panelMain_ =
        themeLabel(QStringLiteral("priceEditorPanelEmpty"), QString(), mutedTextColor, 14, 600);
    panelColumn->addWidget(panelMain_);
    auto* paysRow = new QHBoxLayout;
    paysRow->addWidget(themeLabel(QStringLiteral("priceEditorPaysLabel"), zamo::tr("Customer pays"),
                                  mutedTextColor, 14, 500));
    paysRow->addStretch();
    customerPays_ =
        themeLabel(QStringLiteral("priceEditorCustomerPays"), QString(), textColor, 24, 800);
    paysRow->addWidget(customerPays_);
    panelColumn->addLayout(paysRow);
    vatLine_ = themeLabel(QStringLiteral("priceEditorVat"), QString(), mutedTextColor, 13, 500);
    totLine_ = themeLabel(QStringLiteral("priceEditorTot"), QString(), mutedTextColor, 13, 500);
    earnLine_ = themeLabel(QStringLiteral("priceEditorEarn"), QString(), accentColor, 15, 800);
    panelColumn->addWidget(vatLine_);
    panelColumn->addWidget(totLine_);
    panelColumn->addWidget(earnLine_);
    panel_ = new AppCard(panelBody);
    panel_->setObjectName(QStringLiteral("priceEditorPanel"));
    column->addWidget(panel_);

    saveButton_ = new BusyButton(QStringLiteral("priceEditorSave"), zamo::tr("Save"));
    column->addWidget(saveButton_);
    // As the default button it also answers Enter in the text fields.
    saveButton_->setDefault(true);
    saveWithCtrlS(this, saveButton_);

    // One handler serves the three fields by copying all of them. It is connected after the
    // setText() calls above, so filling in the stored values does not run render() while later
    // widgets are still missing.
    const auto edited = [this] {
        form_.costText = cost_->text();
        form_.priceText = price_->text();
        form_.rateText = rate_->text();
        render();
    };
    connect(cost_, &QLineEdit::textChanged, this, edited);
    connect(price_, &QLineEdit::textChanged, this, edited);
    connect(rate_, &QLineEdit::textChanged, this, edited);
    connect(mode_, &SegmentedControl::chosenChanged, this, [this](int index) {
        // An index outside 0 to 2 falls back to a fixed price.
        form_.mode = modes().value(index, QStringLiteral("fixed"));
        render();
    });
    // The task is not awaited: save() runs up to its first wait inside the click and carries on
    // from the event loop.
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    render();
}

// Brings every changing widget in line with form_ and settings_. It runs once at the end of the
// constructor and again after each edit or mode change, and it does not write to form_.
void PriceEditorSheet::render() {
    const bool fixed = form_.mode == QLatin1String("fixed");
    const bool markup = form_.mode == QLatin1String("markup");
    // The two rates differ in their base. For a cost of 100, a 20% markup gives 100 + 20 = 120,
    // while a 20% margin gives 125, because the profit of 25 is 20% of 125. A mode that is neither
    // fixed nor markup is treated as margin.
    help_->setText(
        markup ? zamo::tr("Markup: adds a % of the cost. 20% on 100 birr = 120 birr.")
        : fixed
            ? zamo::tr("You type the price yourself.")
            : zamo::tr("Margin: a % of the price is profit. 20% margin on 100 birr = 125 birr."));
    priceRow_->setVisible(fixed);
    rateRow_->setVisible(!fixed);
    const QString rateName = markup ? zamo::tr("Markup") : zamo::tr("Margin");
    if (rateLabel_) rateLabel_->setText(rateName);
    rate_->setPlaceholderText(rateName);
    rate_->setAccessibleName(rateName);

    const PriceEditorFigures f = priceEditorFigures(form_, settings_);
    // The breakdown and the profit inside it can each be absent, so both are tested before the
    // value is read. A profit of exactly 0 is not a loss.
    const bool loss = f.breakdown && f.breakdown->profit && *f.breakdown->profit < 0;
    panel_->setBackground(loss ? colorWithOpacity(dangerColor(), 0.08) : calmSurfaceColor());
    panelMain_->setVisible(!f.breakdown);
    panelMain_->setText(fixed ? zamo::tr("Enter the price") : zamo::tr("Enter the cost and the %"));
    const bool shown = f.breakdown.has_value();
    customerPays_->setVisible(shown);
    // No member holds this label, so it is looked up by name and used without a null check. The
    // name must match the one given in the constructor.
    findChild<ThemeLabel*>(QStringLiteral("priceEditorPaysLabel"))->setVisible(shown);
    // The two tax lines depend on separate settings, so either, both or neither can show.
    vatLine_->setVisible(shown && settings_.vatRegistered);
    totLine_->setVisible(shown && settings_.totBp > 0);
    earnLine_->setVisible(shown);
    // Without a breakdown there is nothing to read below. The height is still fitted here, since
    // rows may just have been hidden.
    if (!shown) {
        fitDialogHeight(this);
        return;
    }
    const PriceBreakdown& b = *f.breakdown;
    // The price is read unchecked, so priceEditorFigures() has to set it whenever it sets a
    // breakdown.
    customerPays_->setText(formatSantim(*f.price));
    vatLine_->setText(zamo::labelled(zamo::tr("VAT inside"), formatSantim(b.vat)));
    totLine_->setText(zamo::labelled(zamo::tr("Turnover tax"), formatSantim(b.tot)));
    // A price can be broken down without a known cost. What the customer pays and the taxes still
    // show, and only the profit is replaced by a hint.
    if (!b.profit) {
        earnLine_->setText(zamo::tr("Add the cost to see your profit."));
        earnLine_->setColor([] { return warningColor(); });
    } else {
        earnLine_->setText(
            zamo::tr("You earn {p} on each one ({m} of the price)",
                     {{"p", formatSantim(*b.profit)}, {"m", formatMarginPct(b.marginTenths)}}));
        if (*b.profit < 0)
            earnLine_->setColor([] { return dangerColor(); });
        else
            earnLine_->setColor(accentColor);
    }
    fitDialogHeight(this);
}

// Checks the form, sends it and closes the dialog on success. On failure the dialog stays open
// with the typed values, so the owner can try again.
QCoro::Task<> PriceEditorSheet::save() {
    // Stops a second request while the first is still running.
    if (saveButton_->isBusy()) co_return;
    const BodyOrProblem body = priceEditorBody(item_, form_, settings_);
    // The variant holds either a body to send or the text of a problem, which is translated here.
    // A problem ends the save before the button turns busy.
    if (const QString* problem = std::get_if<QString>(&body)) {
        showErrorSnack(this, zamo::tr(*problem));
        co_return;
    }
    // The dialog can be destroyed while the request runs, so after the wait no member may be
    // touched until this pointer has been checked.
    QPointer self(this);
    saveButton_->setBusy(true);
    const bool saved = co_await state_.savePrice(item_.value("id"), std::get<QJsonObject>(body));
    if (!self) co_return;
    if (saved) {
        accept();
        co_return;
    }
    saveButton_->setBusy(false);
}

// The item and settings are taken by value, so the coroutine keeps its own copies. The state is
// held by reference and has to outlive the sheet.
QCoro::Task<bool> openPriceEditor(QWidget* host, ProfitPricesState& state, QJsonObject item,
                                  TaxPriceSettings settings) {
    QPointer<PriceEditorSheet> sheet = new PriceEditorSheet(state, std::move(item), settings, host);
    const int answer = co_await openAndWait(sheet);
    // The sheet is a child of host and may have been deleted with it during the wait.
    if (sheet) sheet->deleteLater();
    co_return answer == QDialog::Accepted;
}

}  // namespace zamo
