#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "server/tokens.h"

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
// Who of the staff read which notice.
void noticeReadsSchema(Database& db);

// The bell is everyone's: the owner sees every notice of the business, the rest of the staff
// those of the shop's work, and each person marks as read only what they saw.
class NoticeReader {
public:
    explicit NoticeReader(const TokenRecord& token);
    bool owner() const { return owner_; }
    QString key() const { return key_; }
    // A condition on `notices` that keeps this person's notices.
    QString kindFilter() const;
    // An expression on `notices` that is 1 where this person read the notice; bind() adds the
    // value it needs before the statement's own.
    QString readColumn() const;
    QVariantList bind(const QVariantList& values) const;

private:
    bool owner_;
    QString key_;
};
qint64 unreadNotices(Database& db, qint64 shopId, const TokenRecord& token);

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
