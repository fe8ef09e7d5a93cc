/*
 * Keeps each subject's count and lock in guess_counts, with times in seconds of clock_. reserve
 * reads and rewrites the row in one transaction, release and clear delete it, and a missing row
 * means no tries and no lock.
 */
#include "server/guess_limits.h"

#include "server/database.h"

namespace zamo::local {

qint64 GuessLimits::lockedFor(const QString& subject) {
    const qint64 until =
        db_.scalar("SELECT locked_until FROM guess_counts WHERE subject = ?", {subject})
            .toLongLong();
    // Without a row until is 0, and an ended lock gives a negative difference; both come out as 0.
    return std::max<qint64>(0, until - clock_());
}

GuessTry GuessLimits::reserve(const QString& subject, const GuessRule& rule) {
    GuessTry taken{subject};
    db_.transaction([&] {
        const qint64 now = clock_();
        const auto row = db_.one(
            "SELECT count, first_at, locked_until FROM guess_counts WHERE subject = ?", {subject});
        if (row && row->value("locked_until").toLongLong() > now) {
            taken.refusedFor = row->value("locked_until").toLongLong() - now;
            return;
        }
        int count = 1;
        qint64 firstAt = now;
        // Goes on counting only inside the window. A count of 0, as a lock leaves it, starts again
        // at 1.
        if (row && row->value("count").toInt() > 0 &&
            row->value("first_at").toLongLong() + qint64(rule.window.count()) > now) {
            count = row->value("count").toInt() + 1;
            firstAt = row->value("first_at").toLongLong();
        }
        // With 5 tries allowed, a stored 4 becomes 5: this try is still granted, but the row now
        // holds count 0 and the lock's end.
        taken.startedLock = count >= rule.tries;
        db_.exec(
            "INSERT OR REPLACE INTO guess_counts (subject, count, first_at, locked_until) "
            "VALUES (?, ?, ?, ?)",
            {subject, taken.startedLock ? 0 : count, firstAt,
             taken.startedLock ? now + qint64(rule.lock.count()) : 0});
    });
    return taken;
}

void GuessLimits::release(const GuessTry& granted) {
    if (!granted.granted()) return;
    if (granted.startedLock) {
        clear(granted.subject);
        return;
    }
    db_.exec("DELETE FROM guess_counts WHERE subject = ? AND locked_until <= ?",
             {granted.subject, clock_()});
}

void GuessLimits::clear(const QString& subject) {
    db_.exec("DELETE FROM guess_counts WHERE subject = ?", {subject});
}

int GuessLimits::removeStale(std::chrono::seconds longestWindow) {
    const qint64 now = clock_();
    return db_
        .exec("DELETE FROM guess_counts WHERE locked_until <= ? AND first_at <= ?",
              {now, now - qint64(longestWindow.count())})
        .numRowsAffected();
}

}  // namespace zamo::local
