#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace zamo {

// Where the next picture comes from. This build has no camera path: pictures come from the
// computer's files.
enum class PhotoSource { Gallery };

// Where a caller's next picture comes from; nothing means the caller stops. The gallery, at
// once and without asking, since a desktop has no camera to choose.
std::optional<PhotoSource> choosePhotoSource();

// The largest picture a caller wants and the quality of a picture made smaller to fit.
struct ImagePickOptions {
    int maxWidth = 2000;
    int maxHeight = 2000;
    int quality = 88;  // 0..100
};

// One picked picture: its file's name and its bytes (already reduced to the options' limits).
struct PickedImage {
    QString fileName;
    QByteArray bytes;
};

// The platform's picture picker. A cancelled pick gives nothing.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<std::optional<PickedImage>> pickImage(QWidget* parent, PhotoSource source,
                                                              ImagePickOptions options) = 0;
    // Several pictures at once; none when cancelled.
    virtual QCoro::Task<QList<PickedImage>> pickImages(QWidget* parent,
                                                       ImagePickOptions options) = 0;
};

// Gives `answer` (fixture pictures, or none for a cancelled pick) and records what was asked.
class FakeImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<PickedImage>> pickImage(QWidget* parent, PhotoSource source,
                                                      ImagePickOptions options) override;
    QCoro::Task<QList<PickedImage>> pickImages(QWidget* parent, ImagePickOptions options) override;

    QList<PickedImage> answer;  // empty: the pick is cancelled
    QList<ImagePickOptions> asked;
};

}  // namespace zamo
