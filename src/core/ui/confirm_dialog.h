#pragma once

#include <QCoroTask>
#include <QString>

class QDialog;
class QWidget;

namespace zamo {

// Opens `dialog` window-modal and waits for its answer without a nested event
// loop. A dialog destroyed before it answered (its page closed) counts as
// rejected, so the waiting coroutine always ends.
QCoro::Task<int> openAndWait(QDialog* dialog);

// What pressing Enter on a fresh confirmation does: confirm, or, for a
// question whose yes destroys something (a disconnect, a delete), cancel.
enum class ConfirmKind { Plain, Destructive };

// Asks a yes-or-no question; true only when the confirm button was pressed.
// Empty button texts become "OK" and "Cancel". The buttons are named
// "confirmOk" and "confirmCancel". A destructive question opens with Cancel
// focused and default, so a stray Enter keeps what is there.
QCoro::Task<bool> confirmDialog(QWidget* parent, QString title, QString message,
                                QString confirmText = {}, QString cancelText = {},
                                ConfirmKind kind = ConfirmKind::Plain);

}  // namespace zamo
