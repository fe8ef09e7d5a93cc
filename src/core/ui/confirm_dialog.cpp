/*
 * Asks a question in a window-modal dialog and hands the answer to a coroutine. confirmDialog
 * builds the dialog, ties its buttons to accept and reject, and awaits openAndWait, which relays
 * either the dialog's finished signal or its destruction through a DialogAnswer. The dialog
 * belongs to `parent` and can go away during the wait, so confirmDialog holds it in a QPointer.
 */
#include "core/ui/confirm_dialog.h"

#include <QCoroSignal>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/translate.h"
#include "core/theme/theme_controller.h"
#include "core/ui/theme_label.h"

namespace zamo {

namespace {

// Lives in the waiting coroutine's frame: unlike the dialog it cannot vanish
// while awaited, so the wait always hears the answer.
class DialogAnswer : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered(int result);
};

}  // namespace

QCoro::Task<int> openAndWait(QDialog* dialog) {
    DialogAnswer answer;
    QObject::connect(dialog, &QDialog::finished, &answer, &DialogAnswer::answered);
    // `answer` is also the context object, so this connection ends with the coroutine's frame. A
    // dialog deleted after it has answered therefore never runs the lambda on a reference that is
    // gone.
    QObject::connect(dialog, &QObject::destroyed, &answer,
                     [&answer] { Q_EMIT answer.answered(QDialog::Rejected); });
    dialog->open();
    const int result = co_await qCoro(&answer, &DialogAnswer::answered);
    co_return result;
}

QCoro::Task<bool> confirmDialog(QWidget* parent, QString title, QString message,
                                QString confirmText, QString cancelText, ConfirmKind kind) {
    if (confirmText.isEmpty()) confirmText = zamo::tr("OK");
    if (cancelText.isEmpty()) cancelText = zamo::tr("Cancel");

    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(320);
    dialog->setMaximumWidth(460);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    auto* heading = new ThemeLabel(title, textColor);
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setTextStyle(18, 700);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* body = new ThemeLabel(message, mutedTextColor);
    body->setObjectName(QStringLiteral("confirmMessage"));
    body->setTextStyle(15, 400);
    body->setWordWrap(true);
    body->setVisible(!message.isEmpty());
    layout->addWidget(body);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(cancelText);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    cancel->setProperty("kind", "text");
    auto* ok = new QPushButton(confirmText);
    ok->setObjectName(QStringLiteral("confirmOk"));
    ok->setProperty("kind", "text");
    const bool destructive = kind == ConfirmKind::Destructive;
    QPushButton* safe = destructive ? cancel : ok;
    // Buttons in a dialog are auto-default at first, which makes the focused one take Enter. With
    // that off, Enter goes to the default button even after Tab has moved the focus; Space still
    // presses the focused one.
    for (QPushButton* b : {cancel, ok}) b->setAutoDefault(false);
    safe->setDefault(true);
    for (QPushButton* b : {cancel, ok}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(b->text());
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    safe->setFocus(Qt::OtherFocusReason);

    const int result = co_await openAndWait(dialog);
    // The pointer is null when the dialog was destroyed during the wait. Otherwise deletion is put
    // off to the event loop, because this coroutine may have been resumed from within the dialog's
    // own finished signal.
    if (dialog) dialog->deleteLater();
    // Escape, closing the window and destruction all come out as Rejected, hence false.
    co_return result == QDialog::Accepted;
}

}  // namespace zamo

#include "confirm_dialog.moc"
