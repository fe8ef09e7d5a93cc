/*
 * Runs SQL on one SQLite connection that Qt SQL opens under a name of its own. Most calls go
 * through exec, which prepares, binds and runs a statement and turns a failure into a DbError;
 * one, all, scalar and insert shape what it gives back. eachRow borrows the raw SQLite handle of
 * the same connection and steps its statement itself, so both routes share an open transaction. A
 * successful open has to come first. begin, commit and rollback are private and run through the
 * transaction template, which tracks nesting.
 */
#include "server/database.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <memory>

namespace zamo::local {
namespace {

// The query must already stand on a row, as after a next() that returned true. Of two columns with
// the same name the later one's value stays, because Row is a map.
Row rowOf(const QSqlQuery& query) {
    Row row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), query.value(i));
    return row;
}

// An extended code keeps its primary code in the low byte: 2067, a broken unique index, is 0x813,
// and the mask leaves 0x13, which is 19 and so Constraint.
DbError::Kind kindOfCode(int code) {
    // The low byte of SQLite's result code is the primary code.
    switch (code & 0xff) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return DbError::Kind::Busy;
        case 19:  // SQLITE_CONSTRAINT
            return DbError::Kind::Constraint;
        default:
            return DbError::Kind::Other;
    }
}

// Qt hands the code over as a string; an empty or non-numeric one converts to 0 and so becomes
// Other.
DbError::Kind kindOf(const QSqlError& error) {
    // The driver reports SQLite's result code.
    return kindOfCode(error.nativeErrorCode().toInt());
}

void bindValue(sqlite3* handle, sqlite3_stmt* statement, int at, const QVariant& value,
               const QString& sql) {
    int result = SQLITE_OK;
    // Handled before the switch because an invalid QVariant has no type to match and would end in
    // the throw of the default case.
    if (value.isNull()) {
        result = sqlite3_bind_null(statement, at);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                // SQLite integers are signed and 64 bits wide, so bool and the whole number types
                // share one call; true is stored as 1.
                result = sqlite3_bind_int64(statement, at, value.toLongLong());
                break;
            case QMetaType::Double:
                result = sqlite3_bind_double(statement, at, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the data during the call. That is needed
                // because the local buffer is gone at the end of this block, before the statement
                // is stepped.
                result = sqlite3_bind_blob64(statement, at, bytes.constData(),
                                             sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QString: {
                // The length given to SQLite is that of the UTF-8 form, in bytes and not in
                // characters.
                const QByteArray text = value.toString().toUtf8();
                result =
                    sqlite3_bind_text64(statement, at, text.constData(),
                                        sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            default:
                // A type without a case above, such as QDateTime, is refused; the caller has to
                // pass it as text or a number.
                throw DbError(
                    ("cannot bind a " + QByteArray(value.typeName()) + " in: " + sql.toUtf8())
                        .toStdString());
        }
    }
    if (result != SQLITE_OK)
        throw DbError(
            ("cannot bind: " + QByteArray(sqlite3_errmsg(handle)) + " in: " + sql.toUtf8())
                .toStdString(),
            kindOfCode(result));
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
        // Qt wants no QSqlDatabase copy in use when a connection is removed, so this one is
        // emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        return false;
    }
    try {
        // First, so that even the pragmas after it wait for a lock instead of failing.
        exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs_));
        // WAL lets a reader (a maintainer's sqlite3 shell) look while the server writes.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // SQLite keeps this setting per connection, so it has to be made again at each open.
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
        // Passing false keeps Qt from opening the connection just to close it. The inner block
        // ends this copy's life before removeDatabase below.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(connection_) &&
           QSqlDatabase::database(connection_, false).isOpen();
}

// The returned query has run but stands before its first row, so a reader calls next() first. On a
// closed connection prepare fails and the call throws.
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

// Reads the first row and ignores later ones. nullopt means that there was no row; a row full of
// nulls still counts as one.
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

// Ask this before text() on the same column: once a read has converted the value, SQLite leaves
// the reported type undefined.
bool RawRow::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

qint64 RawRow::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

QByteArrayView RawRow::text(int column) const {
    // The text is fetched before its length, since this call may convert the value to UTF-8 and
    // sqlite3_column_bytes then measures that form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(statement_, column)) : QByteArrayView();
}

void Database::eachRow(const QString& sql, const QVariantList& values,
                       const std::function<void(const RawRow&)>& row) {
    // The connection Qt opened, so the statement sees this connection's transaction and its
    // busy timeout.
    const QVariant driverHandle = QSqlDatabase::database(connection_, false).driver()->handle();
    // constData() is an untyped pointer, so the type name is compared before the cast. A handle
    // that does not match becomes null and ends in the throw below.
    sqlite3* handle = driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0
                          ? *static_cast<sqlite3* const*>(driverHandle.constData())
                          : nullptr;
    if (!handle) throw DbError("the database is not open");
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int made =
        sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &prepared, nullptr);
    // Takes ownership before the result is checked, so the statement is finalized on each way out,
    // also when bindValue or the callback throws.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared,
                                                                          sqlite3_finalize);
    // Empty SQL or a lone comment prepares with SQLITE_OK but gives no statement, hence the second
    // test.
    if (made != SQLITE_OK || !prepared)
        throw DbError(("cannot prepare: " + QByteArray(sqlite3_errmsg(handle)) + " in: " + text)
                          .toStdString(),
                      kindOfCode(made));
    // SQLite reads an unbound mark as NULL, which would quietly change the result, so two marks
    // with one value throw here.
    if (sqlite3_bind_parameter_count(prepared) != values.size())
        throw DbError(("the values do not match the marks in: " + text).toStdString());
    for (int i = 0; i < values.size(); ++i) bindValue(handle, prepared, i + 1, values[i], sql);
    const RawRow current(prepared);
    for (;;) {
        const int stepped = sqlite3_step(prepared);
        if (stepped == SQLITE_DONE) return;
        // A step can fail after earlier rows were handed over, so a caller that gathers rows may
        // hold part of a result when the DbError arrives.
        if (stepped != SQLITE_ROW)
            throw DbError(
                ("failed: " + QByteArray(sqlite3_errmsg(handle)) + " in: " + text).toStdString(),
                kindOfCode(stepped));
        row(current);
    }
}

// No row gives an invalid QVariant, which toInt() and toLongLong() turn into 0, just like a stored
// 0 or a null.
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
        // Text and kind are read before the rollback, which may replace the connection's last
        // error. The rollback is needed because a COMMIT refused as busy leaves the transaction
        // open, and the next begin would then fail.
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
