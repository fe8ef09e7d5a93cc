/*
 * Runs the dialog for entering a stock purchase and hands back the server's reply once it is
 * saved. The widgets write what is entered into form_, and render() derives the visible rows and
 * the total from it. save() builds the request from the same form_, so the total and the request
 * share one source. openStockBought() owns the dialog's whole life: it creates it, waits for it to
 * close, takes the reply and deletes it.
 */
#include "money/screens/stock_bought_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include "core/api/json_fields.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/theme_label.h"
#include "money/profit_prices_state.h"
#include "money/screens/money_widgets.h"

namespace zamo {
namespace {

constexpr int kChoicesHeight = 200;

}  // namespace

StockBoughtSheet::StockBoughtSheet(ProfitPricesState& state, QList<QJsonObject> items,
                                   TaxPriceSettings settings, QWidget* parent)
    : QDialog(parent), state_(state), items_(std::move(items)) {
    setObjectName(QStringLiteral("stockBought"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("stockBoughtTitle"), zamo::tr("Stock bought"));
    setMinimumWidth(440);

    item_ =
        formField(QStringLiteral("stockBoughtItem"), zamo::tr("Item"), QStringLiteral("search"));
    column->addWidget(item_);
    choices_ = new QListWidget;
    choices_->setObjectName(QStringLiteral("stockBoughtChoices"));
    choices_->setAccessibleName(zamo::tr("Item"));
    choices_->setMaximumHeight(kChoicesHeight);
    choices_->hide();
    column->addWidget(choices_);

    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(12);
    qty_ =
        unitFieldIn(amounts, 1, QStringLiteral("stockBoughtQty"), zamo::tr("How many"), QString());
    // The starting values are put in before any signal is connected, so filling the widgets does
    // not run the handlers; the render() that ends the constructor sets the first visible state.
    qty_->setText(form_.qtyText);
    unit_ = unitFieldIn(
        amounts, 2, QStringLiteral("stockBoughtUnit"),
        settings.vatRegistered ? zamo::tr("Price of one (without VAT)") : zamo::tr("Price of one"),
        zamo::tr("Birr"));
    column->addLayout(amounts);
    extra_ = unitField(column, QStringLiteral("stockBoughtExtra"),
                       zamo::tr("Transport, loading… (for all)"), zamo::tr("Birr"));
    column->addWidget(themeLabel(QStringLiteral("stockBoughtExtraNote"),
                                 zamo::tr("Shared over the items in the cost."), mutedTextColor, 12,
                                 400));
    supplier_ = formField(QStringLiteral("stockBoughtSupplier"), zamo::tr("Supplier (optional)"),
                          QString());
    column->addWidget(supplier_);

    expense_ = new QCheckBox(zamo::tr("Add to expenses"));
    expense_->setObjectName(QStringLiteral("stockBoughtExpense"));
    expense_->setAccessibleName(expense_->text());
    expense_->setChecked(form_.recordExpense);
    column->addWidget(expense_);
    auto* paid = new QVBoxLayout;
    const QString paidLabel = zamo::tr("Paid with");
    paid->addWidget(
        themeLabel(QStringLiteral("stockBoughtPaidLabel"), paidLabel, mutedTextColor, 13, 600));
    paidWith_ = new QComboBox;
    paidWith_->setObjectName(QStringLiteral("stockBoughtPaidWith"));
    paidWith_->setAccessibleName(paidLabel);
    // The combo box shows the translated label and carries the untranslated value as item data,
    // which is what goes into form_.paidWith.
    for (const auto& [value, label] : purchasePaymentSources())
        paidWith_->addItem(zamo::tr(QString::fromUtf8(label)), QString::fromLatin1(value));
    paid->addWidget(paidWith_);
    // The label and the combo box are wrapped in one widget so that render() can hide both
    // together.
    paidRow_ = widgetOf(paid);
    column->addWidget(paidRow_);

    auto* repriceColumn = new QVBoxLayout;
    reprice_ = new QCheckBox(zamo::tr("Update the price from the new cost"));
    reprice_->setObjectName(QStringLiteral("stockBoughtReprice"));
    reprice_->setAccessibleName(reprice_->text());
    reprice_->setChecked(form_.reprice);
    repriceColumn->addWidget(reprice_);
    repriceColumn->addWidget(themeLabel(QStringLiteral("stockBoughtRepriceNote"),
                                        zamo::tr("This item's price is made from a %."),
                                        mutedTextColor, 12, 400));
    repriceRow_ = widgetOf(repriceColumn);
    column->addWidget(repriceRow_);

    total_ = themeLabel(QStringLiteral("stockBoughtTotal"), QString(), textColor, 16, 800);
    column->addWidget(total_);
    saveButton_ = new BusyButton(QStringLiteral("stockBoughtSave"), zamo::tr("Save"));
    saveButton_->setDefault(true);
    column->addWidget(saveButton_);
    saveWithCtrlS(this, saveButton_);

    // Any edit of the name drops the picked item, so form_.item never stays behind a name that was
    // changed after picking.
    connect(item_, &QLineEdit::textChanged, this, [this] {
        form_.item.reset();
        showChoices();
        render();
    });
    connect(choices_, &QListWidget::itemActivated, this, [this](QListWidgetItem* chosen) {
        const int row = choices_->row(chosen);
        if (row < 0 || row >= shownChoices_.size()) return;
        // A copy, because setText() below runs the handler above at once, which refills
        // shownChoices_ and clears the list, deleting the chosen row.
        const QJsonObject picked = shownChoices_.at(row);
        // The name typed in forgets the item; the picked item is set after it.
        item_->setText(textOf(picked, "name"));
        form_.item = picked;
        // Hidden here as well, because the refill ran while no item was set and may have shown the
        // list again.
        choices_->hide();
        render();
    });
    // Passes a click on as an activation, so one click picks an item without a double click or
    // Enter.
    connect(choices_, &QListWidget::itemClicked, choices_, &QListWidget::itemActivated);
    const auto typed = [this] {
        // All four texts are read on each edit, whichever field changed, so one handler serves
        // them all.
        form_.qtyText = qty_->text();
        form_.unitText = unit_->text();
        form_.extraText = extra_->text();
        form_.supplierText = supplier_->text();
        render();
    };
    for (QLineEdit* field : {qty_, unit_, extra_, supplier_})
        connect(field, &QLineEdit::textChanged, this, typed);
    connect(expense_, &QCheckBox::toggled, this, [this](bool on) {
        form_.recordExpense = on;
        render();
    });
    // activated is sent only for the user's own choice, so form_.paidWith keeps its starting value
    // until then.
    connect(paidWith_, &QComboBox::activated, this,
            [this](int index) { form_.paidWith = paidWith_->itemData(index).toString(); });
    connect(reprice_, &QCheckBox::toggled, this, [this](bool on) { form_.reprice = on; });
    // The returned task is dropped; a QCoro task starts at once and runs on without being awaited.
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    render();
}

void StockBoughtSheet::showChoices() {
    // The list's rows and shownChoices_ must keep the same order and length, because a chosen row
    // is looked up here by its number.
    shownChoices_ = stockItemChoices(items_, item_->text());
    choices_->clear();
    for (const QJsonObject& item : shownChoices_) choices_->addItem(textOf(item, "name"));
    choices_->setVisible(!shownChoices_.isEmpty() && !form_.item);
}

void StockBoughtSheet::render() {
    paidRow_->setVisible(form_.recordExpense);
    repriceRow_->setVisible(repriceOffered(form_));
    // Has no value when the form gives no total yet; the line is then hidden instead of showing an
    // old amount.
    const std::optional<qint64> total = stockBoughtTotal(form_);
    total_->setVisible(total.has_value());
    if (total) total_->setText(zamo::tr("Total paid: {t}", {{"t", formatSantim(*total)}}));
    // Comes last, since the rows shown or hidden above change the height the dialog needs.
    fitDialogHeight(this);
}

QCoro::Task<> StockBoughtSheet::save() {
    // Ctrl+S or a second click can come while a request is still running; this keeps the purchase
    // from being sent twice.
    if (saveButton_->isBusy()) co_return;
    const BodyOrProblem body = purchaseBody(form_);
    // purchaseBody() gives either the request or a message key. With a message, nothing is sent
    // and the dialog stays open with its entries.
    if (const QString* problem = std::get_if<QString>(&body)) {
        showErrorSnack(this, zamo::tr(*problem));
        co_return;
    }
    // The sheet can be destroyed while the request is awaited, so no member may be touched after
    // the co_await until this has been checked.
    QPointer self(this);
    saveButton_->setBusy(true);
    const std::optional<QJsonObject> reply =
        co_await state_.savePurchase(std::get<QJsonObject>(body));
    if (!self) co_return;
    if (reply) {
        // Stored before accept(), because closing the dialog lets openStockBought() go on and read
        // it.
        reply_ = reply;
        accept();
        co_return;
    }
    // Without a reply the button works again and the entries are kept for another try.
    saveButton_->setBusy(false);
}

QCoro::Task<std::optional<QJsonObject>> openStockBought(QWidget* host, ProfitPricesState& state,
                                                        QList<QJsonObject> items,
                                                        TaxPriceSettings settings) {
    QPointer<StockBoughtSheet> sheet =
        new StockBoughtSheet(state, std::move(items), settings, host);
    const int answer = co_await openAndWait(sheet);
    std::optional<QJsonObject> reply;
    // The host owns the sheet and may have deleted it during the wait; the answer is then empty,
    // as it is when the dialog is cancelled.
    if (sheet) {
        if (answer == QDialog::Accepted) reply = sheet->reply();
        sheet->deleteLater();
    }
    co_return reply;
}

}  // namespace zamo
