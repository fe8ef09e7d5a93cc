#pragma once

#include <QCoroTask>

namespace zamo::test {

// A task already finished with `value`, for stand-ins that only record their call: the plain
// lambda records and returns one of these, so no coroutine lambda needs a capture.
inline QCoro::Task<> done() {
    co_return;
}

template <typename T>
QCoro::Task<T> done(T value) {
    co_return value;
}

}  // namespace zamo::test
