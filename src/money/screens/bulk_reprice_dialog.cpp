/*
 * Asks for one markup or margin rate and the items it applies to, and keeps the answers in a form
 * that each change updates. Apply builds a request body from that form and either shows the
 * problem or closes the dialog; body() builds it again from the same form and items, so the caller
 * reads it after the dialog is accepted.
 */
#include "money/screens/bulk_reprice_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/choice_chips.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "money/screens/money_widgets.h"

namespace zamo {

// items_ is declared before categories_, so the categories are read from the list already moved
// into the member; swapping the two fields would read it too early.
BulkRepriceDialog::BulkRepriceDialog(QList<QJsonObject> items, QWidget* parent)
    : QDialog(parent), items_(std::move(items)), categories_(bulkCategories(items_)) {
    setObjectName(QStringLiteral("bulkReprice"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("bulkRepriceTitle"), zamo::tr("One % for many items"));
    mode_ = new SegmentedControl(
        QStringLiteral("bulkRepriceMode"),
        {{QStringLiteral("bulkRepriceMarkup"), zamo::tr("Markup"), QString()},
         {QStringLiteral("bulkRepriceMargin"), zamo::tr("Margin"), QString()}});
    mode_->setChosen(0);
    column->addWidget(mode_);
    rate_ = unitField(column, QStringLiteral("bulkRepriceRate"), zamo::tr("Markup"),
                      QStringLiteral("%"));
    rate_->setText(form_.rateText);
    // The label is looked up by name among the dialog's children and may be null, which is why
    // render() checks it.
    rateLabel_ = findChild<ThemeLabel*>(QStringLiteral("bulkRepriceRateLabel"));

    const QString itemsLabel = zamo::tr("Items");
    column->addWidget(
        themeLabel(QStringLiteral("bulkRepriceItemsLabel"), itemsLabel, mutedTextColor, 13, 600));
    choice_ = new QComboBox;
    choice_->setObjectName(QStringLiteral("bulkRepriceItems"));
    choice_->setAccessibleName(itemsLabel);
    const QFontMetrics metrics(choice_->font());
    choice_->addItem(zamo::tr("All items with a cost"));
    // Long names are cut for display only; the chosen category is taken from categories_ by
    // position, so both lists must keep the same order.
    for (const QString& category : categories_)
        choice_->addItem(metrics.elidedText(category, Qt::ElideRight, 280));
    column->addWidget(choice_);
    column->addWidget(themeLabel(
        QStringLiteral("bulkRepriceNote"),
        zamo::tr(
            "Prices are worked out again from each item's cost. Items without a cost are skipped."),
        mutedTextColor, 12, 400));
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("bulkReprice"), zamo::tr("Apply"));
    connect(answers.confirm, &QPushButton::clicked, this, [this] {
        // An empty problem means no rate was given: the dialog still closes, and body() then
        // returns none. A problem with text keeps it open.
        const BodyOrProblem body = bulkRepriceBody(form_, items_);
        const QString* problem = std::get_if<QString>(&body);
        if (problem && !problem->isEmpty())
            showErrorSnack(this, zamo::tr(*problem));
        else
            accept();
    });

    connect(mode_, &SegmentedControl::chosenChanged, this, [this](int index) {
        form_.mode = index == 1 ? QStringLiteral("margin") : QStringLiteral("markup");
        render();
    });
    connect(rate_, &QLineEdit::textChanged, this,
            [this](const QString& text) { form_.rateText = text; });
    connect(choice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entry 0 stands for all items, so entry 1 is categories_[0]; 0 and Qt's -1 for no
        // selection clear the category.
        if (index >= 1 && index <= categories_.size())
            form_.category = categories_.at(index - 1);
        else
            form_.category.reset();
    });
    render();
}

std::optional<QJsonObject> BulkRepriceDialog::body() const {
    const BodyOrProblem body = bulkRepriceBody(form_, items_);
    if (const QJsonObject* o = std::get_if<QJsonObject>(&body)) return *o;
    return std::nullopt;
}

void BulkRepriceDialog::render() {
    const QString name =
        form_.mode == QLatin1String("margin") ? zamo::tr("Margin") : zamo::tr("Markup");
    if (rateLabel_) rateLabel_->setText(name);
    rate_->setPlaceholderText(name);
    rate_->setAccessibleName(name);
}

}  // namespace zamo
