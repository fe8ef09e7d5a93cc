#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace zamo {

// The kind of file a picker offers: a label ("PDF"), its type and its file-name extension.
struct FileTypeGroup {
    QString label;
    QString mimeType;
    QString extension;
};

// One chosen file: its name and where it lies, so the caller can look at its size before it
// reads any of it.
struct PickedFile {
    QString fileName;
    QString path;
};

// The platform's picker of one file of a type. A cancelled pick gives nothing.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(QWidget* parent,
                                                            FileTypeGroup type) = 0;
};

// Gives `answer` (none: the pick is cancelled) and records what was asked.
class FakeFilePicker : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget* parent, FileTypeGroup type) override;

    std::optional<PickedFile> answer;
    QList<FileTypeGroup> asked;
};

}  // namespace zamo
