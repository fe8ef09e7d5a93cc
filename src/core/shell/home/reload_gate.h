#pragma once

#include <QtGlobal>

namespace zamo {

// When a tab that shows the server's figures should load them again: when it is shown, at most
// once in `minGapMs`; and once after something in this shell changed them (a sale saved or
// reviewed), whenever it is next shown, however soon. Times are the caller's clock in ms.
class ReloadGate {
public:
    static constexpr qint64 defaultGapMs = 5000;
    explicit ReloadGate(qint64 minGapMs = defaultGapMs) : minGapMs_(minGapMs) {}

    // The tab loads now (its first load, a reload of any cause).
    void loaded(qint64 nowMs) {
        loadedAtMs_ = nowMs;
        stale_ = false;
    }
    // The shell changed what the tab shows.
    void markStale() { stale_ = true; }
    bool stale() const { return stale_; }
    // Whether showing the tab now should load it again.
    bool dueOnShow(qint64 nowMs) const {
        return stale_ || loadedAtMs_ < 0 || nowMs - loadedAtMs_ >= minGapMs_;
    }

private:
    qint64 minGapMs_;
    qint64 loadedAtMs_ = -1;
    bool stale_ = false;
};

}  // namespace zamo
