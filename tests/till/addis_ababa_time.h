#pragma once

#include <QByteArray>
#include <ctime>

namespace zamo::test {

// The device's clock in Addis Ababa (UTC+3, no summer time) for the test's run, so a test of
// local times reads the same on any build machine.
inline void useAddisAbabaTime() {
    qputenv("TZ", QByteArrayLiteral("EAT-3"));
    tzset();
}

}  // namespace zamo::test
