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

// Asks a yes-or-no question; true only when the confirm button was pressed.
// Empty button texts become "OK" and "Cancel". The buttons are named
// "confirmOk" and "confirmCancel".
QCoro::Task<bool> confirmDialog(QWidget* parent, QString title, QString message,
                                QString confirmText = {}, QString cancelText = {});

}  // namespace zamo
