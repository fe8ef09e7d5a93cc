#include "core/settings/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <atomic>
#include <memory>

// Durability: the database is in WAL mode with synchronous=FULL, so every write is one
// autocommitted statement whose commit fsyncs the write-ahead log before it returns. A process
// killed right after a write loses nothing, and neither does a power cut (NORMAL would have been
// enough against a kill, since the log is already in the system's cache, but the tills of small
// shops lose power often and the fsync costs well under a millisecond). A write never rewrites
// what it does not change: one small row, however large the shop cache beside it.
//
// A damaged store: when the file is not a database, fails SQLite's quick check or does not hold
// our table, nothing of it is read. It is moved aside as `<file>.corrupt-<time>` (with its log,
// for whoever helps the owner), a warning is logged, the store starts empty and `setAsideFile()`
// names the file, so the app can tell the owner the device was reset and they sign in again.
// A store that cannot be opened at all (no permission, a full or failing disk) is left as it is:
// the app keeps its values in memory for the run and `isSaving()` says so.
//
// Who may read it: its user alone. The offline login records are salted hashes of four-digit
// PINs, which anyone who can read the file tries through in seconds. SQLite gives the log and
// its index (-wal, -shm) the database file's own mode when it creates them, so the database is
// created 0600 before SQLite first opens it; files that an earlier version left readable are
// narrowed at every opening, before they are read.

namespace zamo {

namespace {

constexpr int kSchemaVersion = 1;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString configFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!QFileInfo::exists(dir)) {
        // Only the app's own folder is ours to close; the folders above it are the system's.
        QDir().mkpath(QFileInfo(dir).absolutePath());
        QDir().mkdir(dir, kOwnerOnly | QFileDevice::ExeOwner);
    }
    return dir;
}

// The database and its log as files only their user can read (see the top of this file).
void keepToOwner(const QString& path) {
    QFile created(path);
    // NewOnly: made here with the narrow mode, never an existing file truncated.
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) created.close();
    for (const char* part : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(part);
        if (QFile::exists(file) && !QFile::setPermissions(file, kOwnerOnly))
            qWarning("settings store %s: cannot make it private", qPrintable(file));
    }
}

std::unique_ptr<SettingsStore>& sharedSlot() {
    // The shared store closes its connection when the process ends, after main: Qt's plug-in
    // loader and list of connections must still be there then. Statics are destroyed in the
    // reverse order of their making, so Qt's are made first.
    static const bool qtSqlMadeFirst =
        (QSqlDatabase::drivers(), QSqlDatabase::connectionNames(), true);
    Q_UNUSED(qtSqlMadeFirst);
    static std::unique_ptr<SettingsStore> store;
    return store;
}

const char* kindName(int kind) {
    static const char* const names[] = {"text", "number", "flag", "json"};
    return names[kind];
}

// The kind's number from its stored name; 4 (unknown) for any other.
int kindNumber(const QString& type) {
    for (int k = 0; k < 4; ++k)
        if (type == QLatin1String(kindName(k))) return k;
    return 4;
}

// SQLite's primary result codes for "this file is not a sound database".
bool isDamage(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */ ||
           code == 1 /* SQLITE_ERROR: a database without our table */;
}

// The INI file of earlier versions: keys percent-encoded, each value "<type>:<text>".
QString decodeIniKey(const QString& key) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(key.toLatin1()));
}

}  // namespace

SettingsStore::SettingsStore(const QString& filePath, const QString& importFrom)
    : path_(filePath), importFrom_(importFrom) {
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("zamo-settings-%1").arg(++serial);
    Opened opened = open();
    if (opened == Opened::damaged && setAsideDamaged()) opened = open();
    if (opened != Opened::ok) {
        qWarning("settings store %s cannot be used; values last only until the app closes",
                 qPrintable(path_));
        values_.clear();
        saving_ = false;
        QSqlDatabase::removeDatabase(connection_);
    }
}

SettingsStore::~SettingsStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

