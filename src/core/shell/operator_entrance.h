#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zamo {

// Counts quick taps: a tap 800 ms or more after the previous one starts the
// count again at 1; the seventh quick tap resets it and fires.
class TapCounter {
public:
    using Clock = std::function<qint64()>;  // milliseconds, monotonic
    explicit TapCounter(Clock clock = {});
    // True on the tap that completes the sequence.
    bool tap();
    int count() const { return count_; }

    static constexpr int tapsNeeded = 7;
    static constexpr qint64 gapMs = 800;

private:
    Clock clock_;
    int count_ = 0;
    std::optional<qint64> last_;  // none at first: the first tap always counts 1
};

// Wraps a child (a logo) and opens the operator login on seven quick taps on
// its whole area; the child looks and behaves as before.
class OperatorEntrance : public QWidget {
    Q_OBJECT
public:
    explicit OperatorEntrance(QWidget* child, QWidget* parent = nullptr,
                              TapCounter::Clock clock = {});
    TapCounter& counter() { return counter_; }

Q_SIGNALS:
    void opened();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onTap();
    TapCounter counter_;
};

}  // namespace zamo
