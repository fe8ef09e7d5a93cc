/*
 * Asks for the counted cash and lets the dialog be accepted only once the text parses as an
 * amount. The confirm button leads to tryClose(), which either stores the count and accepts, or
 * shows the error line and waits for another try. The result dialog only hands a finished title
 * and body to NoticeDialog.
 */
#include "till/screens/today/close_day_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/error_line.h"
#include "core/ui/form_field.h"
#include "core/ui/price_input.h"
#include "core/ui/theme_label.h"
#include "till/today/today_figures.h"

namespace zamo {

CloseDayDialog::CloseDayDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("closeDayDialog"));
    QVBoxLayout* layout =
        dialogColumn(this, QStringLiteral("closeDayTitle"), zamo::tr("Close the day"));

    // The label stays above the field too: its placeholder goes at the first digit.
    const QString label = zamo::tr("Cash counted in the drawer (birr)");
    layout->addWidget(
        themeLabel(QStringLiteral("closeDayCountLabel"), label, mutedTextColor, 14, 500));
    count_ = formField(QStringLiteral("closeDayCount"), label, QString());
    acceptBirrOnly(count_);
    layout->addWidget(count_);
    error_ = errorLine(QStringLiteral("closeDayError"));
    layout->addWidget(error_);

    const DialogAnswers answers =
        dialogAnswers(this, layout, QStringLiteral("closeDay"), zamo::tr("Close day"));
    connect(answers.confirm, &QPushButton::clicked, this, &CloseDayDialog::tryClose);
    // A new keystroke makes the old complaint stale.
    connect(count_, &QLineEdit::textChanged, this, [this] { setErrorLine(error_, std::nullopt); });
}

void CloseDayDialog::tryClose() {
    // Each try overwrites counted_, so a failed one leaves it empty and not at an earlier value.
    // The check below asks whether there is a number, not whether it is above zero: a parsed count
    // of 0, an empty drawer, is accepted.
    counted_ = parseBirr(count_->text(), CommaRule::Refuse);
    if (!counted_) {
        setErrorLine(error_, zamo::tr("Cash amount is not a number"));
        count_->setFocus();
        return;
    }
    accept();
}

CloseDayResultDialog::CloseDayResultDialog(const CloseDayResult& result, QWidget* parent)
    : NoticeDialog(QStringLiteral("closeDayResult"), result.title, result.body, parent) {}

}  // namespace zamo