SettingsStore::Opened SettingsStore::open() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    keepToOwner(path_);
    auto failed = [&](const QSqlError& error) {
        qWarning("settings store %s: %s", qPrintable(path_), qPrintable(error.text()));
        db.close();
        return isDamage(error) ? Opened::damaged : Opened::unavailable;
    };
    if (!db.open()) return failed(db.lastError());

    QSqlQuery q(db);
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"})
        if (!q.exec(QString::fromLatin1(pragma))) return failed(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) return failed(q.lastError());
    if (!q.next() || q.value(0).toString() != QLatin1String("ok")) {
        qWarning("settings store %s fails its check", qPrintable(path_));
        db.close();
        return Opened::damaged;
    }
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return failed(q.lastError());
    if (q.value(0).toInt() == 0) {
        // A new database: the table and, from an earlier version's INI file, its values, in
        // one transaction, so a kill halfway leaves a database that is still new.
        if (!db.transaction()) return failed(db.lastError());
        if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS settings ("
                                   "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")))
            return failed(q.lastError());
        bool imported = false;
        if (!importFrom_.isEmpty() && QFile::exists(importFrom_)) {
            QSettings ini(importFrom_, QSettings::IniFormat);
            if (ini.status() != QSettings::NoError) {
                qWarning("settings file %s is unreadable; not imported", qPrintable(importFrom_));
            } else {
                q.prepare(QStringLiteral(
                    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?, ?, ?)"));
                for (const QString& encoded : ini.allKeys()) {
                    const QString stored = ini.value(encoded).toString();
                    const int kind = QStringLiteral("sibj").indexOf(stored.left(1));
                    if (stored.size() < 2 || stored[1] != ':' || kind < 0) {
                        qWarning("settings file %s: %s has no type; not imported",
                                 qPrintable(importFrom_), qPrintable(decodeIniKey(encoded)));
                        continue;
                    }
                    q.addBindValue(decodeIniKey(encoded));
                    q.addBindValue(QString::fromLatin1(kindName(kind)));
                    q.addBindValue(stored.mid(2));
                    if (!q.exec()) return failed(q.lastError());
                }
                imported = true;
            }
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)) || !db.commit())
            return failed(q.lastError().isValid() ? q.lastError() : db.lastError());
        if (imported) {
            const QString done = importFrom_ + QStringLiteral(".imported");
            QFile::remove(done);
            if (!QFile::rename(importFrom_, done))
                qWarning("settings file %s imported but not renamed", qPrintable(importFrom_));
            // The old file holds the same records; kept for whoever helps the owner, not for all.
            QFile::setPermissions(QFile::exists(done) ? done : importFrom_, kOwnerOnly);
        }
    }

    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT key, type, value FROM settings")))
        return failed(q.lastError());
    values_.clear();
    while (q.next())
        values_.insert(q.value(0).toString(),
                       Stored{Kind(kindNumber(q.value(1).toString())), q.value(2).toString()});
    if (q.lastError().isValid()) return failed(q.lastError());
    return Opened::ok;
}

bool SettingsStore::setAsideDamaged() {
    QSqlDatabase::removeDatabase(connection_);
    const QString base =
        path_ + QStringLiteral(".corrupt-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFile::exists(aside); ++n) aside = base + '-' + QString::number(n);
    // The log and its index go with the file: they belong to it, and a fresh store must not
    // replay them.
    for (const char* part : {"-wal", "-shm"})
        if (QFile::exists(path_ + part)) QFile::rename(path_ + part, aside + part);
    if (!QFile::rename(path_, aside)) {
        qWarning("settings store %s is damaged and cannot be moved aside", qPrintable(path_));
        return false;
    }
    qWarning("settings store %s was damaged: moved to %s, starting empty", qPrintable(path_),
             qPrintable(aside));
    setAside_ = aside;
    return true;
}

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        const QString dir = configFolder();
        slot = std::make_unique<SettingsStore>(dir + QStringLiteral("/settings.db"),
                                               dir + QStringLiteral("/settings.ini"));
    }
    return *slot;
}

QString SettingsStore::sharedFolder() {
    const auto& slot = sharedSlot();
    return slot ? QFileInfo(slot->filePath()).absolutePath() : configFolder();
}

void SettingsStore::useFile(const QString& filePath) {
    sharedSlot() = std::make_unique<SettingsStore>(filePath);
}

void SettingsStore::write(const QString& sql, const QVariantList& values) {
    if (!QSqlDatabase::contains(connection_)) return;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (q.exec()) {
        ++writes_;
        return;
    }
    qWarning("settings store %s: write failed: %s", qPrintable(path_),
             qPrintable(q.lastError().text()));
    saving_ = false;
}

