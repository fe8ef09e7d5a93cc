#pragma once

// For the start-up benchmark: reports when a widget that shows content was
// first drawn, then ends the program. Header-only, so the bare window the
// benchmark compares with reports the same way without linking the app.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace zamo {

class FirstFrameProbe : public QObject {
public:
    // The clock was started first thing in main().
    FirstFrameProbe(QWidget* content, const QElapsedTimer& clock)
        : QObject(content), content_(content), clock_(clock) {
        content->installEventFilter(this);
    }

    static bool wanted() { return qEnvironmentVariableIsSet("ZAMO_REPORT_FIRST_FRAME"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == content_ && event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // Read now; reported once the frame this paint belongs to has been flushed.
            const double ms = clock_.nsecsElapsed() / 1e6;
            const long long at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count();
            QTimer::singleShot(0, [ms, at] {
                std::printf("first-frame-ms %.2f\nfirst-frame-clock-ns %lld\n", ms, at);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* content_;
    const QElapsedTimer& clock_;
    bool reported_ = false;
};

}  // namespace zamo
