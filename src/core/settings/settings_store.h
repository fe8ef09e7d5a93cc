#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <stdexcept>

namespace zamo {

// A stored value was written with another type than the one asked for.
class SettingsTypeError : public std::runtime_error {
public:
    explicit SettingsTypeError(const QString& key)
        : std::runtime_error(("setting of another type: " + key).toStdString()) {}
};

// The device's key-value store of texts, whole numbers, truth values and JSON, in an embedded
// SQLite database: one row per key, its type in a column of its own, so a read of another type
// is an error the callers can see, not a silent conversion. Everything stored is read once when
// the store opens and kept in memory, so reads touch no file and a write of the value already
// stored touches nothing. A write that returned is on disk (see settings_store.cpp).
//
// One store per file in a process: a second store opened on the same file (or another process)
// sees what was written before it opened, not what the first writes afterwards, unless it
// rereads those keys.
class SettingsStore {
public:
    // `importFrom` names the INI file an earlier version kept these values in: when the
    // database is new and that file exists, its values are taken over and it is renamed
    // `<file>.imported`.
    explicit SettingsStore(const QString& filePath, const QString& importFrom = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The one store the whole app shares. Its database lies in the app's config folder unless
    // `useFile` pointed it elsewhere (tests do).
    static SettingsStore& shared();
    static void useFile(const QString& filePath);
    // The folder the shared store's file lies in (without opening it when it is not open yet).
    static QString sharedFolder();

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

    // The stored form of a value whatever its type: JSON as its text. For keeping a copy of a
    // value that cannot be read as what it should be.
    std::optional<QString> storedText(const QString& key) const;

    // Reads these keys from the file again, for values another process on this device may
    // have written since (a second copy of the app); memory keeps them from then on. False
    // when the file could not be read: the values stay as memory had them.
    bool reread(const QStringList& keys);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    void clear();
    // Everything but these keys, in one statement: a kill leaves all or nothing removed.
    void clearExcept(const QStringList& kept);
    QStringList keys() const;
    QString filePath() const;

    // Where a damaged database found at opening was moved; empty when the store opened as it
    // was. The store then started empty: the app can tell the owner their settings were reset.
    QString setAsideFile() const { return setAside_; }
    // False once the database could not be opened or a write failed: values written since
    // last only until the app closes.
    bool isSaving() const { return saving_; }
    // Statements that changed the database since opening, so tests can see a write skipped.
    int writeCount() const { return writes_; }

private:
    enum class Kind { text, number, flag, json, unknown };
    struct Stored {
        Kind kind;
        QString value;  // a number in decimal, a flag as "1" or "0", JSON compact
        bool operator==(const Stored&) const = default;
    };
    enum class Opened { ok, damaged, unavailable };

    Opened open();
    bool setAsideDamaged();
    std::optional<QString> raw(const QString& key, Kind kind) const;
    void put(const QString& key, Kind kind, const QString& value);
    void write(const QString& sql, const QVariantList& values);

    QString path_;
    QString importFrom_;
    QString connection_;
    QString setAside_;
    QHash<QString, Stored> values_;
    bool saving_ = true;
    int writes_ = 0;
};

}  // namespace zamo
