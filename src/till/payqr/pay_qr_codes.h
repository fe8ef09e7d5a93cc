#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zamo {

// The shop's payment QR codes as the server keeps them: an entry per provider that has one,
// each with `number`, `name` and `photo_url` (any of them null).
using PayQrCodes = QJsonObject;

// The providers a shop can show a QR code for, in the order they are shown.
const QStringList& payQrProviders();

// A text of a provider's entry; empty when the entry or the value is missing.
QString payQrText(const PayQrCodes& codes, const QString& kind, const QString& key);
// The stored picture's path on the server, when the entry has one.
std::optional<QString> payQrPhotoPath(const PayQrCodes& codes, const QString& kind);

// One save of one provider. A removal sends nothing but the provider; otherwise the fields go
// trimmed and a picture only when one was chosen for this save.
struct PayQrSave {
    QString kind;
    bool remove = false;
    QString number;
    QString name;
    std::optional<QByteArray> picture;  // already shrunk for upload
};
QJsonObject payQrSaveBody(const PayQrSave& save);

}  // namespace zamo
