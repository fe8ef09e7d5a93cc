#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <optional>

#include "core/platform/image_picker.h"

class QWidget;

namespace zamo {

// A JPEG or PNG below this many bytes goes to the server as it was picked.
inline constexpr qsizetype photoKeepBelowBytes = 1'500'000;
// Any other picture is sent with its longer side at most this many pixels.
inline constexpr int photoLongestSide = 1200;

// The picked bytes made small enough to send: a JPEG or PNG under 1,500,000 bytes unchanged,
// anything else decoded upright, scaled so its longer side is at most 1200 px and encoded as
// PNG. It never fails: whatever goes wrong, the picked bytes go on unchanged.
QByteArray shrinkPhotoForUpload(const QByteArray& picked) noexcept;

// The first steps of every upload of a picture: where it comes from, the platform's picker with
// the caller's limits, then the shrink. Nothing when the person cancelled; the caller then
// crops (openPhotoCropper) where it crops, and sends the bytes base64 as `image_base64`.
QCoro::Task<std::optional<QByteArray>> pickPhotoForUpload(QWidget* context,
                                                          ImagePickOptions options);

}  // namespace zamo
