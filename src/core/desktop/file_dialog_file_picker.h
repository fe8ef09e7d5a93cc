#pragma once

#include "core/platform/file_picker.h"

namespace zamo {

// One file from the computer's files through Qt's file dialog (awaited, never a nested loop),
// filtered to the asked type's extension.
class FileDialogFilePicker : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget* parent, FileTypeGroup type) override;
};

}  // namespace zamo
