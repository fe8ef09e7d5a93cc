#pragma once

#include <QObject>

namespace zamo {

// How many sales wait in the offline queue on this device. The till's queue
// publishes it whenever it changes; the home shell's banner shows it.
class PendingSalesCount : public QObject {
    Q_OBJECT
public:
    static PendingSalesCount& instance();
    int value() const { return value_; }
    void set(int count);

Q_SIGNALS:
    void changed(int count);

private:
    int value_ = 0;
};

inline PendingSalesCount& pendingSalesCount() {
    return PendingSalesCount::instance();
}

}  // namespace zamo
