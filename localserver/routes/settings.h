#pragma once

#include <QDateTime>
#include <QString>

namespace zamo::local {

class Database;
class LocalServer;

// Where the server serves the release that offer-update put on offer.
inline constexpr char kUpdateDownloadPath[] = "/app/download/zamo-setup.exe";

// The notices and the login phone changes, and the release's checksum among the platform's
// settings.
void settingsSchema(Database& db);
// Notices of several kinds, some leading somewhere; a tip share; a fee for a phone change.
void seedSettingsDemo(LocalServer& server);
void addNotice(Database& db, qint64 shopId, const QString& kind, const QString& textEn,
               const QString& textAm, const QString& go, const QDateTime& at);

// The stand-ins for what support and the operators do. Each gives the reason it could not, or
// nothing.
// Carries out the waiting change of the owner who logs in with `phone` (the old number or the
// new one), as support does after its call: the phone changes and the device keys end.
QString completePhoneChange(Database& db, const QString& phone);
// Offers `file` as Windows build `build`: the server serves it itself, with its SHA-256.
QString offerUpdate(Database& db, const QString& file, int build, const QString& version);

}  // namespace zamo::local
