/*
 * Collects a new payment account in a dialog and sends it to the server, or asks for consent and
 * deletes one. Both coroutines take the same path: wait for the user's answer, build the request
 * from it, send it, and run the caller's reload only once the request succeeded. The host widget
 * can be destroyed during a wait, so each coroutine keeps a QPointer to it and tests that before
 * using the host again. A failed request ends in the message bar if the host still exists.
 */
#include "till/screens/review/payment_account_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/form_field.h"
#include "core/ui/message_bar.h"
#include "core/ui/save_shortcut.h"
#include "core/ui/theme_label.h"
#include "till/screens/provider_badge.h"

namespace zamo {

namespace {

// One half of the provider selector, filled with the provider's colour while chosen.
class ProviderSegment : public QAbstractButton {
public:
    // isTelebirr decides between the two object names, so a provider it does not accept gets the
    // CBE one.
    ProviderSegment(const QString& provider, bool first, QWidget* parent = nullptr)
        : QAbstractButton(parent), color_(ProviderBadge::colorFor(provider)), first_(first) {
        setObjectName(ProviderBadge::isTelebirr(provider) ? QStringLiteral("accountTelebirr")
                                                          : QStringLiteral("accountCbe"));
        setText(ProviderBadge::nameFor(provider));
        setAccessibleName(text());
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QFont f = font();
        f.setPixelSize(15);
        f.setWeight(QFont::DemiBold);
        setFont(f);
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 48, 44}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The two halves meet in the middle: only the outer corners are round.
        const QRectF box =
            QRectF(rect()).adjusted(first_ ? 0.5 : -12, 0.5, first_ ? 12 : -0.5, -0.5);
        // The box runs 12 px past the inner edge, as far as the corner radius, and this clip cuts
        // that part off. In a first half 200 px wide the box reaches x = 212, so its right-hand
        // arcs lie beyond 200 and the edge toward the other half stays straight.
        p.setClipRect(rect());
        p.setPen(QPen(isChecked() ? color_ : lineColor(), 1));
        p.setBrush(isChecked() ? color_ : cardColor());
        p.drawRoundedRect(box, 12, 12);
        if (hasFocus()) {
            // The provider's colour would vanish on a segment filled with it, so the focus mark
            // turns white while checked.
            p.setPen(QPen(isChecked() ? QColor(Qt::white) : color_, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(rect()).adjusted(4, 4, -4, -4));
        }
        p.setPen(isChecked() ? QColor(Qt::white) : textColor());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor color_;
    bool first_;
};

}  // namespace

AddPaymentAccountDialog::AddPaymentAccountDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("addAccountDialog"));
    QVBoxLayout* layout =
        dialogColumn(this, QStringLiteral("addAccountTitle"), zamo::tr("Add account"));
    setMinimumWidth(400);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    telebirr_ = new ProviderSegment(QStringLiteral("telebirr"), true);
    cbe_ = new ProviderSegment(QStringLiteral("cbe"), false);
    auto* group = new QButtonGroup(this);
    // Checking one segment unchecks the other, which choosePaymentProvider relies on.
    group->setExclusive(true);
    for (QAbstractButton* segment : {telebirr_, cbe_}) {
        group->addButton(segment);
        segments->addWidget(segment, 1);
    }
    // Must agree with the initial value of provider_: setChecked emits no clicked signal, so
    // choosePaymentProvider does not run here.
    telebirr_->setChecked(true);
    connect(telebirr_, &QAbstractButton::clicked, this,
            [this] { choosePaymentProvider(QStringLiteral("telebirr")); });
    connect(cbe_, &QAbstractButton::clicked, this,
            [this] { choosePaymentProvider(QStringLiteral("cbe")); });
    layout->addLayout(segments);

    name_ = formField(QStringLiteral("accountHolderName"), zamo::tr("Name exactly as on receipts"),
                      QString());
    layout->addWidget(name_);
    number_ =
        formField(QStringLiteral("accountNumber"), zamo::tr("Account or phone number"), QString());
    // A hint for on-screen keyboards only; other characters can still be typed or pasted.
    number_->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(number_);
    layout->addWidget(themeLabel(QStringLiteral("accountNumberNote"),
                                 zamo::tr("Only the last 4 digits are kept"), mutedTextColor, 13,
                                 400));

    const DialogAnswers answers =
        dialogAnswers(this, layout, QStringLiteral("addAccount"), zamo::tr("Save"));
    saveWithCtrlS(this, answers.confirm);
    // Save closes the dialog whatever was typed. The input is checked afterwards, in
    // openAddPaymentAccount.
    connect(answers.confirm, &QPushButton::clicked, this, &QDialog::accept);
}

// Whatever isTelebirr does not accept becomes "cbe", so provider_ holds one of two values. It also
// checks the segment, which keeps the selector in step when the call does not come from a click.
void AddPaymentAccountDialog::choosePaymentProvider(const QString& provider) {
    provider_ =
        ProviderBadge::isTelebirr(provider) ? QStringLiteral("telebirr") : QStringLiteral("cbe");
    (provider_ == u"telebirr" ? telebirr_ : cbe_)->setChecked(true);
}

QString AddPaymentAccountDialog::typedName() const {
    return name_->text();
}

QString AddPaymentAccountDialog::typedNumber() const {
    return number_->text();
}

QCoro::Task<> openAddPaymentAccount(QWidget* host, ReloadAction reload) {
    QPointer<QWidget> guard(host);
    QPointer<AddPaymentAccountDialog> dialog = new AddPaymentAccountDialog(host);
    const int answer = co_await openAndWait(dialog);
    // The dialog is a child of the host and dies with it, so both are tested after the wait.
    if (!guard || !dialog) co_return;
    // The fields are read before the dialog is scheduled for deletion. This also happens after a
    // cancel, where the result is simply dropped.
    const auto body =
        newAccountBody(dialog->provider(), dialog->typedName(), dialog->typedNumber());
    dialog->deleteLater();
    if (answer != QDialog::Accepted) co_return;
    if (!body) {
        showErrorSnack(host, zamo::tr("Enter the name and a number with at least 4 digits"));
        co_return;
    }
    try {
        co_await api().apiPost(QStringLiteral("/accounts"), *body);
    } catch (const std::exception& e) {
        if (guard) showErrorSnack(host, e);
        co_return;
    }
    // Outside the try block, so an exception from the reload is not reported here as a failed
    // save. The reload may be empty, and it may use the host, hence both tests.
    if (guard && reload) co_await reload();
}

// The account is taken by value because the coroutine reads it again after the user has answered,
// when the caller's copy may be gone.
QCoro::Task<> confirmRemovePaymentAccount(QWidget* host, PaymentAccount account,
                                          ReloadAction reload) {
    QPointer<QWidget> guard(host);
    const bool yes =
        co_await confirmDialog(host, zamo::tr("Remove this account?"), accountLine(account),
                               zamo::tr("Remove"), zamo::tr("Cancel"), ConfirmKind::Destructive);
    if (!guard || !yes) co_return;
    // Without a usable id there is no path to delete, and the request is not sent.
    const auto path = recordPath(QStringLiteral("/accounts"), account.value(QStringLiteral("id")));
    if (!path) {
        showErrorSnack(host, zamo::tr("This entry has no valid number. Refresh and try again."));
        co_return;
    }
    try {
        co_await api().apiDelete(*path);
    } catch (const std::exception& e) {
        if (guard) showErrorSnack(host, e);
        co_return;
    }
    if (guard && reload) co_await reload();
}

}  // namespace zamo
