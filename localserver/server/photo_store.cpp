/*
 * Keeps pictures as files under random names in the data directory, serves them over HTTP and
 * builds small PNGs from pixel functions. decodeUpload turns base64 text into checked bytes and an
 * extension, the two things store needs to write a file and give back its name. One name pattern
 * guards the ways back in: copying, dropping, reading a name out of a path and serving. Nothing is
 * kept in memory between calls, so the folder is the only record here of which pictures exist.
 */
#include "server/photo_store.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include "core/i18n/translate.h"
#include "server/local_server.h"

namespace zamo::local {
namespace photo_store {
namespace {

const QString& folderName() {
    static const QString name = QStringLiteral("photos");
    return name;
}

// Matches the names store builds for its two extensions. The pattern has no place for a slash, so
// a matching name cannot lead into another folder.
const QRegularExpression& givenName() {
    static const QRegularExpression given(QStringLiteral("^[0-9a-f]{32}\\.(png|jpg)$"));
    return given;
}

quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant
        // is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Highest byte first, whatever the machine's own order: 258 becomes 00 00 01 02.
void appendBigEndian(QByteArray& out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers the type and the data; PNG readers
// reject chunks that mix these up.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32Of(typed));
}

// colourType 0 is grey, 2 is RGB; raw holds the rows, each after its filter byte.
QByteArray pngOf(int side, char colourType, const QByteArray& raw) {
    QByteArray header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    header += '\x08';
    header += colourType;
    // The explicit length is needed, since a plain literal would end at its first zero byte.
    header += QByteArray("\x00\x00\x00", 3);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw).mid(4));  // qCompress puts the length first
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace

// Creates the folder when it is missing, so callers can build a file path without preparing
// anything.
QDir folder(LocalServer& server) {
    QDir dir(server.options().dataDir);
    dir.mkpath(folderName());
    dir.cd(folderName());
    return dir;
}

// Looks at the signature alone; an empty result means neither PNG nor JPEG.
QString extensionOf(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return QStringLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff")) return QStringLiteral("jpg");
    return {};
}

// First bytes prove nothing: a page of HTML behind a PNG signature is no picture. The whole
// file must decode as the picture its signature names, at a size a phone could have taken.
bool decodesAsPicture(const QByteArray& bytes, const QString& extension) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, extension == QLatin1String("png") ? "png" : "jpeg");
    reader.setDecideFormatFromContent(false);
    // The size is asked for before the pixels are decoded, so a picture with a side of 12,001 is
    // refused without decoding it in full.
    const QSize size = reader.size();
    constexpr int kMaxSide = 12000;
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) return false;
    return !reader.read().isNull();
}

