/*
 * Builds a dialog that edits its own copy of the tax and price settings. The form is filled once
 * from the settings handed in, and the widgets are set from it before their signals are connected,
 * so filling them does not count as an edit. After that the signals write each edit back to the
 * form. Save tests whether the form reads, and only then closes the dialog as accepted.
 */
#include "money/screens/tax_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/theme_label.h"
#include "money/screens/money_widgets.h"

namespace zamo {

TaxSettingsDialog::TaxSettingsDialog(const TaxPriceSettings& settings, QWidget* parent)
    : QDialog(parent), form_(taxSettingsFormOf(settings)) {
    setObjectName(QStringLiteral("taxSettings"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("taxSettingsTitle"), zamo::tr("Tax and price settings"));
    vat_ = new QCheckBox(zamo::tr("Registered for VAT"));
    vat_->setObjectName(QStringLiteral("taxSettingsVat"));
    vat_->setAccessibleName(vat_->text());
    vat_->setChecked(form_.vatRegistered);
    column->addWidget(vat_);
    column->addWidget(themeLabel(QStringLiteral("taxSettingsVatNote"),
                                 zamo::tr("Prices include 15% VAT. Type your costs without VAT."),
                                 mutedTextColor, 12, 400));
    tot_ = unitField(column, QStringLiteral("taxSettingsTot"), zamo::tr("Turnover tax (TOT) %"),
                     QStringLiteral("%"));
    tot_->setText(form_.totText);
    column->addWidget(themeLabel(QStringLiteral("taxSettingsTotNote"),
                                 zamo::tr("Leave empty if you do not pay turnover tax."),
                                 mutedTextColor, 12, 400));

    // Held in a variable because the visible label and the box's accessible name must say the
    // same.
    const QString stepLabel = zamo::tr("Round prices made from a % up to");
    column->addWidget(
        themeLabel(QStringLiteral("taxSettingsStepLabel"), stepLabel, mutedTextColor, 13, 600));
    step_ = new QComboBox;
    step_->setObjectName(QStringLiteral("taxSettingsStep"));
    step_->setAccessibleName(stepLabel);
    // Each row shows formatted money but carries the step itself as item data, which the activated
    // handler reads back.
    for (const qint64 step : roundingSteps()) step_->addItem(formatSantim(step), step);
    // The row comes from shownRoundingStep, while form_.step stays as stored; a value missing from
    // the list would give -1, which selects no row.
    step_->setCurrentIndex(int(roundingSteps().indexOf(shownRoundingStep(form_.step))));
    column->addWidget(step_);
    warning_ = unitField(column, QStringLiteral("taxSettingsWarning"),
                         zamo::tr("Warn me when profit is below"), QStringLiteral("%"));
    warning_->setText(form_.warningText);

    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("taxSettings"), zamo::tr("Save"));
    saveWithCtrlS(this, answers.confirm);
    // What does not read is said while the text is still there to correct.
    connect(answers.confirm, &QPushButton::clicked, this, [this] {
        // The body is dropped here; only the kind of result matters. A string is the problem's
        // untranslated text, so it goes through tr before it is shown.
        const BodyOrProblem body = taxSettingsBody(form_);
        if (const QString* problem = std::get_if<QString>(&body))
            showErrorSnack(this, zamo::tr(*problem));
        else
            accept();
    });
    connect(vat_, &QCheckBox::toggled, this, [this](bool on) { form_.vatRegistered = on; });
    connect(tot_, &QLineEdit::textChanged, this, [this](const QString& t) { form_.totText = t; });
    connect(warning_, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.warningText = t; });
    // Only a choice sets the step, so a stored step outside the list is sent back unchanged.
    connect(step_, &QComboBox::activated, this, [this](int index) {
        // A chosen row gives its item data in santim; a negative index falls back to 100 santim,
        // which is 1 birr.
        form_.step = index >= 0 ? step_->itemData(index).toLongLong() : 100;
    });
}

}  // namespace zamo
