#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace zamo {

// A picture's bytes decoded the way it is meant to be seen: a phone's portrait, stored sideways
// with an orientation tag, comes out upright. Null when the bytes do not decode.
QImage decodeUpright(const QByteArray& bytes, QSize scaledTo = {});

// The PNG bytes of a picture; empty when it cannot be encoded.
QByteArray encodePng(const QImage& image);

}  // namespace zamo
