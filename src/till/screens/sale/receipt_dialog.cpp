/*
 * Asks for a receipt as text in a small dialog and hands it back through a coroutine. The Check
 * button and the field's submitted signal both end in check(), which stores the text before it
 * accepts; openReceiptDialog waits for the close, reads the stored text and then disposes of the
 * dialog.
 */
#include "till/screens/sale/receipt_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/theme_label.h"
#include "till/screens/sale/growing_text_field.h"

namespace zamo {

ReceiptDialog::ReceiptDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("receiptDialog"));
    setWindowTitle(zamo::tr("Receipt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(
        themeLabel(QStringLiteral("receiptTitle"), zamo::tr("Receipt"), textColor, 20, 800));
    // clang-format off
    auto* how = themeLabel(QStringLiteral("receiptHow"), zamo::tr("Type the transaction number, paste the receipt link or SMS, or scan the QR with a USB scanner."), mutedTextColor, 14, 400);
    // clang-format on
    layout->addWidget(how);
    field_ =
        new GrowingTextField(QStringLiteral("receiptField"),
                             zamo::tr("Receipt link, SMS text or transaction number"), 4, true);
    field_->setMinimumWidth(480);
    layout->addWidget(field_);

    auto* buttons = new QHBoxLayout;
    auto* cancel = styledButton(QStringLiteral("receiptCancel"), zamo::tr("Cancel"), "text");
    // QDialog makes push buttons auto default, so Enter could press one of them, even Cancel. With
    // this off on both buttons, Enter is left to the field and its submitted signal.
    cancel->setAutoDefault(false);
    auto* checkButton = styledButton(QStringLiteral("receiptCheck"), zamo::tr("Check"), "primary");
    checkButton->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(checkButton);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(checkButton, &QPushButton::clicked, this, &ReceiptDialog::check);
    connect(field_, &GrowingTextField::submitted, this, &ReceiptDialog::check);
}

void ReceiptDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scanner types at once: the field has the keyboard before the first code arrives.
    field_->setFocus(Qt::OtherFocusReason);
}

// Text of nothing but spaces or line breaks leaves the dialog open, while "  AB12 " closes it with
// "AB12". receipt_ is set before accept(), as accepting ends the wait and the opener reads it
// next.
void ReceiptDialog::check() {
    const QString text = field_->text().trimmed();
    if (text.isEmpty()) return;
    receipt_ = text;
    accept();
}

QCoro::Task<std::optional<QString>> openReceiptDialog(QWidget* parent) {
    // The parent may be destroyed during the wait and take the dialog with it. The pointer is then
    // null and the result is none, whatever the answer was.
    QPointer<ReceiptDialog> dialog = new ReceiptDialog(parent);
    const int answer = co_await openAndWait(dialog);
    std::optional<QString> out;
    if (dialog) {
        if (answer == QDialog::Accepted) out = dialog->receipt();
        // Deleted later and not at once, since the coroutine may resume from inside one of the
        // dialog's own signals.
        dialog->deleteLater();
    }
    co_return out;
}

}  // namespace zamo
