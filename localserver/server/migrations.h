#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace zamo::local {

class Database;

// One step of the schema. Steps are applied in order of version, each in its own
// transaction, and recorded in schema_version; a step never changes once released, so a
// change to the schema is always a new step at the end of the list.
struct Migration {
    int version;
    QString name;
    std::function<void(Database&)> apply;
};

const QList<Migration>& migrations();
int latestSchemaVersion();

// Brings the database up to the latest version. Fails (with a reason) on a database that a
// newer server wrote, rather than running on a schema it does not know. busy, when given,
// tells whether the failure was another connection's lock.
bool migrate(Database& db, QString* error, bool* busy = nullptr);
int schemaVersion(Database& db);

}  // namespace zamo::local
