#pragma once

#include <QFlags>
#include <QList>
#include <QString>

namespace zamo {

// The parts of the shop's catalogue the shell keeps a copy of.
enum class CatalogPart {
    Items = 0x1,       // GET /services: the till's items, their prices and photos
    Categories = 0x2,  // the names the items are grouped under
    Staff = 0x4,       // GET /employees
};
Q_DECLARE_FLAGS(CatalogParts, CatalogPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(CatalogParts)

// One write of the API and what it changes of the catalogue. `pattern` is the
// route as the server registers it: "{name}" stands for one whole segment.
struct CatalogWrite {
    const char* method;
    const char* pattern;
    CatalogParts changes;
};

// Every write whose success changes the copy the shell keeps. A screen that
// writes through the session needs nothing else: the session looks its call
// up here after the server said yes.
const QList<CatalogWrite>& catalogWrites();

// What a successful `method` on `path` (query and all) changed; nothing for a
// read or a write the table does not list.
CatalogParts catalogChangesOf(const QString& method, const QString& path);

}  // namespace zamo
