/*
 * Gets one picture from the platform's picker and makes its bytes small enough to send.
 * pickPhotoForUpload settles the source, awaits the picker and passes the bytes through
 * shrinkPhotoForUpload, which turns an exception into the unchanged input. The work is in shrink:
 * it measures, decodes, scales and encodes, and gives the input back when one of these steps
 * yields nothing.
 */
#include "core/photos/photo_upload.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "core/platform/platform.h"
#include "core/ui/image_bytes.h"

namespace zamo {

namespace {

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> signature) {
    if (bytes.size() < qsizetype(signature.size())) return false;
    qsizetype i = 0;
    for (unsigned char b : signature)
        if (static_cast<unsigned char>(bytes[i++]) != b) return false;
    return true;
}

bool isJpeg(const QByteArray& bytes) {
    return bytes.size() >= 4 && startsWith(bytes, {0xFF, 0xD8});
}

bool isPng(const QByteArray& bytes) {
    return bytes.size() >= 9 && startsWith(bytes, {0x89, 0x50, 0x4E, 0x47});
}

QByteArray shrink(const QByteArray& picked) {
    if ((isJpeg(picked) || isPng(picked)) && picked.size() < photoKeepBelowBytes) return picked;

    QBuffer first;
    first.setData(picked);
    QImageReader probe(&first);
    // The size as stored: a scaled decode scales before it turns the picture upright, and
    // turning does not change the longer side.
    QSize stored = probe.size();
    // Where the reader cannot tell the size up front, the whole picture is decoded once just to
    // measure it.
    if (!stored.isValid()) {
        const QImage whole = probe.read();
        if (whole.isNull()) return picked;
        stored = whole.size();
    }
    const int longer = qMax(stored.width(), stored.height());
    if (longer <= 0) return picked;
    const double scale = longer <= photoLongestSide ? 1.0 : double(photoLongestSide) / longer;
    // A stored 4000 x 3000 gives scale 0.3 and a target of 1200 x 900. A 5000 x 1 strip would
    // round to height 0, so each side is kept at 1 or more.
    const QSize target(qMax(1, int(std::lround(stored.width() * scale))),
                       qMax(1, int(std::lround(stored.height() * scale))));

    // A phone's portrait carries its orientation in a tag that PNG cannot keep: it is turned
    // upright before the tag is lost.
    const QImage image = decodeUpright(picked, target != stored ? target : QSize());
    if (image.isNull()) return picked;
    const QByteArray png = encodePng(image);
    return png.isEmpty() ? picked : png;
}

}  // namespace

QByteArray shrinkPhotoForUpload(const QByteArray& picked) noexcept {
    try {
        return shrink(picked);
    } catch (...) {
        return picked;
    }
}

QCoro::Task<std::optional<QByteArray>> pickPhotoForUpload(QWidget* context,
                                                          ImagePickOptions options) {
    const std::optional<PhotoSource> source = choosePhotoSource();
    if (!source) co_return std::nullopt;
    // The widget may be destroyed while the picker is open, which turns `self` null. `guarded`
    // tells that apart from a caller that passed no widget, whose pick still counts.
    QPointer<QWidget> self(context);
    const bool guarded = context;
    const std::optional<PickedImage> picked =
        co_await platform::imagePicker().pickImage(context, *source, options);
    if ((guarded && !self) || !picked) co_return std::nullopt;
    co_return shrinkPhotoForUpload(picked->bytes);
}

}  // namespace zamo
