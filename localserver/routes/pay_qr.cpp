// The shop's payment QR codes, one per provider, their pictures in the photo store.
#include "routes/pay_qr.h"

#include <QJsonObject>

#include "core/i18n/translate.h"
#include "routes/bounds.h"
#include "routes/routes.h"
#include "routes/shell.h"
#include "server/database.h"
#include "server/demo_data.h"
#include "server/local_server.h"
#include "server/photo_store.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// A screenshot of a QR code is far below this; anything larger is not one.
constexpr qsizetype kMaxQrPictureBytes = 2 * 1024 * 1024;
// Both limits count UTF-16 units of the trimmed text, as textField measures it, so spaces around a
// number do not use up its 40.
constexpr int kMaxNumberLength = 40;
constexpr int kMaxNameLength = 120;

// A null name means the row had no picture, so there is nothing to take out of the photo store.
void dropPicture(LocalServer& server, const QVariant& name) {
    if (!name.isNull()) photo_store::drop(server, name.toString());
}

QJsonValue orNull(const QVariant& value) {
    return value.isNull() ? QJsonValue() : QJsonValue(value.toString());
}

// The reply is keyed by provider: one without a row is simply absent, and a shop without codes
// gets an empty object. Both routes answer with this, so a save returns the full new state and not
// just the code it touched.
QJsonObject codesOf(Database& db, qint64 shop) {
    QJsonObject codes;
    for (const Row& row :
         db.all("SELECT kind, number, name, photo FROM pay_qr WHERE shop_id = ?", {shop})) {
        // The column holds the file name that photo_store::store gave; the client is sent the path
        // made from it.
        const QVariant photo = row.value("photo");
        codes.insert(
            row.value("kind").toString(),
            QJsonObject{
                {"number", orNull(row.value("number"))},
                {"name", orNull(row.value("name"))},
                {"photo_url", photo.isNull() ? QJsonValue()
                                             : QJsonValue(photo_store::pathOf(photo.toString()))}});
    }
    return codes;
}

// Needs only a signed-in user, while saveCode asks for the owner: staff can show the codes but not
// change them.
HttpResponse readCodes(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.auth(r));
    if (!shop) return shop.reply();
    return HttpResponse::json(200, codesOf(server.db(), *shop));
}

// An empty string means the field was absent, null or blank, and nullopt means *refusal now holds
// the reply to send. Callers must test the optional before they use the text, since an empty value
// is a valid answer that clears the field.
std::optional<QString> textField(const QJsonObject& body, const char* key, int maxLength,
                                 HttpResponse* refusal) {
    const QJsonValue value = body.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return QString();
    if (!value.isString() || value.toString().trimmed().size() > maxLength) {
        *refusal = HttpResponse::validation(QStringLiteral(ZAMO_TR_NOOP("This value is too long")),
                                            {QStringLiteral("body"), QLatin1String(key)});
        return std::nullopt;
    }
    return value.toString().trimmed();
}

// Saves or removes one provider's code. Number and name are replaced as a pair, so a body that
// leaves one out clears it, while the picture stays unless image_base64 is a string.
HttpResponse saveCode(LocalServer& server, const HttpRequest& r) {
    const auto shop = shopOf(server.requireOwner(r));
    if (!shop) return shop.reply();
    if (!r.json() || !r.json()->isObject())
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The body must be a JSON object")));
    const QJsonObject body = r.jsonObject();
    const QString kind = body.value("kind").toString();
    // The same two kinds as the table's CHECK; a third provider has to be added in both places, or
    // its insert would break the constraint.
    if (kind != QLatin1String("telebirr") && kind != QLatin1String("cbe"))
        return HttpResponse::validation(
            QStringLiteral(ZAMO_TR_NOOP("The provider is telebirr or cbe")),
            {QStringLiteral("body"), QStringLiteral("kind")});
    Database& db = server.db();
    // Read before any write: once the row is deleted or overwritten, the old picture's name could
    // no longer be found to drop its file.
    const std::optional<Row> stored =
        db.one("SELECT photo FROM pay_qr WHERE shop_id = ? AND kind = ?", {*shop, kind});
    const auto remove = flagIn(body, QStringLiteral("remove"));
    if (!remove) return remove.reply();
    if (*remove) {
        // The row goes before its file, so no row is left naming a picture that is gone. Removing
        // a code that was not there changes nothing and still answers 200.
        db.exec("DELETE FROM pay_qr WHERE shop_id = ? AND kind = ?", {*shop, kind});
        if (stored) dropPicture(server, stored->value("photo"));
        return HttpResponse::json(200, codesOf(db, *shop));
    }
    HttpResponse refusal;
    // Both texts are checked before the picture is stored, so a refusal here leaves no new file
    // behind.
    const std::optional<QString> number = textField(body, "number", kMaxNumberLength, &refusal);
    if (!number) return refusal;
    const std::optional<QString> name = textField(body, "name", kMaxNameLength, &refusal);
    if (!name) return refusal;
    // Starts from the stored name because the upsert below always writes the photo column; without
    // this, saving only a new number would lose the picture.
    QVariant photo = stored ? stored->value("photo") : QVariant();
    const QJsonValue image = body.value("image_base64");
    if (image.isString()) {
        // Strict decoding: by default Qt skips characters outside the Base64 alphabet, which would
        // let damaged input through as other bytes. A failed decode gives an empty extension and
        // takes the refusal below.
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            image.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The type is judged from the decoded bytes, not from anything the client says about them.
        const QString extension = decoded ? photo_store::extensionOf(*decoded) : QString();
        if (extension.isEmpty())
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("The picture must be a PNG or a JPEG")),
                {QStringLiteral("body"), QStringLiteral("image_base64")});
        // Measured after decoding, as the Base64 text is about a third longer than the picture it
        // carries.
        if (decoded.decoded.size() > kMaxQrPictureBytes)
            return HttpResponse::validation(
                QStringLiteral(ZAMO_TR_NOOP("The picture is too large")),
                {QStringLiteral("body"), QStringLiteral("image_base64")});
        // The new file is stored before the old one is dropped, so when storing fails the shop
        // keeps its previous picture and row.
        const QString file = photo_store::store(server, decoded.decoded, extension);
        if (file.isEmpty())
            return HttpResponse::error(
                500, QStringLiteral(ZAMO_TR_NOOP("The picture could not be stored")));
        if (stored) dropPicture(server, stored->value("photo"));
        photo = file;
    }
    // Blank texts are stored as NULL, which codesOf sends as null and not as an empty string.
    const auto nullIfEmpty = [](const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    // The conflict target is the table's primary key, so the first save inserts and later ones
    // overwrite the same row.
    db.exec(
        "INSERT INTO pay_qr (shop_id, kind, number, name, photo) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (shop_id, kind) DO UPDATE SET number = excluded.number, "
        "name = excluded.name, photo = excluded.photo",
        {*shop, kind, nullIfEmpty(*number), nullIfEmpty(*name), photo});
    return HttpResponse::json(200, codesOf(db, *shop));
}

