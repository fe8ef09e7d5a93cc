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
// No rule's window is longer, so a count begun before it is of no more use.
inline constexpr std::chrono::seconds kLongestGuessWindow = std::chrono::hours(24);

// Counts tries per subject ("pin:12", "password:0911223344", ...): wrong guesses at a secret,
// and requests that cost something. Counts and locks are rows in the database, so a restart
// forgets neither.
class GuessLimits {
public:
    GuessLimits(Database& db, ServerClock clock) : db_(db), clock_(std::move(clock)) {}

    // Seconds until the subject's lock ends; 0 when it is not locked.
    qint64 lockedFor(const QString& subject);
    // Counts one try; gives the seconds of the lock this try starts, 0 when it starts none.
    // After a lock the count starts again from nothing.
    qint64 count(const QString& subject, const GuessRule& rule);
    void clear(const QString& subject);
    // Forgets the counts begun longer ago than the longest window, once their lock is over.
    int removeStale(std::chrono::seconds longestWindow);

private:
    Database& db_;
    ServerClock clock_;
};

}  // namespace zamo::local
