#include "core/desktop/file_dialog_file_picker.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "core/i18n/translate.h"
#include "core/ui/confirm_dialog.h"

namespace zamo {

QCoro::Task<std::optional<PickedFile>> FileDialogFilePicker::pickFile(QWidget* parent,
                                                                      FileTypeGroup type) {
    const QString filter =
        QStringLiteral("%1 (*.%2 *.%3)").arg(type.label, type.extension, type.extension.toUpper());
    QPointer<QFileDialog> dialog = new QFileDialog(
        parent, zamo::tr("Choose a file"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    dialog->setObjectName(QStringLiteral("filePickerDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const int result = co_await openAndWait(dialog);
    std::optional<PickedFile> picked;
    if (dialog) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            const QString path = dialog->selectedFiles().first();
            picked = PickedFile{QFileInfo(path).fileName(), path};
        }
        dialog->deleteLater();
    }
    co_return picked;
}

}  // namespace zamo
