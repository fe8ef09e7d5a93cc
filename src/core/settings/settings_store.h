#pragma once

#include <QJsonValue>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zamo {

// A stored value was written with another type than the one asked for.
class SettingsTypeError : public std::runtime_error {
public:
    explicit SettingsTypeError(const QString& key)
        : std::runtime_error(("setting of another type: " + key).toStdString()) {}
};

// The device's key-value store of texts, whole numbers, truth values and JSON.
// An INI file gives every value back as text, so each value carries its type
// in the file ("s:", "i:", "b:", "j:") and a read of another type is an error
// the callers can see, not a silent conversion.
class SettingsStore {
public:
    explicit SettingsStore(const QString& filePath);

    // The one store the whole app shares. Its file lies in the app's config
    // folder unless `useFile` pointed it elsewhere (tests do).
    static SettingsStore& shared();
    static void useFile(const QString& filePath);

    std::optional<QString> text(const QString& key) const;
    std::optional<qint64> number(const QString& key) const;
    std::optional<bool> flag(const QString& key) const;
    // A JSON value; a stored text that is not valid JSON throws SettingsTypeError.
    std::optional<QJsonValue> json(const QString& key) const;

    QString textOr(const QString& key, const QString& fallback) const {
        return text(key).value_or(fallback);
    }
    qint64 numberOr(const QString& key, qint64 fallback) const {
        return number(key).value_or(fallback);
    }
    bool flagOr(const QString& key, bool fallback) const { return flag(key).value_or(fallback); }

    void setText(const QString& key, const QString& value);
    void setNumber(const QString& key, qint64 value);
    void setFlag(const QString& key, bool value);
    void setJson(const QString& key, const QJsonValue& value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    void clear();
    QStringList keys() const;
    QString filePath() const;

private:
    std::optional<QString> raw(const QString& key, QChar type) const;
    void put(const QString& key, QChar type, const QString& value);

    std::unique_ptr<QSettings> settings_;
};

}  // namespace zamo