bool SettingsStore::reread(const QStringList& keys) {
    if (keys.isEmpty() || !QSqlDatabase::contains(connection_)) return false;
    // Values not on disk (a write failed) are the only copy there is: memory keeps them.
    if (!saving_) return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < keys.size(); ++i) marks += QStringLiteral(", ?");
    q.prepare(QStringLiteral("SELECT key, type, value FROM settings WHERE key IN (") + marks +
              QStringLiteral(")"));
    for (const QString& key : keys) q.addBindValue(key);
    if (!q.exec()) {
        qWarning("settings store %s: reread failed: %s", qPrintable(path_),
                 qPrintable(q.lastError().text()));
        return false;
    }
    QHash<QString, Stored> found;
    while (q.next())
        found.insert(q.value(0).toString(),
                     Stored{Kind(kindNumber(q.value(1).toString())), q.value(2).toString()});
    if (q.lastError().isValid()) return false;
    for (const QString& key : keys) {
        if (const auto it = found.constFind(key); it != found.cend())
            values_.insert(key, *it);
        else
            values_.remove(key);
    }
    return true;
}

std::optional<QString> SettingsStore::raw(const QString& key, Kind kind) const {
    auto it = values_.constFind(key);
    if (it == values_.cend()) return std::nullopt;
    if (it->kind != kind) throw SettingsTypeError(key);
    return it->value;
}

void SettingsStore::put(const QString& key, Kind kind, const QString& value) {
    Stored next{kind, value};
    auto it = values_.find(key);
    // Once a write failed, what memory holds may not be on disk: write again rather than skip.
    if (it != values_.end() && *it == next && saving_) return;
    values_.insert(key, next);
    QVariant column = value;
    if (kind == Kind::number) column = value.toLongLong();
    if (kind == Kind::flag) column = value == QLatin1String("1") ? 1 : 0;
    write(QStringLiteral("INSERT INTO settings (key, type, value) VALUES (?, ?, ?) "
                         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                         "value = excluded.value"),
          {key, QString::fromLatin1(kindName(int(kind))), column});
}

std::optional<QString> SettingsStore::text(const QString& key) const {
    return raw(key, Kind::text);
}

std::optional<qint64> SettingsStore::number(const QString& key) const {
    auto s = raw(key, Kind::number);
    if (!s) return std::nullopt;
    bool ok = false;
    qint64 n = s->toLongLong(&ok);
    if (!ok) throw SettingsTypeError(key);
    return n;
}

std::optional<bool> SettingsStore::flag(const QString& key) const {
    auto s = raw(key, Kind::flag);
    if (!s) return std::nullopt;
    if (*s == "1") return true;
    if (*s == "0") return false;
    throw SettingsTypeError(key);
}

std::optional<QJsonValue> SettingsStore::json(const QString& key) const {
    auto s = raw(key, Kind::json);
    if (!s) return std::nullopt;
    // Wrapped in a list so that scalars parse too.
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson("[" + s->toUtf8() + "]", &err);
    if (err.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw SettingsTypeError(key);
    return doc.array().first();
}

void SettingsStore::setText(const QString& key, const QString& value) {
    put(key, Kind::text, value);
}
void SettingsStore::setNumber(const QString& key, qint64 value) {
    put(key, Kind::number, QString::number(value));
}
void SettingsStore::setFlag(const QString& key, bool value) {
    put(key, Kind::flag, value ? "1" : "0");
}

void SettingsStore::setJson(const QString& key, const QJsonValue& value) {
    QJsonArray wrap{value};
    QByteArray bytes = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
    put(key, Kind::json, QString::fromUtf8(bytes.mid(1, bytes.size() - 2)));
}

std::optional<QString> SettingsStore::storedText(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend()) return std::nullopt;
    return it->value;
}

bool SettingsStore::contains(const QString& key) const {
    return values_.contains(key);
}

void SettingsStore::remove(const QString& key) {
    if (!values_.remove(key) && saving_) return;
    write(QStringLiteral("DELETE FROM settings WHERE key = ?"), {key});
}

void SettingsStore::clear() {
    if (values_.isEmpty() && saving_) return;
    values_.clear();
    write(QStringLiteral("DELETE FROM settings"), {});
}

void SettingsStore::clearExcept(const QStringList& kept) {
    bool removes = false;
    for (auto it = values_.begin(); it != values_.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        it = values_.erase(it);
        removes = true;
    }
    if (!removes && saving_) return;
    QString marks;
    QVariantList values;
    for (const QString& key : kept) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << key;
    }
    if (kept.isEmpty()) {
        write(QStringLiteral("DELETE FROM settings"), {});
        return;
    }
    write(QStringLiteral("DELETE FROM settings WHERE key NOT IN (") + marks + QStringLiteral(")"),
          values);
}

QStringList SettingsStore::keys() const {
    QStringList out = values_.keys();
    out.sort();  // in a stable order, as the INI file gave them
    return out;
}

QString SettingsStore::filePath() const {
    return path_;
}

}  // namespace zamo
