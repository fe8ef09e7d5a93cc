/*
 * Ties the platform's Save key sequence to a click on a form's button.
 */
#include "core/ui/save_shortcut.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace zamo {

void saveWithCtrlS(QWidget* form, QAbstractButton* save) {
    auto* shortcut = new QShortcut(QKeySequence::Save, form);
    // Limits the shortcut to focus inside the form, so other forms in the window do not react.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, save, [button = QPointer(save), form] {
        if (button && button->isVisibleTo(form) && button->isEnabled()) button->click();
    });
}

}  // namespace zamo
