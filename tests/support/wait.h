#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <type_traits>

namespace zamo::test {

// Runs a task to its end in a nested event loop and passes on what it threw.
// QCoro's own waitFor never returns when the task throws.
template <typename T>
T wait(QCoro::Task<T>&& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        auto runner = [&](QCoro::Task<T> t) -> QCoro::Task<> {
            try {
                co_await std::move(t);
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
            loop.quit();
        };
        runner(std::move(task));
        if (!done) loop.exec();
        if (failure) std::rethrow_exception(failure);
    } else {
        std::optional<T> result;
        auto runner = [&](QCoro::Task<T> t) -> QCoro::Task<> {
            try {
                result.emplace(co_await std::move(t));
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
            loop.quit();
        };
        runner(std::move(task));
        if (!done) loop.exec();
        if (failure) std::rethrow_exception(failure);
        return std::move(*result);
    }
}

}  // namespace zamo::test
