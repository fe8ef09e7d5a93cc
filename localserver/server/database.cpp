#include "server/database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>

namespace zamo::local {
namespace {

Row rowOf(const QSqlQuery& query) {
    Row row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), query.value(i));
    return row;
}

DbError::Kind kindOf(const QSqlError& error) {
    // The driver reports SQLite's result code; its low byte is the primary code.
    switch (error.nativeErrorCode().toInt() & 0xff) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return DbError::Kind::Busy;
        case 19:  // SQLITE_CONSTRAINT
            return DbError::Kind::Constraint;
        default:
            return DbError::Kind::Other;
    }
}

}  // namespace

Database::Database() {
    // Tests open several servers in one process; each needs a connection of its own.
    static std::atomic<int> counter = 0;
    connection_ = QStringLiteral("zamo-local-%1").arg(++counter);
}

Database::~Database() {
    close();
}

bool Database::open(const QString& file, QString* error, bool* busy) {
    if (busy) *busy = false;
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file);
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        return false;
    }
    try {
        // First, so that even the pragmas after it wait for a lock instead of failing.
        exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs_));
        // WAL lets a reader (a maintainer's sqlite3 shell) look while the server writes.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    } catch (const DbError& e) {
        if (error) *error = QString::fromUtf8(e.what());
        if (busy) *busy = e.kind() == DbError::Kind::Busy;
        close();
        return false;
    }
    return true;
}

void Database::close() {
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(connection_) &&
           QSqlDatabase::database(connection_, false).isOpen();
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Read once, front to back: a query that may seek back keeps a copy of every row it read.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        throw DbError(("cannot prepare: " + query.lastError().text() + " in: " + sql).toStdString(),
                      kindOf(query.lastError()));
    }
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) {
        throw DbError(("failed: " + query.lastError().text() + " in: " + sql).toStdString(),
                      kindOf(query.lastError()));
    }
    return query;
}

std::optional<Row> Database::one(const QString& sql, const QVariantList& values) {
    QSqlQuery query = exec(sql, values);
    if (!query.next()) return std::nullopt;
    return rowOf(query);
}

QList<Row> Database::all(const QString& sql, const QVariantList& values) {
    QSqlQuery query = exec(sql, values);
    QList<Row> rows;
    // The names once: a record made for each row costs more than the row's values.
    QStringList names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    while (query.next()) {
        Row row;
        for (int i = 0; i < names.size(); ++i) row.insert(names[i], query.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

qint64 Database::insert(const QString& sql, const QVariantList& values) {
    return exec(sql, values).lastInsertId().toLongLong();
}

void Database::begin() {
    if (!QSqlDatabase::database(connection_, false).transaction()) {
        throw DbError("cannot begin a transaction",
                      kindOf(QSqlDatabase::database(connection_, false).lastError()));
    }
}

void Database::commit() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.commit()) {
        const QString text = db.lastError().text();
        const DbError::Kind kind = kindOf(db.lastError());
        db.rollback();
        throw DbError(("cannot commit: " + text).toStdString(), kind);
    }
}

void Database::rollback() {
    QSqlDatabase::database(connection_, false).rollback();
}

void addColumnIfMissing(Database& db, const char* table, const char* column, const char* type) {
    for (const Row& row : db.all(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
        if (row.value("name").toString() == QLatin1String(column)) return;
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(QLatin1String(table), QLatin1String(column), QLatin1String(type)));
}

}  // namespace zamo::local
