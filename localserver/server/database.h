#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>

struct sqlite3_stmt;

namespace zamo::local {

// A statement that SQLite refused. The message holds the driver's text, never bound values.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Busy,        // another connection holds the lock: trying again later may succeed
        Constraint,  // a row broke a constraint, such as a unique index
    };
    explicit DbError(const std::string& what, Kind kind = Kind::Other)
        : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

using Row = QVariantMap;  // column name -> value

// The row a statement of Database::eachRow stands on; its values last until the next row.
class RawRow {
public:
    bool isNull(int column) const;
    qint64 integer(int column) const;       // 0 for null
    QByteArrayView text(int column) const;  // UTF-8 as stored; empty for null

private:
    friend class Database;
    explicit RawRow(sqlite3_stmt* statement) : statement_(statement) {}
    sqlite3_stmt* statement_;
};

// The server's SQLite file through Qt SQL. Every statement is prepared and its values bound
// to its '?' marks in order; nothing is ever spliced into SQL text.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // How long a statement waits for another connection's lock before it fails as Busy;
    // for the openings after this call. 5 s unless set.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    // busy, when given, tells whether the failure was another connection's lock.
    bool open(const QString& file, QString* error, bool* busy = nullptr);
    void close();
    bool isOpen() const;

    QSqlQuery exec(const QString& sql, const QVariantList& values = {});  // throws DbError
    std::optional<Row> one(const QString& sql, const QVariantList& values = {});
    QList<Row> all(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});  // first column
    qint64 insert(const QString& sql, const QVariantList& values = {});    // the new row id
    // Every row of a query, read straight through SQLite with no QVariant per value: for the
    // reads of a year of rows, where making those costs more than SQLite's own work. Bound as
    // exec binds: whole numbers, texts, doubles, bytes and nulls. Throws DbError.
    void eachRow(const QString& sql, const QVariantList& values,
                 const std::function<void(const RawRow&)>& row);

    // Runs work inside one transaction: committed when it returns, rolled back when it throws.
    // Work that opens a transaction of its own inside another (a demo seed recording a sale)
    // becomes part of the outer one, and commits or rolls back with it.
    template <class Work>
    void transaction(Work&& work) {
        if (depth_ > 0) {
            ++depth_;
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{depth_};
            work();
            return;
        }
        begin();
        depth_ = 1;
        try {
            work();
        } catch (...) {
            depth_ = 0;
            rollback();
            throw;
        }
        depth_ = 0;
        commit();
    }

private:
    void begin();
    void commit();
    void rollback();

    QString connection_;
    int busyTimeoutMs_ = 5000;
    int depth_ = 0;  // transactions open on this connection, the outer one included
};

// For schema steps that two parts of the server may each need: adds the column unless the
// table has it already. The names are the code's own, never outside input.
void addColumnIfMissing(Database& db, const char* table, const char* column, const char* type);

}  // namespace zamo::local