// Writes the bytes as given, so the caller must have checked them and the extension. Both random
// numbers are padded to 16 hex digits (ab becomes 00000000000000ab), which keeps names at the 32
// digits givenName expects. Returns an empty string when writing fails.
QString store(LocalServer& server, const QByteArray& bytes, const QString& extension) {
    const QString name = QStringLiteral("%1%2.%3")
                             .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'))
                             .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'))
                             .arg(extension);
    // QSaveFile puts the file under its name only on commit, so a failed write leaves no half
    // picture there.
    QSaveFile file(folder(server).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return name;
}

// The copy gets a name and file of its own, so dropping either one leaves the other. An unknown,
// unreadable or unwritable picture gives an empty string.
QString copy(LocalServer& server, const QString& name) {
    const QRegularExpressionMatch match = givenName().match(name);
    if (!match.hasMatch()) return {};
    QFile file(folder(server).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return store(server, file.readAll(), match.captured(1));
}

// A name that does not match the pattern is ignored, and a failed removal is not reported.
void drop(LocalServer& server, const QString& name) {
    if (givenName().match(name).hasMatch()) QFile::remove(folder(server).filePath(name));
}

QString pathOf(const QString& name) {
    return QStringLiteral("/photos/") + name;
}

// Undoes pathOf, but checks the name as well: "/photos/t/" followed by a name leaves "t/..." and
// gives an empty string.
QString nameOfPath(const QString& path) {
    static const QString prefix = QStringLiteral("/photos/");
    if (!path.startsWith(prefix)) return {};
    const QString name = path.mid(prefix.size());
    return givenName().match(name).hasMatch() ? name : QString();
}

// Starts out as a 422 refusal, so an early return needs to change something only when the reason
// is size. The picture is decoded last, after the cheaper tests.
Upload decodeUpload(const QString& base64) {
    Upload upload{{}, {}, 422, ZAMO_TR_NOOP("The picture must be a PNG or a JPEG")};
    // Base64 is four characters for three bytes: a text this long cannot fit the cap.
    if (base64.size() / 4 * 3 > kMaxPictureBytes + 3) {
        upload.status = 413;
        upload.refusal = ZAMO_TR_NOOP("The picture is too large (at most 5 MB)");
        return upload;
    }
    // A character outside base64 stops the decoding instead of being skipped, so text with a
    // "data:" prefix is refused.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return upload;
    upload.extension = extensionOf(decoded.decoded);
    if (upload.extension.isEmpty()) return upload;
    // The first test is an estimate with three bytes to spare for padding, so the exact size is
    // checked here.
    if (decoded.decoded.size() > kMaxPictureBytes) {
        upload.status = 413;
        upload.refusal = ZAMO_TR_NOOP("The picture is too large (at most 5 MB)");
        return upload;
    }
    if (!decodesAsPicture(decoded.decoded, upload.extension)) return upload;
    upload.bytes = decoded.decoded;
    // Status 0 marks acceptance. A refused upload may already carry an extension, so that field
    // does not tell the outcome.
    upload.status = 0;
    upload.refusal = nullptr;
    return upload;
}

QByteArray greyPng(int side, const std::function<quint8(int x, int y)>& pixel) {
    QByteArray raw;
    // Each row is its pixels plus one filter byte: side 3 takes 3 * 4 = 12 bytes.
    raw.reserve(side * (side + 1));
    for (int y = 0; y < side; ++y) {
        raw.append('\0');  // no filter
        for (int x = 0; x < side; ++x) raw.append(static_cast<char>(pixel(x, y)));
    }
    return pngOf(side, '\x00', raw);
}

// pixel gives red, green and blue from the high byte down, so 0x112233 is written as 11 22 33; the
// top eight bits are ignored. With three bytes a pixel, side 3 takes 3 * 10 = 30 bytes.
QByteArray rgbPng(int side, const std::function<quint32(int x, int y)>& pixel) {
    QByteArray raw;
    raw.reserve(side * (3 * side + 1));
    for (int y = 0; y < side; ++y) {
        raw.append('\0');
        for (int x = 0; x < side; ++x) {
            const quint32 rgb = pixel(x, y);
            raw.append(static_cast<char>((rgb >> 16) & 0xff));
            raw.append(static_cast<char>((rgb >> 8) & 0xff));
            raw.append(static_cast<char>(rgb & 0xff));
        }
    }
    return pngOf(side, '\x02', raw);
}

}  // namespace photo_store

namespace {

// Only names the server gave out are served; anything else, a path among them, is not found.
// The server scales nothing, so a thumbnail is the picture itself.
http::HttpResponse servePhoto(LocalServer& server, const http::HttpRequest& r) {
    const QString name = r.params.value(QStringLiteral("name"));
    // Going through the path and back applies the name pattern, so the extension is taken only
    // from a name that matches.
    const QString extension = photo_store::nameOfPath(photo_store::pathOf(name)).isEmpty()
                                  ? QString()
                                  : name.section(u'.', -1);
    if (extension.isEmpty()) return http::HttpResponse::notFound();
    QFile file(photo_store::folder(server).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return http::HttpResponse::notFound();
    return http::HttpResponse::raw(200, file.readAll(),
                                   extension == QLatin1String("png") ? "image/png" : "image/jpeg");
}

}  // namespace

void registerPhotoStoreRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    // The handler holds the server by reference, so the server must outlive its routes.
    const auto serve = [&server](const http::HttpRequest& request) {
        return servePhoto(server, request);
    };
    r.get("/photos/{name}", serve);
    r.get("/photos/t/{name}", serve);
}

}  // namespace zamo::local
