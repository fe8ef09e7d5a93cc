/*
 * Asks for a TIN and a VAT switch in a dialog and hands the answers back as JSON. askTaxDetails()
 * opens the dialog, awaits its end, then reads body() and returns it for Save and nothing
 * otherwise; sending it is left to the caller.
 */
#include "money/screens/reports/tax_details_dialog.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/theme_label.h"
#include "money/reports/report_figures.h"

namespace zamo {

namespace {

constexpr int kTinLength = 20;

}  // namespace

TaxDetailsDialog::TaxDetailsDialog(const QString& tin, bool vatRegistered, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("taxDetailsDialog"));
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("taxDetailsTitle"), zamo::tr("Tax details"));
    tin_ = hintField(QStringLiteral("taxDetailsTin"), QStringLiteral("0012345678"));
    tin_->setText(tin);
    // Counts typed characters, spaces and dashes included; a longer `tin` set above is cut to fit.
    tin_->setMaxLength(kTinLength);
    // A hint for on-screen keyboards, not a check: other characters can still be entered, so
    // body() passes the text through tinDigits().
    tin_->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(captioned(zamo::tr("TIN (taxpayer identification number)"), tin_));
    vat_ = new QCheckBox(zamo::tr("Registered for VAT"));
    vat_->setObjectName(QStringLiteral("taxDetailsVat"));
    vat_->setAccessibleName(vat_->text());
    vat_->setChecked(vatRegistered);
    column->addWidget(vat_);
    column->addWidget(themeLabel(QStringLiteral("taxDetailsVatNote"),
                                 zamo::tr("The report then shows the VAT included in your sales."),
                                 mutedTextColor, 13, 400));
    const DialogAnswers answers =
        dialogAnswers(this, column, QStringLiteral("taxDetails"), zamo::tr("Save"));
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(420);
}

QJsonObject TaxDetailsDialog::body() const {
    return {{"tin", tinDigits(tin_->text())}, {"vat_registered", vat_->isChecked()}};
}

QCoro::Task<std::optional<QJsonObject>> askTaxDetails(QWidget* context, QString tin,
                                                      bool vatRegistered) {
    QPointer dialog = new TaxDetailsDialog(tin, vatRegistered, context);
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of `context` and may be destroyed with it during the wait; the
    // QPointer is then null.
    if (!dialog) co_return std::nullopt;
    const QJsonObject body = dialog->body();
    // Runs for either answer, or each opening would leave a closed dialog under `context`.
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return std::nullopt;
    co_return body;
}

}  // namespace zamo
