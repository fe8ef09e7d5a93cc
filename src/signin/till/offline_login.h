#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <exception>
#include <functional>

// What lets a till log a person in while the server cannot be reached: a salted, iterated
// SHA-256 of their secret, written after each online login and good for 14 days, with five
// wrong tries before a five-minute lock.
namespace zamo {

// One person's record, a JSON object with `role`, `salt`, `hash`, `at`, `shopId` (the business
// the till was connected to when it was written; the record opens only a till of that
// business) and, after wrong tries, `fails` and `lockedUntil`. Other profile fields are kept
// as given.
using OfflineLoginRecord = QJsonObject;

enum class OfflineLoginProblem { notSaved, tooOld, wrong, locked };

// "OfflineLoginProblem.notSaved" and so on.
QString offlineLoginProblemName(OfflineLoginProblem problem);
// The translated text a login screen shows for it.
QString offlineLoginProblemMessage(OfflineLoginProblem problem);

class OfflineLoginRefused : public std::exception {
public:
    explicit OfflineLoginRefused(OfflineLoginProblem problem) : problem(problem) {}
    const char* what() const noexcept override { return "offline login refused"; }
    OfflineLoginProblem problem;
};

inline constexpr qint64 kOfflineLoginMaxAgeMs = 14LL * 24 * 60 * 60 * 1000;
inline constexpr qint64 kOfflineLoginLockMs = 5 * 60 * 1000;
inline constexpr int kOfflineLoginTries = 5;
inline constexpr int kPinHashRounds = 3000;

// The clock the age and the lock are measured by: milliseconds since the epoch. Tests put a
// hand-turned clock in its place; an empty function brings the system clock back.
using OfflineClock = std::function<qint64()>;
void setOfflineLoginClock(OfflineClock clock);
qint64 offlineLoginNow();

// Login keys and secrets.
inline const QString kOwnerLoginKey = QStringLiteral("owner");
QString staffLoginKey(qint64 employeeId);  // "staff:12"
// The owner's phone trimmed, "|", the password exactly as typed.
QString ownerSecret(const QString& phone, const QString& password);

QString sha256Hex(const QByteArray& bytes);
// Whether SHA-256 gives the published digest of "abc"; worked out once per run. While it
// does not, no record is written or accepted.
bool sha256SelfTest();
QString newSalt();
QString pinHash(const QString& secret, const QString& salt);

QJsonObject loadOfflineLogins();
void saveOfflineLogins(const QJsonObject& records);

// After every successful online login: a fresh record under the key, replacing any earlier
// one with its wrong tries and lock.
void rememberOfflineLogin(const QString& key, const QString& secret, const QJsonObject& profile);
// The record when the secret fits; else throws OfflineLoginRefused. A wrong try is counted
// and saved before it is reported.
OfflineLoginRecord verifyOfflineLogin(const QString& key, const QString& secret);
// As verifyOfflineLogin, but a refusal is an ApiError of status 0 with the problem's message:
// what the login screens show.
OfflineLoginRecord checkOfflineLogin(const QString& key, const QString& secret);

// An owner record of this till's business exists and was checked online at most 14 days ago
// (the fingerprint login, which types no secret, goes by this alone).
bool ownerCheckedRecently();
// After an online fingerprint login: the owner record counts as checked now.
void refreshOwnerCheck();
// Drops the records of staff who are no longer on the till's login list; the records of
// those on it that name no business (written by earlier versions) become this business's.
void pruneOfflineLogins(const QList<qint64>& ids);

}  // namespace zamo
