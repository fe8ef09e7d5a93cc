/*
 * Answers two read-only requests of the app: which release is on offer, and how the platform has
 * changed the built-in list of business types. Both handlers build their JSON from
 * platform_settings and the second also from business_types. Neither writes, and the request
 * itself matters only for the Host header of the version reply.
 */
#include <QJsonArray>
#include <QJsonObject>

#include "routes/routes.h"
#include "routes/settings.h"
#include "server/local_server.h"

namespace zamo::local {
namespace {

using http::HttpRequest;
using http::HttpResponse;

// The value comes back as text whatever it stands for, and the callers here take an empty text as
// not set.
QString platformSetting(Database& db, const QString& key) {
    return db.scalar("SELECT value FROM platform_settings WHERE key = ?", {key}).toString();
}

HttpResponse appVersion(LocalServer& server, const HttpRequest& r) {
    Database& db = server.db();
    QString download = platformSetting(db, "windows_download");
    // A release put on offer from a file is served by this server, at the address it was
    // asked on.
    if (!platformSetting(db, "windows_file").isEmpty()) {
        // This replaces windows_download when a file is set. The Host header carries the name and
        // port the client used, so the link works from where it asked.
        download = QStringLiteral("http://") + QString::fromLatin1(r.header("Host")) +
                   QLatin1String(kUpdateDownloadPath);
    }
    const QString sha = platformSetting(db, "windows_sha256");
    // A build that is not a number becomes 0, and a missing checksum is sent as null, not as an
    // empty text.
    return HttpResponse::json(
        200, QJsonObject{{"version", platformSetting(db, "app_version")},
                         {"windows_build", platformSetting(db, "windows_build").toInt()},
                         {"zamo_windows", download},
                         {"zamo_windows_sha256", sha.isEmpty() ? QJsonValue() : sha}});
}

HttpResponse catalogTypes(LocalServer& server) {
    Database& db = server.db();
    static const char* const kTextFields[] = {"en",        "am",        "icon",     "color",
                                              "worker_en", "worker_am", "items_en", "items_am",
                                              "blurb_en",  "blurb_am",  "kind"};
    QJsonArray custom;
    // Types that are switched off are not filtered out here, so a custom type can stand in both
    // lists.
    for (const Row& row : db.all("SELECT * FROM business_types WHERE custom = 1 "
                                 "ORDER BY position, key")) {
        QJsonObject type{{"key", row.value("key").toString()}};
        // An empty column stays out, so the app falls back to its own wording for it.
        for (const char* field : kTextFields) {
            const QVariant value = row.value(field);
            // The test is for NULL; a column holding an empty text is sent as that empty text.
            if (!value.isNull()) type.insert(field, value.toString());
        }
        custom.append(type);
    }
    QJsonArray off;
    // Built-in and custom types alike. knownBusinessType refuses these same keys when a request
    // names one.
    for (const Row& row :
         db.all("SELECT key FROM business_types WHERE off = 1 ORDER BY position, key")) {
        off.append(row.value("key").toString());
    }
    const QString bot = platformSetting(db, "telegram_bot");
    return HttpResponse::json(
        200,
        QJsonObject{{"custom", custom}, {"off", off}, {"bot", bot.isEmpty() ? QJsonValue() : bot}});
}

}  // namespace

void registerCoreRoutes(LocalServer& server) {
    http::HttpRouter& r = server.router();
    r.get("/app/version", [&server](const HttpRequest& r) { return appVersion(server, r); });
    r.get("/catalog/types", [&server](const HttpRequest&) { return catalogTypes(server); });
}

}  // namespace zamo::local
