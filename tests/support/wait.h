#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <type_traits>

namespace zamo::test {

namespace detail {

// The runners take what they fill in as parameters: a coroutine lambda may not capture.
inline QCoro::Task<> runToEnd(QCoro::Task<> task, std::exception_ptr* failure, bool* done,
                              QEventLoop* loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
    }
    *done = true;
    loop->quit();
}

template <typename T>
QCoro::Task<> runToEnd(QCoro::Task<T> task, std::optional<T>* result, std::exception_ptr* failure,
                       bool* done, QEventLoop* loop) {
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *failure = std::current_exception();
    }
    *done = true;
    loop->quit();
}

}  // namespace detail

// Runs a task to its end in a nested event loop and passes on what it threw.
// QCoro's own waitFor never returns when the task throws.
template <typename T>
T wait(QCoro::Task<T>&& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        detail::runToEnd(std::move(task), &failure, &done, &loop);
        if (!done) loop.exec();
        if (failure) std::rethrow_exception(failure);
    } else {
        std::optional<T> result;
        detail::runToEnd(std::move(task), &result, &failure, &done, &loop);
        if (!done) loop.exec();
        if (failure) std::rethrow_exception(failure);
        return std::move(*result);
    }
}

}  // namespace zamo::test