// A QR-looking grey PNG for the demo shop (the server has no image library): three finder
// squares and a fixed scatter of modules, eight pixels each.
QByteArray demoQrPng() {
    // With the quiet border of 4 modules on both sides the picture is (29 + 8) * 8 = 296 pixels
    // square.
    constexpr int modules = 29;
    constexpr int scale = 8;
    constexpr int quiet = 4;
    constexpr int side = (modules + 2 * quiet) * scale;
    const auto dark = [](int x, int y) {
        // The ring is the distance from the square's centre at (3, 3): 0 and 1 make the dark 3 by
        // 3 core, 2 the light ring and 3 the dark edge.
        const auto finder = [](int fx, int fy) {
            const int ring = std::max(std::abs(fx - 3), std::abs(fy - 3));
            return ring != 2 && ring <= 3;
        };
        // Each of the three corners takes 8 by 8 modules: the finder's 7 and a light line on its
        // inner sides, which keeps the scatter from touching it.
        if (x < 8 && y < 8) return x < 7 && y < 7 && finder(x, y);
        // Here column 21 is the light line and the finder starts at 22, which is modules - 7.
        if (x >= modules - 8 && y < 8)
            return x > modules - 8 && y < 7 && finder(x - (modules - 7), y);
        if (x < 8 && y >= modules - 8)
            return x < 7 && y > modules - 8 && finder(x, y - (modules - 7));
        // A fixed formula, so every run draws the same picture: module (10, 8) gives 70 + 104 + 0
        // = 174, divisible by 3 and dark, while (8, 8) gives 164 and stays light.
        return ((x * 7 + y * 13 + (x * y) % 5) % 3) == 0;
    };
    return photo_store::greyPng(side, [&](int px, int py) -> quint8 {
        // Pixels 0 to 31 fall on modules -4 to -1, the white border; pixel 32 is the first of
        // module 0.
        const int x = px / scale - quiet;
        const int y = py / scale - quiet;
        const bool inside = x >= 0 && y >= 0 && x < modules && y < modules;
        return inside && dark(x, y) ? 0 : 0xff;
    });
}

}  // namespace

// The primary key allows one row per shop and provider, which saveCode's upsert relies on. There
// is no IF NOT EXISTS, so the step is for a database that does not have the table yet.
void payQrSchema(Database& db) {
    db.exec(R"(CREATE TABLE pay_qr (
        shop_id INTEGER NOT NULL REFERENCES shops(id),
        kind TEXT NOT NULL CHECK (kind IN ('telebirr', 'cbe')),
        number TEXT,
        name TEXT,
        photo TEXT,
        PRIMARY KEY (shop_id, kind)))");
}

// A plain insert, so it can run once per demo shop. If the picture cannot be stored the code is
// still seeded, with a NULL photo.
void seedPayQrDemo(LocalServer& server) {
    const QString photo = photo_store::store(server, demoQrPng(), QStringLiteral("png"));
    server.db().exec(
        "INSERT INTO pay_qr (shop_id, kind, number, name, photo) VALUES (?, 'telebirr', ?, ?, ?)",
        {demoShopId(server), QStringLiteral("0911223344"), QStringLiteral("Demo Barbershop"),
         photo.isEmpty() ? QVariant() : QVariant(photo)});
}

void registerPayQrRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    r.get("/shop/pay-qr",
          [&server](const HttpRequest& request) { return readCodes(server, request); });
    r.put("/shop/pay-qr",
          [&server](const HttpRequest& request) { return saveCode(server, request); });
}

}  // namespace zamo::local
