#pragma once

#include <QString>
#include <chrono>

#include "server/server_clock.h"

namespace zamo::local {

class Database;

// How many tries a subject gets before a lock.
struct GuessRule {
    int tries = 5;                // the try that brings the count to this starts the lock
    std::chrono::seconds window;  // a count begun longer ago than this starts again from nothing
    std::chrono::seconds lock;    // how long the lock lasts, from the try that started it
};

// The sign-in's limits. Wrong PINs (per person) and wrong passwords (per phone): the fifth in
// a row locks out the next tries for 5 minutes, as the till's own offline check does.
inline constexpr GuessRule kWrongSecretRule{5, std::chrono::hours(24), std::chrono::minutes(5)};
// Reset codes per phone: the third within an hour makes the next wait an hour.
inline constexpr GuessRule kCodeRequestRule{3, std::chrono::hours(1), std::chrono::hours(1)};
// Wrong reset codes per phone, whichever code they were meant for: ten within a day stop
// resets and new codes for a day. Each code also ends after its own five wrong tries.
inline constexpr GuessRule kWrongCodeRule{10, std::chrono::hours(24), std::chrono::hours(24)};
// Questions that tell whether a phone has an account (a reset code asked for, a sign-up) from
// one client address: enough for a family's tries, far too few to walk through the numbers.
inline constexpr GuessRule kAccountQuestionRule{30, std::chrono::hours(1), std::chrono::hours(1)};
// No rule's window is longer, so a count begun before it is of no more use.
inline constexpr std::chrono::seconds kLongestGuessWindow = std::chrono::hours(24);

// One try taken from a subject's allowance before its secret is checked.
struct GuessTry {
    QString subject;
    qint64 refusedFor = 0;     // > 0: the subject is locked for this many seconds; no try taken
    bool startedLock = false;  // this try was the last one allowed, and locked the subject
    bool granted() const { return refusedFor == 0; }
};

// Counts tries per subject ("pin:12", "password:0911223344", ...): guesses at a secret, and
// requests that cost something. Counts and locks are rows in the database, so a restart
// forgets neither.
//
// A try is taken before the secret is checked, in the transaction that reads the lock, so
// tries that arrive together cannot all pass a lock check made before any of them is counted:
// the try that reaches the limit locks at once and every later one is refused without being
// judged. Nothing but a lock's own end shortens it.
class GuessLimits {
public:
    GuessLimits(Database& db, ServerClock clock) : db_(db), clock_(std::move(clock)) {}

    // Seconds until the subject's lock ends; 0 when it is not locked.
    qint64 lockedFor(const QString& subject);
    // Takes one try of the subject's allowance, or refuses it while the subject is locked.
    GuessTry reserve(const QString& subject, const GuessRule& rule);
    // The secret of a granted try was right: the count starts again. A lock that another try
    // started stays; one that this very try started is lifted, as whoever sent it knows the
    // secret the lock guards.
    void release(const GuessTry& granted);
    void clear(const QString& subject);
    // Forgets the counts begun longer ago than the longest window, once their lock is over.
    int removeStale(std::chrono::seconds longestWindow);

private:
    Database& db_;
    ServerClock clock_;
};

}  // namespace zamo::local
