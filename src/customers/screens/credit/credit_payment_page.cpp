/*
 * Records money a customer pays back, in a dialog that closes as accepted once the server has
 * taken the payment. The constructor builds the fields; setMethod and saveCreditPayment then
 * change method_ and saving_, and render brings the tip and the save button in line with them. A
 * failed save keeps the dialog open with what was typed, ready for another try.
 */
#include "customers/screens/credit/credit_payment_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/idempotent_post.h"
#include "core/i18n/money_format.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/choice_chips.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/message_bar.h"
#include "core/ui/theme_label.h"
#include "customers/credit/credit_texts.h"

namespace zamo {
namespace {

// The order must match the segments made in the constructor, because a segment's index is looked
// up here: 0 is cash, 1 telebirr and 2 cbe.
const QStringList kMethods{QStringLiteral("cash"), QStringLiteral("telebirr"),
                           QStringLiteral("cbe")};

}  // namespace

// The idempotency key is made once per dialog, so trying again after a failed save sends the same
// key and the server can tell it is the same payment.
CreditPaymentPage::CreditPaymentPage(qint64 customerId, qint64 owed, QWidget* parent)
    : QDialog(parent), id_(customerId), owed_(owed), key_(newIdempotencyKey()) {
    setObjectName(QStringLiteral("creditPaymentPage"));
    resize(440, 420);
    QVBoxLayout* column =
        dialogColumn(this, QStringLiteral("creditPaymentTitle"), zamo::tr("Money paid back"));
    if (owed_ >= 1)
        column->addWidget(
            themeLabel(QStringLiteral("creditPaymentOwed"),
                       zamo::tr("They owe {amount}", {{"amount", formatSantim(owed_)}}),
                       mutedTextColor, 14, 500));
    column->addSpacing(12);
    amount_ = new QLineEdit(paidBackPrefill(owed_));
    amount_->setObjectName(QStringLiteral("creditPaymentAmount"));
    amount_->setPlaceholderText(zamo::tr("Amount (birr)"));
    amount_->setAccessibleName(zamo::tr("Amount (birr)"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont f = amount_->font();
    f.setPixelSize(22);
    f.setWeight(QFont::Bold);
    amount_->setFont(f);
    column->addWidget(amount_);
    column->addSpacing(12);
    methods_ = new SegmentedControl(
        QStringLiteral("creditPaymentMethod"),
        {{QStringLiteral("creditPaymentCash"), zamo::tr("Cash"), QStringLiteral("banknotes")},
         {QStringLiteral("creditPaymentTelebirr"), QStringLiteral("Telebirr"), QString()},
         {QStringLiteral("creditPaymentCbe"), zamo::tr("CBE"), QString()}});
    methods_->setChosen(0);
    connect(methods_, &SegmentedControl::chosenChanged, this,
            [this](int index) { setMethod(kMethods.value(index, QStringLiteral("cash"))); });
    column->addWidget(methods_);
    tip_ = themeLabel(
        QStringLiteral("creditPaymentInboxTip"),
        zamo::tr("Tip: if the payment is in the Inbox, mark it there as a credit payment instead."),
        mutedTextColor, 13, 500);
    column->addWidget(tip_);
    note_ = new QLineEdit;
    note_->setObjectName(QStringLiteral("creditPaymentNote"));
    note_->setPlaceholderText(zamo::tr("Note (optional)"));
    note_->setAccessibleName(zamo::tr("Note (optional)"));
    column->addWidget(note_);
    column->addSpacing(16);
    save_ = styledButton(QStringLiteral("creditPaymentSave"), zamo::tr("Save payment"), "primary");
    save_->setMinimumHeight(52);
    connect(save_, &QPushButton::clicked, this, [this] { saveCreditPayment(); });
    column->addWidget(save_);
    amount_->setFocus();
    render();
}

void CreditPaymentPage::setMethod(const QString& method) {
    method_ = method;
    // indexOf gives -1 for a name not in the list; max turns that into 0, the cash segment.
    methods_->setChosen(std::max(0, int(kMethods.indexOf(method))));
    render();
}

// The inbox tip is of no use for cash, so it shows for the other methods only.
void CreditPaymentPage::render() {
    tip_->setVisible(method_ != u"cash");
    save_->setEnabled(!saving_);
    save_->setText(saving_ ? zamo::tr("Saving…") : zamo::tr("Save payment"));
}

QCoro::Task<> CreditPaymentPage::saveCreditPayment() {
    QPointer self(this);
    // Grouping commas are dropped before parsing, so "1,250" is read as 1250. Without a usable
    // amount nothing is sent.
    const std::optional<qint64> santim = paidBackAmount(amount_->text().remove(u','));
    if (!santim) {
        showErrorSnack(this, zamo::tr("Type the amount"));
        co_return;
    }
    // The disabled button stops a second click, but this method is public, so the flag also stops
    // a direct call during a save.
    if (saving_) co_return;
    saving_ = true;
    render();
    const QJsonObject body = creditPaymentBody(*santim, method_, note_->text());
    const QString path = QStringLiteral("/credit/%1/pay").arg(id_);
    try {
        co_await postWithKey(path, body, key_);
        if (!self) co_return;
        saving_ = false;
        // Listeners hear that the save ended before the dialog closes.
        Q_EMIT saveEnded();
        accept();
        co_return;
    } catch (const std::exception& e) {
        if (!self) co_return;
        showErrorSnack(this, e);
    }
    // Reached after a failure only; the button becomes usable again.
    saving_ = false;
    render();
    Q_EMIT saveEnded();
}

}  // namespace zamo
