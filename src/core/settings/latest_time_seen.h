#pragma once

#include <QtGlobal>

// The latest time this till's clock has shown at a login or a good poll. The offline login goes
// by the till's own clock; one put back before this mark would otherwise reopen a record older
// than its 14 days again and again, so a clock earlier than the mark is refused as one that
// needs the internet.
namespace zamo {

// Milliseconds since the epoch; 0 when nothing was noted yet.
qint64 latestTimeSeen();

// Raises the mark to `now`; never lowers it. The stored value moves only once it is a minute or
// more behind: a poll every few seconds would otherwise write every time, and a mark that lags
// by under a minute lets a clock go back by no more than that.
void noteTimeSeen(qint64 now);

// After an online login: `now` becomes the mark even when it is earlier. The server has just
// vouched for the person, and a clock that ran ahead and was put right must not keep the
// offline login shut until it catches up with its old mistake.
void restartTimeSeen(qint64 now);

}  // namespace zamo
