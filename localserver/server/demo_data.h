#pragma once

#include <QList>
#include <QString>

namespace zamo::local {

class LocalServer;

// One part of the demo business. Seeds run in order, all in one transaction, and only on a
// database without any shop, so a restart with --demo never doubles them. A later seed may
// read what an earlier one made (the demo shop's id, its staff, ...).
struct DemoSeed {
    QString name;
    void (*seed)(LocalServer& server);
};

const QList<DemoSeed>& demoSeeds();
void seedDemoData(LocalServer& server);

// The shop every demo seed adds to.
qint64 demoShopId(LocalServer& server);

}  // namespace zamo::local
