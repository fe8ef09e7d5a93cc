#pragma once

#include <QLabel>
#include <QString>

namespace zamo::test {

// What a test puts in a screen slot that a higher subsystem fills: a label named, and showing,
// the name it was given, so the test can tell which screen was opened.
class StandIn : public QLabel {
public:
    explicit StandIn(const QString& name) : QLabel(name) { setObjectName(name); }
};

}  // namespace zamo::test
