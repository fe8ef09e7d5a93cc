#include "core/settings/settings_store.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace zamo {

namespace {

QString defaultFile() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir + "/settings.ini";
}

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// QSettings treats "/" as a group separator and "\" specially; keys such as
// "acImg:https://..." must survive unchanged, so they are stored encoded.
QString encodeKey(const QString& key) {
    return QString::fromLatin1(key.toUtf8().toPercentEncoding("", "/\\"));
}
QString decodeKey(const QString& key) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(key.toLatin1()));
}

}  // namespace

SettingsStore::SettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<SettingsStore>(defaultFile());
    return *slot;
}

void SettingsStore::useFile(const QString& filePath) {
    sharedSlot() = std::make_unique<SettingsStore>(filePath);
}

std::optional<QString> SettingsStore::raw(const QString& key, QChar type) const {
    QVariant v = settings_->value(encodeKey(key));
    if (!v.isValid()) return std::nullopt;
    QString s = v.toString();
    if (s.size() < 2 || s[0] != type || s[1] != ':') throw SettingsTypeError(key);
    return s.mid(2);
}

void SettingsStore::put(const QString& key, QChar type, const QString& value) {
    settings_->setValue(encodeKey(key), QString(type) + ':' + value);
    settings_->sync();
}

std::optional<QString> SettingsStore::text(const QString& key) const { return raw(key, 's'); }

std::optional<qint64> SettingsStore::number(const QString& key) const {
    auto s = raw(key, 'i');
    if (!s) return std::nullopt;
    bool ok = false;
    qint64 n = s->toLongLong(&ok);
    if (!ok) throw SettingsTypeError(key);
    return n;
}

std::optional<bool> SettingsStore::flag(const QString& key) const {
    auto s = raw(key, 'b');
    if (!s) return std::nullopt;
    if (*s == "1") return true;
    if (*s == "0") return false;
    throw SettingsTypeError(key);
}

std::optional<QJsonValue> SettingsStore::json(const QString& key) const {
    auto s = raw(key, 'j');
    if (!s) return std::nullopt;
    // Wrapped in a list so that scalars parse too.
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson("[" + s->toUtf8() + "]", &err);
    if (err.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw SettingsTypeError(key);
    return doc.array().first();
}

void SettingsStore::setText(const QString& key, const QString& value) { put(key, 's', value); }
void SettingsStore::setNumber(const QString& key, qint64 value) {
    put(key, 'i', QString::number(value));
}
void SettingsStore::setFlag(const QString& key, bool value) { put(key, 'b', value ? "1" : "0"); }

void SettingsStore::setJson(const QString& key, const QJsonValue& value) {
    QJsonArray wrap{value};
    QByteArray bytes = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
    put(key, 'j', QString::fromUtf8(bytes.mid(1, bytes.size() - 2)));
}

bool SettingsStore::contains(const QString& key) const {
    return settings_->contains(encodeKey(key));
}

void SettingsStore::remove(const QString& key) {
    settings_->remove(encodeKey(key));
    settings_->sync();
}

void SettingsStore::clear() {
    settings_->clear();
    settings_->sync();
}

QStringList SettingsStore::keys() const {
    QStringList out;
    for (const QString& k : settings_->allKeys()) out << decodeKey(k);
    return out;
}

QString SettingsStore::filePath() const { return settings_->fileName(); }

}  // namespace zamo
