#pragma once

#include "core/platform/image_picker.h"

namespace zamo {

// Pictures from the computer's files, through Qt's file dialog (awaited, never a nested loop),
// filtered to the formats this build can read.
class FileDialogImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<PickedImage>> pickImage(QWidget* parent, PhotoSource source,
                                                      ImagePickOptions options) override;
    QCoro::Task<QList<PickedImage>> pickImages(QWidget* parent, ImagePickOptions options) override;
};

// A picture no larger than the options allow: one that fits is kept byte for byte; a larger one
// is decoded upright, scaled down to fit (aspect kept) and encoded at the options' quality, as
// JPEG, or as PNG where it has transparency. Bytes that do not decode are kept as they are: the
// upload's own shrinking decides about them.
QByteArray reducePickedImage(const QByteArray& bytes, const ImagePickOptions& options);

}  // namespace zamo
