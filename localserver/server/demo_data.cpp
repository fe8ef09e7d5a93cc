#include "server/demo_data.h"

#include <QDateTime>

#include "server/local_server.h"

namespace zamo::local {
namespace {

constexpr auto kDemoShopName = "Demo Barbershop";

void seedShop(LocalServer& server) {
    server.db().insert("INSERT INTO shops (name, vertical, created_at) VALUES (?, ?, ?)",
                       {QString::fromUtf8(kDemoShopName), QStringLiteral("barbershop"),
                        QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
}

}  // namespace

const QList<DemoSeed>& demoSeeds() {
    // Append later parts of the demo business here, after what they build on.
    static const QList<DemoSeed> seeds = {
        {"shop", seedShop},
    };
    return seeds;
}

void seedDemoData(LocalServer& server) {
    Database& db = server.db();
    if (db.scalar("SELECT COUNT(*) FROM shops").toInt() > 0) return;
    db.transaction([&] {
        for (const DemoSeed& seed : demoSeeds()) seed.seed(server);
    });
}

qint64 demoShopId(LocalServer& server) {
    return server.db().scalar("SELECT MIN(id) FROM shops").toLongLong();
}

}  // namespace zamo::local
