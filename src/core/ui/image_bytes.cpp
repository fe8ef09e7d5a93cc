#include "core/ui/image_bytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace zamo {

QImage decodeUpright(const QByteArray& bytes, QSize scaledTo) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The scaled size is of the picture as stored: the decoder scales before it turns it.
    if (scaledTo.isValid()) reader.setScaledSize(scaledTo);
    return reader.read();
}

QByteArray encodePng(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's light levels: a 1200 px photo encodes in about a quarter of the default level's
    // time (0.1 s against 0.4 s on a till) for about a fifth more bytes.
    writer.setQuality(80);
    if (!writer.write(image)) return {};
    return out;
}

}  // namespace zamo
