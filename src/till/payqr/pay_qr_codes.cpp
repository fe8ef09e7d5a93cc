/*
 * Reads the shop's QR entries out of their JSON and builds the body that saves or removes one of
 * them.
 */
#include "till/payqr/pay_qr_codes.h"

namespace zamo {

const QStringList& payQrProviders() {
    static const QStringList providers{QStringLiteral("telebirr"), QStringLiteral("cbe")};
    return providers;
}

QString payQrText(const PayQrCodes& codes, const QString& kind, const QString& key) {
    // A missing provider becomes an empty object and a missing or null value is no string, so each
    // ends as an empty text.
    const QJsonValue value = codes.value(kind).toObject().value(key);
    return value.isString() ? value.toString() : QString();
}

std::optional<QString> payQrPhotoPath(const PayQrCodes& codes, const QString& kind) {
    const QString path = payQrText(codes, kind, QStringLiteral("photo_url"));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

QJsonObject payQrSaveBody(const PayQrSave& save) {
    QJsonObject body{{QStringLiteral("kind"), save.kind}, {QStringLiteral("remove"), save.remove}};
    // Returns before the fields, so a number, name or picture left in the struct is not sent.
    if (save.remove) return body;
    body.insert(QStringLiteral("number"), save.number.trimmed());
    body.insert(QStringLiteral("name"), save.name.trimmed());
    if (save.picture)
        body.insert(QStringLiteral("image_base64"), QString::fromLatin1(save.picture->toBase64()));
    return body;
}

}  // namespace zamo
