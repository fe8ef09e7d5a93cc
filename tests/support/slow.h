#pragma once

// How much longer a test waits on a slow run: ZAMO_TEST_SLOW=N (a whole number, e.g. under
// valgrind, which runs the program tens of times slower) multiplies every wait and attempt
// timeout; unset, the waits are as written. Included into every test program by the build,
// which also stretches Qt's QTRY_* waits by the same factor.
#include <QtTest/qtestcase.h>

#include <QtGlobal>
#include <algorithm>
#include <chrono>

namespace zamo::test {

inline int slowFactor() {
    static const int factor = std::max(1, qEnvironmentVariableIntValue("ZAMO_TEST_SLOW"));
    return factor;
}

inline int slow(int ms) {
    return ms * slowFactor();
}

inline std::chrono::milliseconds slow(std::chrono::milliseconds ms) {
    return ms * slowFactor();
}

}  // namespace zamo::test

// Qt's own QTRY_* macros, with their timeout stretched.
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                             \
    const int qt_test_timeoutValue = ::zamo::test::slow(timeout);                            \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50; \
    {QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)} QTRY_TIMEOUT_DEBUG_IMPL(      \
        expr, qt_test_timeoutValue, qt_test_step)
