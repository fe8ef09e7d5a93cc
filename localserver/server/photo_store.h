#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <functional>

namespace zamo::local {

class LocalServer;

// The one folder of pictures in the data folder: QR codes, item photos and the photo
// library's pictures. Every file has a name the server chose, so nothing a client sends ever
// reaches a path; the pictures are served under /photos/{name} and, as their thumbnails,
// /photos/t/{name}.
namespace photo_store {

// The largest picture the server keeps: a shrunk camera photo is far below it.
inline constexpr qsizetype kMaxPictureBytes = 5 * 1024 * 1024;

QDir folder(LocalServer& server);
// "png" or "jpg" from the picture's first bytes; empty for anything else.
QString extensionOf(const QByteArray& bytes);
// Whether the whole file decodes as the picture its signature names ("png" or "jpg"), at a
// size a phone could have taken.
bool decodesAsPicture(const QByteArray& bytes, const QString& extension);
// Stores the bytes under a new name of the server's; empty when the disk refuses.
QString store(LocalServer& server, const QByteArray& bytes, const QString& extension);
// A copy of a stored picture under a new name, so each owner of a picture can drop its own.
QString copy(LocalServer& server, const QString& name);
void drop(LocalServer& server, const QString& name);
// The server path a client reads the picture from.
QString pathOf(const QString& name);
// The stored name behind a path this store gave out; empty for any other text.
QString nameOfPath(const QString& path);

// A picture sent as base64 text, checked the way every upload is.
struct Upload {
    QByteArray bytes;
    QString extension;
    int status = 0;       // 0 when accepted; else 413 or 422
    const char* refusal;  // the English of the refusal
};
Upload decodeUpload(const QString& base64);

// PNG pictures the server draws itself (it links no image library): a grey picture of
// side × side pixels, and a colour one, both from a function that gives each pixel.
QByteArray greyPng(int side, const std::function<quint8(int x, int y)>& pixel);
QByteArray rgbPng(int side, const std::function<quint32(int x, int y)>& pixel);

}  // namespace photo_store

// GET /photos/{name} and /photos/t/{name}.
void registerPhotoStoreRoutes(LocalServer& server);

}  // namespace zamo::local
