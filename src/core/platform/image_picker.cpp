/*
 * Fixes the picture source to the gallery and lets the fake picker answer from one scripted list.
 */
#include "core/platform/image_picker.h"

namespace zamo {

std::optional<PhotoSource> choosePhotoSource() {
    return PhotoSource::Gallery;
}

QCoro::Task<std::optional<PickedImage>> FakeImagePicker::pickImage(QWidget*, PhotoSource,
                                                                   ImagePickOptions options) {
    asked << options;
    // first() needs a non-empty list, so a cancelled pick is settled before it.
    if (answer.isEmpty()) co_return std::nullopt;
    co_return answer.first();
}

QCoro::Task<QList<PickedImage>> FakeImagePicker::pickImages(QWidget*, ImagePickOptions options) {
    asked << options;
    co_return answer;
}

}  // namespace zamo
